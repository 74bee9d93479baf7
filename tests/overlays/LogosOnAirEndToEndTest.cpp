// The output window on the real player with a PNG logo, a GIF logo, the
// watermark and the clock box: all in the composed frame, and a logo box
// unticked in the operator window fades its logo out of it.
#include "LogosFixture.h"
#include "core/Forms.h"
#include "engine/OverlaysLink.h"
#include "media/CadmerPlayer.h"
#include "render/FlashMovie.h"
#include "media/MpvPlayer.h"
#include "playlist/frmMovieData.h"
#include "support/FramePixels.h"

#include <QCheckBox>

namespace {

int brightPixels(const QImage& frame, QRect area)
{
    area &= frame.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(frame.pixel(x, y)) > 150;
    return count;
}

}

TEST_F(LogosFixture, LogosWatermarkAndClockOnTheComposedFrame)
{
    window.reset();
    MpvPlayer::setGlobalOptions({ { "ao", "null" } });
    App.ScaleX = App.ScaleY = 0.9; // a 720x540 output
    App.VideoFrameWidth = 720;
    App.VideoFrameHeight = 540;
    // Logo 1: a red PNG sequence; logo 2: a blue GIF; the watermark green; the clock white text.
    QImage frame(40, 30, QImage::Format_RGB32);
    frame.fill(Qt::red);
    frame.save(data("seq/f0001.png"));
    frame.save(data("seq/f0002.png"));
    const QList<QList<quint8>> blue { QList<quint8>(16, quint8(2)) };
    TempDrives::writeFile(
        data("logo.gif"), makeGif(4, 4, blue, { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255) }, -1, 10));
    QImage mark(40, 30, QImage::Format_RGB32);
    mark.fill(Qt::green);
    mark.save(data("mark.bmp"));
    TempDrives::writeFile(data("skins/timebox/timebox.swf"), swf(108, 22, 1));
    LogoSettings& s = Settings.logos;
    s.ShowLogo1 = s.ShowLogo2 = s.ShowLogo5 = 1;
    s.LogoName1 = "C:\\Pellior3\\seq\\f0001.png";
    s.LogoName2 = "logo.gif";
    s.LogoLeft1 = 20;
    s.LogoTop1 = 20;
    s.LogoLeft2 = 100;
    s.LogoTop2 = 20;
    s.LogoTrans1 = s.LogoTrans2 = 250;
    s.LogoName5 = "mark.bmp";
    s.LogoLeft5 = 600;
    s.LogoTop5 = 20;
    s.WMARKTRANS = 255;
    Settings.playout.ShowTimeBox = 1;
    Settings.positions.CLOCKLEFT = 300;
    Settings.positions.CLOCKTOP = 480;

    auto* player = new CadmerPlayer;
    window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
    window->Form_Load();
    window->show();
    Links::call(&OverlaysLink::EnableLogos);
    Links::call(&OverlaysLink::ShowTimeBoxNow);

    QImage shown = player->composeNextFrame().copy();
    ASSERT_EQ(shown.size(), QSize(720, 540));
    EXPECT_GT(pixelsLike(shown, QRect(20, 20, 40, 30), Qt::red), 800) << "no PNG logo";
    EXPECT_GT(pixelsLike(shown, QRect(100, 20, 4, 4), Qt::blue), 10) << "no GIF logo";
    EXPECT_GT(pixelsLike(shown, QRect(600, 20, 40, 30), Qt::green), 800) << "no watermark";
    EXPECT_GT(brightPixels(shown, QRect(300, 480, 120, 30)), 20) << "no clock text";

    // Unticking logo 1's box in the operator window fades it out.
    frmMovieData& operatorWindow = frmMovieData::load();
    operatorWindow.LogoBoxesArmed = -1;
    operatorWindow.chkLogo[0]->setChecked(true);
    operatorWindow.chkLogo[0]->setChecked(false);
    shown = player->composeNextFrame().copy();
    EXPECT_EQ(pixelsLike(shown, QRect(20, 20, 40, 30), Qt::red), 0) << "logo 1 still on air";
    EXPECT_GT(pixelsLike(shown, QRect(600, 20, 40, 30), Qt::green), 800);

    frmMovieData::unload();
    Forms::unloadAll();
    window.reset();
    MpvPlayer::setGlobalOptions({});
}
