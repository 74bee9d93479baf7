#pragma once

#include <QString>

// The day schedule and the squeeze-back of the video for vertical banners.
class ScheduleLink {
public:
    static constexpr const char* Tag = "SCLINK";
    virtual ~ScheduleLink() = default;

    virtual QString CurrentScheduledList() = 0;
    // The next movie list whose slot lies later than now, and its slot time.
    virtual QString NextScheduledList() = 0;
    virtual void setNextScheduledList(const QString&) = 0;
    virtual QString NextScheduledTime() = 0;
    // 1 while the back-in countdown owns the now/next layers.
    virtual int BackInShowing() = 0;
    virtual int VideoSqueezed() = 0;
    virtual void undoSqueeze() = 0;

    // The time-based session: its start, the end of the current playlist,
    // the back-in counter of a spot-ad break and the end of the session.
    virtual void TBPLout() = 0;
    virtual void ContinueWhatever() = 0;
    virtual void armBackIn(qint32 /*countdown*/, qint32 /*remaining*/) = 0;
    virtual void sessionStopped() = 0;

    // The output window's timers of the squeeze: the interval cycle and the
    // vertical ad schedule.
    virtual void tmrBannerAds_Timer() = 0;
    virtual void tmrTBVertAds_Timer() = 0;
};
