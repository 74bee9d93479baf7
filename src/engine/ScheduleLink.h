#pragma once

#include <QString>

// The day schedule and the squeeze-back of the video for vertical banners.
class ScheduleLink {
public:
    static constexpr const char* Tag = "SCLINK";
    virtual ~ScheduleLink();

    virtual QString CurrentScheduledList() { return {}; }
    // The next movie list whose slot lies later than now, and its slot time.
    virtual QString NextScheduledList() { return {}; }
    virtual void setNextScheduledList(const QString&) { }
    virtual QString NextScheduledTime() { return {}; }
    // 1 while the back-in countdown owns the now/next layers.
    virtual int BackInShowing() { return 0; }
    virtual int VideoSqueezed() { return 0; }
    virtual void undoSqueeze() { }

    // The time-based session: its start, the end of the current playlist,
    // the back-in counter of a spot-ad break and the end of the session.
    virtual void TBPLout() { }
    virtual void ContinueWhatever() { }
    virtual void armBackIn(qint32 /*countdown*/, qint32 /*remaining*/) { }
    virtual void sessionStopped() { }

    // The output window's timers of the squeeze: the interval cycle and the
    // vertical ad schedule.
    virtual void tmrBannerAds_Timer() { }
    virtual void tmrTBVertAds_Timer() { }
};
