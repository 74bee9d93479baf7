// The program as its start-up builds it, on the real player: the overlay
// boxes, an entry's own logos, the squeeze-back banner and a crop montage,
// each checked in the pixels of the composed output frame.
#include "app/ProgramStartUp.h"
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "core/WeatherFile.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/ScheduleLink.h"
#include "engine/frmPlay.h"
#include "live/LiveOutput.h"
#include "live/frmMontages.h"
#include "overlays/ChannelLogos.h"
#include "overlays/MagicBars.h"
#include "overlays/PollBox.h"
#include "overlays/WeatherBox.h"
#include "render/AnimatedGif.h"
#include "media/CadmerDevices.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/Players.h"
#include "platform/ProfileFile.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "schedule/ScheduleOnAir.h"
#include "schedule/VideoSqueeze.h"
#include "support/GifFile.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor VideoBlue(0, 0, 255);

// Whether a pixel is `colour`, give or take the video's colour conversion.
bool near(const QColor& pixel, const QColor& colour)
{
    return std::abs(pixel.red() - colour.red()) <= 40 && std::abs(pixel.green() - colour.green()) <= 40
        && std::abs(pixel.blue() - colour.blue()) <= 40;
}

// The share (0-1) of the pixels of `area` that are `colour`.
double share(const QImage& frame, QRect area, const QColor& colour)
{
    area &= frame.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(frame.pixelColor(x, y), colour);
    return area.isEmpty() ? 0 : double(count) / (area.width() * area.height());
}

void savePicture(const QString& file, QSize size, const QColor& colour)
{
    QDir().mkpath(QFileInfo(file).path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(file));
}

// The news edition's 720 x 576 output with the program's windows and links as
// main() installs them; the output window is loaded as Start Play loads it,
// playing a blue clip from the media folder C:\Media.
class ComposedFrame : public testing::Test {
protected:
    ComposedFrame()
    {
        StartUp::resetShared();
        Links::resetAll();
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        App.OutputWidth = 720;
        App.OutputHeight = 576;
        registerProgramAtStartUp();
        Players::setFactory({});
        MpvPlayer::setGlobalOptions({ { "ao", "null" } });
        Settings.run.CategoryFolders[2] = "C:\\Media";
        for (const char* folder : { "Pellior3/PlayLogs", "Pellior3/temp", "Media" })
            QDir().mkpath(local(folder));
    }
    ~ComposedFrame() override
    {
        m_output.reset();
        Forms::unloadAll();
        Links::resetAll();
        CadmerDevices::clearTables();
        MpvPlayer::setGlobalOptions({});
    }

    QString local(const QString& relative) const { return drives.drive('C') + '/' + relative; }
    QString data(const QString& relative) const { return local("Pellior3/" + relative); }

    // The output window on air with `clip` (a blue picture) as its entry.
    void goOnAir(const QString& clip = "blue.mp4")
    {
        ASSERT_TRUE(makeClip(local("Media/" + clip),
            { .video = "color=c=0x0000FF:size=720x576:rate=25", .seconds = 30, .tone = false }));
        PlaylistEntry entry;
        entry.Time = "07/03/2026 10:00:00";
        entry.File = clip;
        entry.Duration = 30;
        entry.CAT = 2;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { entry });
        m_output = OutputWindows::load();
        player = dynamic_cast<CadmerPlayer*>(m_output->Cadmer1());
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(player->waitForMainFrame(10000));
        ASSERT_TRUE(serveUntil([this] { return near(frame().pixelColor(360, 288), VideoBlue); }, 10000));
    }
    frmPlay* window() const { return frmPlay::loaded(); }
    QImage frame() { return player->composeNextFrame().copy(); }

    TempDrives drives;
    std::unique_ptr<OutputWindow> m_output;
    CadmerPlayer* player = nullptr;
};

}

