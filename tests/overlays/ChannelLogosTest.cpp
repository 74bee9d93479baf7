// Channel logos on the recording player: placement by kind, load, re-show and
// break, rotation, sizes, per-entry logos, and the live-only logo 4.
#include "LogosFixture.h"
#include "core/LogoSizeSidecar.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "render/AnimatedGif.h"
#include "render/FlashMovie.h"
#include "platform/WinPath.h"

namespace {

struct KindCase {
    const char* name;
    QString file;
    bool videoEdition;
    bool smooth;
    int alpha;
    QStringList firstCalls; // the calls from the start
    int count; // every call of the layer
    QString lastCall;
};

class ChannelLogosTest : public LogosFixture {
protected:
    ChannelLogosTest()
    {
        writePicture("logo.bmp");
        writePicture("logos1/a.bmp", QSize(10, 10));
        writePicture("logos1/b.bmp", QSize(20, 10));
        writePicture("logos1/c.bmp", QSize(30, 10));
        LogoSettings& s = Settings.logos;
        s.ShowLogo1 = s.ShowLogo2 = s.ShowLogo3 = s.ShowLogo4 = 1;
        s.LogoName1 = s.LogoName2 = s.LogoName3 = s.LogoName4 = "logo.bmp";
        s.LogoLeft1 = 10;
        s.LogoTop1 = 20;
        s.LogoTrans1 = s.LogoTrans2 = s.LogoTrans3 = s.LogoTrans4 = 200;
        logos->SetIniLogoNames();
    }
};

TEST_F(ChannelLogosTest, OverlayLogoPlacesEachKindOnItsLayer)
{
    const QString bmp = "C:\\Pellior3\\logo.bmp";
    const QString clear = "SetSequenceLayer(41, \"\", 0, 0, 0, 0, 0)";
    const QList<KindCase> cases = {
        { "empty name hides", "", false, false, 200, { "SetLayerAlpha(41, 0)" }, 1, "SetLayerAlpha(41, 0)" },
        { "picture at once", bmp, false, false, 200,
            { clear, "SetPictureLayer(41, Picture(100x40), 10, 20, 0, 200, 0, 0)" }, 2, {} },
        { "fade to 252 ends at 250", bmp, false, true, 252,
            { clear, "SetPictureLayer(41, Picture(100x40), 10, 20, 0, 0, 0, 0)" }, 52,
            "SetPictureLayer(41, Picture(100x40), 10, 20, 0, 250, 0, 0)" },
        { "fade to 255 ends at 255", bmp, false, true, 255, { clear }, 53,
            "SetPictureLayer(41, Picture(100x40), 10, 20, 0, 255, 0, 0)" },
        { "sequence at full opacity", "C:\\Pellior3\\seq\\f001.png", false, false, 100,
            { "SetSequenceLayer(41, \"C:\\Pellior3\\seq\\*.png\", 10, 20, 0, 255, 1)" }, 1, {} },
        { "video in the news edition", "C:\\Pellior3\\clip.AVI", false, false, 200, {}, 0, {} },
        { "video in the video edition", "C:\\Pellior3\\clip.mov", true, false, 200,
            { "SetMediaLayer(41, \"C:\\Pellior3\\clip.mov\", 10, 20, -2, 255, 1)" }, 1, {} },
        { "unknown kind", "C:\\Pellior3\\notes.txt", false, false, 200, {}, 0, {} },
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        App.EditionVideo = c.videoEdition;
        logos->OverlayLogo(0, c.file, 10, 20, c.smooth, c.alpha);
        const QStringList calls = logoCalls();
        ASSERT_EQ(calls.size(), c.count) << calls.join('\n').toStdString();
        EXPECT_EQ(calls.mid(0, c.firstCalls.size()), c.firstCalls);
        if (!c.lastCall.isEmpty()) {
            EXPECT_EQ(calls.last(), c.lastCall);
        }
    }
}

TEST_F(ChannelLogosTest, FlashAndGifLogosPushTheirBoxOrFrames)
{
    // Flash: the box's picture, then the 100 ms push of the box as a window.
    logos->OverlayLogo(1, "C:\\Pellior3\\logo.swf", 5, 6, false, 90);
    QStringList calls = logoCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls[1].startsWith("SetPictureLayer(42, ")) << calls[1].toStdString();
    EXPECT_TRUE(calls[1].endsWith(", 5, 6, 0, 90, 0, 0)"));
    EXPECT_TRUE(logos->tmrLogoswf[1]->isActive());
    logos->tmrLogoswf_Timer(1);
    EXPECT_EQ(logoCalls(), QStringList { "SetWindowLayer(42, picLogoswf)" });

