// The counter, the squeeze preview, the colour pick and the buttons that
// start other windows and programs.
#include "PrefFixture.h"
#include "platform/FileWriteQueue.h"
#include "ui/ControlColor.h"
#include "ui/frmColorPicker.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class Tools : public PrefFixture {
protected:
    // PATH holding only the named programs, as empty scripts.
    void installPrograms(const QStringList& names)
    {
        QDir().mkpath(bin.path());
        for (const QString& name : names) {
            QFile file(bin.path() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        oldPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    ~Tools() override
    {
        if (!oldPath.isNull()) qputenv("PATH", oldPath);
    }

    QTemporaryDir bin;
    QByteArray oldPath;
};

}

TEST_F(Tools, TheCounterMovesThePlayPosition)
{
    struct Case {
        qint32 position;
        bool rewind;
        const char* shown;
        qint32 after;
    };
    frmPref& dialog = open();
    for (const Case& c :
        { Case { 7, true, "0000", 0 }, Case { 10, true, "0000", 0 }, Case { 11, true, "0001", 1 },
            Case { 9995, false, "10005", 10005 }, Case { 0, false, "0010", 10 } }) {
        Settings.run.PlayPosition = c.position;
        if (c.rewind)
            dialog.Command7->click();
        else
            dialog.Command8->click();
        EXPECT_EQ(dialog.lblCounter->text(), c.shown) << c.position;
        EXPECT_EQ(Settings.run.PlayPosition, c.after);
    }
    EXPECT_FALSE(QFileInfo::exists(data("point.txt"))) << "written only by Save";
}

TEST_F(Tools, ResetDeletesTheResumePosition)
{
    Settings.run.PlayPosition = 125;
    TempDrives::writeFile(data("point.txt"), " 125 \r\n");
    frmPref& dialog = open();
    EXPECT_EQ(dialog.lblCounter->text(), "0125");
    dialog.Command1->click();
    FileWriteQueue::drain(); // status files are written by the write thread
    EXPECT_FALSE(QFileInfo::exists(data("point.txt")));
    EXPECT_EQ(dialog.lblCounter->text(), "0000");
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    dialog.Command1->click(); // nothing left to delete
    EXPECT_EQ(dialog.lblCounter->text(), "0000");
    EXPECT_EQ(MessageSink::shown(), QStringList {});
}

TEST_F(Tools, ApplyKeepsTheVideoInsideTheFrame)
{
    Settings.scroll.VVLEFT = 600;
    Settings.scroll.VVWIDTH = 300;
    Settings.scroll.VVTOP = 0;
    Settings.scroll.VVHEIGHT = 288;
    frmPref& dialog = open(); // the load applies once
    EXPECT_EQ(dialog.txtVWidth->text(), "120");
    EXPECT_EQ(dialog.txtVHeight->text(), "288") << "inside the frame: not rewritten";
    EXPECT_EQ(dialog.picVideo->geometry(), QRect(200, 0, 40, 96));

    dialog.txtVLeft->setText("900");
    dialog.Command6_Click();
    EXPECT_EQ(dialog.txtVWidth->text(), "-180");
    EXPECT_EQ(dialog.picVideo->geometry(), QRect(200, 0, 40, 96)) << "a negative size leaves the preview";
}

TEST_F(Tools, TheFlcSwatchAsksTheColourPicker)
{
    Settings.scroll.FLCBGCOLOR = "255";
    frmPref& dialog = open();
    EXPECT_EQ(dialog.Label4->text(), "255");
    EXPECT_EQ(ControlColor::backColor(dialog.picFLCCOLOR), 255);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(dialog.picFLCCOLOR, &press);
    ASSERT_NE(frmColorPicker::instance(), nullptr);
    EXPECT_EQ(ColorPickRequest::PickerTarget, dialog.picFLCCOLOR);
    EXPECT_EQ(ColorPickRequest::PickerLabel, dialog.Label4);
    EXPECT_EQ(ColorPickRequest::PickerMode, "BGCOLOR");
    frmColorPicker::instance()->ShowColors(0x00FF00);
    frmColorPicker::instance()->Command1_Click();
    EXPECT_EQ(dialog.Label4->text(), "65280");
    EXPECT_EQ(ControlColor::backColor(dialog.picFLCCOLOR), 0x00FF00);
    delete frmColorPicker::instance();
}

TEST_F(Tools, TheSignagePlayersConfigurationStartsWhenItIsInstalled)
{
    frmPref& dialog = open();
    dialog.Command4->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList { "Scala IPlay Not Installed... Please install it from our Installation CD" });
    EXPECT_EQ(started, QList<QStringList> {});

    TempDrives::writeFile(drives.drive('C') + "/Program Files/Scala/iplay/iplay.exe", "x");
    dialog.Command4->click();
    EXPECT_EQ(started,
        (QList<QStringList> { { drives.drive('C') + "/Program Files/Scala/iplay/iplay.exe", "/c" } }));

    // The setting names another program.
    started.clear();
    TempDrives::writeFile(data("pelr.ini"), "[General]\r\nSignagePlayerProgram=C:\\Signage\\player\r\n");
    TempDrives::writeFile(drives.drive('C') + "/Signage/player", "x");
    dialog.Command4->click();
    EXPECT_EQ(started, (QList<QStringList> { { drives.drive('C') + "/Signage/player", "/c" } }));
}

