// The live views panel.
#include "LiveFixture.h"
#include "live/frmMontages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace {

// Checks that the live views panel turns its buttons, ticks and lists into the right player layer
// calls and saved settings. The fixture writes a few backgrounds and clips and fills
// Settings.live, since the panel reads both when it opens. Tests that look at layers call output()
// first, empty the call record, act on the panel and compare the new calls exactly. The panel
// edits one input at a time, named by the text of lblChromaLayer, and that number picks both the
// layer and the settings key.
class LiveViewsPanel : public LiveFixture {
protected:
    LiveViewsPanel()
    {
        // The panel lists files by name, so A-Red.bmp is row 0 and B-Blue.jpg row 1, whatever the
        // order of writing.
        writePicture("Pellior3/Backgrounds/B-Blue.jpg", Qt::blue);
        writePicture("Pellior3/Backgrounds/A-Red.bmp", Qt::red);
        writeFile("Pellior3/Backgrounds/C-Clip.avi");
        // The upper-case ending must still count as a clip, while notes.txt must be left out,
        // giving one entry.
        writeFile("Pellior3/NewsClips/Flood.AVI");
        writeFile("Pellior3/NewsClips/notes.txt");
        Settings.live.ChromaTolerance[0] = 20;
        // The colour is kept as text; the panel's swatch gives it back as the number 65280.
        Settings.live.ChromaColor[0] = "65280";
        Settings.live.FriendlyName1 = "Studio";
        Settings.live.FriendlyName3 = "Field";
        Settings.live.MontageBG = "C:\\Pellior3\\Backgrounds\\A-Red.bmp";
    }
    // The layout press is static and outlives the panel. It is cleared here because a test's
    // callback refers to that test's local variables.
    ~LiveViewsPanel() override { frmMontages::setLayoutPress({}); }

    frmMontages& open() { return *Forms::load<frmMontages>(frmMontages::WindowName); }

    // The calls expected when exactly the given inputs are shown. Input n has two layers, 2n for
    // its background and 2n + 1 for its picture, and both get the same alpha. For { 1 }, layers 2
    // and 3 get 255 and layers 4 to 9 get 0.
    static QStringList alphas(std::initializer_list<int> shown)
    {
        QStringList lines;
        for (int n = 1; n <= 4; ++n) {
            const int alpha = std::find(shown.begin(), shown.end(), n) != shown.end() ? 255 : 0;
            lines << QString("SetLayerAlpha(%1, %2)").arg(2 * n).arg(alpha)
                  << QString("SetLayerAlpha(%1, %2)").arg(2 * n + 1).arg(alpha);
        }
        return lines;
    }
};

// The upper layer, 2n + 1, of each of the four inputs. These calls come when the panel opens and
// again after a chroma key is set.
const QStringList Previews { "SetLayerPreviewWindow(3, picPreview)", "SetLayerPreviewWindow(5, picPreview)",
    "SetLayerPreviewWindow(7, picPreview)", "SetLayerPreviewWindow(9, picPreview)" };

}

TEST_F(LiveViewsPanel, SetUpWithNothingLiveChangesNoLayer)
{
    output();
    // Drops the calls made while the output window was set up, so that only the panel's own
    // remain.
    takeCalls();
    frmMontages& panel = open();
    EXPECT_EQ(takeCalls(), Previews);
    EXPECT_EQ(panel.windowTitle(), "Pellior Live Views");
    EXPECT_EQ(panel.chkAudio[1]->text(), "Studio");
    EXPECT_EQ(panel.chkAudio[3]->text(), "Field");
    EXPECT_EQ(panel.File1->count(), 2); // jpg and bmp outside the news-pro edition
    EXPECT_EQ(panel.File3->count(), 2);
    EXPECT_EQ(panel.fileNewsClips->count(), 1);
    EXPECT_EQ(panel.lblMontageBGImage->text(), "C:\\Pellior3\\Backgrounds\\A-Red.bmp");
    EXPECT_EQ(panel.lbltolerance->text(), "20");
    EXPECT_EQ(panel.HScroll1->value(), 20);
    EXPECT_EQ(panel.swatchColour(), 65280);
    EXPECT_EQ(panel.lblChromaLayer->text(), "1");
    EXPECT_EQ(panel.lblBackImage->text(), "Not Selected");
    EXPECT_EQ(panel.File1->currentRow(), 0);
    EXPECT_FALSE(panel.Image1->pixmap().isNull());
}

