// The positioning screen driven through its controls: the default layout of
// each output size, selection, nudges, resizing, dragging and Save.
#include "screen/frmPositioning2007.h"

#include "ScreenFixture.h"
#include "screen/OverlayBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

using namespace PositionBox;

namespace {

class PositioningTest : public ScreenFixture {
protected:
    frmPositioning2007& open() { return *Forms::load<frmPositioning2007>(frmPositioning2007::WindowName); }
    void useOutput(int resolution, double width, double height)
    {
        App.Resolution = qint16(resolution);
        App.VideoFrameWidth = width;
        App.VideoFrameHeight = height;
    }
    static void press(QWidget* target, QEvent::Type type, QPointF at)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    static void click(QWidget* label) { press(label, QEvent::MouseButtonPress, QPointF(2, 2)); }
    static QStringList texts(const std::array<QLabel*, Count>& labels, std::initializer_list<int> boxes)
    {
        QStringList all;
        for (int box : boxes)
            all << labels[box]->text();
        return all;
    }
};

}

TEST_F(PositioningTest, AFirstStartOpensWithTheDefaultLayoutAndExitStoresNothing)
{
    frmPositioning2007& w = open();
    EXPECT_EQ(w.windowTitle(), "Pellior 3 - Screen Positioning");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.Picture1->size(), QSize(360, 288));
    EXPECT_EQ(w.Picture1->x(), (w.width() - 360) / 2);
    EXPECT_EQ(w.lblTop[Clock]->text(), "120");
    EXPECT_EQ(w.lblLeft[Clock]->text(), "600");
    EXPECT_EQ(w.boxLeft(Clock), 300);
    EXPECT_EQ(w.boxTop(NowBoxText), 5000) << "the hidden text boxes go below the frame";
    EXPECT_EQ(w.lblWidth[Movie]->text(), "720");
    EXPECT_EQ(w.lblHeight[PictureInPicture]->text(), "120");
    EXPECT_TRUE(w.picComp[Movie]->isHidden());
    EXPECT_FALSE(w.picComp[Scala]->isHidden()) << "no output runs the program's own scroll engine";
    EXPECT_TRUE(w.Command1->isHidden());

    w.cmdExit->click();
    flushDeletes();
    EXPECT_EQ(Forms::find(frmPositioning2007::WindowName), nullptr);
    EXPECT_FALSE(QFile::exists(data("pelr.ini")));
    EXPECT_FALSE(QFile::exists(data("chlogo.ini")));
}

