/*
 * Stands in for everything around the queue so that a test can read back what the engine asked of
 * it. Constructing a RecordingHost installs nine links, each holding a reference to that host.
 * They write their calls into the host's one list and take their answers from its fields. Because
 * the list is shared, the order of calls across different neighbours can be checked too. The
 * destructor resets the links, since they must not be used once the host they refer to is gone.
 */
#pragma once

#include "engine/FeedsLink.h"
#include "engine/FillersLink.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "engine/NewsLink.h"
#include "engine/OperatorLink.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutHost.h"
#include "engine/ScheduleLink.h"
#include "engine/ScrollBandLink.h"
#include "support/LinkFakes.h"

#include <QStringList>

// The queue's surroundings for tests: the output window itself and, while
// the host lives, every neighbour's link. Every call is written as one line
// (with its arguments where they matter) and the answers are plain fields.
class RecordingHost : public PlayoutHost {
public:
    // Shared by the host and its links, in the order the calls came. Nothing here empties it, so a
    // test interested only in later calls has to clear it first.
    QStringList calls;
    // The result of startMusic, which records its call whichever way this is set.
    bool musicFiles = false;
    bool controls = false;
    bool magicBars = false;
    // Set by the test, but cleared by undoSqueeze, so the next VideoSqueezed answers 0.
    bool squeezed = false;
    bool clipLive = false;
    // Live state rather than a fixed answer: setOnAirFlag writes it and OnAirFlag reads it back,
    // without a line in calls.
    int onAir = 0;
    // Handed out unchanged. The default of -1 is non-zero and so counts as true, while the bool
    // fields are answered as 1 or 0.
    int operatorLoaded = -1;
    int textRoll = 1;
    QString scheduledList;
    QString title;
    QString nowPlaying;
    QString minutesLeft;

    // Defined at the end of the header, because it creates the link types and their inline bodies
    // need the complete host.
    RecordingHost();
    ~RecordingHost() override { Links::resetAll(); }

    // Compares whole lines, case included, so a call with arguments must be given in full, as in
    // has("setBannerAdsRunning(1)").
    bool has(const QString& call) const { return calls.contains(call); }

    void showOutputWindow() override { calls << "showOutputWindow"; }
    // The title and the name now playing keep just their latest value and add no line, so has()
    // cannot find these two calls.
    void setCurrentTitle(const QString& t) override { title = t; }
    void setNowPlayingName(const QString& name) override { nowPlaying = name; }
    void HideMovieNameContinuous() override { calls << "HideMovieNameContinuous"; }
    void ShowMovieNameContinuous() override { calls << "ShowMovieNameContinuous"; }
    void startPlayTimers() override { calls << "startPlayTimers"; }
    void stopPlayPoints() override { calls << "stopPlayPoints"; }
    // Recorded as "yield". No events are processed here, so timers and queued calls do not run at
    // this point of a test.
    void yieldToEvents() override { calls << "yield"; }
    void stopMusic() override { calls << "stopMusic"; }
    void startFillerTimer(const QString& stop) override { calls << "startFillerTimer(" + stop + ")"; }
    void stopFillerTimer() override { calls << "stopFillerTimer"; }
    void startBlankOrLiveTimer() override { calls << "startBlankOrLiveTimer"; }
    void startGapToShowControls() override { calls << "startGapToShowControls"; }
    void setBannerAdsRunning(bool running) override { calls << QString("setBannerAdsRunning(%1)").arg(running); }
};

