// A save of the positioning screen moves what the running output shows, on
// the recording player of a real session.
#include "screen/ApplyPositions.h"

#include "core/Forms.h"
#include "core/SettingsFile.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/OutputRegistration.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/ScrollBandLink.h"
#include "engine/frmPlay.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"
#include "screen/OverlayBox.h"
#include "screen/ScreenRegistration.h"
#include "screen/frmPositioning2007.h"
#include "support/LinkFakes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The families of later subsystems as the output would have them on air.
struct OnAir {
    // The fake hands this widget out whether it is visible or not, so showing or hiding it is how
    // a test puts the weather on or off air.
    QWidget weatherBox;
    bool breakingNews = false;
    QString breakingNewsKind;
    // Moves of the signage player's window don't pass through the recording player, so they are
    // collected here.
    QStringList placements;
};

// Reads the test's OnAir by reference, so a change made after the session has started still takes
// effect. The object must outlive the link.
class OverlaysOnAir : public FakeOverlaysLink {
public:
    explicit OverlaysOnAir(OnAir& air)
        : m_air(air)
    {
    }
    // The size serves as a mark: the watermark shows up in the recorded calls as Picture(40x30).
    QImage WaterMarkPicture() override { return QImage(40, 30, QImage::Format_RGB32); }
    QWidget* WeatherBoxOnAir() override { return &m_air.weatherBox; }

private:
    OnAir& m_air;
};

class NewsOnAir : public FakeNewsLink {
public:
    explicit NewsOnAir(OnAir& air)
        : m_air(air)
    {
    }
    int BreakingNewsOnAir() override { return m_air.breakingNews ? 1 : 0; }
    QString BreakingNewsTemplateKind() override { return m_air.breakingNewsKind; }
    // The two lines differ so that the expected text call shows which one is drawn: the first.
    QString BreakingNewsLine(int index) override { return index == 0 ? "First line" : "Second line"; }

private:
    OnAir& m_air;
};

class SignagePlayer : public FakeScrollBandLink {
public:
    explicit SignagePlayer(OnAir& air)
        : m_air(air)
    {
    }
    // Records the arguments as they come, before any conversion, so the unit the caller uses stays
    // visible to the test.
    void MovePlayerWindow(double left, double top) override
    {
        m_air.placements << QString("MovePlayerWindow(%1, %2)").arg(left).arg(top);
    }

private:
    OnAir& m_air;
};

