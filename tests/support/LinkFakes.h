/*
 * Gives each engine link a concrete class whose methods have empty bodies or return a
 * value-initialised result: 0 for int, false for bool, an empty QString, a null QImage or a null
 * pointer. Nothing is stored, so a setter never changes what its getter answers. The override
 * keyword makes the compiler refuse a method here whose signature no longer matches its interface,
 * and a new pure virtual method in an interface must be added here before its fake can be created
 * again.
 */
#pragma once

#include "engine/DistributionLink.h"
#include "engine/FeedsLink.h"
#include "engine/FillersLink.h"
#include "engine/LiveLink.h"
#include "engine/MonitorLink.h"
#include "engine/LoudnessLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/ScheduleLink.h"
#include "engine/ScrollBandLink.h"

// Do-nothing links for the tests: a test's fake derives from one and
// answers only what it checks. useLinkFakes() makes them what Links::get
// hands out while a test has installed nothing.

class FakeOperatorLink : public OperatorLink {
public:
    // Stays 0 even after setOnAirFlag(1). A test whose code reads the flag back must override both
    // methods and keep the value itself.
    int OnAirFlag() override { return {}; }
    void setOnAirFlag(int) override { }
    void setOutputWindowActive(int) override { }
    int OperatorWindowLoaded() override { return {}; }
    int LiveSessionRequested() override { return {}; }
    int ClipOverLive() override { return {}; }
    void setMinutesLeft(const QString&) override { }
    // Empty whatever text setMinutesLeft() was given.
    QString minutesLeft() override { return {}; }
    void showLiveStatus() override { }
    void hideLiveStatus() override { }
    void hidePictureCover() override { }
    void hidePictureShield() override { }
    void SHOWPLAYLIST() override { }
    void ContinueWhatever() override { }
    void SetAspectRatio() override { }
    void startOnAirTimer() override { }
    void showMonitorButton() override { }
    void resetInfoLinesButton() override { }
    void stopVideoDuringLive() override { }
    // FakeScheduleLink has a method of the same name and parameters. Overriding one does not catch
    // calls made through the other link.
    void armBackIn(qint32, qint32) override { }
    void loadFailed() override { }
    void cmdSMSPoll_Click() override { }
    // The poll, cricket and info-line methods from here on are declared by FakeOverlaysLink too,
    // so a test must override them on the link its code calls.
    int ShockPoll_Visible() override { return {}; }
    void setShockPoll_Visible(int) override { }
    int CricketButtonPressed() override { return {}; }
    void ShowHideCricketScores(int) override { }
    void cmdStartStopInfoLines_Click() override { }
    int InfoLinesStoppedByOperator() override { return {}; }
    void setStartStopInfoLinesCaption(const QString&) override { }
    void LoadOnlineVars() override { }
};

// Answers as if nothing were showing: the state getters give 0 and the picture is null, whatever
// was shown or hidden before.
class FakeOverlaysLink : public OverlaysLink {
public:
    void SetIniLogoNames() override { }
    void EnableLogos() override { }
    void reloadChannelLogo(int) override { }
    void OverlayLogo(int, const QString&, int, int, int, int) override { }
    void stopLogoRotation() override { }
    void SetLogoVariable(int, const QString&, const QString&) override { }
    void SetHideLogoForThisSession(int, int) override { }
    void ShowWaterMark(const QString&) override { }
    void HideWaterMark() override { }
    // A default QImage, for which isNull() is true and the size is 0 x 0.
    QImage WaterMarkPicture() override { return {}; }
    // The braces make a null pointer here, so code that uses the widget must check it first, or
    // the test must supply one.
    QWidget* WeatherBoxOnAir() override { return {}; }
    void ShowWeatherData() override { }
    void HideWatchingBar() override { }
    void refreshLogos() override { }
    void HideChannelLogozForAds() override { }
    void ShowCONTROLS() override { }
    void HideCONTROLS() override { }
    // ShowCONTROLS() does not turn this to 1. Code that waits for the controls to appear needs a
    // fake that remembers the call.
    int ControlsShowing() override { return {}; }
    void KeyForWeatherPressed() override { }
    void ShowCricketScoreBar(int) override { }
    void LayerPassEnded(int) override { }
    void SequenceEnded(int) override { }
    void HideMagicBars() override { }
    void showMagicBarsNow() override { }
    // Likewise unaffected by showMagicBarsNow() and HideMagicBars().
    int MagicBarsAreShowing() override { return {}; }
    void ShowTimeBoxNow() override { }
    void HideTimeBoxNow() override { }
    void clearSessionMarks() override { }
    void stopOverlayTimers() override { }
    void tmrPOLL_Timer() override { }
    QString PollShortCode() override { return {}; }
    void cmdSMSPoll_Click() override { }
    int ShockPoll_Visible() override { return {}; }
    void setShockPoll_Visible(int) override { }
    int CricketButtonPressed() override { return {}; }
    void ShowHideCricketScores(int) override { }
    void LoadOnlineVars() override { }
    void cmdStartStopInfoLines_Click() override { }
    void setStartStopInfoLinesCaption(const QString&) override { }
    int InfoLinesStoppedByOperator() override { return {}; }
};

