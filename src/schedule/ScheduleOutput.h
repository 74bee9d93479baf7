#pragma once

// What the time-based schedule asks of the output window. The schedule has
// already written the current playlist (and PlayPosition) when it asks.
class ScheduleOutput {
public:
    virtual ~ScheduleOutput() = default;

    // Shows the output window and plays record 1 of the current playlist.
    virtual void playCurrentList() = 0;
    // Switches the output to live input (a live slot, or live back after ads).
    virtual void startLive() = 0;
    // A live slot began: its minutes are counted from now.
    virtual void liveMinutesStarted() = 0;
    // The session itself goes live (a live slot running at the session start).
    virtual void sessionGoesLive() = 0;
    // Plays fillers from folder `folderNo` (fillers follow an ended list).
    virtual void playFillers(int folderNo) = 0;
    // A slot changed the filler folder; fillers on air restart from it.
    virtual void fillerFolderChanged(int folderNo) = 0;
    // An ad list of `seconds` started; the back-in counter is armed from it.
    virtual void adBreakStarted(long long seconds) = 0;
    // The ad list ended, or a slot cut it short.
    virtual void adBreakEnded() = 0;
};