TEST_F(LiveViewsPanel, InputsOnAirAreTickedAndEveryTickAppliesAllFour)
{
    Settings.live.InCardNo3 = 3; // card 3 is not what marks input 3 as live
    output();
    live().ShowTVNo3();
    Live.InputOnAir[0] = true;
    takeCalls();
    frmMontages& panel = open();
    // Opening ticks the boxes one after the other, and each tick sends the alphas of all four
    // inputs: first with input 1 alone, then with 1 and 3. The boxes count from 0, so input 3 is
    // chkShowInput[2].
    EXPECT_EQ(takeCalls(), Previews + alphas({ 1 }) + alphas({ 1, 3 }));
    EXPECT_TRUE(panel.chkShowInput[2]->isChecked());
    panel.chkShowInput[0]->setChecked(false);
    EXPECT_EQ(takeCalls(), alphas({ 3 }));
}

TEST_F(LiveViewsPanel, SetChromaAndClearWorkOnTheInputBeingEdited)
{
    output();
    frmMontages& panel = open();
    takeCalls();
    // The label's text decides which input is edited: "2" leads to layer 2 * 2 + 1 = 5.
    panel.lblChromaLayer->setText("2");
    panel.HScroll1->setValue(35);
    EXPECT_EQ(panel.lbltolerance->text(), "35");
    EXPECT_TRUE(takeCalls().isEmpty()); // the bar changes only the label
    panel.cmdSetChroma->click();
    EXPECT_EQ(takeCalls(), QStringList({ "SetChromaKey(5, 65280, 35)" }) + Previews);
    panel.setSwatchColour(255);
    panel.cmdClearChroma->click();
    // Clearing sends -1 for both colour and tolerance, then resets the bar and the swatch. Neither
    // button writes the ini file; that is left to Save.
    EXPECT_EQ(takeCalls(), QStringList({ "SetChromaKey(5, -1, -1)" }));
    EXPECT_EQ(panel.HScroll1->value(), 0);
    EXPECT_EQ(panel.lbltolerance->text(), "0");
    EXPECT_EQ(panel.swatchColour(), 65280);
    EXPECT_FALSE(QFile::exists(local("Pellior3/pelr.ini")));
}

TEST_F(LiveViewsPanel, SaveStoresTheSelectedBackgroundAndPutsItOnAir)
{
    output();
    frmMontages& panel = open();
    takeCalls();
    panel.cmdSaveChromaSettings->click();
    // The layer's media is emptied before the still picture is set. Layer 2 is the background of
    // input 1, just below its picture on layer 3.
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(2, \"\", 0, 0, -1, 255, 0)",
            "SetPictureLayer(2, Picture(32x24), 0, 0, -1, 255, 0, 0)" }));
    EXPECT_EQ(iniLines(),
        QStringList({ "[General]", "chromaImage1=C:\\Pellior3\\Backgrounds\\A-Red.bmp", "ChromaColor1=65280",
            "ChromaTolerance1=20" }));
    EXPECT_EQ(panel.ImageChroma[0].pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(LiveViewsPanel, VideoBackgroundOfInputFourInTheNewsProEdition)
{
    App.EditionNews = 0;
    App.EditionNewsPro = 1;
    output();
    frmMontages& panel = open();
    // In this edition videos are listed too, so C-Clip.avi becomes row 2. The ASSERT stops the
    // test before a row that does not exist is selected.
    ASSERT_EQ(panel.File1->count(), 3);
    panel.File1->setCurrentRow(2);
    panel.lblChromaLayer->setText("4");
    takeCalls();
    panel.cmdSaveChromaSettings->click();
    // A video needs the media call alone, with no picture call. Input 4 leads to layer 2 * 4 = 8.
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(8, \"C:\\Pellior3\\Backgrounds\\C-Clip.avi\", 0, 0, -1, 255, 0)" }));
    EXPECT_EQ(Settings.live.ChromaImage[3], "C:\\Pellior3\\Backgrounds\\C-Clip.avi");
}

