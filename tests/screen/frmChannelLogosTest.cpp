// The logo window driven through its controls: previews, the not-found rule,
// the position block, time-based folders, Flash sizes, template texts, the
// sequence browse and the watermark on air.
#include "screen/frmChannelLogos.h"

#include "ScreenFixture.h"
#include "core/MenuTargets.h"
#include "core/SettingsLoader.h"
#include "engine/OverlaysLink.h"
#include "render/AnimatedGif.h"
#include "render/FlashMovie.h"
#include "platform/SharedHelpers.h"
#include "screen/frmPositioning2007.h"
#include "support/LinkFakes.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A Flash movie header of a 200 x 100 stage, ten frames.
const QByteArray Swf200x100(
    "FWS\x08\x17\x00\x00\x00\x80\x00\x00\x7d\x00\x00\x00\x3e\x80\x00\x19\x0a\x00\x00\x00", 23);
// A one-pixel GIF.
const QByteArray Gif1x1(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00\x21\xf9\x04\x01\x00\x00\x00\x00"
    "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
    43);

class WatermarkSpy : public FakeOverlaysLink {
public:
    explicit WatermarkSpy(QStringList& calls)
        : m_calls(calls)
    {
    }
    void ShowWaterMark(const QString& file) override { m_calls << "ShowWaterMark(" + file + ")"; }
    void HideWaterMark() override { m_calls << "HideWaterMark"; }

private:
    QStringList& m_calls;
};

class ChannelLogosWindowTest : public ScreenFixture {
protected:
    frmChannelLogos& open()
    {
        SettingsLoader::ReadLogoINI();
        return *Forms::load<frmChannelLogos>(frmChannelLogos::WindowName);
    }
    static void pick(QListWidget* list, const QString& file)
    {
        const auto found = list->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        list->setCurrentItem(found.first());
        emit list->itemClicked(found.first());
    }
};

}

TEST_F(ChannelLogosWindowTest, AMissingPictureIsReportedAndSwitchesItsLogoOffInMemory)
{
    writeIni("chlogo.ini",
        { "ShowLogo1=1", "LogoName1=gone.swf", "ShowLogo2=1", "LogoName2=gone.jpg", "ShowLogo3=1",
            "LogoName3=gone.gif", "ShowLogo5=1", "LogoName5=wm.bmp" });
    const QByteArray stored = TempDrives::readFile(data("chlogo.ini"));
    frmChannelLogos& w = open();
    EXPECT_EQ(MessageSink::shown(),
        (QStringList { "Channel Logo file - gone.jpg - not found in C:\\Pellior3",
            "Channel Logo file - gone.gif - not found in C:\\Pellior3",
            "Channel Logo file - wm.bmp - not found in C:\\Pellior3" }));
    EXPECT_EQ(w.lblLogoFileName[0]->text(), "gone.swf") << "a Flash file is not looked for";
    EXPECT_EQ(w.lblLogoFileName[1]->text(), "");
    EXPECT_EQ(Settings.logos.ShowLogo2, 0);
    EXPECT_EQ(Settings.logos.ShowLogo3, 0);
    EXPECT_EQ(Settings.logos.ShowLogo5, 1) << "the watermark keeps its switch";
    EXPECT_TRUE(w.chkShowLogo[0]->isChecked());
    EXPECT_FALSE(w.chkShowLogo[1]->isChecked());
    w.cmdExit->click();
    flushDeletes();
    EXPECT_EQ(Forms::find(frmChannelLogos::WindowName), nullptr);
    EXPECT_EQ(Settings.logos.ShowLogo2, 0) << "kept after leaving without Save";
    EXPECT_EQ(TempDrives::readFile(data("chlogo.ini")), stored);
}