TEST_F(PositioningTest, DefaultsAndSaveForEachOutputSize)
{
    struct Case {
        int resolution;
        double width, height;
        QStringList edition, logos;
    };
    const Case cases[] = {
        { 720, 720, 576,
            { "CLOCKTOP=120", "CLOCKLEFT=600", "WEATHERTOP=200", "WEATHERLEFT=20", "BNEWSTOP=400",
                "BNEWSLEFT=0", "CAPTIONTOP=300", "CAPTIONLEFT=250", "MOVIETOP=0", "MOVIELEFT=0",
                "MOVIEWIDTH=720", "MOVIEHEIGHT=576", "WLIVETOP=200", "WLIVELEFT=500", "WLIVEHEIGHT=120",
                "WLIVEWIDTH=160", "SCORETOP=200", "SCORELEFT=20", "ComingTOP=300", "ComingLEFT=102",
                "NowBGTop=0", "NowBGLeft=0", "BackinBGTop=0", "BackinBGLeft=0", "PollBoxTop=300",
                "PollBoxleft=500", "SCALATOP=480" },
            { "LogoTop1=40", "LogoLeft1=20", "LogoTop2=40", "LogoLeft2=600", "LogoTop3=240", "LogoLeft3=25",
                "LogoTop4=400", "LogoLeft4=600", "LogoTop5=120", "LogoLeft5=20" } },
        { 1280, 1280, 720,
            { "CLOCKTOP=150", "CLOCKLEFT=853", "WEATHERTOP=250", "WEATHERLEFT=20", "BNEWSTOP=500",
                "BNEWSLEFT=0", "CAPTIONTOP=375", "CAPTIONLEFT=355", "MOVIETOP=0", "MOVIELEFT=0",
                "MOVIEWIDTH=1280", "MOVIEHEIGHT=720", "WLIVETOP=250", "WLIVELEFT=711", "WLIVEHEIGHT=120",
                "WLIVEWIDTH=160", "SCORETOP=250", "SCORELEFT=20", "ComingTOP=375", "ComingLEFT=102",
                "NowBGTop=0", "NowBGLeft=0", "BackinBGTop=0", "BackinBGLeft=0", "PollBoxTop=375",
                "PollBoxleft=711", "SCALATOP=600" },
            { "LogoTop1=50", "LogoLeft1=20", "LogoTop2=50", "LogoLeft2=853", "LogoTop3=300", "LogoLeft3=35",
                "LogoTop4=500", "LogoLeft4=853", "LogoTop5=150", "LogoLeft5=20" } },
        { 1920, 1920, 1080,
            { "CLOCKTOP=225", "CLOCKLEFT=1280", "WEATHERTOP=375", "WEATHERLEFT=20", "BNEWSTOP=750",
                "BNEWSLEFT=0", "CAPTIONTOP=562", "CAPTIONLEFT=533", "MOVIETOP=0", "MOVIELEFT=0",
                "MOVIEWIDTH=1920", "MOVIEHEIGHT=1080", "WLIVETOP=375", "WLIVELEFT=1066", "WLIVEHEIGHT=120",
                "WLIVEWIDTH=160", "SCORETOP=375", "SCORELEFT=20", "ComingTOP=562", "ComingLEFT=102",
                "NowBGTop=0", "NowBGLeft=0", "BackinBGTop=0", "BackinBGLeft=0", "PollBoxTop=562",
                "PollBoxleft=1066", "SCALATOP=900" },
            { "LogoTop1=75", "LogoLeft1=20", "LogoTop2=75", "LogoLeft2=1280", "LogoTop3=450", "LogoLeft3=53",
                "LogoTop4=750", "LogoLeft4=1280", "LogoTop5=225", "LogoLeft5=20" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        QFile::remove(data("pelr.ini"));
        QFile::remove(data("chlogo.ini"));
        useOutput(c.resolution, c.width, c.height);
        frmPositioning2007& w = open();
        w.cmdDefa->click();
        w.cmdSave->click();
        EXPECT_EQ(lines("pelr.ini"), QStringList { "[General]" } + c.edition);
        EXPECT_EQ(lines("chlogo.ini"), QStringList { "[General]" } + c.logos);
        Forms::unload(frmPositioning2007::WindowName);
    }
    for (int resolution : { 800, 1024 }) {
        Settings = SettingsStore {};
        useOutput(resolution, 720, 576);
        frmPositioning2007& w = open();
        EXPECT_EQ(texts(w.lblLeft, { Clock, Logo3, Captions, PictureInPicture }),
            (QStringList { "600", "25", "250", "500" }));
        Forms::unload(frmPositioning2007::WindowName);
    }
}

TEST_F(PositioningTest, AFullHdOutputMakesTheWindowAsTallAsTheScreen)
{
    useOutput(1920, 1920, 1080);
    frmPositioning2007& w = open();
    EXPECT_EQ(w.height(), QGuiApplication::primaryScreen()->geometry().height());
    EXPECT_EQ(w.Picture1->size(), QSize(960, 540));
}

TEST_F(PositioningTest, StoredPositionsOpenAsTheyWereSaved)
{
    Settings.positions.CLOCKTOP = 100;
    Settings.positions.CLOCKLEFT = 301;
    Settings.positions.SCALATOP = 480.5;
    Settings.positions.MOVIEWIDTH = 640;
    Settings.positions.MOVIEHEIGHT = 360;
    frmPositioning2007& w = open();
    EXPECT_EQ(w.lblTop[Clock]->text(), "100");
    EXPECT_EQ(w.boxLeft(Clock), 150.5f);
    EXPECT_EQ(w.lblTop[Scala]->text(), "480.5");
    EXPECT_EQ(w.boxTop(Scala), 240.25f);
    EXPECT_EQ(w.lblTop[Logo1]->text(), "0") << "no default layout once a position is stored";
    EXPECT_EQ(w.picComp[Movie]->size(), QSize(320, 180));
}

TEST_F(PositioningTest, SelectionNudgesAndSizes)
{
    frmPositioning2007& w = open();
    click(w.Label1[Clock]);
    EXPECT_EQ(w.selectedBox(), Clock);
    EXPECT_TRUE(w.picComp[Clock]->isSelected());
    EXPECT_TRUE(w.Label1[Clock]->font().bold());
    for (int i = 0; i < 3; ++i)
        w.cmdMoveRight->click();
    EXPECT_EQ(w.lblLeft[Clock]->text(), "612");
    w.cmdMoveUp->click();
    EXPECT_EQ(w.lblTop[Clock]->text(), "116");

    // Arrow keys act through any focused box on the selected one.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(w.picComp[Logo2], &down);
    EXPECT_EQ(w.lblTop[Clock]->text(), "120");
    EXPECT_EQ(w.lblTop[Logo2]->text(), "40");

    // "Movie" toggles the movie box; any other name hides it; only Movie and P-I-P show the size buttons.
    click(w.Label1[Movie]);
    EXPECT_FALSE(w.picComp[Movie]->isHidden());
    EXPECT_FALSE(w.Command1->isHidden());
    click(w.Label1[Movie]);
    EXPECT_TRUE(w.picComp[Movie]->isHidden());
    click(w.Label1[Movie]);
    click(w.Label1[Logo1]);
    EXPECT_TRUE(w.picComp[Movie]->isHidden());
    EXPECT_TRUE(w.Command1->isHidden());

    click(w.Label1[PictureInPicture]);
    EXPECT_FALSE(w.Command3->isHidden());
    w.Command1->click();
    w.Command2->click();
    EXPECT_EQ(w.lblWidth[PictureInPicture]->text(), "164") << "twice the box's width, not the stored size";
    EXPECT_EQ(w.lblHeight[PictureInPicture]->text(), "124");
    for (int i = 0; i < 50; ++i)
        w.Command3->click();
    EXPECT_EQ(w.boxWidth(PictureInPicture), 2);
    EXPECT_EQ(w.lblWidth[PictureInPicture]->text(), "4");
}

TEST_F(PositioningTest, ADraggedBoxLandsWhereItIsDroppedAndAnyDragShowsTheBoxesAgain)
{
    frmPositioning2007& w = open();
    OverlayBox* clock = w.picComp[Clock];
    press(clock, QEvent::MouseButtonPress, QPointF(10, 5));
    EXPECT_TRUE(w.dragging());
    EXPECT_EQ(w.selectedBox(), Clock);
    EXPECT_TRUE(clock->isHidden());
    EXPECT_TRUE(w.picComp[Logo1]->isHidden());
    press(w.Picture1, QEvent::MouseMove, QPointF(60, 40));
    press(w.Picture1, QEvent::MouseButtonRelease, QPointF(110, 70));
    EXPECT_FALSE(w.dragging());
    EXPECT_EQ(w.boxLeft(Clock), 100);
    EXPECT_EQ(w.boxTop(Clock), 65);
    EXPECT_EQ(w.lblLeft[Clock]->text(), "200");
    EXPECT_EQ(w.lblTop[Clock]->text(), "130");
    EXPECT_FALSE(clock->isHidden());
    EXPECT_FALSE(w.picComp[Logo1]->isHidden());
    EXPECT_TRUE(w.picComp[NowBoxText]->isHidden()) << "boxes hidden before the drag stay hidden";

    // Let go outside the preview: nothing moves, every box is back.
    press(w.picComp[Logo1], QEvent::MouseButtonPress, QPointF(3, 3));
    press(w.Picture1, QEvent::MouseMove, QPointF(500, 500));
    press(w.Picture1, QEvent::MouseButtonRelease, QPointF(500, 500));
    EXPECT_FALSE(w.picComp[Logo1]->isHidden());
    EXPECT_FALSE(clock->isHidden());
    EXPECT_EQ(w.lblLeft[Logo1]->text(), "20");

    // A press let go where it began selects and moves nothing.
    press(w.picComp[Logo2], QEvent::MouseButtonPress, QPointF(3, 3));
    press(w.Picture1, QEvent::MouseButtonRelease, QPointF(303, 23));
    EXPECT_EQ(w.selectedBox(), Logo2);
    EXPECT_EQ(w.lblLeft[Logo2]->text(), "600");
}

TEST_F(PositioningTest, NudgesAfterTheDefaultsOfA1280OutputShowFractions)
{
    useOutput(1280, 1280, 720);
    frmPositioning2007& w = open();
    EXPECT_EQ(w.lblLeft[Clock]->text(), "853");
    click(w.Label1[Clock]);
    w.cmdMoveRight->click();
    EXPECT_EQ(w.lblLeft[Clock]->text(), "857.3333");
    w.cmdSave->click();
    EXPECT_TRUE(lines("pelr.ini").contains("CLOCKLEFT=857.3333"));
    EXPECT_EQ(Settings.positions.CLOCKLEFT, 857);
}
