#pragma once

#include <QString>
#include <functional>

// Where the output window reaches the windows and subsystems around it: the
// operator window, the overlays, the live inputs, the day schedule and the
// telephone remote. Each registers the calls it answers when it is built; a
// call nobody registered does nothing (and a question answers 0).
struct OutputLinks {
    using Action = std::function<void()>;
    using Flag = std::function<int()>;

    // Session flags of the operator window.
    Flag OnAirFlag, OperatorWindowLoaded, LiveSessionRequested, ClipOverLive;
    std::function<void(int)> setOnAirFlag, setOutputWindowActive;

    // Operator window.
    std::function<void(const QString&)> setMinutesLeft; // LBLTIME
    Action showLiveStatus, hidePictureCover, hidePictureShield, SHOWPLAYLIST, ContinueWhatever, SetAspectRatio,
        startOnAirTimer, showMonitorButton, resetInfoLinesButton, stopVideoDuringLive, chromaOnVideo;
    std::function<void(qint32, qint32)> armBackIn;
    std::function<QString()> CurrentScheduledList;
    Action loadFailed; // the output window could not come up: back to idle
    Action cmdSMSPoll_Click; // the viewer-poll toggle

    // Overlays and the scroll band.
    Action RefreshInfoLines, SetIniLogoNames, SetUpScrollBand, HideWatchingBar, EnableLogos, ShowCONTROLS,
        HideCONTROLS, HideInfoLinesOnly, HideScrollsOnly, ShowScrollsOnly, startScrollBand, HideMagicBars,
        showMagicBarsNow, StopScrollGraphics, clearSessionMarks, undoSqueeze, stopLogoRotation, stopOverlayTimers,
        requestScrollStop; // ScrollStopRequest and the text-roll stop mark to -1
    Flag ControlsShowing, MagicBarsAreShowing, TextRollMark, VideoSqueezed;
    std::function<void(int)> reloadChannelLogo, ShowBreakingNews, setBreakingNewsWanted;
    std::function<QString()> BreakingNewsTemplateKind; // "PNG" for a picture-sequence template
    std::function<void(int, const QString&, int, int, int, int)> OverlayLogo;
    std::function<void(const QString&)> ShowWaterMark;
    std::function<void(bool)> setBannerAdsRunning;

    // The viewer poll service: its score request and its SMS short code.
    Action tmrPOLL_Timer;
    std::function<QString()> PollShortCode;

    // Live inputs, telephone remote, as-run report.
    Action LiveStart, StartTV, StopLive, StopChroma, markStreamLost, OffTheLine;
    std::function<void(const QString&, const QString&, const QString&)> reportAsRun;

    // Filler blocks, coming-up lists, blank and live slots, background music.
    std::function<void(int)> SetFillerPath;
    Action MakeRandomChart2011, PlayFillers;
    std::function<void(const QString&)> PlayComingUp;
    std::function<bool()> startMusic;
};

OutputLinks& outputLinks();

// Runs a link when it is registered.
template <typename F, typename... Args> auto callLink(const F& link, Args&&... args)
{
    using Result = decltype(link(std::forward<Args>(args)...));
    if (!link) return Result();
    return link(std::forward<Args>(args)...);
}
