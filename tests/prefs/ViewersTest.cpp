// The skin-bar chooser, the FLC viewer, the animated-bar preview and the
// decoder check.
#include "PrefFixture.h"
#include "news/NewsRegistration.h"
#include "news/frmShowPNG.h"
#include "render/FlashMovie.h"
#include "render/FlcPlayer.h"
#include "platform/SharedHelpers.h"
#include "prefs/DecoderCheck.h"
#include "prefs/frmShowSWF.h"
#include "prefs/frmViewFLC.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace {

class Viewers : public PrefFixture {
protected:
    Viewers() { registerNewsAtStartUp(); } // the bar preview is the news library's
    frmViewFLC& flcViewer() { return *Forms::find<frmViewFLC>("frmViewFLC"); }
};

}

TEST_F(Viewers, TheFlcSliderSetsTheOffsetAtOnceAndOkHandsItToTheDialog)
{
    App.ScaleY = 0.96;
    App.OutputHeight = 576;
    Settings.scroll.FLCOffSet = 500;
    TempDrives::writeFile(data("ads/band.flc"), "not an animation");
    TempDrives::writeFile(data("ads/notes.txt"), "x");
    frmPref& dialog = open();
    EXPECT_EQ(dialog.txtFLCOffset->text(), "500");
    dialog.Command21_Click();
    frmViewFLC& viewer = flcViewer();
    EXPECT_EQ(viewer.Slider1->maximum(), 576);
    EXPECT_EQ(viewer.Slider1->value(), 76);
    EXPECT_EQ(viewer.lblOffset->text(), "500");
    EXPECT_EQ(viewer.File1->count(), 1);
    EXPECT_FALSE(viewer.MasFLCPlayer1->isHidden());

    viewer.Slider1->setValue(176);
    EXPECT_EQ(viewer.lblOffset->text(), "400");
    EXPECT_EQ(Settings.scroll.FLCOffSet, 400) << "off air only the field and the label";
    EXPECT_EQ(dialog.txtFLCOffset->text(), "500");

    viewer.File1->setCurrentRow(0);
    viewer.File1_Click(); // an animation that cannot play leaves the preview empty
    EXPECT_EQ(viewer.MasFLCPlayer1->size(), QSize(320, 240));

    viewer.cmdOK_Click();
    EXPECT_EQ(dialog.txtFLCOffset->text(), "400");
    EXPECT_TRUE(viewer.isVisible()) << "OK leaves the viewer open";
    viewer.Slider1->setValue(76);
    viewer.cmdCancel_Click();
    EXPECT_EQ(Settings.scroll.FLCOffSet, 500) << "Exit keeps what the slider gave";
    EXPECT_EQ(dialog.txtFLCOffset->text(), "400");
    EXPECT_EQ(MessageSink::shown(), QStringList {});
}

TEST_F(Viewers, AnOffsetBeyondTheOutputIsClamped)
{
    App.ScaleY = 0.96;
    App.OutputHeight = 576;
    frmPref& dialog = open();
    dialog.txtFLCOffset->setText("-200");
    dialog.Command21_Click();
    EXPECT_EQ(flcViewer().Slider1->value(), 576);
    EXPECT_EQ(Settings.scroll.FLCOffSet, 0);
}

TEST_F(Viewers, TheSkinChooserPutsTheChosenSkinIntoTheDialog)
{
    TempDrives::writeFile(data("skins/videobar/Blue.swf"), "skin");
    TempDrives::writeFile(data("skins/videobar/Pink.swf"), "skin");
    Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\Gone.swf";
    frmPref& dialog = open();
    dialog.cmdOpenSWF_Click();
    auto* chooser = Forms::find<frmShowSWF>("frmShowSWF");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), " Select SWF");
    EXPECT_EQ(chooser->fileSkinBar->count(), 2);
    EXPECT_EQ(chooser->shockPreviewSkin->Movie(), "") << "a missing skin leaves the preview empty";

    chooser->Command3_Click();
    EXPECT_EQ(dialog.lblSkinName->text(), "C:\\Pellior3\\skins\\videobar\\Gone.swf")
        << "nothing chosen, nothing changes";

    chooser->fileSkinBar->setCurrentRow(1);
    chooser->fileSkinBar_Click();
    EXPECT_TRUE(chooser->shockPreviewSkin->Movie().endsWith("/Pink.swf"));
    EXPECT_TRUE(chooser->shockPreviewSkin->Playing());
    chooser->Command3_Click();
    EXPECT_EQ(dialog.lblSkinName->text(), "C:\\Pellior3\\skins\\videobar\\Pink.swf");
    EXPECT_TRUE(chooser->isVisible());
    dialog.cmdOK_Click();
    EXPECT_EQ(Settings.nowNext.BarSkin, "C:\\Pellior3\\skins\\videobar\\Pink.swf");
}

