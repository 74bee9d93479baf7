#pragma once

#include "engine/PlayoutHost.h"

#include <QStringList>

// The queue's surroundings for tests: every call is written as one line
// (with its arguments where they matter) and the answers are plain fields.
class RecordingHost : public PlayoutHost {
public:
    QStringList calls;
    bool musicFiles = false;
    bool controls = false;
    bool magicBars = false;
    bool squeezed = false;
    bool clipLive = false;
    int onAir = 0;
    int operatorLoaded = -1;
    int textRoll = 1;
    QString scheduledList;
    QString title;
    QString nowPlaying;
    QString minutesLeft;

    bool has(const QString& call) const { return calls.contains(call); }

    void showOutputWindow() override { calls << "showOutputWindow"; }
    void setCurrentTitle(const QString& t) override { title = t; }
    void setNowPlayingName(const QString& name) override { nowPlaying = name; }
    void HideMovieNameContinuous() override { calls << "HideMovieNameContinuous"; }
    void ShowMovieNameContinuous() override { calls << "ShowMovieNameContinuous"; }
    void HideWatchingBar() override { calls << "HideWatchingBar"; }
    void startPlayTimers() override { calls << "startPlayTimers"; }
    void stopPlayPoints() override { calls << "stopPlayPoints"; }
    void yieldToEvents() override { calls << "yield"; }
    void stopMusic() override { calls << "stopMusic"; }
    bool startMusic() override { calls << "startMusic"; return musicFiles; }
    void SetFillerPath(int category) override { calls << QString("SetFillerPath(%1)").arg(category); }
    void MakeRandomChart2011() override { calls << "MakeRandomChart2011"; }
    void PlayFillers() override { calls << "PlayFillers"; }
    void startFillerTimer(const QString& stop) override { calls << "startFillerTimer(" + stop + ")"; }
    void PlayComingUp(const QString& date) override { calls << "PlayComingUp(" + date + ")"; }
    void startBlankOrLiveTimer() override { calls << "startBlankOrLiveTimer"; }
    void EnableLogos() override { calls << "EnableLogos"; }
    void startGapToShowControls() override { calls << "startGapToShowControls"; }
    bool controlsShowing() override { return controls; }
    void HideCONTROLS() override { calls << "HideCONTROLS"; }
    void HideInfoLinesOnly() override { calls << "HideInfoLinesOnly"; }
    void HideScrollsOnly() override { calls << "HideScrollsOnly"; }
    void ShowScrollsOnly() override { calls << "ShowScrollsOnly"; }
    void startScrollBand() override { calls << "startScrollBand"; }
    int textRollMark() override { return textRoll; }
    void reloadChannelLogo(int logo) override { calls << QString("reloadChannelLogo(%1)").arg(logo); }
    void OverlayLogo(int slot, const QString& file, int left, int top, int height, int width) override
    {
        calls << QString("OverlayLogo(%1, %2, %3, %4, %5, %6)").arg(slot).arg(file).arg(left).arg(top).arg(height).arg(width);
    }
    void stopLogoRotation() override { calls << "stopLogoRotation"; }
    void setBannerAdsRunning(bool running) override { calls << QString("setBannerAdsRunning(%1)").arg(running); }
    bool videoSqueezed() override { return squeezed; }
    void undoSqueeze() override { calls << "undoSqueeze"; squeezed = false; }
    void HideMagicBars() override { calls << "HideMagicBars"; }
    void showMagicBarsNow() override { calls << "showMagicBarsNow"; }
    bool magicBarsShowing() override { return magicBars; }
    void showWaterMark(const QString& picture) override { calls << "showWaterMark(" + picture + ")"; }
    void LiveStart() override { calls << "LiveStart"; }
    void StartTV() override { calls << "StartTV"; }
    bool clipOverLive() override { return clipLive; }
    void stopVideoDuringLive() override { calls << "stopVideoDuringLive"; }
    void markStreamLost() override { calls << "markStreamLost"; }
    void chromaOnVideo() override { calls << "chromaOnVideo"; }
    void chromaOff() override { calls << "chromaOff"; }
    void setMinutesLeft(const QString& text) override { minutesLeft = text; }
    void showLiveStatus() override { calls << "showLiveStatus"; }
    void hidePictureCover() override { calls << "hidePictureCover"; }
    void hidePictureShield() override { calls << "hidePictureShield"; }
    void SHOWPLAYLIST() override { calls << "SHOWPLAYLIST"; }
    void ContinueWhatever() override { calls << "ContinueWhatever"; }
    void SetAspectRatio() override { calls << "SetAspectRatio"; }
    void startOnAirTimer() override { calls << "startOnAirTimer"; }
    void armBackIn(qint32 countdown, qint32 remaining) override
    {
        calls << QString("armBackIn(%1, %2)").arg(countdown).arg(remaining);
    }
    QString currentScheduledList() override { return scheduledList; }
    int onAirFlag() override { return onAir; }
    void setOnAirFlag(int value) override { onAir = value; }
    int operatorWindowLoaded() override { return operatorLoaded; }
    void reportAsRun(const QString& file, const QString& type, const QString& duration) override
    {
        calls << "reportAsRun(" + file + ", " + type + ", " + duration + ")";
    }
};
