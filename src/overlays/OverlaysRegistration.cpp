/*
 * Connects the overlay families and the scroll band to the rest of the program through two link
 * objects, installed once at start-up. A call on a link looks up the loaded output or operator
 * window at that moment, finds the family there and passes the call on. When the lookup gives
 * nothing, actions are dropped and queries answer 0, null or an empty value. The operator's
 * choices are the exception, as they are kept apart from any window. Ended layer passes and
 * sequences go to LayerEvents, where the scroll band has handlers of its own.
 */
#include "OverlaysRegistration.h"

#include "ChannelLogos.h"
#include "LayerEvents.h"
#include "MagicBars.h"
#include "OperatorOverlayPanel.h"
#include "OverlayFrame.h"
#include "PollBox.h"
#include "ScoreBars.h"
#include "ScrollBand.h"
#include "TimeBox.h"
#include "WeatherBox.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "render/FlashMovie.h"

#include <QTimer>

namespace {

// These helpers look the family up afresh on each call and keep no pointer, so nothing here
// dangles when the output window is closed or replaced. The result can be null, and callers must
// test it.
ScrollBand* band() { return ScrollBand::of(frmPlay::loaded()); }
OverlayFrame* frame() { return OverlayFrame::of(frmPlay::loaded()); }
ChannelLogos* logos() { return ChannelLogos::of(frmPlay::loaded()); }
MagicBars* bars() { return MagicBars::of(frmPlay::loaded()); }
TimeBox* timeBox() { return TimeBox::of(frmPlay::loaded()); }
WeatherBox* weather() { return WeatherBox::of(frmPlay::loaded()); }
ScoreBars* scores() { return ScoreBars::of(frmPlay::loaded()); }

// The overlay families of the output window, and the operator window's
// on-air overlay panel.
class OverlaysOnAir : public OverlaysLink {
public:
    void HideCONTROLS() override
    {
        if (OverlayFrame* f = frame()) f->HideCONTROLS();
    }
    void ShowCONTROLS() override
    {
        if (OverlayFrame* f = frame()) f->ShowCONTROLS();
    }
    int ControlsShowing() override
    {
        // OverlaysShown turns 1 at the end of ShowCONTROLS and 0 at the start of a hide, so this
        // still reads 0 while a re-show after a hide is under way.
        const OverlayFrame* f = frame();
        return f ? f->OverlaysShown : 0;
    }
    void SetIniLogoNames() override { onLogos(&ChannelLogos::SetIniLogoNames); }
    void EnableLogos() override { onLogos(&ChannelLogos::EnableLogos); }
    void reloadChannelLogo(int logo) override
    {
        if (ChannelLogos* l = logos()) l->reloadChannelLogo(logo);
    }
    // The last two numbers are left unnamed because they are not used: the logo gets its slot,
    // file and position only.
    void OverlayLogo(int slot, const QString& file, int left, int top, int, int) override
    {
        if (ChannelLogos* l = logos()) l->overlayEntryLogo(slot, file, left, top);
    }
    void stopLogoRotation() override { onLogos(&ChannelLogos::stopLogoRotation); }
    void SetLogoVariable(int slot, const QString& name, const QString& value) override
    {
        // Slots count from 0 here, unlike the logo numbers below, which count from 1. A slot
        // outside 0 to 3 is dropped before the array is touched.
        if (ChannelLogos* l = logos(); l && slot >= 0 && slot <= 3)
            l->shockLogo[size_t(slot)]->SetVariable(name, value);
    }
    void SetHideLogoForThisSession(int logo, int value) override
    {
        // Logo numbers 1 to 5 map to indexes 0 to 4, so logo 3 is marked at index 2. Number 5
        // stands for the watermark: with value 1 at index 4, refreshLogos leaves ShowWaterMark
        // out.
        if (ChannelLogos* l = logos(); l && logo >= 1 && logo <= 5)
            l->HideLogoForThisSession[size_t(logo - 1)] = qint16(value);
    }
    void ShowWaterMark(const QString& file) override
    {
        if (ChannelLogos* l = logos()) l->ShowWaterMark(file);
    }
    void HideWaterMark() override { onLogos(&ChannelLogos::HideWaterMark); }
    QImage WaterMarkPicture() override { return logos() ? logos()->picWaterMark : QImage(); }
    // The operator's logo refresh when the operator window is up, else its logo part.
    void refreshLogos() override
    {
        // The panel's own refresh replaces everything below, so the logos are not loaded a second
        // time when the operator window is up.
        if (OperatorOverlayPanel* panel = OperatorOverlayPanel::loaded()) {
            panel->cmdRefreshLogos_Click();
            return;
        }
        ChannelLogos* l = logos();
        if (!l) return;
        // The names are set before the loop loads the logos. A mark of exactly 1 keeps a logo out
        // for the session; other values let it load.
        l->SetIniLogoNames();
        for (int logo = 1; logo <= 4; ++logo)
            if (l->HideLogoForThisSession[size_t(logo - 1)] != 1) l->LoadNShowChannelLogoz(logo);
        if (l->HideLogoForThisSession[4] != 1) l->ShowWaterMark();
    }
    void HideChannelLogozForAds() override { onLogos(&ChannelLogos::HideChannelLogozForAds); }
    void clearSessionMarks() override
    {
        if (ChannelLogos* l = logos()) l->clearSessionMarks();
    }
    void stopOverlayTimers() override
    {
        // Each family is tested by itself, so one that is absent does not keep the timers of the
        // others running.
        if (ChannelLogos* l = logos()) l->stopTimers();
        if (MagicBars* b = bars()) b->tmrMagicBarSWF->stop();
        if (TimeBox* t = timeBox()) t->tmrDeckLinkShockTime->stop();
        if (WeatherBox* w = weather()) w->tmrWeather->stop();
        if (PollBox* p = PollBox::of(frmPlay::loaded())) p->tmrPollswf->stop();
        if (ScoreBars* s = scores()) s->tmrCricketScoreswf->stop();
    }
    QWidget* WeatherBoxOnAir() override
    {
        // The pointer doubles as a yes or no: OverlayFrame::HideCONTROLS tests it to learn whether
        // the box is up. A box that exists but is off air must therefore give null.
        WeatherBox* w = weather();
        return w && w->onAir() ? w->picWeatherBox : nullptr;
    }
    void KeyForWeatherPressed() override
    {
        if (WeatherBox* w = weather()) w->KeyForWeatherPressed();
    }
    void ShowWeatherData() override
    {
        if (WeatherBox* w = weather()) w->ShowWeatherData();
    }
    void ShowCricketScoreBar(int show) override
    {
        ScoreBars* s = scores();
        if (!s) return;
        // Any nonzero value shows the bar, so -1 counts as on, unlike ShowHideCricketScores, which
        // acts on 0 and 1 alone.
        if (show)
            s->showCricketScoreBar();
        else
            s->hideCricketScoreBar();
    }
    void tmrPOLL_Timer() override
    {
        if (PollBox* p = PollBox::of(frmPlay::loaded())) p->tmrPOLL_Timer();
    }
    QString PollShortCode() override { return Settings.nowNext.PollShortCode; }
    // This click, the live-score switch and the choices below are static members of the panel, so
    // they can be reached while no operator window is loaded.
    void cmdSMSPoll_Click() override { OperatorOverlayPanel::cmdSMSPoll_Click(); }
    int ShockPoll_Visible() override { return OperatorOverlayPanel::choices().ShockPoll_Visible; }
    void setShockPoll_Visible(int value) override
    {
        // Sets the flag alone and does not touch the box. On is -1 here, not 1, so callers should
        // compare with 0.
        OperatorOverlayPanel::choices().ShockPoll_Visible = qint16(value);
    }
    int CricketButtonPressed() override { return OperatorOverlayPanel::choices().CricketButtonPressed; }
    void ShowHideCricketScores(int show) override { OperatorOverlayPanel::ShowHideCricketScores(show); }
    void cmdStartStopInfoLines_Click() override
    {
        // This one needs a panel object, so without a loaded operator window the click is dropped
        // and the info lines are not toggled.
        if (OperatorOverlayPanel* panel = OperatorOverlayPanel::loaded())
            panel->cmdStartStopInfoLines_Click();
    }
    void setStartStopInfoLinesCaption(const QString& caption) override
    {
        OperatorOverlayPanel::setStartStopInfoLinesCaption(caption);
    }
    int InfoLinesStoppedByOperator() override
    {
        return OperatorOverlayPanel::choices().InfoLinesStoppedByOperator;
    }
    void LoadOnlineVars() override
    {
        if (OperatorOverlayPanel* panel = OperatorOverlayPanel::loaded()) panel->LoadOnlineVars();
    }
    void showMagicBarsNow() override
    {
        if (MagicBars* b = bars()) b->showMagicBarsNow();
    }
    void HideMagicBars() override
    {
        if (MagicBars* b = bars()) b->HideMagicBars();
    }
    int MagicBarsAreShowing() override { return bars() ? bars()->MagicBarsAreShowing : 0; }
    void ShowTimeBoxNow() override
    {
        if (TimeBox* t = timeBox()) t->ShowTimeBoxNow();
    }
    void HideTimeBoxNow() override
    {
        if (TimeBox* t = timeBox()) t->HideTimeBoxNow();
    }
    // The layer number is passed on unchecked; each handler decides whether the layer is its own.
    void LayerPassEnded(int layer) override { LayerEvents::passEnded(layer); }
    // The watching bar is the output window's own.
    void HideWatchingBar() override
    {
        if (frmPlay* window = frmPlay::loaded()) window->HideWatchingBar();
    }
    void SequenceEnded(int layer) override { LayerEvents::sequenceEnded(layer); }

private:
    static void onLogos(void (ChannelLogos::*member)())
    {
        // Takes members without arguments or result. Calls that pass arguments or return something
        // make the null test themselves.
        if (ChannelLogos* l = logos()) (l->*member)();
    }
};

// The scroll band of the loaded output window; without one, nothing.
class ScrollBandOnAir : public ScrollBandLink {
public:
    void SetUpScrollBand() override { call(&ScrollBand::SetUpScrollBand); }
    // Runs the start timer's handler directly, so the caller does not wait for the timer to fire.
    void startScrollBand() override { call(&ScrollBand::tmrForScrollStart_Timer); }
    void HideScrollsOnly() override { call(&ScrollBand::HideScrollsOnly); }
    void ShowScrollsOnly() override { call(&ScrollBand::ShowScrollsOnly); }
    void StopScrollGraphics() override { call(&ScrollBand::StopScrollGraphics); }
    void requestScrollStop() override { call(&ScrollBand::requestScrollStop); }
    int TextRollMark() override { return band() ? band()->TextRollMark : 0; }
    void StopAllTimers() override { call(&ScrollBand::StopAllTimers); }
    int ScrollAdsActive() override { return band() ? band()->ScrollAdsActive : 0; }
    void EndPlayAdForm() override { call(&ScrollBand::EndPlayAdForm); }
    void StopSignagePlayer() override { call(&ScrollBand::StopSignagePlayer); }
    QString ScrollEngineMode() override
    {
        // The mode and the state below are fields of the output window, not of the band, so these
        // two answers do not go through band().
        return frmPlay::loaded() ? frmPlay::loaded()->ScrollEngineMode : QString();
    }
    int ScrollState() override { return frmPlay::loaded() ? frmPlay::loaded()->ScrollState : 0; }
    void SkeySPressed() override { call(&ScrollBand::SkeySPressed); }
    void toggleSignageScrolls() override { call(&ScrollBand::toggleSignageScrolls); }
    void SkipToNextAD() override { call(&ScrollBand::SkipToNextAD); }
    void GotoAdRecordInScriptFile(int record) override
    {
        if (ScrollBand* b = band()) b->GotoAdRecordInScriptFile(record);
    }
    void RTXSCROOOOLPART2() override { call(&ScrollBand::RTXSCROOOOLPART2); }
    void LoadScala() override { call(&ScrollBand::LoadScala); }
    void MovePlayerWindow(double left, double top) override
    {
        if (ScrollBand* b = band()) b->MovePlayerWindow(left, top);
    }

private:
    static void call(void (ScrollBand::*member)())
    {
        // The counterpart of onLogos for the band: the member runs on the band found now, or not
        // at all.
        if (ScrollBand* b = band()) (b->*member)();
    }
};

}

void registerOverlaysAtStartUp()
{
    // No window has to be loaded yet, since the panel is placed when an operator window loads and
    // the links look their targets up later. Links takes ownership of both objects.
    OperatorOverlayPanel::registerWithOperatorWindow();
    Links::install<OverlaysLink>(std::make_unique<OverlaysOnAir>());
    Links::install<ScrollBandLink>(std::make_unique<ScrollBandOnAir>());
    // The handler captures nothing and finds the band when the event comes, so it outlives any one
    // window. It gives true only when a band exists and its layerPassEnded returns true; without a
    // band it gives false.
    LayerEvents::setPassEnded(QStringLiteral("scroll band"), [](int layer) {
        ScrollBand* b = band();
        return b && b->layerPassEnded(layer);
    });
    // Built the same way for sequences, under the same name but in a separate registration, so
    // changing one handler does not change the other.
    LayerEvents::setSequenceEnded(QStringLiteral("scroll band"), [](int layer) {
        ScrollBand* b = band();
        return b && b->sequenceEnded(layer);
    });
}