TEST_F(Viewers, TheBarPreviewCarriesItsModesFieldsBothWays)
{
    TempDrives::writeFile(data("skins/now.png"), "x");
    TempDrives::writeFile(data("skins/backin.png"), "x");
    Settings.nowNext.NowBGSkin = "C:\\Pellior3\\skins\\now.png";
    Settings.nowNext.BackInPNGSkin = "C:\\Pellior3\\skins\\backin.png";
    Settings.nowNext.OnlyNowTop = 40;
    Settings.nowNext.OnlyNowLeft = 30;
    Settings.nowNext.BackinTextIn = 2;
    Settings.nowNext.BackinTextOut = 9;
    Settings.nowNext.NowNextFont = "Arial";
    frmPref& dialog = open();

    dialog.cmdOpenPNG_Click();
    auto* preview = Forms::find<frmShowPNG>("frmShowPNG");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->lblMode->text(), "NOWONLY");
    EXPECT_EQ(preview->lbltop->text(), "40");
    EXPECT_EQ(preview->lblLeft->text(), "30");
    EXPECT_EQ(preview->lblFontName->text(), "Arial");
    EXPECT_EQ(preview->lblPNGFile->text(), "C:\\Pellior3\\skins\\now.png");
    EXPECT_TRUE(preview->Picture2->isHidden());
    EXPECT_TRUE(preview->Picture1->isHidden());
    preview->lbltop->setText("44");
    preview->Command3_Click();
    EXPECT_EQ(dialog.txtOnlyNowTop->text(), "44");

    dialog.Command13_Click();
    EXPECT_EQ(preview->lblMode->text(), "BACKIN");
    EXPECT_EQ(preview->txtNowIn->text(), "2");
    EXPECT_EQ(preview->txtNowOut->text(), "9");
    EXPECT_TRUE(preview->txtNowIn->isHidden());
    EXPECT_TRUE(preview->Command6->isHidden());
    preview->txtNowOut->setText("12");
    preview->Command3_Click();
    EXPECT_EQ(dialog.txtBackinOut->text(), "12");
    EXPECT_EQ(dialog.lblBackInPNG->text(), "C:\\Pellior3\\skins\\backin.png");

    preview->Command5_Click();
    EXPECT_EQ(DialogHost::lastBrowse().code, "9");
}

// The now/next bar's owner: OK at once keeps its margins and hands back both
// timing pairs; the start step reads the dialog's boxes as they stand.
TEST_F(Viewers, TheNowNextBarPreviewReadsAndAnswersTheDialogsBoxes)
{
    TempDrives::writeFile(data("skins/videobar/nn001.PNG"), "x");
    TempDrives::writeFile(data("skins/checks.jpg"), "x");
    Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\nn001.PNG";
    Settings.nowNext.NowNextMarginLeft = 30;
    Settings.nowNext.NowNextMarginTop = 40;
    Settings.nowNext.NowTextIn = 1;
    Settings.nowNext.NowTextOut = 5;
    Settings.nowNext.NextTextIn = 6;
    Settings.nowNext.NextTextOut = 9;
    frmPref& dialog = open();
    dialog.cmdOpenPNG2->click();
    auto* preview = Forms::find<frmShowPNG>("frmShowPNG");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->lblMode->text(), "NOWNEXT");
    EXPECT_TRUE(preview->Picture1->isVisibleTo(preview));
    EXPECT_EQ(preview->txtNextOut->text(), "9");

    dialog.txtNNMarginLeft->setText("35");
    preview->Timer1_Timer();
    EXPECT_EQ(preview->lblLeft->text(), "35");
    preview->txtNextIn->setText("7");
    preview->Command3_Click();
    EXPECT_EQ(dialog.txtNNMarginLeft->text(), "35");
    EXPECT_EQ(dialog.txtNNMarginTop->text(), "40");
    EXPECT_EQ(dialog.txtNowIn->text(), "1");
    EXPECT_EQ(dialog.txtNowOut->text(), "5");
    EXPECT_EQ(dialog.txtNextIn->text(), "7");
    EXPECT_EQ(dialog.txtNextOut->text(), "9");
    EXPECT_EQ(dialog.lblSkinName->text(), Settings.nowNext.BarSkin);
}

TEST_F(Viewers, WithoutAUsablePictureThePngButtonsBrowse)
{
    Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\bar.swf";
    TempDrives::writeFile(data("skins/videobar/bar.swf"), "skin");
    frmPref& dialog = open();
    struct Case {
        QPushButton* button;
        const char* code;
    };
    for (const Case& c : { Case { dialog.cmdOpenPNG2, "10" }, Case { dialog.cmdOpenPNG, "5" },
             Case { dialog.Command13, "9" } }) {
        c.button->click();
        const DialogHost::Request asked = DialogHost::lastBrowse();
        EXPECT_EQ(asked.code, c.code);
        EXPECT_EQ(asked.caption, "Select Breaking News PNG/TGA");
        EXPECT_EQ(asked.text, "*.png;*.tga");
    }
    EXPECT_EQ(Forms::find("frmShowPNG"), nullptr) << "an SWF skin is no preview";

    // The browser's replies fill the labels.
    for (const auto& [code, label] : { std::pair { "5", dialog.lblPNGBG },
             std::pair { "9", dialog.lblBackInPNG }, std::pair { "10", dialog.lblSkinName } }) {
        QString path = QString("C:\\Pellior3\\skins\\%1.png").arg(code);
        EXPECT_TRUE(ReplyRoutes::runBrowse(code, path));
        EXPECT_EQ(label->text(), path);
    }
}

TEST_F(Viewers, TheDecoderCheckNamesWhatIsMissing)
{
    EXPECT_EQ(DecoderCheck::report({}), "Done Setting Codecs...");
    QStringList decoders { "mpeg1video", "mpeg2video", "mp1", "mp2", "mp3", "mpeg4", "h264", "ac3" };
    QStringList demuxers { "vobsub", "mpeg", "mpegts" };
    EXPECT_EQ(DecoderCheck::missing(decoders, demuxers), QStringList {});
    decoders.removeAll("ac3");
    demuxers.removeAll("mpegts");
    EXPECT_EQ(DecoderCheck::report(DecoderCheck::missing(decoders, demuxers)),
        "These decoders are missing: AC-3 audio (ac3), MPEG transport streams (mpegts)");
    EXPECT_EQ(DecoderCheck::missing({}, {}).size(), 11);
}

TEST_F(Viewers, TheDecoderCheckPassesHere)
{
    open().RegisterDecoderFilters();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Done Setting Codecs..." });
}
