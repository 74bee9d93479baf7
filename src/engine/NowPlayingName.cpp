#include "NowPlayingName.h"

#include "Links.h"
#include "OverlayLayerTable.h"
#include "ScheduleLink.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "render/FlashMovie.h"
#include "platform/WinPath.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace {

int backgroundLayer() { return overlayLayerTable().layer(overlayLayerTable().NowNextBackground); }
int textLayer() { return overlayLayerTable().layer(overlayLayerTable().NowNextText); }

// A skin path that does not resolve counts as missing.
bool skinExists(const QString& skin)
{
    try {
        return !skin.isEmpty() && WinPath::fileExists(skin);
    } catch (...) {
        return false;
    }
}

}

NowPlayingName::NowPlayingName(Cadmer& player, QWidget& window, FlashMovie& bar, QWidget& barBox)
    : m_player(player)
    , shockYouAreBar(bar)
    , picYoureDecklink(barBox)
{
    PicMovieName = new QWidget(&window);
    PicMovieName->setObjectName(QStringLiteral("PicMovieName"));
    PicMovieName->hide();
    Label1 = new QLabel(PicMovieName);
    Label1->setObjectName(QStringLiteral("Label1"));
    tmrYoureDecklink = new QTimer(&barBox);
    tmrYoureDecklink->setInterval(100);
    tmrNowNextInout = new QTimer(&window);
    tmrNowNextInout->setInterval(1000);
}

QString NowPlayingName::skinPattern(const QString& skin)
{
    const int slash = skin.lastIndexOf(u'\\');
    return skin.left(slash + 1) + QStringLiteral("*.") + skin.right(3);
}

void NowPlayingName::writeText(const QString& text, int x, int y)
{
    const NowNextSettings& s = Settings.nowNext;
    m_player.SetTextLayer(textLayer(), text, x, y, s.NowNextFont, s.NowTextSize, true, s.NowTextItalics != 0,
        16777215, -1, 0, 0);
}

void NowPlayingName::clearBackground() { m_player.SetSequenceLayer(backgroundLayer(), {}, 0, 0, 0, 0, 0); }

void NowPlayingName::startBackground(const QString& skin, const QString& mode, int loop)
{
    if (!skinExists(skin)) return;
    NowNextSkinPattern = skinPattern(skin);
    NowNextMode = mode;
    clearBackground();
    m_player.SetSequenceLayer(backgroundLayer(), NowNextSkinPattern, Settings.positions.NowBGLeft,
        Settings.positions.NowBGTop, 0, 255, loop);
}

void NowPlayingName::ShowMovieNameContinuous()
{
    const NowNextSettings& s = Settings.nowNext;
    if (s.ShowMovieNameCont == 0 && s.ShowFillerNameCont == 0) return;
    PicMovieName->setStyleSheet(QStringLiteral("background: black; color: white;"));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setItalic(true);
    Label1->setFont(font);
    Label1->adjustSize();
    PicMovieName->resize(Label1->width() + 40, Label1->height());
    startBackground(s.NowBGSkin, QStringLiteral("NOWONLY"), 1);
    writeText(Label1->text().toUpper(), s.OnlyNowLeft + Settings.positions.NowBGLeft,
        s.OnlyNowTop + Settings.positions.NowBGTop);
}

void NowPlayingName::HideMovieNameContinuous()
{
    if (Links::call(&ScheduleLink::BackInShowing) != 0) return;
    m_player.SetTextLayer(textLayer(), {}, 0, 0, QStringLiteral("Arial"), 1, false, false, 0, 0, 0, 0);
    clearBackground();
    tmrNowNextInout->stop();
}

void NowPlayingName::ShowWatchingBar()
{
    m_player.SetPictureLayer(overlayLayerTable().layer(overlayLayerTable().WatchingBar),
        picYoureDecklink.grab().toImage(), Settings.positions.ComingLEFT, Settings.positions.ComingTOP, 0,
        255, 0, 0);
    tmrYoureDecklink->start();
}

// At alpha 0 the layer shows nothing whatever it holds: no picture of the box is taken.
void NowPlayingName::HideWatchingBar()
{
    m_player.SetPictureLayer(
        overlayLayerTable().layer(overlayLayerTable().WatchingBar), {}, 0, 0, 0, 0, 0, 0);
    tmrYoureDecklink->stop();
}

void NowPlayingName::tmrYoureDecklink_Timer()
{
    m_player.SetWindowLayer(overlayLayerTable().layer(overlayLayerTable().WatchingBar), &picYoureDecklink);
}

void NowPlayingName::shockYouAreBar_FSCommand(const QString& command, const QString&)
{
    if (command != u"end") return;
    HideWatchingBar();
    shockYouAreBar.GotoFrame(1);
}

bool NowPlayingName::sequenceEnded(int layer)
{
    if (layer != backgroundLayer()) return false;
    clearBackground();
    if (NowNextMode != u"NOWONLY") {
        ShowMovieNameContinuous();
    } else {
        m_player.SetSequenceLayer(backgroundLayer(), NowNextSkinPattern, Settings.positions.NowBGLeft,
            Settings.positions.NowBGTop, 0, 255, 0);
    }
    return true;
}
