#include "ScheduleOnAir.h"

#include "TimeBasedSession.h"
#include "VerticalSchedule.h"
#include "VideoSqueeze.h"
#include "engine/Links.h"
#include "engine/frmPlay.h"

#include <QDateTime>
#include <QTimer>

ScheduleOnAir::ScheduleOnAir()
    : m_session(std::make_unique<TimeBasedSession>())
    , m_squeeze(std::make_unique<VideoSqueeze>())
    , m_vertical(std::make_unique<VerticalScheduleCheck>())
{
}

ScheduleOnAir::~ScheduleOnAir() = default;

QString ScheduleOnAir::CurrentScheduledList() { return m_session->schedule.CurrentScheduledList; }
// The slot tick notes the next movie slot; the now/next bar reads it, and
// keeps its default text there when there is none.
QString ScheduleOnAir::NextScheduledList() { return m_session->schedule.NextScheduledList; }
void ScheduleOnAir::setNextScheduledList(const QString& name)
{
    m_session->schedule.NextScheduledList = name;
}
QString ScheduleOnAir::NextScheduledTime() { return m_session->schedule.NextScheduledTime; }
void ScheduleOnAir::TBPLout() { m_session->TBPLout(); }
void ScheduleOnAir::ContinueWhatever() { m_session->schedule.ContinueWhatever(); }
void ScheduleOnAir::armBackIn(qint32 countdown, qint32 remaining)
{
    m_session->armBackIn(countdown, remaining);
}
void ScheduleOnAir::sessionStopped()
{
    m_session->sessionStopped();
    m_squeeze->stop();
    m_vertical = std::make_unique<VerticalScheduleCheck>(); // the next session starts its own count
}
int ScheduleOnAir::BackInShowing() { return m_session->backIn.BackInShowing ? 1 : 0; }
int ScheduleOnAir::VideoSqueezed() { return m_squeeze->VideoSqueezed; }
void ScheduleOnAir::undoSqueeze() { m_squeeze->undoSqueeze(); }
void ScheduleOnAir::tmrBannerAds_Timer() { m_squeeze->tmrBannerAds_Timer(); }

void ScheduleOnAir::tmrTBVertAds_Timer()
{
    frmPlay* window = frmPlay::loaded();
    if (window && !m_vertical->tick(QDateTime::currentDateTime(), *m_squeeze))
        window->tmrTBVertAds->stop(); // an empty schedule: off until the next session
}

ScheduleOnAir* ScheduleOnAir::installed()
{
    return dynamic_cast<ScheduleOnAir*>(&Links::get<ScheduleLink>());
}