TEST_F(Tools, TheDesktopsOwnToolsOrAMessage)
{
    installPrograms({ "pwvucontrol", "gnome-control-center" });
    frmPref& dialog = open();
    dialog.Command17->click();
    dialog.Command18->click();
    dialog.Command19->click();
    EXPECT_EQ(started,
        QList<QStringList>(
            { { bin.path() + "/pwvucontrol" }, { bin.path() + "/gnome-control-center", "display" },
                { bin.path() + "/gnome-control-center", "datetime" } }));
    EXPECT_EQ(MessageSink::shown(), QStringList {});

    QFile::remove(bin.path() + "/pwvucontrol");
    QFile::remove(bin.path() + "/gnome-control-center");
    started.clear();
    dialog.Command17->click();
    dialog.Command18->click();
    dialog.Command19->click();
    EXPECT_EQ(started, QList<QStringList> {});
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "No sound mixer is installed on this computer",
            "No display settings program is installed on this computer",
            "No date and time settings program is installed on this computer" }));
}

TEST_F(Tools, ButtonsThatOpenOtherWindows)
{
    frmPref& dialog = open();
    const std::pair<QPushButton*, const char*> buttons[] = { { dialog.cmdSupportTicket, "frmSupportTicket" },
        { dialog.Command15, "frmVantreoLogin" }, { dialog.Command2, "frmNewsRelevant" },
        { dialog.Command9, "frmChannelLogos" }, { dialog.Command20, "frmVerticalAdSch" } };
    for (const auto& [button, window] : buttons) {
        button->click();
        ASSERT_NE(Forms::find(window), nullptr) << window;
        EXPECT_TRUE(Forms::find(window)->isVisible());
    }
    dialog.Command16->click();
    EXPECT_EQ(openedFolders, QStringList { data("verticalads") });
    dialog.cmdcodecSettings->click();
    EXPECT_EQ(MessageSink::shown(), QStringList {}) << "Codec Settings does nothing";
}

TEST_F(Tools, ListsPickTheScrollGroupAndTheBackgroundAd)
{
    TempDrives::writeFile(data("scripts/Evening.sc"), "x");
    TempDrives::writeFile(data("scripts/Morning.scb"), "x");
    TempDrives::writeFile(data("verticalads/Shop.jpg"), "x");
    frmPref& dialog = open();
    ASSERT_EQ(dialog.File1->count(), 2);
    dialog.File1->setCurrentRow(1);
    emit dialog.File1->itemClicked(dialog.File1->currentItem());
    EXPECT_EQ(dialog.Label9->text(), "Morning.scb");
    dialog.lblAdFileName->clear();
    dialog.fileVbanners->setCurrentRow(0);
    emit dialog.fileVbanners->itemClicked(dialog.fileVbanners->currentItem());
    EXPECT_EQ(dialog.lblAdFileName->text(), "Shop.jpg");
    Forms::unload("frmPref");

    App.NativeResolutionMode = 1; // the native output plays only the plain scroll groups
    EXPECT_EQ(open().File1->count(), 1);
}

TEST_F(Tools, ThePollFontSizeSizesTheQuestion)
{
    frmPref& dialog = open();
    dialog.txtEmSize->setText("22");
    EXPECT_EQ(dialog.txtPollQn->font().pointSizeF(), 22);
    dialog.txtEmSize->setText("0");
    dialog.txtEmSize->setText("1e30");
    EXPECT_EQ(dialog.txtPollQn->font().pointSizeF(), 22) << "sizes the font cannot take are left";
}
