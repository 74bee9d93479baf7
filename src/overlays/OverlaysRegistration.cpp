#include "OverlaysRegistration.h"

#include "LayerEvents.h"
#include "OverlayFrame.h"
#include "ScrollBand.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"

namespace {

ScrollBand* band() { return ScrollBand::of(frmPlay::loaded()); }
OverlayFrame* frame() { return OverlayFrame::of(frmPlay::loaded()); }

// The overlay families of the output window. Families whose issues are not
// built yet keep their link's null bodies.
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
        const OverlayFrame* f = frame();
        return f ? f->OverlaysShown : 0;
    }
    void LayerPassEnded(int layer) override { LayerEvents::passEnded(layer); }
    // The watching bar is the output window's own.
    void HideWatchingBar() override
    {
        if (frmPlay* window = frmPlay::loaded()) window->HideWatchingBar();
    }
    void SequenceEnded(int layer) override { LayerEvents::sequenceEnded(layer); }
};

// The scroll band of the loaded output window; without one, nothing.
class ScrollBandOnAir : public ScrollBandLink {
public:
    void SetUpScrollBand() override { call(&ScrollBand::SetUpScrollBand); }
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
        if (ScrollBand* b = band()) (b->*member)();
    }
};

}

void registerOverlaysAtStartUp()
{
    Links::install<OverlaysLink>(std::make_unique<OverlaysOnAir>());
    Links::install<ScrollBandLink>(std::make_unique<ScrollBandOnAir>());
    LayerEvents::setPassEnded(QStringLiteral("scroll band"), [](int layer) {
        ScrollBand* b = band();
        return b && b->layerPassEnded(layer);
    });
    LayerEvents::setSequenceEnded(QStringLiteral("scroll band"), [](int layer) {
        ScrollBand* b = band();
        return b && b->sequenceEnded(layer);
    });
}
