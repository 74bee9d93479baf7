#pragma once

#include <QString>

// The day schedule and the squeeze-back of the video for vertical banners.
class ScheduleLink {
public:
    static constexpr const char* Tag = "SCLINK";
    virtual ~ScheduleLink();

    virtual QString CurrentScheduledList() { return {}; }
    virtual int VideoSqueezed() { return 0; }
    virtual void undoSqueeze() { }
};
