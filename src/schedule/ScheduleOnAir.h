#pragma once

#include "engine/ScheduleLink.h"

#include <memory>

class TimeBasedSession;
class VideoSqueeze;
class VerticalScheduleCheck;

// The schedule as the output window sees it: the time-based session and
// the squeeze-back of the video.
class ScheduleOnAir : public ScheduleLink {
public:
    ScheduleOnAir();
    ~ScheduleOnAir() override;

    QString CurrentScheduledList() override;
    QString NextScheduledList() override;
    void setNextScheduledList(const QString& name) override;
    QString NextScheduledTime() override;
    void TBPLout() override;
    void ContinueWhatever() override;
    void armBackIn(qint32 countdown, qint32 remaining) override;
    void sessionStopped() override;
    int BackInShowing() override;
    int VideoSqueezed() override;
    void undoSqueeze() override;
    void tmrBannerAds_Timer() override;
    void tmrTBVertAds_Timer() override;

    TimeBasedSession& session() { return *m_session; }
    VideoSqueeze& squeeze() { return *m_squeeze; }
    // The schedule link installed, or nullptr.
    static ScheduleOnAir* installed();

private:
    std::unique_ptr<TimeBasedSession> m_session;
    std::unique_ptr<VideoSqueeze> m_squeeze;
    std::unique_ptr<VerticalScheduleCheck> m_vertical; // of the output window on air
};
