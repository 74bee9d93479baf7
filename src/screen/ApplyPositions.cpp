#include "ApplyPositions.h"

#include "core/AppGlobals.h"
#include "core/DebugCheckpoint.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/WinPath.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int White = 16777215;
constexpr int TwipsPerPixel = 15;

void marker(const char* text)
{
    DebugCheckpoint::write(App.DataFolder, Settings.playout.DebugVersion, QString::fromLatin1(text));
}

// The picture drawn in one of the output's holder boxes.
QImage pictureOf(QWidget* box) { return box ? box->grab().toImage() : QImage(); }

int layer(OverlayLayerTable::Entry entry) { return overlayLayerTable().layer(entry); }

// One family's step: a failing player call leaves that family where it was
// and the next one still moves.
void step(const std::function<void()>& work) { ErrorTrap::ignore(QStringLiteral("RPO"), work); }

}

frmPlay* ApplyPositions::outputWindow()
{
    if (frmPlay::OutputWindowLoaded == 0) return nullptr;
    const frmMovieData* operatorWindow = frmMovieData::loaded();
    if (!operatorWindow || !operatorWindow->outputWindow()) return nullptr;
    return qobject_cast<frmPlay*>(operatorWindow->outputWindow()->widget());
}

void ApplyPositions::ApplyPositionsToOverlays()
{
    QPointer<frmPlay> output = outputWindow();
    if (!output) return;
    const PositionSettings& p = Settings.positions;
    const LogoSettings& logos = Settings.logos;
    const OverlayLayerTable& table = overlayLayerTable();
    const int frameWidth = qRound(App.VideoFrameWidth);
    const int frameHeight = qRound(App.VideoFrameHeight);
    Cadmer& player = output->Cadmer1();

    output->picBN->move(p.BNEWSLEFT, p.BNEWSTOP);
    marker("RPO-1");
    step([&] {
        QWidget* weather = Links::call(&OverlaysLink::WeatherBoxOnAir);
        if (!weather || weather->isHidden()) return;
        player.SetPictureLayer(layer(table.WeatherBox), pictureOf(weather), p.WEATHERLEFT, p.WEATHERTOP, -1,
            Settings.news.WeatherAlpha, 0, 0);
        player.SetWindowLayer(layer(table.WeatherBox), weather);
    });
    marker("RPO-2");
    if (output->ScrollEngineMode == u"SCALA") {
        // The placement lets waiting events run once: the session may end meanwhile.
        Links::call(&ScrollBandLink::MovePlayerWindow, Session.SignagePlayerLeft * TwipsPerPixel,
            p.SCALATOP * TwipsPerPixel);
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) {
            operatorWindow->PictureCover->hide();
            operatorWindow->cmdExit->setEnabled(true);
        }
        if (!output) return;
    }
    marker("RPO-3");
    step([&] {
        if (logos.ShowLogo5 != 1) return;
        // A watermark hidden for the break on air stays hidden: the break's end puts it back.
        if (logos.LogoHide5ForBreaks == 1 && output->queue().breakOnAir()) return;
        player.SetPictureLayer(layer(table.Watermark), Links::call(&OverlaysLink::WaterMarkPicture),
            logos.LogoLeft5, logos.LogoTop5, logos.SEETHRUCOLOR5 != 0 ? White : 0, logos.WMARKTRANS, 0, 0);
    });
    marker("RPO-4");
    step([&] {
        const qint32 lefts[] = { logos.LogoLeft1, logos.LogoLeft2, logos.LogoLeft3, logos.LogoLeft4 };
        const qint32 tops[] = { logos.LogoTop1, logos.LogoTop2, logos.LogoTop3, logos.LogoTop4 };
        for (int i = 0; i < 4; ++i)
            player.SetLayerRect(
                layer(table.ChannelLogo[i]), lefts[i], tops[i], -1, -1, frameWidth, frameHeight);
    });
    marker("RPO-5");
    step([&] {
        if (Settings.playout.ShowTimeBox != 1) return;
        player.SetPictureLayer(layer(table.ClockBox), pictureOf(output->PicShockwaveTimeBox), p.CLOCKLEFT,
            p.CLOCKTOP, 0, 255, 0, 0);
    });
    step([&] {
        if (output->PIPIsRrunning != 1) return;
        player.SetLayerRect(layer(table.PictureInPicture), p.WLIVELEFT, p.WLIVETOP, p.WLIVEWIDTH,
            p.WLIVEHEIGHT, frameWidth, frameHeight);
    });
    marker("RPO-6");
    step([&] {
        player.SetLayerRect(
            layer(table.NowNextBackground), p.NowBGLeft, p.NowBGTop, 365, 67, frameWidth, frameHeight);
        // The now box's title box, once the output has one; until then the text keeps its size.
        const QWidget* title = output->findChild<QWidget*>(QStringLiteral("PicMovieName"));
        player.SetLayerRect(layer(table.NowNextText), p.NowBGLeft + Settings.nowNext.NowNextMarginLeft,
            p.NowBGTop + Settings.nowNext.NowNextMarginTop, title ? title->width() : -1,
            title ? title->height() : -1, frameWidth, frameHeight);
    });
    marker("RPO-7");
    // The continuous now box toggled twice: a box on air is drawn again at its new place.
    if (frmMovieData* operatorWindow = frmMovieData::loaded()) {
        emit operatorWindow->cmdMovieName->clicked();
        emit operatorWindow->cmdMovieName->clicked();
    }
    if (!output) return;
    marker("RPO-8");
    step([&] {
        player.SetLayerRect(layer(table.CricketScores), p.SCORELEFT, p.SCORETOP,
            output->picCricketScore->width(), output->picCricketScore->height(), frameWidth, frameHeight);
    });
    if (Links::call(&NewsLink::BreakingNewsOnAir) == 1) {
        marker("RPO-9");
        step([&] {
            if (Links::call(&NewsLink::BreakingNewsTemplateKind) != u"PNG") {
                player.SetPictureLayer(layer(table.BreakingNewsGraphic), pictureOf(output->picBN),
                    p.BNEWSLEFT, p.BNEWSTOP, -1, 255, 0, 0);
                return;
            }
            player.SetLayerRect(
                layer(table.BreakingNewsGraphic), p.BNEWSLEFT, p.BNEWSTOP, -1, -1, frameWidth, frameHeight);
            const NewsSettings& news = Settings.news;
            player.SetTextLayer(layer(table.BreakingNewsText), Links::call(&NewsLink::BreakingNewsLine, 0),
                p.BNEWSLEFT + news.BNTextMarginLeft, p.BNEWSTOP + news.BNTextMarginTop, news.BNFont,
                news.BNSize, true, true, White, -1, 0, 0);
        });
    }
    marker("RPO-10-END");
}