    // GIF: position and opacity come from the settings, whatever the call says.
    Settings.logos.LogoLeft3 = 7;
    Settings.logos.LogoTop3 = 8;
    Settings.logos.LogoTrans3 = 120;
    window->AniGIF1[2]->LoadFile(WinPath::toLocal(writeGif("still.gif", 1)));
    logos->OverlayLogo(2, "C:\\Pellior3\\still.gif", 100, 100, true, 255);
    calls = logoCalls();
    EXPECT_FALSE(logos->tmrLogoswf[2]->isActive());
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), "SetPictureLayer(43, Picture(4x4), 7, 8, 1048592, 120, 0, 0)");
    // An animated GIF goes frame by frame.
    window->AniGIF1[2]->LoadFile(WinPath::toLocal(writeGif("moving.gif", 2)));
    logos->OverlayLogo(2, "C:\\Pellior3\\moving.gif", 100, 100, false, 255);
    logoCalls();
    window->AniGIF1[2]->advanceFrame();
    EXPECT_EQ(logoCalls(), QStringList { "SetPictureLayer(43, Picture(4x4), 7, 8, 1048592, 120, 0, 0)" });
}

TEST_F(ChannelLogosTest, LoadReShowAndBreakFollowEachLogosSettings)
{
    LogoSettings& s = Settings.logos;
    s.LogoHide1ForBreaks = 1; // hidden for breaks
    s.LogoHide2ForBreaks = 0; // stays through breaks
    s.ShowLogo3 = 0; // off
    s.LogoHide5ForBreaks = 1;
    logos->EnableLogos();
    QStringList calls = logoCalls();
    EXPECT_TRUE(calls.contains("SetPictureLayer(41, Picture(100x40), 10, 20, 0, 200, 0, 0)"));
    EXPECT_TRUE(calls.contains("SetPictureLayer(42, Picture(100x40), 0, 0, 0, 200, 0, 0)"));
    EXPECT_TRUE(calls.contains("SetLayerAlpha(43, 0)"));
    EXPECT_EQ(logos->LogoPath[0], "C:\\Pellior3\\logo.bmp");
    EXPECT_EQ(logos->LogoExtension[0], "BMP");

    logos->HideChannelLogozForAds();
    EXPECT_EQ(logoCalls(), (QStringList { "SetLayerAlpha(41, 0)", "SetLayerAlpha(14, 0)" }));

    // While a spot ad plays, a direct load of a logo hidden for breaks is refused.
    window->queue().PLAYINGSPOTADSCURRENTLY = true;
    logos->LoadNShowChannelLogoz(1);
    EXPECT_TRUE(logoCalls().isEmpty());
    window->queue().PLAYINGSPOTADSCURRENTLY = false;

    // The re-show brings back only the break-hidden logo; loaded logos are not loaded again.
    logos->EnableLogos();
    calls = logoCalls();
    EXPECT_TRUE(calls.contains("SetLayerAlpha(41, 200)"));
    EXPECT_FALSE(calls.join(' ').contains("(42,"));

    // A logo the operator took off for the session is left alone.
    logos->HideLogoForThisSession[0] = 1;
    logos->HideChannelLogozForAds();
    logoCalls();
    logos->EnableLogos();
    EXPECT_FALSE(logoCalls().join(' ').contains("(41,"));
}

TEST_F(ChannelLogosTest, RotationKeepsEachFileForItsInterval)
{
    Settings.logos.LogoTB1 = 1;
    Settings.logos.LogoInterval1 = 10;
    window->FileLogo[0] = { "a.bmp", "b.bmp", "c.bmp" };
    logos->EnableLogos();
    // The file on air each second; the start's own tick counts as the first second.
    QString seconds = logos->LogoForPlay[0].left(1);
    for (int tick = 1; tick < 30; ++tick) {
        logos->tmrChannelLogo_Timer(1);
        seconds += logos->LogoForPlay[0].left(1);
    }
    EXPECT_EQ(seconds, QString(9, 'a') + QString(10, 'b') + QString(10, 'c') + "a");
    EXPECT_EQ(Settings.logos.LogoName1, "a.bmp");
    EXPECT_EQ(logos->LogoPath[0], "C:\\Pellior3\\logos1\\a.bmp");

    // An entry with its own logos stops the rotation; the next start of logos runs it again.
    logos->stopLogoRotation();
    logos->EnableLogos();
    EXPECT_TRUE(logos->tmrChannelLogo[0]->isActive());
}

TEST_F(ChannelLogosTest, EmptyRotationFolderShowsNothingAndKeepsRunning)
{
    Settings.logos.LogoTB2 = 1;
    Settings.logos.LogoInterval2 = 1;
    window->FileLogo[1].clear();
    logos->EnableLogos();
    logos->tmrChannelLogo_Timer(2);
    const QStringList calls = logoCalls();
    EXPECT_TRUE(calls.contains("SetLayerAlpha(42, 0)"));
    EXPECT_FALSE(calls.join(' ').contains("SetPictureLayer(42,"));
}