TEST_F(ChannelLogosWindowTest, PreviewsByKindFillTheSizeBoxes)
{
    QImage(30, 12, QImage::Format_RGB32).save(data("pic.bmp"));
    TempDrives::writeFile(data("anim.gif"), Gif1x1);
    TempDrives::writeFile(data("bar.swf"), Swf200x100);
    writeIni("chlogo.ini", { "LogoText1=Breaking" });
    frmChannelLogos& w = open();
    ASSERT_EQ(w.FileListLogos[0]->count(), 3);
    EXPECT_EQ(w.FileListLogos[4]->count(), 2) << "the watermark takes no Flash file";

    pick(w.FileListLogos[0], "pic.bmp");
    EXPECT_EQ(w.lblLogoFileName[0]->text(), "pic.bmp");
    EXPECT_FALSE(w.DisplayBMP[0]->isHidden());
    EXPECT_EQ(w.txtHeight[0]->text(), "12");
    EXPECT_EQ(w.txtWidth[0]->text(), "30");
    EXPECT_FALSE(w.txtHeight[0]->isEnabled());

    pick(w.FileListLogos[0], "anim.gif");
    EXPECT_TRUE(w.DisplayBMP[0]->isHidden());
    EXPECT_FALSE(w.DisplayAniGif[0]->isHidden());
    EXPECT_TRUE(w.DisplayAniGif[0]->Playing());
    EXPECT_EQ(w.txtHeight[0]->text(), "1");

    pick(w.FileListLogos[0], "bar.swf");
    EXPECT_FALSE(w.DisplaySWF[0]->isHidden());
    EXPECT_TRUE(w.txtHeight[0]->isEnabled());
    EXPECT_EQ(w.DisplaySWF[0]->GetVariable("txtline1"), "Breaking");
    w.txtHeight[0]->setText("45");
    w.txtWidth[0]->setText("12a");
    EXPECT_EQ(w.DisplaySWF[0]->size(), QSize(12, 45));
    w.txtWidth[0]->setText("0");
    EXPECT_EQ(w.DisplaySWF[0]->width(), 12) << "0 leaves the preview as it is";
}

TEST_F(ChannelLogosWindowTest, TheBlockMovesTenOutputPixelsAPressWithinItsLimits)
{
    writeIni("chlogo.ini", { "LogoTop1=20", "LogoLeft1=125", "LogoTop2=8490", "LogoLeft2=11490" });
    frmChannelLogos& w = open();
    EXPECT_EQ(w.lblLeft[0]->text(), "125");
    EXPECT_EQ(w.RedBlock[0]->pos(), QPoint(13, 2)) << "12.5 preview pixels, drawn at the nearest";
    struct Step {
        QPushButton* button;
        int top, left;
    };
    const Step steps[] = {
        { w.cmdMoveUp[0], 10, 125 },
        { w.cmdMoveUp[0], 10, 125 }, // a block at 1 cannot reach 0
        { w.cmdMoveLeft[0], 10, 115 },
        { w.cmdReset[0], 0, 0 },
        { w.cmdMoveLeft[0], 0, 0 },
        { w.cmdMoveDown[1], 8500, 11490 },
        { w.cmdMoveDown[1], 8500, 11490 },
        { w.cmdMoveRight[1], 8500, 11500 },
        { w.cmdMoveRight[1], 8500, 11500 },
    };
    for (const Step& step : steps) {
        step.button->click();
        const int i = step.button == w.cmdMoveDown[1] || step.button == w.cmdMoveRight[1] ? 1 : 0;
        EXPECT_EQ(w.blockTop(i), step.top);
        EXPECT_EQ(w.blockLeft(i), step.left);
        EXPECT_EQ(w.lblTop[i]->text(), QString::number(step.top));
        EXPECT_EQ(w.lblLeft[i]->text(), QString::number(step.left));
    }
}