// Runs a real session from the operator window with one playlist entry and gives the position
// settings values that can be told apart in the recorded calls.
class ApplyPositionsTest : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        // Starts with no links installed; startSession puts in the fakes that read `air`.
        Links::resetAll();
        App.EditionIniName = "pelr.ini";
        App.ScaleX = App.ScaleY = 1;
        App.Resolution = 720;
        // The frame and the output differ in size on purpose: the rectangles expected below carry
        // 720, 576, so positions are given in frame units and not in those of the 800 x 600
        // output.
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.OutputWidth = 800;
        App.OutputHeight = 600;
        CurrentIniPath = SettingsFile::editionIni();
        registerOutputWindow();
        registerScreenAtStartUp();
        air.weatherBox.setObjectName("picWeatherBox");
        air.weatherBox.resize(72, 30);
        // A session needs something to play, so one entry is written before the operator window
        // shows the list.
        PlaylistEntry alpha;
        alpha.Time = "07/03/2026 10:00:00";
        alpha.File = "Alpha.mpg";
        alpha.Duration = 60;
        alpha.CAT = 1;
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { alpha });
        window().SHOWPLAYLIST();
        PositionSettings& p = Settings.positions;
        // Nearly every position has a number of its own, so a left swapped with a top, or one
        // family's place used for another, changes the recorded call.
        p.WEATHERLEFT = 11, p.WEATHERTOP = 12, p.CLOCKLEFT = 13, p.CLOCKTOP = 14;
        p.WLIVELEFT = 15, p.WLIVETOP = 16, p.WLIVEWIDTH = 352, p.WLIVEHEIGHT = 288;
        p.NowBGLeft = 24, p.NowBGTop = 328, p.SCORELEFT = 17, p.SCORETOP = 18;
        p.BNEWSLEFT = 19, p.BNEWSTOP = 400, p.SCALATOP = 480;
        LogoSettings& l = Settings.logos;
        l.LogoLeft1 = 1, l.LogoTop1 = 2, l.LogoLeft2 = 3, l.LogoTop2 = 4, l.LogoLeft3 = 5, l.LogoTop3 = 6;
        l.LogoLeft4 = 7, l.LogoTop4 = 8, l.LogoLeft5 = 9, l.LogoTop5 = 10, l.WMARKTRANS = 50;
        Settings.news.WeatherAlpha = 200;
        // Margins are added to the box they belong to: the breaking-news text lands at 19 + 5 = 24
        // and 400 + 6 = 406.
        Settings.news.BNTextMarginLeft = 5, Settings.news.BNTextMarginTop = 6;
        Settings.news.BNFont = "Arial", Settings.news.BNSize = 24;
        Settings.nowNext.NowNextMarginLeft = 2, Settings.nowNext.NowNextMarginTop = 3;
    }
    void TearDown() override
    {
        Forms::unloadAll();
        OperatorWindowTest::TearDown();
        OutputWindows::setFactory({});
        // Drops the fakes while `air`, which they refer to, still exists.
        Links::resetAll();
    }

    // Starts a playlist session in the first output with the families of `air` installed.
    frmPlay& startSession()
    {
        // The families go in before the playlist starts, so the session finds them from its first
        // moment.
        Links::install<OverlaysLink>(std::make_unique<OverlaysOnAir>(air));
        Links::install<NewsLink>(std::make_unique<NewsOnAir>(air));
        Links::install<ScrollBandLink>(std::make_unique<SignagePlayer>(air));
        window().Check1->setChecked(true);
        window().cmdStartPlaylist_Click();
        frmPlay* output = ApplyPositions::outputWindow();
        // EXPECT and not ASSERT, because googletest's ASSERT macros return from the function and
        // can't be used in one that returns a value.
        EXPECT_NE(output, nullptr);
        // Throws away what starting the session sent, leaving the record empty for the save under
        // test.
        player().takeCalls();
        return *output;
    }
    // Valid only while a session has an output window, and only because the fixture's sessions run
    // on a recording player.
    CadmerDouble& player() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }
    QStringList debugLines()
    {
        // The split drops empty pieces, so the line break at the end of the log doesn't count as
        // one more marker.
        return QString::fromLatin1(TempDrives::readFile(local("Pellior3/playLogs/DEBUG.txt")))
            .split("\r\n", Qt::SkipEmptyParts);
    }

    OnAir air;
};

// The now/next text framed by the output's now-playing name box.
QString nowNextTextRect(const frmPlay& output)
{
    const QWidget* title = output.findChild<QWidget*>("PicMovieName");
    // The place is the now/next background plus its margins, 24 + 2 = 26 and 328 + 3 = 331. The
    // size is read from the widget, so the test doesn't depend on how large the form makes it.
    return QString("SetLayerRect(35, 26, 331, %1, %2, 720, 576)").arg(title->width()).arg(title->height());
}

// Logos 1 to 4 are laid again on each save, whether or not their family is said to be on air.
// Their width and height are passed as -1; only left and top come from the settings.
const QStringList AlwaysMoved
    = { "SetLayerRect(41, 1, 2, -1, -1, 720, 576)", "SetLayerRect(42, 3, 4, -1, -1, 720, 576)",
          "SetLayerRect(43, 5, 6, -1, -1, 720, 576)", "SetLayerRect(44, 7, 8, -1, -1, 720, 576)" };

}

TEST_F(ApplyPositionsTest, NothingMovesWithoutAnOutputWindow)
{
    // Markers are switched on, so an empty log proves that both calls return before the first one
    // is written.
    Settings.playout.DebugVersion = 1;
    ApplyPositions::ApplyPositionsToOverlays();
    ApplyPositions::ShowBackinBox();
    EXPECT_EQ(debugLines(), QStringList {});
}