void ApplyPositions::ShowBackinBox()
{
    frmPlay* output = outputWindow();
    if (!output) return;
    const NowNextSettings& n = Settings.nowNext;
    const PositionSettings& p = Settings.positions;
    const OverlayLayerTable& table = overlayLayerTable();
    QString pattern;
    ErrorTrap::ignore(QStringLiteral("BACKIN"), [&] {
        if (WinPath::fileExists(n.BackInPNGSkin))
            pattern = n.BackInPNGSkin.left(n.BackInPNGSkin.lastIndexOf(u'\\') + 1) + QStringLiteral("*.")
                + n.BackInPNGSkin.right(3);
    });
    ErrorTrap::ignore(QStringLiteral("BACKIN"), [&] {
        Cadmer& player = output->Cadmer1();
        player.SetSequenceLayer(layer(table.NowNextBackground), {}, 0, 0, 0, 0, 0);
        player.SetSequenceLayer(
            layer(table.NowNextBackground), pattern, p.BackinBGLeft, p.BackinBGTop, 0, 255, 1);
        player.SetTextLayer(layer(table.NowNextText), QStringLiteral("00:00"),
            p.BackinBGLeft + n.BackinMarginLeft, p.BackinBGTop + n.BackinMarginTop, n.NowNextFont,
            n.NowTextSize, true, n.NowTextItalics != 0, White, -1, 0, 0);
        player.SetLayerAlpha(layer(table.NowNextBackground), 255);
    });
}