TEST_F(ChannelLogosWindowTest, TimeBasedNeedsLogoFilesInItsFolder)
{
    frmChannelLogos& w = open();
    EXPECT_EQ(w.lblLogoPath[0]->text(), "c:\\pellior3\\logos1");
    w.show();
    w.chkTimebased[0]->setChecked(true);
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "No Logo Files in the folder C:\\Pellior3\\logos1\r\nPlease copy some logo files and "
                      "try again..." });
    EXPECT_FALSE(w.chkTimebased[0]->isChecked());
    EXPECT_TRUE(w.FrameBox[0]->isVisible());
    EXPECT_FALSE(w.frameSWFSize[0]->isVisible());

    TempDrives::writeFile(data("logos1/a.JPG"), "x");
    w.chkTimebased[0]->setChecked(true);
    EXPECT_FALSE(w.FrameBox[0]->isVisible());
    EXPECT_TRUE(w.frameSWFSize[0]->isVisible());
    w.chkTimebased[0]->setChecked(false);
    EXPECT_TRUE(w.FrameBox[0]->isVisible());
    EXPECT_FALSE(w.frameSWFSize[0]->isVisible());
}

TEST_F(ChannelLogosWindowTest, FlashSizesOfTimeBasedFilesGoToTheirSidecars)
{
    TempDrives::writeFile(data("logos2/bar.swf"), Swf200x100);
    TempDrives::writeFile(data("logos2/tall.swf"), "not a movie");
    writeIni("logos2/tall.swf.set", { "Height=33" });
    writeIni("chlogo.ini", { "LogoTB2=1" });
    frmChannelLogos& w = open();
    EXPECT_TRUE(w.chkTimebased[1]->isChecked());
    EXPECT_FALSE(w.frameSWFSize[1]->isHidden());

    // "Set" with both boxes empty and no file chosen writes nothing yet.
    w.Command1[1]->click();
    EXPECT_EQ(w.txtSWFHeight[1]->text(), "100");
    EXPECT_EQ(w.txtSWFWidth[1]->text(), "150");
    w.txtSWFHeight[1]->clear();
    w.txtSWFWidth[1]->clear();

    pick(w.fileTimeLogos[1], "bar.swf");
    EXPECT_EQ(lines("logos2/bar.swf.set"), (QStringList { "[General]", "Height=100", "Width=150" }));
    EXPECT_EQ(w.shockSWFPreview[1]->size(), QSize(100, 67)) << "ten times the size in twips";

    w.cmdResetSwf[1]->click();
    EXPECT_EQ(lines("logos2/bar.swf.set"), (QStringList { "[General]", "Height=100", "Width=200" }));

    pick(w.fileTimeLogos[1], "tall.swf");
    EXPECT_EQ(w.txtSWFHeight[1]->text(), "33");
    EXPECT_EQ(w.txtSWFWidth[1]->text(), "200") << "a key the sidecar lacks keeps the box";
    w.cmdResetSwf[1]->click();
    EXPECT_EQ(w.txtSWFWidth[1]->text(), "200") << "a movie without a readable size changes nothing";
    EXPECT_EQ(lines("logos2/tall.swf.set"), (QStringList { "[General]", "Height=33", "Width=200" }));
}

