#include "ScheduleOnAir.h"

#include "TimeBasedSession.h"
#include "VideoSqueeze.h"
#include "engine/Links.h"

ScheduleOnAir::ScheduleOnAir()
    : m_session(std::make_unique<TimeBasedSession>())
    , m_squeeze(std::make_unique<VideoSqueeze>())
{
}

ScheduleOnAir::~ScheduleOnAir() = default;

QString ScheduleOnAir::CurrentScheduledList() { return m_session->schedule.CurrentScheduledList; }
void ScheduleOnAir::TBPLout() { m_session->TBPLout(); }
void ScheduleOnAir::ContinueWhatever() { m_session->schedule.ContinueWhatever(); }
void ScheduleOnAir::armBackIn(qint32 countdown, qint32 remaining) { m_session->armBackIn(countdown, remaining); }
void ScheduleOnAir::sessionStopped()
{
    m_session->sessionStopped();
    m_squeeze->stop();
}
int ScheduleOnAir::BackInShowing() { return m_session->backIn.BackInShowing ? 1 : 0; }
int ScheduleOnAir::VideoSqueezed() { return m_squeeze->VideoSqueezed; }
void ScheduleOnAir::undoSqueeze() { m_squeeze->undoSqueeze(); }
void ScheduleOnAir::tmrBannerAds_Timer() { m_squeeze->tmrBannerAds_Timer(); }

ScheduleOnAir* ScheduleOnAir::installed() { return dynamic_cast<ScheduleOnAir*>(&Links::get<ScheduleLink>()); }
