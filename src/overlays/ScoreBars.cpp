/*
 * Shows a running Flash score movie on a player layer and hides it again. showCricketScoreBar
 * places the first picture, then its timer repeats the window push without a position, so the bar
 * has to be shown once before the ticks have a place to keep.
 */
#include "ScoreBars.h"

#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"

#include <QTimer>

namespace {
int scoreLayer() { return overlayLayerTable().layer(overlayLayerTable().CricketScores); }
constexpr int Green = 0x00FF00; // RGB(0, 255, 0)
}

ScoreBars::ScoreBars(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("ScoreBars"));
    tmrCricketScoreswf = new QTimer(this);
    tmrCricketScoreswf->setInterval(100);
    ErrorTrap::connect(tmrCricketScoreswf, &QTimer::timeout, this, QStringLiteral("Error in the score bar"),
        [this] { tmrCricketScoreswf_Timer(); });
}

ScoreBars* ScoreBars::of(frmPlay* window)
{
    if (!window) return nullptr;
    // Found by type among the window's direct children, where the constructor puts each new
    // object.
    if (auto* bars = window->findChild<ScoreBars*>(QString(), Qt::FindDirectChildrenOnly)) return bars;
    return new ScoreBars(*window);
}

void ScoreBars::showCricketScoreBar()
{
    m_window.shockcricketscore->Play();
    // Green keyed out, fully opaque, at the score position.
    m_window.Cadmer1().SetPictureLayer(scoreLayer(), m_window.picCricketScore->grab().toImage(),
        Settings.positions.SCORELEFT, Settings.positions.SCORETOP, Green, 255, 0, 0);
    // Both bars write to the same layer, so the other timer stops before this one starts.
    m_window.tmrDCricket->stop();
    tmrCricketScoreswf->start();
}

void ScoreBars::hideCricketScoreBar() { m_window.Cadmer1().SetLayerAlpha(scoreLayer(), 0); }

void ScoreBars::tmrCricketScoreswf_Timer()
{
    m_window.Cadmer1().SetWindowLayer(scoreLayer(), m_window.picCricketScore);
}
