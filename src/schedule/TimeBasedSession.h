#pragma once

#include "BackInCounter.h"
#include "ScheduleClock.h"
#include "ScheduleOutput.h"
#include "TimeBasedSchedule.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class QTimer;

// A time-based session on the operator window: the schedule clock and its
// one-second tick, the live-slot minutes and the back-in counter, driving the
// output window through the operator window's session operations.
class TimeBasedSession : public QObject, public ScheduleOutput {
public:
    TimeBasedSession();
    ~TimeBasedSession() override;

    // Start Play in time-based mode.
    void TBPLout();
    // The clock label was clicked: the clock is set from the system clock again.
    void lblTBTime_Click();
    // Stop: every timer of the session ends.
    void sessionStopped();
    // The engine armed the back-in counter for a spot-ad break.
    void armBackIn(qint32 countdown, qint32 remaining);

    void tmrTimebasedPlayout_Timer();
    void tmrLiveinTB_Timer();
    void tmrBackIn_Timer();

    // The system clock (tests set their own).
    std::function<QDateTime()> systemTime = &QDateTime::currentDateTime;
    TimeBasedSchedule schedule { *this };
    ScheduleClock clock;
    BackInCounter backIn;
    QTimer* tmrTimebasedPlayout;
    QTimer* tmrLiveinTB;
    QTimer* tmrBackIn;

    void playCurrentList() override;
    void startLive() override;
    void liveMinutesStarted() override;
    void sessionGoesLive() override;
    void playFillers(int folderNo) override;
    void fillerFolderChanged(int folderNo) override;
    void adBreakStarted(long long seconds) override;
    void adBreakEnded() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showClock();
};