TEST_F(LiveViewsPanel, EmptyBackgroundListStoresTheFolder)
{
    QDir(local("Pellior3/Backgrounds")).removeRecursively();
    QDir().mkpath(local("Pellior3/Backgrounds"));
    output();
    frmMontages& panel = open();
    panel.lblChromaLayer->setText("3");
    takeCalls();
    panel.cmdSaveChromaSettings->click();
    EXPECT_TRUE(takeCalls().isEmpty());
    // With no file selected the name is empty, so the stored path is the folder with its closing
    // backslash, and no layer is changed.
    EXPECT_EQ(Settings.live.ChromaImage[2], "C:\\Pellior3\\Backgrounds\\");
    // value(1) gives an empty string when the line is missing, so the check fails cleanly instead
    // of reading past the list.
    EXPECT_EQ(iniLines().value(1), "chromaImage3=C:\\Pellior3\\Backgrounds\\");
}

TEST_F(LiveViewsPanel, NewsClipsAndTheMontageBackground)
{
    output();
    frmMontages& panel = open();
    takeCalls();
    panel.fileNewsClips->setCurrentRow(0);
    // Selecting a row makes no player call; the panel acts on the click, which the test therefore
    // has to emit itself.
    emit panel.fileNewsClips->itemClicked(panel.fileNewsClips->item(0));
    EXPECT_EQ(takeCalls(),
        QStringList({ "SetMediaLayer(11, \"C:\\Pellior3\\NewsClips\\Flood.AVI\", 0, 0, -1, 0, 1)" }));
    panel.Command8->click();
    EXPECT_EQ(takeCalls(), QStringList({ "SetMediaLayer(11, \"\", 0, 0, 0, 0, 0)" }));

    panel.File3->setCurrentRow(1);
    emit panel.File3->itemClicked(panel.File3->item(1));
    EXPECT_EQ(takeCalls(), QStringList({ "SetPictureLayer(1, Picture(32x24), 0, 0, -1, 255, 0, 0)" }));
    // JPEG is lossy, so the blue is checked against a limit, where the bitmap's red above is
    // compared exactly.
    EXPECT_GT(player().layer(1)->picture.pixelColor(0, 0).blue(), 200);
    EXPECT_EQ(Settings.live.MontageBG, "C:\\Pellior3\\Backgrounds\\B-Blue.jpg");
    EXPECT_EQ(panel.lblMontageBGImage->text(), "C:\\Pellior3\\Backgrounds\\B-Blue.jpg");
    // The montage background is saved by the click itself, without a Save button.
    EXPECT_EQ(iniLines(), QStringList({ "[General]", "MontageBG=C:\\Pellior3\\Backgrounds\\B-Blue.jpg" }));
}

TEST_F(LiveViewsPanel, LayoutButtonsGoToTheRegisteredPress)
{
    frmMontages& panel = open();
    panel.StyleButton1[5]->click(); // nothing registered: nothing happens
    QList<int> pressed;
    // The callback receives the panel and the button's own index, so 0 and 41 arrive unchanged.
    frmMontages::setLayoutPress([&](frmMontages& on, int index) {
        EXPECT_EQ(&on, &panel);
        pressed << index;
    });
    panel.StyleButton1[0]->click();
    panel.StyleButton1[41]->click();
    EXPECT_EQ(pressed, QList<int>({ 0, 41 }));
}

TEST_F(LiveViewsPanel, WithNoOutputWindowThePanelChangesOnlyItself)
{
    // output() is not called here, so there is no player to receive calls. The on-air flag still
    // ticks its box, and Save still stores the background.
    Live.InputOnAir[1] = true;
    frmMontages& panel = open();
    EXPECT_TRUE(panel.chkShowInput[1]->isChecked());
    panel.cmdSetChroma->click();
    panel.cmdClearChroma->click();
    panel.cmdSaveChromaSettings->click();
    panel.Command8->click();
    EXPECT_EQ(Settings.live.ChromaImage[0], "C:\\Pellior3\\Backgrounds\\A-Red.bmp");
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    panel.Command1->click();
    // The panel is removed only when events are processed, so the lookup has to come after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::find(frmMontages::WindowName), nullptr);
}