// The magic bars, the poll box and the weather box are put up where their
// settings say, then their 100 ms pushes send the boxes' windows again: the
// boxes stay there.
TEST_F(ComposedFrame, BoxesPushedFromTheirWindowsStayAtTheirSavedPlaces)
{
    Settings.playout.MagicBar1Top = 30; // row 128
    Settings.playout.MagicBar2Top = 150; // row 494
    Settings.nowNext.VANTREOID = "PEL";
    Settings.positions.PollBoxleft = 400;
    Settings.positions.PollBoxTop = 300;
    Settings.positions.WEATHERLEFT = 20;
    Settings.positions.WEATHERTOP = 20;
    Settings.news.WeatherAlpha = 255;
    WeatherFile::write("C:\\Pellior3", { { "Lisbon", "12", "21", "Clear", "0" } });
    goOnAir();

    m_output->showMagicBarsNow();
    Links::call(&OverlaysLink::cmdSMSPoll_Click);
    Links::call(&OverlaysLink::KeyForWeatherPressed);
    for (int push = 0; push < 2; ++push) {
        MagicBars::of(window())->tmrMagicBarSWF_Timer();
        PollBox::of(window())->tmrPollswf_Timer();
        WeatherBox::of(window())->tmrWeather_Timer();
    }
    const QImage shown = frame();
    // The bars are black boxes the width of the frame, 180 rows high.
    EXPECT_GT(share(shown, QRect(110, 130, 280, 170), Qt::black), 0.95) << "upper bar off its row";
    EXPECT_GT(share(shown, QRect(110, 496, 280, 80), Qt::black), 0.95) << "lower bar off its row";
    EXPECT_GT(share(shown, QRect(240, 100, 140, 25), VideoBlue), 0.95) << "a bar above its row";
    EXPECT_LT(share(shown, QRect(402, 310, 196, 135), VideoBlue), 0.5) << "no poll box at 400, 300";
    EXPECT_GT(share(shown, QRect(20, 20, 125, 25), QColor(200, 215, 235)), 0.6) << "no weather box at 20, 20";
    EXPECT_GT(share(shown, QRect(150, 20, 80, 80), VideoBlue), 0.95);
}

// An entry with its own instruction file: logo 1 shows the entry's picture
// sequence, logo 2 the entry's GIF, logo 3 (a rotating logo) is blanked; what
// comes after the entry's start (the logo refresh, GIF frames, rotation ticks)
// leaves them so. The next entry brings the channel logos back.
TEST_F(ComposedFrame, AnEntrysOwnLogosHoldTheirSlotsWhileItPlays)
{
    const QColor cyan(0, 255, 255);
    savePicture(data("red.bmp"), { 40, 30 }, Qt::red);
    const QList<QList<quint8>> twoFrames { QList<quint8>(256, quint8(0)), QList<quint8>(256, quint8(1)) };
    TempDrives::writeFile(data("channel.gif"), makeGif(16, 16, twoFrames, { qRgb(255, 0, 255), qRgb(255, 0, 255) }, -1, 10));
    savePicture(data("logos3/a.bmp"), { 40, 30 }, cyan);
    savePicture(data("entrylogos/green.png"), { 40, 30 }, Qt::green);
    TempDrives::writeFile(
        data("entrylogos/yellow.gif"), makeGif(16, 16, twoFrames, { qRgb(255, 255, 0), qRgb(255, 255, 0) }, -1, 10));
    LogoSettings& s = Settings.logos;
    s.ShowLogo1 = s.ShowLogo2 = s.ShowLogo3 = 1;
    s.LogoName1 = "red.bmp";
    s.LogoName2 = "channel.gif";
    s.LogoTB3 = 1;
    s.LogoInterval3 = 1;
    s.LogoLeft1 = 20;
    s.LogoLeft2 = 100;
    s.LogoLeft3 = 200;
    s.LogoTop1 = s.LogoTop2 = s.LogoTop3 = 20;
    s.LogoTrans1 = s.LogoTrans2 = s.LogoTrans3 = 255;
    const QString ini = "C:\\Media\\blue.mp4.ini";
    ProfileFile::writeString(ini, "General", "IC", "110001");
    ProfileFile::writeString(ini, "General", "LOGO1", "entrylogos\\green.png");
    ProfileFile::writeString(ini, "General", "LOGO2", "entrylogos\\yellow.gif");
    goOnAir();

    ChannelLogos* logos = ChannelLogos::of(window());
    m_output->EnableLogos();
    for (int tick = 0; tick < 3; ++tick) {
        window()->AniGIF1[1]->advanceFrame();
        logos->tmrChannelLogo_Timer(3);
    }
    const QImage shown = frame();
    EXPECT_GT(share(shown, QRect(20, 20, 40, 30), Qt::green), 0.95) << "not the entry's logo 1";
    EXPECT_GT(share(shown, QRect(100, 20, 16, 16), Qt::yellow), 0.95) << "not the entry's GIF";
    EXPECT_GT(share(shown, QRect(200, 20, 40, 30), VideoBlue), 0.95) << "logo 3 not blanked";

    // The channel logos come back with the next media entry.
    Links::call(&OverlaysLink::reloadChannelLogo, 1);
    Links::call(&OverlaysLink::reloadChannelLogo, 2);
    m_output->EnableLogos();
    window()->AniGIF1[1]->advanceFrame();
    const QImage after = frame();
    EXPECT_GT(share(after, QRect(20, 20, 40, 30), Qt::red), 0.95);
    EXPECT_GT(share(after, QRect(100, 20, 16, 16), Qt::magenta), 0.95);
}