TEST_F(ApplyPositionsTest, OnlyTheFamiliesOnAirAreLaidAgain)
{
    air.weatherBox.hide();
    frmPlay& output = startSession();
    ApplyPositions::ApplyPositionsToOverlays();
    // Beyond the four logos, this leaves the now/next background, its text and the score. Nothing
    // appears for the weather, watermark, clock, live picture or breaking news.
    EXPECT_EQ(player().takeCalls(),
        (AlwaysMoved
            + QStringList { "SetLayerRect(30, 24, 328, 365, 67, 720, 576)",
                nowNextTextRect(output),
                "SetLayerRect(32, 17, 18, 140, 60, 720, 576)" }));
    // The breaking-news box itself is moved even while off air, though no call goes to the player
    // for it.
    EXPECT_EQ(output.picBN->pos(), QPoint(19, 400));
    EXPECT_EQ(air.placements, QStringList {}) << "the program's own scroll engine runs the band";
}

TEST_F(ApplyPositionsTest, EveryFamilyOnAirInOrderWithTheMarkers)
{
    air.weatherBox.show();
    air.breakingNews = true;
    air.breakingNewsKind = "PNG";
    // Together with the two lines above, the settings and flags from here to the scroll mode each
    // bring one more family into the expected calls.
    Settings.logos.ShowLogo5 = 1;
    Settings.logos.SEETHRUCOLOR5 = 1;
    Settings.playout.ShowTimeBox = 1;
    frmPlay& output = startSession();
    output.PIPIsRrunning = 1;
    output.ScrollEngineMode = "SCALA";
    // The cover and the disabled button are put into the wrong state on purpose, so the checks
    // below show that the save resets them.
    window().PictureCover->show();
    window().cmdExit->setEnabled(false);
    // Turned on only after the start, with the old log removed, so the file holds the markers of
    // this one save.
    Settings.playout.DebugVersion = 1;
    QFile::remove(local("Pellior3/playLogs/DEBUG.txt"));
    // Measured from the form, as the expected clock picture has whatever size the box really has.
    const QSize clock = output.PicShockwaveTimeBox->size();

    ApplyPositions::ApplyPositionsToOverlays();
    // The whole list is compared, so the order counts as much as the values: weather and watermark
    // come before the logos, breaking news comes last.
    EXPECT_EQ(player().takeCalls(),
        (QStringList { "SetPictureLayer(36, Picture(72x30), 11, 12, -1, 200, 0, 0)",
             "SetWindowLayer(36, picWeatherBox)",
             "SetPictureLayer(14, Picture(40x30), 9, 10, 16777215, 50, 0, 0)" }
            + AlwaysMoved
            + QStringList { QString("SetPictureLayer(37, Picture(%1x%2), 13, 14, 0, 255, 0, 0)")
                                .arg(clock.width())
                                .arg(clock.height()),
                "SetLayerRect(11, 15, 16, 352, 288, 720, 576)",
                "SetLayerRect(30, 24, 328, 365, 67, 720, 576)", nowNextTextRect(output),
                "SetLayerRect(32, 17, 18, 140, 60, 720, 576)", "SetLayerRect(27, 19, 400, -1, -1, 720, 576)",
                "SetTextLayer(28, \"First line\", 24, 406, \"Arial\", 24, True, True, 16777215, -1, 0, "
                "0)" }));
    // The top arrives multiplied by 15: 480 * 15 = 7200.
    EXPECT_EQ(air.placements, QStringList { "MovePlayerWindow(0, 7200)" });
    EXPECT_TRUE(window().PictureCover->isHidden());
    EXPECT_TRUE(window().cmdExit->isEnabled());
    // The ten markers must all be there and in order, which shows that the save ran through to its
    // end with no step left out.
    EXPECT_EQ(debugLines(),
        (QStringList {
            "RPO-1", "RPO-2", "RPO-3", "RPO-4", "RPO-5", "RPO-6", "RPO-7", "RPO-8", "RPO-9", "RPO-10-END" }));

    // A black see-through colour, and a breaking-news template that is a picture.
    Settings.logos.SEETHRUCOLOR5 = 0;
    air.breakingNewsKind = "SWF";
    ApplyPositions::ApplyPositionsToOverlays();
    const QStringList calls = player().takeCalls();
    // The setting chooses the key colour: 1 gave 16777215, white, in the list above, and 0 gives
    // black.
    EXPECT_EQ(calls[2], "SetPictureLayer(14, Picture(40x30), 9, 10, 0, 50, 0, 0)");
    // For this kind the picture on layer 27 is the last call, so no text is drawn over it on layer
    // 28.
    EXPECT_TRUE(calls.last().startsWith("SetPictureLayer(27, Picture(")) << calls.last().toStdString();
    EXPECT_TRUE(calls.last().endsWith(", 19, 400, -1, 255, 0, 0)"));
}

