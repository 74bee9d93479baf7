#pragma once

#include <QString>

// What the playout queue asks of everything around it: the output window's
// own boxes and timers, the overlays, the live inputs, the operator window
// and the background music. The output window implements it; every call
// that belongs to a subsystem not built yet does only what the queue needs
// now (most do nothing).
class PlayoutHost {
public:
    virtual ~PlayoutHost();

    // Output window.
    virtual void showOutputWindow() = 0;
    virtual void setCurrentTitle(const QString& title) = 0; // lblVideo(0), read by the now/next bar
    virtual void setNowPlayingName(const QString& name) = 0;
    virtual void HideMovieNameContinuous() = 0;
    virtual void ShowMovieNameContinuous() = 0;
    virtual void HideWatchingBar() = 0;
    virtual void startPlayTimers() = 0; // tmrPlayPoints and tmrSeconds
    virtual void stopPlayPoints() = 0;
    virtual void yieldToEvents() = 0;

    // Background music on CadmerMP3; startMusic is false when the music folder is empty.
    virtual void stopMusic() = 0;
    virtual bool startMusic() = 0;

    // Filler blocks, coming-up lists, blank and live slots.
    virtual void SetFillerPath(int category) = 0;
    virtual void MakeRandomChart2011() = 0;
    virtual void PlayFillers() = 0;
    virtual void startFillerTimer(const QString& stopTime) = 0; // tmrFillerOver, "HH:MM:SS"
    virtual void PlayComingUp(const QString& listDate) = 0;
    virtual void startBlankOrLiveTimer() = 0; // tmrBLANKorLIVE

    // Overlays.
    virtual void EnableLogos() = 0;
    virtual void startGapToShowControls() = 0;
    virtual bool controlsShowing() = 0;
    virtual void HideCONTROLS() = 0;
    virtual void HideInfoLinesOnly() = 0;
    virtual void HideScrollsOnly() = 0;
    virtual void ShowScrollsOnly() = 0;
    virtual void startScrollBand() = 0;
    virtual int textRollMark() = 0;
    virtual void reloadChannelLogo(int logo) = 0; // 1..4, from the channel-logo settings
    // slot 0..3; an empty file hides the logo's layer.
    virtual void OverlayLogo(int slot, const QString& file, int left, int top, int height, int width) = 0;
    virtual void stopLogoRotation() = 0; // tmrChannelLogo1..4
    virtual void setBannerAdsRunning(bool running) = 0; // tmrBannerAds
    virtual bool videoSqueezed() = 0;
    virtual void undoSqueeze() = 0;
    virtual void HideMagicBars() = 0;
    virtual void showMagicBarsNow() = 0;
    virtual bool magicBarsShowing() = 0;
    virtual void showWaterMark(const QString& picture) = 0;

    // Live inputs and chroma key.
    virtual void LiveStart() = 0;
    virtual void StartTV() = 0;
    virtual bool clipOverLive() = 0;
    virtual void stopVideoDuringLive() = 0; // frmMovieData.cmdStopVideoDuringLive_Click
    virtual void markStreamLost() = 0; // and tmrCheckStreamConnection on
    virtual void chromaOnVideo() = 0; // ChromaOnVideoPending and SetChromaNow
    virtual void chromaOff() = 0; // StopChroma 0

    // Operator window and the day schedule.
    virtual void setMinutesLeft(const QString& text) = 0; // LBLTIME
    virtual void showLiveStatus() = 0; // picLiveStatus
    virtual void hidePictureCover() = 0;
    virtual void hidePictureShield() = 0;
    virtual void SHOWPLAYLIST() = 0;
    virtual void ContinueWhatever() = 0;
    virtual void SetAspectRatio() = 0;
    virtual void startOnAirTimer() = 0; // Timer1 of the operator window, shield hidden
    virtual void armBackIn(qint32 countdown, qint32 remaining) = 0;
    virtual QString currentScheduledList() = 0;
    virtual int onAirFlag() = 0;
    virtual void setOnAirFlag(int value) = 0;
    virtual int operatorWindowLoaded() = 0;

    // As-run report: file, "MOV"/"ADV", duration text.
    virtual void reportAsRun(const QString& file, const QString& type, const QString& duration) = 0;
};
