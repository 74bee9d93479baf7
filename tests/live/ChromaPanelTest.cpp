// The chroma key panel of the operator window.
#include "live/ChromaPanel.h"

#include "LiveFixture.h"
#include "engine/PlayoutQueue.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The constructor writes the backgrounds and input one's saved values before a test asks for the
// panel, because the panel reads them as it loads. Colours are decimal texts: 65280 is 255 * 256,
// full green. The settings arrays count inputs from 0, so index 0 is input one.
class ChromaPanelTest : public LiveFixture {
protected:
    ChromaPanelTest()
    {
        writePicture("Pellior3/Backgrounds/Green.jpg", Qt::green);
        writePicture("Pellior3/Backgrounds/Wall.bmp", Qt::red);
        writeFile("Pellior3/Backgrounds/Clip.avi");
        writeFile("Pellior3/Backgrounds/Other.png");
        Settings.live.ChromaColor[0] = "65280";
        Settings.live.ChromaTolerance[0] = 40;
        Settings.live.ChromaImage[0] = "C:\\Pellior3\\Backgrounds\\Green.jpg";
        Settings.live.MontageBG = "C:\\Pellior3\\Backgrounds\\Wall.bmp";
    }

    // The operator window hosts the panel, so it must exist before hosted() is asked. Tests call
    // this again for each access and rely on getting the same panel, with the values they set.
    ChromaPanel& panel()
    {
        operatorWindow();
        return *ChromaPanel::hosted();
    }
    // Clicks a file of the background list.
    void choose(const QString& name)
    {
        // value(0) gives null for a name that is not listed; the check then leaves only this
        // function, and the calling test runs on.
        QListWidgetItem* item = panel().fileBG->findItems(name, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << name.toStdString();
        panel().fileBG->setCurrentItem(item);
        // setCurrentItem selects the row without emitting itemClicked, so the click is sent by
        // hand.
        emit panel().fileBG->itemClicked(item);
    }
    // `flag` is one of App's edition fields, passed by reference. The news flag is cleared first
    // because a test that does not call this runs as the news edition.
    static void edition(qint16& flag)
    {
        App.EditionNews = 0;
        flag = 1;
    }
};

const QString MontagePicture = "SetPictureLayer(1, Picture(32x24), 0, 0, -1, 255, 0, 0)";
// A picture on layer 2 takes two calls: the first empties the layer's media, the second lays the
// picture.
const QString PictureOnTwo[] = { "SetMediaLayer(2, \"\", 0, 0, -1, 255, 0)",
    "SetPictureLayer(2, Picture(32x24), 0, 0, -1, 255, 0, 0)" };
// Input one is keyed on layer 3, with the colour and tolerance the fixture set.
const QString Key = "SetChromaKey(3, 65280, 40)";

}

TEST_F(ChromaPanelTest, PanelLoadsInputOneAndListsTheBackgrounds)
{
    EXPECT_EQ(panel().lbltolerance->text(), "40");
    EXPECT_EQ(panel().HScroll1->value(), 40);
    EXPECT_EQ(panel().swatchColour(), 65280);
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Green.jpg");
    EXPECT_EQ(panel().fileBG->count(), 3); // jpg, bmp and avi
    EXPECT_TRUE(panel().Frame1->isEnabled());
}

TEST_F(ChromaPanelTest, NewsEditionLaysTheMontageBackgroundAndKeysNothing)
{
    Session.LiveSessionActive = 1;
    output();
    // Drops the calls made while the output opened, so the next takeCalls holds just what the
    // choice sent.
    takeCalls();
    choose("Clip.avi");
    // The montage background comes from its own setting, so the same call follows whichever file
    // is chosen.
    EXPECT_EQ(takeCalls(), QStringList({ MontagePicture }));
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Clip.avi");
    choose("Green.jpg");
    EXPECT_EQ(takeCalls(), QStringList({ MontagePicture }));
    // JPEG is lossy, so the green is compared loosely rather than with 255.
    EXPECT_GT(panel().Image1Picture.pixelColor(0, 0).green(), 200); // the preview still loads
}

TEST_F(ChromaPanelTest, NewsProEditionLaysTheMontageAndKeysInputOne)
{
    edition(App.EditionNewsPro);
    Session.LiveSessionActive = 1;
    output();
    takeCalls();
    choose("Green.jpg");
    EXPECT_EQ(takeCalls(), QStringList({ MontagePicture, PictureOnTwo[0], PictureOnTwo[1], Key }));
}

TEST_F(ChromaPanelTest, OtherEditionsKeyInputOneOverItsBackground)
{
    edition(App.EditionVideo);
    Session.LiveSessionActive = 1;
    output();
    takeCalls();
    choose("Clip.avi");
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(2, \"C:\\Pellior3\\Backgrounds\\Clip.avi\", 0, 0, -1, 255, 0)", Key }));
    choose("Green.jpg");
    EXPECT_EQ(takeCalls(), QStringList({ PictureOnTwo[0], PictureOnTwo[1], Key }));
    // Written to the list's folder, a file of another kind changes nothing.
    panel().SetChromaNow("C:\\Pellior3\\Backgrounds\\Other.png");
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Green.jpg");
    // Another input chosen, or no tolerance: nothing is keyed.
    panel().Option1[1]->setChecked(true);
    choose("Green.jpg");
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Green.jpg");
}

