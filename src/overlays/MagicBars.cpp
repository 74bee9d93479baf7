#include "MagicBars.h"

#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "render/FlashMovie.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QTimer>

namespace {

int upperLayer() { return overlayLayerTable().layer(overlayLayerTable().MagicBarUpper); }
int lowerLayer() { return overlayLayerTable().layer(overlayLayerTable().MagicBarLower); }

}

MagicBars::MagicBars(frmPlay& window)
    : QObject(&window)
    , m_window(window)
{
    setObjectName(QStringLiteral("MagicBars"));
    shockMagicU = new FlashMovie(window.picMagicBar);
    shockMagicU->setObjectName(QStringLiteral("shockMagicU"));
    shockMagicD = new FlashMovie(window.picMagicBar2);
    shockMagicD->setObjectName(QStringLiteral("shockMagicD"));
    tmrMagicBarSWF = new QTimer(this);
    tmrMagicBarSWF->setInterval(100);
    ErrorTrap::connect(tmrMagicBarSWF, &QTimer::timeout, this, QStringLiteral("Error in magic bars"),
        [this] { tmrMagicBarSWF_Timer(); });
}

MagicBars* MagicBars::of(frmPlay* window)
{
    if (!window) return nullptr;
    if (auto* bars = window->findChild<MagicBars*>(QString(), Qt::FindDirectChildrenOnly)) return bars;
    return new MagicBars(*window);
}

// The stored constants are exact: 4.266666 as written, not 64/15.
int MagicBars::upperBarTop(double magicBar1Top) { return Vb::toLong(magicBar1Top * 4.266666); }

int MagicBars::lowerBarTop(double magicBar2Top, int videoFrameHeight)
{
    return Vb::toLong(videoFrameHeight * magicBar2Top / 175.0);
}

void MagicBars::showMagicBarsNow()
{
    ErrorTrap::show(QStringLiteral("Error when displaying Magic Bars SMB "), [this] { showBars(); });
}

void MagicBars::showBars()
{
    const int width = App.VideoFrameWidth;
    const int height = width / 4;
    for (QWidget* box : { m_window.picMagicBar, m_window.picMagicBar2 }) {
        QPalette black = box->palette();
        black.setColor(QPalette::Window, Qt::black);
        box->setPalette(black);
        box->setAutoFillBackground(true);
    }
    const auto load = [&](FlashMovie* movie, const char* skin) {
        const QString file = App.DataFolder + QStringLiteral("\\skins\\") + QLatin1String(skin);
        if (!WinPath::fileExists(file)) return;
        movie->setGeometry(0, 0, width, height);
        movie->setBackgroundColor(0);
        movie->setMovie(WinPath::toLocal(file));
        movie->Play();
    };
    load(shockMagicD, "starsd.swf");
    load(shockMagicU, "starsu.swf");
    m_window.picMagicBar->setGeometry(0, 0, width, height);
    m_window.picMagicBar2->setGeometry(0, 0, width, height);
    tmrMagicBarSWF->start();
    Cadmer& player = m_window.Cadmer1();
    player.SetPictureLayer(upperLayer(), m_window.picMagicBar->grab().toImage(), 0,
        upperBarTop(Settings.playout.MagicBar1Top), -1, 255, 0, 0);
    player.SetPictureLayer(lowerLayer(), m_window.picMagicBar2->grab().toImage(), 0,
        lowerBarTop(Settings.playout.MagicBar2Top, App.VideoFrameHeight), -1, 255, 0, 0);
    MagicBarsAreShowing = 1;
}

void MagicBars::tmrMagicBarSWF_Timer()
{
    m_window.Cadmer1().SetWindowLayer(upperLayer(), m_window.picMagicBar);
    m_window.Cadmer1().SetWindowLayer(lowerLayer(), m_window.picMagicBar2);
}

void MagicBars::HideMagicBars()
{
    tmrMagicBarSWF->stop();
    Cadmer& player = m_window.Cadmer1();
    player.SetPictureLayer(upperLayer(), m_window.picMagicBar->grab().toImage(), 0, 0, -1, 0, 0, 0);
    player.SetPictureLayer(lowerLayer(), m_window.picMagicBar2->grab().toImage(), 0, 400, -1, 0, 0, 0);
    MagicBarsAreShowing = 0;
}
