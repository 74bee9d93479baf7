#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// What went on air, told as it happens to whoever listens (the control API's
// events, the alerts): the output's session starting and ending, each entry
// starting with its play-log line, and the queue running out. Nothing
// listens unless a neighbour connects; the output window only tells.
class OnAirNotices : public QObject {
    Q_OBJECT

public:
    static OnAirNotices& instance();

    static void tellSessionStarted();
    static void tellSessionStopped();
    static void tellEntryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at);
    // The queue ran out and nothing follows it (no loop, no live input, no
    // schedule): the session is off air though its output window stands.
    static void tellQueueRanOut();
    // Something of the queue goes on air again.
    static void tellQueueMovesOn();
    // UI thread only: the session's queue ran out and nothing has aired since.
    static bool queueHasRunOut() { return instance().m_queueRanOut; }

    // The words the control API and the service manager give for it.
    static QString ranOutReason() { return QStringLiteral("queue ran out"); }

signals:
    void sessionStarted();
    void sessionStopped();
    // `at` is the time of the entry's play-log line; `storedTime` its queue time.
    void entryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at);
    // Told once each time it runs out; `lastFile`: the entry that aired last (empty: none).
    void queueRanOut(const QString& lastFile);
    // The run-out is over: something airs again, or the session stopped.
    void queueRunOutEnded();

private:
    bool m_queueRanOut = false;
    QString m_lastFile;
};
