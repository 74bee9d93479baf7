/*
 * Plays the news through the real player and judges it by the pixels of the composed frames.
 * Settings, message files and the layer table come first, then the registrations, then the
 * window's load, which starts the breaking news by itself, while the two lines are started through
 * Links. One frame is kept before and one after a run of 25 others, and the two are compared.
 * Links, Session and the mpv options are program-wide, so the test resets them itself.
 */
#include "NewsFixture.h"
#include "core/PlaylistFile.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "news/NewsRegistration.h"
#include "news/NewsTextFiles.h"
#include "overlays/OverlaysRegistration.h"
#include "media/CadmerDouble.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "playlist/SessionState.h"

#include <QImage>

namespace {

// Bright pixels (the white texts) in rows top..top+height of the frame.
int brightPixels(const QImage& frame, QRect area)
{
    // Clipping keeps pixel() inside the image; an area wholly outside becomes empty and counts 0.
    area &= frame.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(frame.pixel(x, y)) > 200;
    return count;
}

}

// The output window on the real player, two news lines in use and breaking
// news started by the window's load: the composed frame shows the lines'
// texts moving and the breaking-news line.
TEST_F(NewsFixture, NewsOnTheComposedFrame)
{
    // mpv's null audio output lets the test run without a sound device.
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    Links::resetAll();
    Session = SessionState {};
    App.ScaleX = App.ScaleY = 0.9; // a 720x540 output
    App.VideoFrameWidth = 720;
    App.VideoFrameHeight = 540;
    App.EditionNews = 1;
    App.EditionDisplayName = "Pellior 3";
    Settings.playout.DoNotLogPlintor = 1;
    NewsSettings& s = Settings.news;
    s.InfoLine1show = s.InfoLine2show = 1;
    s.InfoLine1Top = 400;
    s.InfoLine2Top = 460;
    s.InfoLine1Height = s.InfoLine2Height = 40;
    s.InfoLine1Speed = s.InfoLine2Speed = 4;
    s.InfoLine1Trans = s.InfoLine2Trans = 255;
    s.BnewsAutoStart = 1;
    s.BnewsSWF = "C:\\Pellior3\\skins\\bn\\bar0001.png";
    s.BNFont = "Arial";
    s.BNSize = 20;
    s.BNTextMarginLeft = 50;
    s.BNTextMarginTop = 85;
    Settings.positions.BNEWSLEFT = 20;
    Settings.positions.BNEWSTOP = 100;
    QDir().mkpath(data("skins/bn"));
    QImage bar(400, 60, QImage::Format_RGB32);
    // This dark red has a grey value of 120 * 11 / 32 = 41, far below 200, so the bar itself never
    // counts as bright.
    bar.fill(QColor(120, 0, 0));
    bar.save(data("skins/bn/bar0001.png"));
    bar.save(data("skins/bn/bar0002.png"));
    for (const char* line : { "Info1/A", "Info2/B" }) {
        write(QString(line) + ".RTF",
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl "
            ";\\red255\\green255\\blue255;}\\cf1\\f0\\fs40 "
            "Council approves the bridge\\par}");
        write(QString(line) + ".txt", "-700\r\n");
    }
    NewsTextFiles::writeWhole(NewsTextFiles::breakingNewsPath(), "Storm warning");
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
    FillOverlayLayerTable(overlayLayerTable());
    registerOverlaysAtStartUp();
    registerNewsAtStartUp();

    // The window takes ownership; this raw pointer stays usable only until window.reset().
    auto* player = new CadmerPlayer;
    auto window
        = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    window->Form_Load();
    window->show();
    Links::call(&NewsLink::tmrFlashNews_START, 0);
    Links::call(&NewsLink::tmrFlashNews_START, 1);

    // copy() is deep, so composing further frames cannot change the image kept for comparison.
    const QImage before = player->composeNextFrame().copy();
    ASSERT_EQ(before.size(), QSize(720, 540));
    for (int frame = 0; frame < 25; ++frame)
        player->composeNextFrame();
    const QImage after = player->composeNextFrame().copy();
    for (int top : { 400, 460 }) {
        const QRect line(0, top, 720, 40);
        EXPECT_GT(brightPixels(before, line), 200) << "line at " << top;
        EXPECT_GT(brightPixels(after, line), 200) << "line at " << top;
        EXPECT_NE(before.copy(line), after.copy(line)) << "line at " << top << " stands still";
    }
    // The text starts at bar position plus margin: 20 + 50 = 70 across and 100 + 85 = 185 down.
    EXPECT_GT(brightPixels(after, QRect(70, 185, 300, 40)), 50) << "no breaking-news text";
    EXPECT_EQ(brightPixels(after, QRect(0, 0, 720, 90)), 0);
    window.reset();
    Links::resetAll();
    MpvPlayer::setGlobalOptions({});
}