// A vertical banner: yellow on the right and at the foot, pure red where the
// squeezed video goes. It is up before the video shrinks, so the frame the
// video leaves is the banner's; its red is keyed out over the video, also
// after the banner box is pushed again.
TEST_F(ComposedFrame, SqueezeBackShowsTheVideoThroughTheBannersKeyedRed)
{
    QImage banner(720, 576, QImage::Format_RGB32);
    banner.fill(Qt::yellow);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 600; ++x)
            banner.setPixelColor(x, y, Qt::red);
    QDir().mkpath(data("verticalads"));
    ASSERT_TRUE(banner.save(data("verticalads/l.bmp")));
    App.EditionNewsPro = 1;
    Settings.scroll.VVWIDTH = 600;
    Settings.scroll.VVHEIGHT = 480;
    goOnAir();

    VideoSqueeze& squeeze = ScheduleOnAir::installed()->squeeze();
    squeeze.cmdCompressVideo_Click();
    ASSERT_EQ(squeeze.VideoSqueezed, 1);
    for (int step = 0; step < SqueezeAnimation::Frames / 2; ++step)
        squeeze.animation.frame();
    QImage shown = frame();
    EXPECT_GT(share(shown, QRect(650, 20, 60, 500), Qt::yellow), 0.95) << "the squeezing video sits on black";

    while (squeeze.animation.running())
        squeeze.animation.frame();
    for (int push = 0; push < 2; ++push) {
        squeeze.tmrSWFVA_Timer();
        shown = frame();
        EXPECT_GT(share(shown, QRect(10, 10, 580, 460), VideoBlue), 0.95) << "the banner's red is not keyed";
        EXPECT_GT(share(shown, QRect(610, 10, 100, 550), Qt::yellow), 0.95) << push;
        EXPECT_GT(share(shown, QRect(10, 490, 580, 80), Qt::yellow), 0.95) << push;
    }
}

// Preset 37 of the live views panel: input 1 on the left, input 2 on the
// right, each the middle half of its picture over the full height.
TEST_F(ComposedFrame, CropPresetShowsTheMiddleHalfOfEachInputOverTheFullHeight)
{
    // Stand-in capture cards: red outer quarters, a middle half of their own colour.
    const auto card = [](const char* middle) {
        return QString("av://lavfi:color=c=0xFF0000:size=720x576:rate=25,"
                       "drawbox=x=180:y=0:w=360:h=576:color=%1:t=fill")
            .arg(middle);
    };
    CadmerDevices::setTable(0, { { "Camera 1", card("0x00FF00") }, { "Camera 2", card("0xFFFFFF") } });
    CadmerDevices::setTable(1, {});
    Settings.live.InCardNo = 0;
    Settings.live.InCardNo2 = 1;
    goOnAir();

    LiveOutput& live = *LiveOutput::current();
    live.ShowTVNo2();
    auto* panel = Forms::load<frmMontages>(frmMontages::WindowName);
    ASSERT_NE(panel, nullptr);
    panel->StyleButton1_Press(37);
    // Input 2 shows in its own box first, then cropped over the full height.
    EXPECT_TRUE(serveUntil([this] { return share(frame(), QRect(362, 2, 356, 572), Qt::white) > 0.95; }, 15000))
        << "input 2 not cropped over the full height";
}
