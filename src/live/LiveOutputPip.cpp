// Picture-in-picture of live input 1 on the clip layer.
#include "LiveOutput.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/VbValue.h"
#include "playlist/SessionState.h"

#include <QTimer>
#include <algorithm>

namespace {
constexpr int PipLayer = 11;
// Alpha steps a frame time: the box comes in over half a second and goes in
// a quarter, as it always has, without holding the output for either.
constexpr int FadeInStep = 20;
constexpr int FadeOutStep = 40;

int boxWidth() { return Settings.positions.WLIVEWIDTH > 0 ? Settings.positions.WLIVEWIDTH : 352; }
int boxHeight() { return Settings.positions.WLIVEHEIGHT > 0 ? Settings.positions.WLIVEHEIGHT : 288; }

void emptyClipLayer(Cadmer& player) { player.SetCaptureLayer(PipLayer, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

// An ad or a clip over live has the clip layer (or takes it right after the
// hide of the overlays): the box's fade leaves it alone.
bool clipLayerTaken(frmPlay& window) { return window.queue().AdsOverLive || Session.ClipOverLive == 1; }
}

// The fade steps on the event loop, so the entry change that starts it (a
// spot ad's hide of the overlays, the show after it) goes on at once; a fade
// asked for during another turns from where that one stands.
void LiveOutput::fadePipTo(int alpha)
{
    m_pipTarget = alpha;
    if (m_pipAlpha == m_pipTarget) {
        tmrPipFade->stop();
        return;
    }
    if (!tmrPipFade->isActive()) tmrPipFade->start();
}

void LiveOutput::tmrPipFade_Timer()
{
    if (!tmrPipFade->isActive()) return; // a tick queued before the fade ended
    const EventLoopWatchdog::Step step("tmrPipFade_Timer");
    if (clipLayerTaken(m_window)) {
        tmrPipFade->stop();
        return;
    }
    m_pipAlpha = m_pipTarget > m_pipAlpha ? std::min(m_pipAlpha + FadeInStep, m_pipTarget)
                                          : std::max(m_pipAlpha - FadeOutStep, m_pipTarget);
    player().SetLayerAlpha(PipLayer, m_pipAlpha);
    if (m_pipAlpha != m_pipTarget) return;
    tmrPipFade->stop();
    if (m_pipTarget == 0) emptyClipLayer(player());
}

// A card the player does not list is reported, and nothing goes in the box.
void LiveOutput::StartPIP()
{
    if (!checkCard(Settings.live.InCardNo, 1)) return;
    player().SetCaptureLayer(
        PipLayer, Settings.live.InCardNo, Settings.live.InputNo, 640, 480, 0, 0, -1, 0, 0, 0, -5, 0);
    player().SetLayerRect(PipLayer, Settings.positions.WLIVELEFT, Settings.positions.WLIVETOP, boxWidth(),
        boxHeight(), Vb::toLong(App.VideoFrameWidth), Vb::toLong(App.VideoFrameHeight));
    // The capture starts unseen (at alpha 0): the box fades in from nothing.
    m_pipAlpha = 0;
    fadePipTo(255);
    m_window.PIPIsRrunning = 1;
}

void LiveOutput::StartVideo4LivePIP(const QString& Filename)
{
    player().SetMediaLayer(PipLayer, Filename, 0, 0, -1, 255, 0);
    player().SetLayerRect(PipLayer, Settings.positions.WLIVELEFT, Settings.positions.WLIVETOP, boxWidth(),
        boxHeight(), Vb::toLong(App.VideoFrameWidth / 2), Vb::toLong(App.VideoFrameHeight / 2));
}

// Acts on the clip layer whatever it holds: every hide of the overlays, also
// before a timed ad, empties it. A picture-in-picture on (or coming in)
// fades out first and is removed at the end of its fade; with none, nothing
// shows to fade, and before an ad or clip over live, which takes the layer
// at once, the layer is emptied at once.
void LiveOutput::HidePIP()
{
    const bool showing = m_window.PIPIsRrunning == 1 || tmrPipFade->isActive();
    m_window.PIPIsRrunning = 0;
    if (showing && m_pipAlpha > 0 && !clipLayerTaken(m_window)) {
        fadePipTo(0);
        return;
    }
    tmrPipFade->stop();
    m_pipAlpha = m_pipTarget = 0;
    emptyClipLayer(player());
}