TEST_F(ChannelLogosTest, FlashLogoTakesItsSizeFileOrTheSettings)
{
    TempDrives::writeFile(data("sized.swf"), swf(60, 40, 1));
    TempDrives::writeFile(data("plain.swf"), swf(60, 40, 1));
    ASSERT_TRUE(LogoSizeSidecar::write("C:\\Pellior3\\sized.swf", "50", "80"));
    Settings.logos.LogoName1 = "sized.swf";
    Settings.logos.LogoName2 = "plain.swf";
    Settings.logos.LogoHT2 = 30;
    Settings.logos.LogoWD2 = 40;
    logos->SetIniLogoNames();
    logos->LoadNShowChannelLogoz(1);
    logos->LoadNShowChannelLogoz(2);
    EXPECT_EQ(window->picLogoswf[0]->size(), QSize(100, 62));
    EXPECT_EQ(logos->shockLogo[0]->geometry(), QRect(8, 8, 80, 50));
    EXPECT_EQ(window->picLogoswf[1]->size(), QSize(50, 37));
    EXPECT_EQ(logos->shockLogo[1]->geometry(), QRect(8, 8, 40, 30));
    EXPECT_TRUE(logos->LogoLoaded[0] && logos->LogoLoaded[1]);
}

TEST_F(ChannelLogosTest, MissingLogoFileShowsTheLogosMessage)
{
    Settings.logos.LogoName1 = "gone.bmp";
    Settings.logos.LogoName2 = "gone.bmp";
    logos->SetIniLogoNames();
    logos->LoadNShowChannelLogoz(1);
    logos->LoadNShowChannelLogoz(2);
    ASSERT_EQ(MessageSink::shown().size(), 2);
    EXPECT_TRUE(MessageSink::shown()[0].startsWith("Error in SCHL1"));
    EXPECT_EQ(MessageSink::shown()[1], "Error LSCL2");
}

TEST_F(ChannelLogosTest, LiveOnlyLogo4FollowsTheLiveSession)
{
    Settings.logos.LiveOnlyLogo4 = 1;
    Settings.logos.LogoHide4ForBreaks = 0;
    // First loaded during live: on air.
    Session.LiveSessionActive = 1;
    logos->EnableLogos();
    EXPECT_TRUE(logoCalls().join(' ').contains("SetPictureLayer(44,"));
    // Live ends: the next re-show hides it again and breaks hide it from then on.
    Session.LiveSessionActive = 0;
    logos->EnableLogos();
    EXPECT_TRUE(logoCalls().contains("SetLayerAlpha(44, 0)"));
    EXPECT_EQ(Settings.logos.LogoHide4ForBreaks, 1);
    // Live again: back on air.
    Session.LiveSessionActive = 1;
    logos->EnableLogos();
    EXPECT_TRUE(logoCalls().contains("SetLayerAlpha(44, 200)"));
}

TEST_F(ChannelLogosTest, EntryLogosLoadTheirOwnFileAndStayInsideTheDataFolder)
{
    Links::call(&OverlaysLink::OverlayLogo, 0, "C:\\Pellior3\\..\\secret.bmp", 0, 0, 0, 0);
    Links::call(&OverlaysLink::OverlayLogo, 0, "C:\\Pellior3\\D:\\x.bmp", 0, 0, 0, 0);
    Links::call(&OverlaysLink::OverlayLogo, 0, "C:\\Pellior3\\logos1/../../x.bmp", 0, 0, 0, 0);
    EXPECT_TRUE(logoCalls().isEmpty());

    writeGif("entry.gif", 2);
    Links::call(&OverlaysLink::OverlayLogo, 3, "C:\\Pellior3\\entry.gif", 0, 0, 0, 0);
    EXPECT_EQ(window->AniGIF1[3]->FileName(), WinPath::toLocal("C:\\Pellior3\\entry.gif"));
    TempDrives::writeFile(data("entry.swf"), swf(60, 40, 1));
    Links::call(&OverlaysLink::OverlayLogo, 1, "C:\\Pellior3\\entry.swf", 0, 0, 0, 0);
    EXPECT_EQ(logos->shockLogo[1]->Movie(), WinPath::toLocal("C:\\Pellior3\\entry.swf"));
    // An empty name hides the slot for the entry.
    logoCalls();
    Links::call(&OverlaysLink::OverlayLogo, 2, QString(), 0, 0, 0, 0);
    EXPECT_EQ(logoCalls(), QStringList { "SetLayerAlpha(43, 0)" });
}

}

// A PNG or TGA sequence named relative to the data folder resolves there, as
// every other kind of logo does; one named by its full path is taken as it stands.
TEST_F(ChannelLogosTest, ASequenceLogoNamedInTheDataFolderResolvesThere)
{
    const struct {
        const char* stored;
        const char* pattern;
    } cases[] = {
        { "logos1\\red.png", "C:\\Pellior3\\logos1\\*.png" },
        { "C:\\Pellior3\\seq\\f001.TGA", "C:\\Pellior3\\seq\\*.TGA" },
    };
    for (const auto& c : cases) {
        Settings.logos.LogoName1 = c.stored;
        logos->SetIniLogoNames();
        logoCalls();
        logos->LoadNShowChannelLogoz(1);
        EXPECT_EQ(logoCalls(),
            QStringList({ QString("SetSequenceLayer(41, \"%1\", 10, 20, 0, 255, 1)").arg(c.pattern) }))
            << c.stored;
        EXPECT_TRUE(MessageSink::shown().isEmpty());
    }
}