// A save during a break leaves a watermark set to hide for breaks off air;
// one not set to hide goes to its place as ever.
TEST_F(ApplyPositionsTest, ABreakKeepsAWatermarkHiddenForBreaksOffAir)
{
    Settings.logos.ShowLogo5 = 1;
    frmPlay& output = startSession();
    // Set once the session is running, so the save finds a break already in progress.
    output.queue().AdsOverLive = true;
    player().takeCalls();
    // Both values are tried within the same break, so the setting alone decides whether the
    // watermark is sent.
    for (const int hides : { 1, 0 }) {
        Settings.logos.LogoHide5ForBreaks = qint16(hides);
        ApplyPositions::ApplyPositionsToOverlays();
        EXPECT_EQ(player().takeCalls().join(' ').contains("SetPictureLayer(14,"), hides == 0) << hides;
    }
}

TEST_F(ApplyPositionsTest, TheScreenSavesMovesAndDrawsTheBackInBox)
{
    // The content isn't a real picture. The player only records the path it is given, so it is
    // enough that the file exists.
    TempDrives::writeFile(local("Pellior3/skins/backin/b001.png"), "png");
    Settings.nowNext.BackInPNGSkin = "C:\\Pellior3\\skins\\backin\\b001.png";
    // These margins place the counter inside its box: 30 + 4 = 34 from the left and 40 + 5 = 45
    // from the top.
    Settings.nowNext.BackinMarginLeft = 4;
    Settings.nowNext.BackinMarginTop = 5;
    Settings.nowNext.NowNextFont = "Tahoma";
    Settings.nowNext.NowTextSize = 18;
    Settings.positions.CLOCKTOP = 100; // not a first start
    startSession();
    auto& screen = *Forms::load<frmPositioning2007>(frmPositioning2007::WindowName);
    EXPECT_TRUE(screen.picComp[PositionBox::Scala]->isHidden())
        << "the program's own scroll engine runs the band";

    // The screen saves what its labels say, so writing to them stands in for dragging the boxes.
    screen.lblTop[PositionBox::BackIn]->setText("40");
    screen.lblLeft[PositionBox::BackIn]->setText("30");
    screen.lblLeft[PositionBox::Logo1]->setText("101");
    screen.Command5->click();
    EXPECT_EQ(Settings.positions.BackinBGTop, 40);
    const QStringList calls = player().takeCalls();
    ASSERT_GE(calls.size(), 4);
    // Only the left label of this logo was changed; its top is still the 2 from the set-up.
    EXPECT_TRUE(calls.contains("SetLayerRect(41, 101, 2, -1, -1, 720, 576)"));
    // The background is emptied first, then filled from the skin's folder as *.png, then the
    // counter is drawn, and the layer is made opaque at the end.
    EXPECT_EQ(calls.mid(calls.size() - 4),
        (QStringList { "SetSequenceLayer(30, \"\", 0, 0, 0, 0, 0)",
            "SetSequenceLayer(30, \"C:\\Pellior3\\skins\\backin\\*.png\", 30, 40, 0, 255, 1)",
            "SetTextLayer(35, \"00:00\", 34, 45, \"Tahoma\", 18, True, False, 16777215, -1, 0, 0)",
            "SetLayerAlpha(30, 255)" }));

    // A skin that is missing leaves the background empty and still draws the counter.
    Settings.nowNext.BackInPNGSkin = "C:\\Pellior3\\skins\\backin\\gone.png";
    ApplyPositions::ShowBackinBox();
    // The second call is the one that loads the skin: its path is now empty, while the saved place
    // 30, 40 stays the same.
    EXPECT_EQ(player().takeCalls()[1], "SetSequenceLayer(30, \"\", 30, 40, 0, 255, 1)");
}
