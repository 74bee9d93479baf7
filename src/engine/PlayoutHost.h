#pragma once

#include <QString>

// What the playout queue asks of the output window itself: its boxes, its
// timers and the music player. Everything the queue asks of the subsystems
// around goes through their links (Links.h).
class PlayoutHost {
public:
    virtual ~PlayoutHost();

    virtual void showOutputWindow() = 0;
    virtual void setCurrentTitle(const QString& title) = 0; // lblVideo(0), read by the now/next bar
    virtual void setNowPlayingName(const QString& name) = 0;
    virtual void HideMovieNameContinuous() = 0;
    virtual void ShowMovieNameContinuous() = 0;
    virtual void startPlayTimers() = 0; // tmrPlayPoints and tmrSeconds
    virtual void stopPlayPoints() = 0;
    virtual void yieldToEvents() = 0;
    virtual void stopMusic() = 0; // CadmerMP3
    virtual void startFillerTimer(const QString& stopTime) = 0; // tmrFillerOver, "HH:MM:SS"
    virtual void stopFillerTimer() = 0; // and the stop time back to "00:00:00"
    virtual void startBlankOrLiveTimer() = 0; // tmrBLANKorLIVE
    virtual void startGapToShowControls() = 0;
    virtual void setBannerAdsRunning(bool running) = 0; // tmrBannerAds
};
