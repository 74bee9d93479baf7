#include "ScoreBars.h"

#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "platform/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/FlashMovie.h"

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
    tmrDCricket = new QTimer(this);
    for (QTimer* t : { tmrCricketScoreswf, tmrDCricket })
        t->setInterval(100);
    ErrorTrap::connect(tmrCricketScoreswf, &QTimer::timeout, this, QStringLiteral("Error in the score bar"),
        [this] { tmrCricketScoreswf_Timer(); });
    ErrorTrap::connect(tmrDCricket, &QTimer::timeout, this, QStringLiteral("Error in the score bar"),
        [this] { tmrDCricket_Timer(); });
}

ScoreBars* ScoreBars::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* bars = window->findChild<ScoreBars*>(QString(), Qt::FindDirectChildrenOnly)) return bars;
    return new ScoreBars(*window);
}

// Green keyed out, fully opaque, at the score position.
void ScoreBars::push(QWidget* box)
{
    m_window.Cadmer1().SetPictureLayer(scoreLayer(), box->grab().toImage(), Settings.positions.SCORELEFT,
        Settings.positions.SCORETOP, Green, 255, 0, 0);
}

void ScoreBars::showCricketScoreBar()
{
    m_window.shockcricketscore->Play();
    push(m_window.picCricketScore);
    tmrDCricket->stop();
    tmrCricketScoreswf->start();
}

void ScoreBars::hideCricketScoreBar() { m_window.Cadmer1().SetLayerAlpha(scoreLayer(), 0); }

void ScoreBars::showTypedScoreBar()
{
    m_window.shockDirectScores->Play();
    push(m_window.picDirectCricketScore);
    tmrDCricket->start();
}

void ScoreBars::tmrCricketScoreswf_Timer()
{
    m_window.Cadmer1().SetWindowLayer(scoreLayer(), m_window.picCricketScore);
}

void ScoreBars::tmrDCricket_Timer()
{
    m_window.Cadmer1().SetWindowLayer(scoreLayer(), m_window.picDirectCricketScore);
}