TEST_F(ChromaPanelTest, NothingReachesTheOutputOutsideLiveOrDuringAClip)
{
    edition(App.EditionVideo);
    output();
    takeCalls();
    choose("Wall.bmp");
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Wall.bmp");
    // The choice is remembered, but its preview is not loaded here, where no live session runs.
    EXPECT_TRUE(panel().Image1Picture.isNull());
    panel().Command56->click();
    EXPECT_TRUE(takeCalls().isEmpty());
    Session.LiveSessionActive = 1;
    Session.ClipOverLive = 1;
    panel().Command56->click();
    choose("Green.jpg");
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(ChromaPanelTest, ApplyAtZeroRemovesTheMainVideosKeyAndClearRemovesInputOnes)
{
    edition(App.EditionVideo);
    Session.LiveSessionActive = 1;
    output();
    panel().HScroll1->setValue(0);
    EXPECT_EQ(panel().lbltolerance->text(), "0");
    takeCalls();
    panel().Command56->click();
    // Target -1 is the main video, and -1 for both colour and tolerance takes the key off.
    EXPECT_EQ(takeCalls(), QStringList({ "SetChromaKey(-1, -1, -1)" }));
    // Tolerance and colour are moved off their reset values first, so that Clear is seen to put
    // them back to 0 and 65280.
    panel().HScroll1->setValue(25);
    panel().setSwatchColour(255);
    panel().Command57->click();
    EXPECT_EQ(takeCalls(), QStringList({ "SetChromaKey(3, -1, -1)" }));
    EXPECT_EQ(panel().HScroll1->value(), 0);
    EXPECT_EQ(panel().lbltolerance->text(), "0");
    EXPECT_EQ(panel().swatchColour(), 65280);
}

TEST_F(ChromaPanelTest, PlaylistItemVideoIsKeyedOverThePreviewPicture)
{
    edition(App.EditionVideo);
    Settings.playout.ChromaOnVideo = 1;
    panel().SetChromaNow(panel().backImage()); // loads the preview; no output yet
    output();
    takeCalls();
    output().queue().StartItemOnAir();
    const QStringList calls = takeCalls();
    // The picture is laid before the key that lets it show through. Only these first two calls are
    // compared; starting the item may send more.
    EXPECT_EQ(calls.mid(0, 2),
        QStringList(
            { "SetPictureLayer(49, Picture(32x24), 0, 0, -1, 255, 0, 0)", "SetChromaKey(-1, 65280, 40)" }));
    EXPECT_EQ(Live.ChromaOnVideoPending, 0);
}

TEST_F(ChromaPanelTest, InputOnesFirstMediaStartAppliesThePanel)
{
    edition(App.EditionVideo);
    // Opens the operator window first, so the panel is there to supply the background, colour and
    // tolerance when the media starts.
    panel();
    output();
    live().StartTV();
    takeCalls();
    emit player().MediaStarted();
    EXPECT_EQ(takeCalls(), QStringList({ PictureOnTwo[0], PictureOnTwo[1], Key, "SetLayerAlpha(11, 0)" }));
}

TEST_F(ChromaPanelTest, ChoosingAnInputShowsItsValuesAndSaveWritesItsKeys)
{
    // These are set before the button is checked, because checking it loads the values at index 2
    // into the panel.
    Settings.live.ChromaTolerance[2] = 30;
    Settings.live.ChromaColor[2] = "255";
    Settings.live.ChromaImage[2] = "C:\\Pellior3\\Backgrounds\\Wall.bmp";
    panel().Option1[2]->setChecked(true);
    EXPECT_EQ(panel().lbltolerance->text(), "30");
    EXPECT_EQ(panel().HScroll1->value(), 30);
    EXPECT_EQ(panel().swatchColour(), 255);
    EXPECT_EQ(panel().backImage(), "C:\\Pellior3\\Backgrounds\\Wall.bmp");
    panel().HScroll1->setValue(45);
    panel().setSwatchColour(16711680);
    panel().cmdSaveChromaSettings->click();
    // Index 2 is saved under keys ending in 3, and the colour as a decimal number: 255 * 65536 =
    // 16711680.
    EXPECT_EQ(iniLines(),
        QStringList({ "[General]", "chromaImage3=C:\\Pellior3\\Backgrounds\\Wall.bmp",
            "ChromaColor3=16711680", "ChromaTolerance3=45" }));
    EXPECT_EQ(Settings.live.ChromaColor[2], "16711680");
    EXPECT_EQ(Settings.live.ChromaTolerance[2], 45);
}

// A background that announces more than its bytes hold (36 bytes of TGA with
// an ID and a colour map it does not have, named as a JPEG) is refused at
// once and shows nothing; the next background shows as before.
TEST_F(ChromaPanelTest, ABackgroundShorterThanItsHeaderSaysIsRefusedAtOnce)
{
    writeFile("Pellior3/Backgrounds/Short.jpg",
        QByteArray::fromHex("7e01024cadffff006e0000000000c401180054525545564953494f4e2d5846494c452e00"));
    Session.LiveSessionActive = 1;
    output();
    QElapsedTimer clock;
    // The clock starts once the output is up, so only the choice is timed.
    clock.start();
    choose("Short.jpg");
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(panel().Image1Picture.isNull());
    choose("Green.jpg");
    EXPECT_GT(panel().Image1Picture.pixelColor(0, 0).green(), 200);
}