// The state getters answer 0 and the mode is an empty string, so code that compares the mode with
// a name takes its no-match path.
class FakeScrollBandLink : public ScrollBandLink {
public:
    void SetUpScrollBand() override { }
    void startScrollBand() override { }
    void HideScrollsOnly() override { }
    void ShowScrollsOnly() override { }
    void StopScrollGraphics() override { }
    void requestScrollStop() override { }
    int TextRollMark() override { return {}; }
    void StopAllTimers() override { }
    // EndPlayAdForm() and SkipToNextAD() have no effect on this 0.
    int ScrollAdsActive() override { return {}; }
    void EndPlayAdForm() override { }
    void StopSignagePlayer() override { }
    QString ScrollEngineMode() override { return {}; }
    int ScrollState() override { return {}; }
    void SkeySPressed() override { }
    void toggleSignageScrolls() override { }
    void SkipToNextAD() override { }
    void GotoAdRecordInScriptFile(int) override { }
    void RTXSCROOOOLPART2() override { }
    void LoadScala() override { }
    void MovePlayerWindow(double, double) override { }
};

// Wanted and on air are two separate marks, each with its own setter and getter. The setters drop
// their value, so both read 0 throughout.
class FakeNewsLink : public NewsLink {
public:
    void RefreshInfoLines() override { }
    void HideInfoLinesOnly() override { }
    void tmrFlashNews_START(int) override { }
    void ShowBreakingNews(int) override { }
    void setBreakingNewsWanted(int) override { }
    QString BreakingNewsTemplateKind() override { return {}; }
    int BreakingNewsOnAir() override { return {}; }
    void setBreakingNewsOnAir(int) override { }
    int BreakingNewsWanted() override { return {}; }
    // The line number is ignored, so the answer is 0 for every line.
    int InfoLineStarted(int) override { return {}; }
    void LoadNewsLines(int) override { }
    void startFlashNewsTimer(int) override { }
    QString BreakingNewsLine(int) override { return {}; }
};

// Has only void methods, so a test learns nothing from it until it overrides one to record the
// call. The output window comes by reference and is not kept, so the fake holds no pointer to it
// afterwards.
class FakeLiveLink : public LiveLink {
public:
    void attachOutputWindow(frmPlay&) override { }
    void LiveStart() override { }
    void StartTV() override { }
    void StopLive() override { }
    void StopChroma() override { }
    void markStreamLost() override { }
    void chromaOnVideo() override { }
    void StartPIP() override { }
    void HidePIP() override { }
    void StartVideo4LivePIP(const QString&) override { }
    void cadmost2_MovieOver() override { }
};

// Answers as if no list were scheduled, now or next, and setNextScheduledList() does not alter
// that.
class FakeScheduleLink : public ScheduleLink {
public:
    QString CurrentScheduledList() override { return {}; }
    QString NextScheduledList() override { return {}; }
    void setNextScheduledList(const QString&) override { }
    QString NextScheduledTime() override { return {}; }
    // Remains 0 after armBackIn(), since no countdown is started.
    int BackInShowing() override { return {}; }
    int VideoSqueezed() override { return {}; }
    void undoSqueeze() override { }
    void TBPLout() override { }
    void ContinueWhatever() override { }
    void armBackIn(qint32, qint32) override { }
    void sessionStopped() override { }
    void tmrBannerAds_Timer() override { }
    void tmrTBVertAds_Timer() override { }
};

// Reports are dropped. A test that checks the as-run entries overrides reportAsRun() and collects
// its three strings.
class FakeFeedsLink : public FeedsLink {
public:
    void TapiStart() override { }
    void tmrDCricket_Timer() override { }
    void OffTheLine() override { }
    void reportAsRun(const QString&, const QString&, const QString&) override { }
    int DirectScoresOnAir() override { return {}; }
};

// The path and chart calls prepare nothing, and no playback follows from the play calls.
class FakeFillersLink : public FillersLink {
public:
    void SetFillerPath(int) override { }
    void MakeRandomChart2011() override { }
    void MakeRandomNosList() override { }
    void PlayFillers() override { }
    void PlayComingUp(const QString&) override { }
    // False tells the caller that no music was started, so a test of the path after a successful
    // start must return true instead.
    bool startMusic() override { return {}; }
};

// Takes the window by reference without keeping it, so loading and unloading need no matching
// order here.
class FakeMonitorLink : public MonitorLink {
public:
    void watchOutputWindow(frmPlay&) override { }
    void outputWindowUnloading() override { }
};

// Differs from the method of the same name in FakeDistributionLink, which takes one string and two
// numbers.
class FakeLoudnessLink : public LoudnessLink {
public:
    void entryOnAir(const QString&, const QString&) override { }
};

// Starts and ends need not pair up, because no session or ad break is tracked.
class FakeDistributionLink : public DistributionLink {
public:
    void sessionStarted(Cadmer&) override { }
    void sessionStopped() override { }
    void adBreakStarted(double) override { }
    void adBreakEnded() override { }
    void entryOnAir(const QString&, double, double) override { }
};

// Call this before the code under test first asks for a link.
void useLinkFakes();
