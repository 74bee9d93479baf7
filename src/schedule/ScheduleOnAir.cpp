#include "ScheduleOnAir.h"

#include "TimeBasedSession.h"

ScheduleOnAir::ScheduleOnAir()
    : m_session(std::make_unique<TimeBasedSession>())
{
}

ScheduleOnAir::~ScheduleOnAir() = default;

QString ScheduleOnAir::CurrentScheduledList() { return m_session->schedule.CurrentScheduledList; }
void ScheduleOnAir::TBPLout() { m_session->TBPLout(); }
void ScheduleOnAir::ContinueWhatever() { m_session->schedule.ContinueWhatever(); }
void ScheduleOnAir::armBackIn(qint32 countdown, qint32 remaining) { m_session->armBackIn(countdown, remaining); }
void ScheduleOnAir::sessionStopped() { m_session->sessionStopped(); }
int ScheduleOnAir::BackInShowing() { return m_session->backIn.BackInShowing ? 1 : 0; }
