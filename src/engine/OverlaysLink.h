#pragma once

#include <QImage>
#include <QString>

class QWidget;

// The overlay families other than the scroll band and the news: channel
// logos, watermark, magic bars, the watching bar, the overlay frame around
// breaks, and the viewer poll.
class OverlaysLink {
public:
    static constexpr const char* Tag = "OVLINK";
    virtual ~OverlaysLink() = default;

    virtual void SetIniLogoNames() = 0;
    virtual void EnableLogos() = 0;
    virtual void reloadChannelLogo(int /*logo 1..4*/) = 0;
    // slot 0..3; an empty file hides the logo's layer.
    virtual void OverlayLogo(int /*slot*/, const QString& /*file*/, int, int, int, int) = 0;
    virtual void stopLogoRotation() = 0; // tmrChannelLogo1..4
    // A variable of channel logo slot's Flash movie (shockLogo), e.g. a flap logo's "txtline1".
    virtual void SetLogoVariable(int /*slot*/, const QString& /*name*/, const QString& /*value*/) = 0;
    // HideLogo<n>ForThisSession, logo 1..4 and 5 the watermark.
    virtual void SetHideLogoForThisSession(int /*logo*/, int /*value*/) = 0;
    virtual void ShowWaterMark(const QString&) = 0;
    virtual void HideWaterMark() = 0; // fades the watermark out
    virtual QImage WaterMarkPicture() = 0; // what picWaterMark holds
    virtual QWidget* WeatherBoxOnAir() = 0; // picWeatherBox while it is shown
    virtual void ShowWeatherData() = 0; // Weather.Ref read again, the weather box restarted
    virtual void HideWatchingBar() = 0;

    // The operator window's logo refresh (cmdRefreshLogos_Click): logos 1-4
    // and the watermark loaded and shown again.
    virtual void refreshLogos() = 0;
    // Logos and watermark marked to hide for breaks go off for a break.
    virtual void HideChannelLogozForAds() = 0;

    virtual void ShowCONTROLS() = 0;
    virtual void HideCONTROLS() = 0;
    virtual int ControlsShowing() = 0; // OverlaysShown
    virtual void KeyForWeatherPressed() = 0; // the weather box's toggle
    // The operator's cricket score bar on the score layer, up or down.
    virtual void ShowCricketScoreBar(int /*show*/) = 0;

    // The player's end events of a moving picture (LayerPassEnded and
    // LayerScrollEnded) and of a sequence played once, for the family that
    // owns the layer.
    virtual void LayerPassEnded(int /*layer*/) = 0;
    virtual void SequenceEnded(int /*layer*/) = 0;
    virtual void HideMagicBars() = 0;
    virtual void showMagicBarsNow() = 0;
    virtual int MagicBarsAreShowing() = 0;
    // The clock box on its layer (only while ShowTimeBox is 1), and off again.
    virtual void ShowTimeBoxNow() = 0;
    virtual void HideTimeBoxNow() = 0;
    virtual void clearSessionMarks() = 0;
    virtual void stopOverlayTimers() = 0;

    // The viewer poll service: its score request and its SMS short code.
    virtual void tmrPOLL_Timer() = 0;
    virtual QString PollShortCode() = 0;

    // The operator window's on-air overlay panel: its poll and live-score
    // toggles and the choices they keep across breaks.
    virtual void cmdSMSPoll_Click() = 0;
    virtual int ShockPoll_Visible() = 0; // -1 while the poll box is on
    virtual void setShockPoll_Visible(int) = 0;
    virtual int CricketButtonPressed() = 0; // -1 while the live score is wanted
    virtual void ShowHideCricketScores(int /*show*/) = 0;
    virtual void LoadOnlineVars() = 0; // the scroll buttons follow ShowCrawlers
    // The panel's news-line toggle cmdStartStopInfoLines: its press, its
    // caption, and whether the operator's own press stopped the lines.
    virtual void cmdStartStopInfoLines_Click() = 0;
    virtual void setStartStopInfoLinesCaption(const QString&) = 0;
    virtual int InfoLinesStoppedByOperator() = 0;
};
