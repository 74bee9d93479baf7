#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// What went on air, told as it happens to whoever listens (the control API's
// events): the output's session starting and ending, and each entry starting
// with its play-log line. Nothing listens unless a neighbour connects; the
// output window only tells.
class OnAirNotices : public QObject {
    Q_OBJECT

public:
    static OnAirNotices& instance();

    static void tellSessionStarted() { emit instance().sessionStarted(); }
    static void tellSessionStopped() { emit instance().sessionStopped(); }
    static void tellEntryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at)
    {
        emit instance().entryStarted(file, storedTime, spotAd, at);
    }

signals:
    void sessionStarted();
    void sessionStopped();
    // `at` is the time of the entry's play-log line; `storedTime` its queue time.
    void entryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at);
};
