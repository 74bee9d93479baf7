#pragma once

#include "ControlProgram.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

class QAbstractButton;
class frmMovieData;

// The control API's view of the program: the operator window's grid (the
// queue as the operator sees it, its start times as shown), the session
// flags, today's day file; and its actions, done by the operator window's
// own controls, so that a request does what the operator's click does and is
// refused where a click would be: a control the window does not offer now
// refuses, and a message the click shows is the reason.
class OperatorControls : public QObject, public ControlProgram {
    Q_OBJECT

public:
    explicit OperatorControls(QObject* parent = nullptr);

    QJsonObject status() override;
    QJsonArray queue() override;
    QJsonArray schedule() override;
    bool healthy() override;
    Outcome act(const QString& action, const QJsonObject& body) override;
    QStringList actions() const override;

    // The entry on air, as its play-log line has it.
    void entryStarted(const QString& file, const QDateTime& at);
    void sessionStopped();

    // A grid time ("DD/MM/YYYY HH:MM:SS") as a time of day; invalid for any other text.
    static QDateTime gridTime(const QString& text);

private:
    QJsonObject entry(frmMovieData& window, int row, const QDateTime& start) const;
    Outcome click(QAbstractButton* button, const QString& unavailable);
    Outcome start();
    Outcome logo(const QJsonObject& body);
    Outcome breaking(frmMovieData& window, const QJsonObject& body);

    static constexpr int FramesLookMs = 5000;

    QString m_onAirFile;
    quint64 m_framesSeen = 0;
    QElapsedTimer m_framesLookedAt;
    QDateTime m_onAirSince;
};