namespace RecordingLinks {

// Overrides the calls that tests look at and inherits the rest from the fake. The other links
// below are built the same way.
struct Operator : FakeOperatorLink {
    RecordingHost& h;
    explicit Operator(RecordingHost& host) : h(host) { }
    int OnAirFlag() override { return h.onAir; }
    void setOnAirFlag(int value) override { h.onAir = value; }
    int OperatorWindowLoaded() override { return h.operatorLoaded; }
    int ClipOverLive() override { return h.clipLive ? 1 : 0; }
    void setMinutesLeft(const QString& text) override { h.minutesLeft = text; }
    void showLiveStatus() override { h.calls << "showLiveStatus"; }
    QString minutesLeft() override { return h.minutesLeft; }
    void hideLiveStatus() override { h.calls << "hideLiveStatus"; }
    void hidePictureCover() override { h.calls << "hidePictureCover"; }
    void hidePictureShield() override { h.calls << "hidePictureShield"; }
    void SHOWPLAYLIST() override { h.calls << "SHOWPLAYLIST"; }
    void ContinueWhatever() override { h.calls << "ContinueWhatever"; }
    void SetAspectRatio() override { h.calls << "SetAspectRatio"; }
    void startOnAirTimer() override { h.calls << "startOnAirTimer"; }
    void stopVideoDuringLive() override { h.calls << "stopVideoDuringLive"; }
    void armBackIn(qint32 countdown, qint32 remaining) override
    {
        h.calls << QString("armBackIn(%1, %2)").arg(countdown).arg(remaining);
    }
};

struct Overlays : FakeOverlaysLink {
    RecordingHost& h;
    explicit Overlays(RecordingHost& host) : h(host) { }
    void EnableLogos() override { h.calls << "EnableLogos"; }
    void reloadChannelLogo(int logo) override { h.calls << QString("reloadChannelLogo(%1)").arg(logo); }
    void OverlayLogo(int slot, const QString& file, int left, int top, int height, int width) override
    {
        // Height comes before width, as in the parameters: "OverlayLogo(1, a.png, 10, 20, 30, 40)"
        // is a logo 30 high and 40 wide.
        h.calls << QString("OverlayLogo(%1, %2, %3, %4, %5, %6)")
                       .arg(slot).arg(file).arg(left).arg(top).arg(height).arg(width);
    }
    void stopLogoRotation() override { h.calls << "stopLogoRotation"; }
    // The recorded line begins with a small s, so a test has to look for "showWaterMark(...)".
    void ShowWaterMark(const QString& picture) override { h.calls << "showWaterMark(" + picture + ")"; }
    void HideWatchingBar() override { h.calls << "HideWatchingBar"; }
    // Leaves h.controls as it is, so ControlsShowing goes on answering 1 until the test changes
    // the field. HideMagicBars treats h.magicBars the same way.
    void HideCONTROLS() override { h.calls << "HideCONTROLS"; }
    int ControlsShowing() override { return h.controls ? 1 : 0; }
    void HideMagicBars() override { h.calls << "HideMagicBars"; }
    void showMagicBarsNow() override { h.calls << "showMagicBarsNow"; }
    int MagicBarsAreShowing() override { return h.magicBars ? 1 : 0; }
};

struct ScrollBand : FakeScrollBandLink {
    RecordingHost& h;
    explicit ScrollBand(RecordingHost& host) : h(host) { }
    void startScrollBand() override { h.calls << "startScrollBand"; }
    void HideScrollsOnly() override { h.calls << "HideScrollsOnly"; }
    void ShowScrollsOnly() override { h.calls << "ShowScrollsOnly"; }
    int TextRollMark() override { return h.textRoll; }
};

struct News : FakeNewsLink {
    RecordingHost& h;
    explicit News(RecordingHost& host) : h(host) { }
    void HideInfoLinesOnly() override { h.calls << "HideInfoLinesOnly"; }
};

struct Live : FakeLiveLink {
    RecordingHost& h;
    explicit Live(RecordingHost& host) : h(host) { }
    void LiveStart() override { h.calls << "LiveStart"; }
    void StartTV() override { h.calls << "StartTV"; }
    // Appears in the list as "chromaOff", not under the method's name.
    void StopChroma() override { h.calls << "chromaOff"; }
    void markStreamLost() override { h.calls << "markStreamLost"; }
    void chromaOnVideo() override { h.calls << "chromaOnVideo"; }
};

struct Schedule : FakeScheduleLink {
    RecordingHost& h;
    explicit Schedule(RecordingHost& host) : h(host) { }
    QString CurrentScheduledList() override { return h.scheduledList; }
    int VideoSqueezed() override { return h.squeezed ? 1 : 0; }
    void undoSqueeze() override
    {
        h.calls << "undoSqueeze";
        // The one answer field of this link that a call changes: code that asks again after
        // undoing the squeeze must see it gone.
        h.squeezed = false;
    }
};

struct Feeds : FakeFeedsLink {
    RecordingHost& h;
    explicit Feeds(RecordingHost& host) : h(host) { }
    void reportAsRun(const QString& file, const QString& type, const QString& duration) override
    {
        h.calls << "reportAsRun(" + file + ", " + type + ", " + duration + ")";
    }
};

struct Loudness : FakeLoudnessLink {
    RecordingHost& h;
    explicit Loudness(RecordingHost& host) : h(host) { }
    void entryOnAir(const QString& file, const QString& title) override
    {
        h.calls << "entryOnAir(" + file + ", " + title + ")";
    }
};

struct Fillers : FakeFillersLink {
    RecordingHost& h;
    explicit Fillers(RecordingHost& host) : h(host) { }
    void SetFillerPath(int category) override { h.calls << QString("SetFillerPath(%1)").arg(category); }
    void MakeRandomChart2011() override { h.calls << "MakeRandomChart2011"; }
    void PlayFillers() override { h.calls << "PlayFillers"; }
    void PlayComingUp(const QString& date) override { h.calls << "PlayComingUp(" + date + ")"; }
    bool startMusic() override
    {
        h.calls << "startMusic";
        return h.musicFiles;
    }
};

}

// Inline because several test sources can include this header. Each link is handed over as a
// unique_ptr, so Links receives the ownership and the link keeps no more than a reference to this
// host.
inline RecordingHost::RecordingHost()
{
    Links::install<OperatorLink>(std::make_unique<RecordingLinks::Operator>(*this));
    Links::install<OverlaysLink>(std::make_unique<RecordingLinks::Overlays>(*this));
    Links::install<ScrollBandLink>(std::make_unique<RecordingLinks::ScrollBand>(*this));
    Links::install<NewsLink>(std::make_unique<RecordingLinks::News>(*this));
    Links::install<LiveLink>(std::make_unique<RecordingLinks::Live>(*this));
    Links::install<ScheduleLink>(std::make_unique<RecordingLinks::Schedule>(*this));
    Links::install<FeedsLink>(std::make_unique<RecordingLinks::Feeds>(*this));
    Links::install<FillersLink>(std::make_unique<RecordingLinks::Fillers>(*this));
    Links::install<LoudnessLink>(std::make_unique<RecordingLinks::Loudness>(*this));
}
