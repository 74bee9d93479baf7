// Picture-in-picture of live input 1 on the clip layer.
#include "LiveOutput.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/VbValue.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
constexpr int PipLayer = 11;

int boxWidth() { return Settings.positions.WLIVEWIDTH > 0 ? Settings.positions.WLIVEWIDTH : 352; }
int boxHeight() { return Settings.positions.WLIVEHEIGHT > 0 ? Settings.positions.WLIVEHEIGHT : 288; }
}

// Each step lets waiting window events run, so timers and media events can
// run inside a fade; one of them may close the output window, and with it
// this object, which ends the fade there.
bool LiveOutput::fade(int from, int to, int step, bool inclusive, bool paced)
{
    const QPointer<LiveOutput> alive(this);
    for (int alpha = from;
         step > 0 ? (inclusive ? alpha <= to : alpha < to) : (inclusive ? alpha >= to : alpha > to);
         alpha += step) {
        player().SetLayerAlpha(PipLayer, alpha);
        QCoreApplication::processEvents();
        if (!alive) return false;
        if (paced) pause(10);
    }
    return true;
}

// A card the player does not list is reported, and nothing goes in the box.
void LiveOutput::StartPIP()
{
    if (!checkCard(Settings.live.InCardNo, 1)) return;
    const QPointer<LiveOutput> alive(this);
    player().SetCaptureLayer(
        PipLayer, Settings.live.InCardNo, Settings.live.InputNo, 640, 480, 0, 0, -1, 0, 0, 0, -5, 0);
    player().SetLayerRect(PipLayer, Settings.positions.WLIVELEFT, Settings.positions.WLIVETOP, boxWidth(),
        boxHeight(), Vb::toLong(App.VideoFrameWidth), Vb::toLong(App.VideoFrameHeight));
    if (!fade(0, 255, 5, true)) return;
    player().SetLayerAlpha(PipLayer, 255);
    QCoreApplication::processEvents();
    if (!alive) return;
    m_window.PIPIsRrunning = 1;
}

void LiveOutput::StartVideo4LivePIP(const QString& Filename)
{
    player().SetMediaLayer(PipLayer, Filename, 0, 0, -1, 255, 0);
    player().SetLayerRect(PipLayer, Settings.positions.WLIVELEFT, Settings.positions.WLIVETOP, boxWidth(),
        boxHeight(), Vb::toLong(App.VideoFrameWidth / 2), Vb::toLong(App.VideoFrameHeight / 2));
}

// Acts on the clip layer whatever it holds: every hide of the overlays, also
// before a timed ad, runs the whole fade and the removal. Without a
// picture-in-picture on, nothing shows to fade, so its steps take no time:
// the hide at the start of a spot ad would keep the ad from playing for the
// length of the fade, a hole in the sound and the picture.
void LiveOutput::HidePIP()
{
    if (!fade(255, 0, -10, false, m_window.PIPIsRrunning == 1)) return;
    player().SetCaptureLayer(PipLayer, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    m_window.PIPIsRrunning = 0;
}