TEST_F(ChannelLogosWindowTest, TemplateTextsAndSequenceAnswersAreKeptAtOnce)
{
    TempDrives::writeFile(data("bar.swf"), Swf200x100);
    writeIni("chlogo.ini", { "LogoName2=bar.swf" });
    frmChannelLogos& w = open();
    w.txtLogoText[1]->setText("Tonight");
    EXPECT_EQ(Settings.logos.LogoText2, "Tonight");
    pick(w.FileListLogos[1], "bar.swf");
    EXPECT_EQ(w.DisplaySWF[1]->GetVariable("txtline1"), "Tonight");

    w.cmdOpenPNG[2]->click();
    const DialogHost::Request browse = DialogHost::lastBrowse();
    EXPECT_EQ(browse.caption, "Select Logo File");
    EXPECT_EQ(browse.text, "*.png;*.tga");
    EXPECT_EQ(browse.code, "2");
    w.SSTab1->setCurrentIndex(0);
    QDir().mkpath(drives.drive('C') + "/Seq");
    QImage frame(40, 20, QImage::Format_RGB32);
    frame.fill(Qt::red);
    ASSERT_TRUE(frame.save(drives.drive('C') + "/Seq/logo001.png"));
    QString chosen = "C:\\Seq\\logo001.png";
    ASSERT_TRUE(ReplyRoutes::runBrowse("2", chosen));
    EXPECT_EQ(w.lblLogoFileName[2]->text(), "C:\\Seq\\logo001.png")
        << "the tab that asked, not the one shown";
    EXPECT_FALSE(w.picContainer[2]->isHidden());
    EXPECT_FALSE(w.DisplayBMP[2]->isHidden()) << "the chosen picture is not previewed";
    EXPECT_EQ(w.DisplayBMP[2]->pixmap().toImage().pixel(5, 5), QColor(Qt::red).rgb());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &escape);
    flushDeletes();
    EXPECT_EQ(Forms::find(frmChannelLogos::WindowName), nullptr);
    EXPECT_EQ(Settings.logos.LogoText2, "Tonight");
    ASSERT_TRUE(ReplyRoutes::runBrowse("2", chosen)) << "an answer after the window closed goes nowhere";
}

TEST_F(ChannelLogosWindowTest, TheWatermarkGoesOnAndOffTheRunningOutputAtOnce)
{
    QStringList calls;
    Links::install<OverlaysLink>(std::make_unique<WatermarkSpy>(calls));
    QImage(8, 8, QImage::Format_RGB32).save(data("wm.bmp"));
    writeIni("chlogo.ini", { "ShowLogo5=1", "LogoName5=wm.bmp" });

    // Off air the box only changes.
    frmChannelLogos& off = open();
    off.chkShowLogo[4]->setChecked(false);
    EXPECT_EQ(calls, QStringList {});
    Forms::unload(frmChannelLogos::WindowName);

    // On air, opening ticks the box and so shows the watermark again.
    Session.OnAirFlag = 1;
    frmChannelLogos& w = open();
    EXPECT_EQ(calls, QStringList { "ShowWaterMark(C:\\Pellior3\\wm.bmp)" });
    w.chkShowLogo[4]->setChecked(false);
    EXPECT_EQ(calls.last(), "HideWaterMark");
    EXPECT_EQ(Settings.logos.ShowLogo5, 1) << "the stored switch waits for Save";

    calls.clear();
    w.lblLogoFileName[4]->setText("missing.bmp");
    w.chkShowLogo[4]->setChecked(true);
    EXPECT_EQ(MessageSink::shown().last(), "Invalid Watermark Logo file first");
    EXPECT_FALSE(w.chkShowLogo[4]->isChecked());
    w.lblLogoFileName[4]->clear();
    w.chkShowLogo[4]->setChecked(true);
    EXPECT_EQ(MessageSink::shown().last(), "Select the Watermark Logo file first");
    EXPECT_EQ(calls, (QStringList { "HideWaterMark", "HideWaterMark" }));

    // Ticks on the logo tabs never reach the output.
    w.chkShowLogo[0]->setChecked(true);
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(Forms::show(frmChannelLogos::WindowName), &w)
        << "a second opening brings the same window forward";
}

TEST_F(ChannelLogosWindowTest, TheMenuAndTheOtherWindowsOpenTheRealWindowsByName)
{
    MenuTargets::open(MenuTargets::Target::ChannelLogos);
    auto* logos = Forms::find<frmChannelLogos>(frmChannelLogos::WindowName);
    ASSERT_NE(logos, nullptr);
    EXPECT_EQ(logos->windowTitle(), "Channel Logos");
    Forms::show(frmPositioning2007::WindowName);
    EXPECT_NE(Forms::find<frmPositioning2007>(frmPositioning2007::WindowName), nullptr);
}
