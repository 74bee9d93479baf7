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
    virtual ~OverlaysLink();

    virtual void SetIniLogoNames() { }
    virtual void EnableLogos() { }
    virtual void reloadChannelLogo(int /*logo 1..4*/) { }
    // slot 0..3; an empty file hides the logo's layer.
    virtual void OverlayLogo(int /*slot*/, const QString& /*file*/, int, int, int, int) { }
    virtual void stopLogoRotation() { } // tmrChannelLogo1..4
    // A variable of channel logo slot's Flash movie (shockLogo), e.g. a flap logo's "txtline1".
    virtual void SetLogoVariable(int /*slot*/, const QString& /*name*/, const QString& /*value*/) { }
    // HideLogo<n>ForThisSession, logo 1..4 and 5 the watermark.
    virtual void SetHideLogoForThisSession(int /*logo*/, int /*value*/) { }
    virtual void ShowWaterMark(const QString&) { }
    virtual void HideWaterMark() { } // fades the watermark out
    virtual QImage WaterMarkPicture() { return {}; } // what picWaterMark holds
    virtual QWidget* WeatherBoxOnAir() { return nullptr; } // picWeatherBox while it is shown
    virtual void ShowWeatherData() { } // Weather.Ref read again, the weather box restarted
    virtual void HideWatchingBar() { }

    // The operator window's logo refresh (cmdRefreshLogos_Click): logos 1-4
    // and the watermark loaded and shown again.
    virtual void refreshLogos() { }
    // Logos and watermark marked to hide for breaks go off for a break.
    virtual void HideChannelLogozForAds() { }

    virtual void ShowCONTROLS() { }
    virtual void HideCONTROLS() { }
    virtual int ControlsShowing() { return 0; } // OverlaysShown
    virtual void KeyForWeatherPressed() { } // the weather box's toggle
    // The operator's cricket score bar on the score layer, up or down.
    virtual void ShowCricketScoreBar(int /*show*/) { }

    // The player's end events of a moving picture (LayerPassEnded and
    // LayerScrollEnded) and of a sequence played once, for the family that
    // owns the layer.
    virtual void LayerPassEnded(int /*layer*/) { }
    virtual void SequenceEnded(int /*layer*/) { }
    virtual void HideMagicBars() { }
    virtual void showMagicBarsNow() { }
    virtual int MagicBarsAreShowing() { return 0; }
    // The clock box on its layer (only while ShowTimeBox is 1), and off again.
    virtual void ShowTimeBoxNow() { }
    virtual void HideTimeBoxNow() { }
    virtual void clearSessionMarks() { }
    virtual void stopOverlayTimers() { }

    // The viewer poll service: its score request and its SMS short code.
    virtual void tmrPOLL_Timer() { }
    virtual QString PollShortCode() { return {}; }

    // The operator window's on-air overlay panel: its poll and live-score
    // toggles and the choices they keep across breaks.
    virtual void cmdSMSPoll_Click() { }
    virtual int ShockPoll_Visible() { return 0; } // -1 while the poll box is on
    virtual void setShockPoll_Visible(int) { }
    virtual int CricketButtonPressed() { return 0; } // -1 while the live score is wanted
    virtual void ShowHideCricketScores(int /*show*/) { }
    virtual void LoadOnlineVars() { } // the scroll buttons follow ShowCrawlers
    virtual void setStartStopInfoLinesCaption(const QString&) { } // the panel's cmdStartStopInfoLines
};
