/*
 * Drives the browse dialog over temporary drives. ShowBrowse takes a title, a file pattern and a
 * code; OK hands the chosen path to the reply registered for that code, and for some codes then
 * opens a bar preview. Replies and previews are both written to `calls`, so one list shows what
 * ran and in which order. LastBrowseFolder carries the folder from one browse to the next. The
 * last test is separate: it gives the drive type lookup a made-up device tree and mount table.
 */
#include "DialogTestSupport.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"
#include "ui/DeviceInfo.h"
#include "ui/FolderList.h"
#include "ui/SharedDialogs.h"
#include "ui/SharedFields.h"
#include "ui/frmBrowse.h"
#include "ui/frmMsgBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Fixture with a reply for each of the codes 1 to 11. A reply is recorded as "code:path", a
// preview as "preview:mode:path".
struct Browse : testing::Test {
    TempDrives drives;
    QStringList calls;

    void SetUp() override
    {
        installSharedDialogs();
        MessageSink::clear();
        LastBrowseFolder.clear();
        App.DataFolder = "D:\\Pellior";
        for (int code = 1; code <= 11; ++code) {
            const QString c = QString::number(code);
            // The code is captured by value, since c ends with each turn of the loop.
            ReplyRoutes::setBrowse(c, [this, c](QString& path) { calls << c + ":" + path; });
        }
        frmBrowse::setBarPreviewOpener(
            [this](const QString& mode, const QString& path) { calls << "preview:" + mode + ":" + path; });
    }
    void TearDown() override
    {
        // Windows are closed while the recorders are still in place. DataFolder is global and the
        // preview opener captures this fixture, so both are cleared for the next test.
        closeAllWindows();
        App.DataFolder.clear();
        frmBrowse::setBarPreviewOpener({});
    }

    // Null once the dialog is gone. The tests ask again after each step instead of keeping a
    // pointer that closing would leave dangling.
    static frmBrowse* dialog() { return frmBrowse::existing(); }

    // Clicks the file `name` in the file list.
    static void pick(const QString& name)
    {
        const auto found = dialog()->File1->findItems(name, Qt::MatchExactly);
        // A name that is missing ends this helper, not the calling test, which goes on after the
        // failure.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        dialog()->File1->setCurrentItem(found.front());
    }

    static QStringList listed()
    {
        QStringList names;
        for (int i = 0; i < dialog()->File1->count(); ++i)
            names << dialog()->File1->item(i)->text();
        return names;
    }
};

}

TEST_F(Browse, FileInDriveRootIsPassedWithTwoBackslashesAndItsFolderRemembered)
{
    TempDrives::writeFile(drives.drive('C') + "/today.ref", "x");
    TempDrives::writeFile(drives.drive('D') + "/Lists/Mon.REF", "x");
    SharedHelpers::ShowBrowse("Select Playlist", "*.ref", "7");
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->windowTitle(), "Select Playlist");
    EXPECT_FALSE(dialog()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog()->Combo2->currentText(), "C");
    EXPECT_EQ(dialog()->Dir1->path(), "C:\\");
    EXPECT_FALSE(dialog()->cmdOK->isEnabled());
    pick("today.ref");
    EXPECT_TRUE(dialog()->cmdOK->isEnabled());
    EXPECT_EQ(dialog()->Text1->text(), "C:\\today.ref");
    dialog()->cmdOK->click();
    settle();
    // The reply's path is folder, backslash and name. A drive root already ends in a backslash, so
    // "C:\" gives two, while Text1 shows one; "D:\Lists" further down gives a single one.
    EXPECT_EQ(calls, QStringList { "7:C:\\\\today.ref" });
    EXPECT_EQ(LastBrowseFolder, "C:\\");
    EXPECT_EQ(dialog(), nullptr);

    // Next browse, another folder on D.
    SharedHelpers::ShowBrowse("Insert Playlist", "*.ref", "8");
    dialog()->Combo2->setCurrentText("D");
    // Setting the text is followed by a direct call of the handler, which moves the folder list to
    // the root of the new drive.
    dialog()->Combo2_Click();
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\");
    // Given in lower case, the folder comes back spelled as it is on the disk.
    dialog()->Dir1->setPath("D:\\lists");
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\Lists");
    pick("Mon.REF");
    dialog()->cmdOK->click();
    settle();
    EXPECT_EQ(calls.back(), "8:D:\\Lists\\Mon.REF");

    // Exit leaves the remembered folder; the next browse, whatever its code, opens there.
    SharedHelpers::ShowBrowse("Logo", "*.png", "2");
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\Lists");
    EXPECT_EQ(dialog()->Combo2->currentText(), "D");
    // Moves away before Exit, so that a folder wrongly remembered on Exit would show up as C:\.
    dialog()->Dir1->setPath("C:\\");
    dialog()->cmdExit->click();
    settle();
    EXPECT_EQ(LastBrowseFolder, "D:\\Lists");

    // OK with code "99" calls nothing but remembers.
    SharedHelpers::ShowBrowse("Any", "*.*", "99");
    dialog()->Dir1->setPath("C:\\");
    // No file is picked, so OK is enabled by hand. No reply is registered for 99 and the count
    // stays at the two earlier calls, yet the folder is remembered.
    dialog()->cmdOK->setEnabled(true);
    dialog()->cmdOK->click();
    settle();
    EXPECT_EQ(LastBrowseFolder, "C:\\");
    EXPECT_EQ(calls.size(), 2);
}

TEST_F(Browse, PatternsMatchWithoutRegardToCase)
{
    for (const char* name : { "a.png", "B.TGA", "c.txt", ".hidden.png", "d.PnG" })
        TempDrives::writeFile(drives.drive('C') + "/" + name, "x");
    // The folder's name fits the pattern, but the list holds files alone. Hidden files are
    // included, and the order ignores case: a.png, B.TGA, d.PnG.
    QDir(drives.drive('C')).mkdir("sub.png");
    SharedHelpers::ShowBrowse("Pictures", "*.png;*.tga", "2");
    EXPECT_EQ(listed(), (QStringList { ".hidden.png", "a.png", "B.TGA", "d.PnG" }));
    SharedHelpers::ShowBrowse("Everything", "*.*", "2");
    // The five files written above, again without the folder.
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(Browse, CodeOneWithoutAFileStaysOpenAndBarCodesOpenThePreviewAfterTheirReply)
{
    TempDrives::writeFile(drives.drive('C') + "/bar.png", "x");
    SharedHelpers::ShowBrowse("Ad picture", "*.png", "1");
    dialog()->cmdOK->setEnabled(true);
    // With code 1 and no file chosen, OK neither replies nor closes, unlike code 99 above.
    dialog()->cmdOK->click();
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(calls.isEmpty());
    pick("bar.png");
    dialog()->cmdOK->click();
    settle();
    EXPECT_EQ(dialog(), nullptr);

    SharedHelpers::ShowBrowse("Select Breaking News PNG/TGA", "*.png;*.tga", "4");
    pick("bar.png");
    dialog()->cmdOK->click();
    settle();
    // Code 1 gives its reply and no preview. Code 4 gives its reply first, then the preview with
    // the same path, doubled backslash included.
    EXPECT_EQ(
        calls, (QStringList { "1:C:\\\\bar.png", "4:C:\\\\bar.png", "preview:BREAKING:C:\\\\bar.png" }));
}

TEST_F(Browse, SkinCodesOpenAtTheSkinsFolderOnEveryActivation)
{
    TempDrives::writeFile(drives.drive('D') + "/Pellior/Skins/nownext.png", "x");
    // Set to another folder, so that opening in Skins can come only from the code and not from the
    // remembered folder.
    LastBrowseFolder = "C:\\";
    SharedHelpers::ShowBrowse("Now/Next skin", "*.png", "5");
    settle();
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\Pellior\\Skins");
    EXPECT_EQ(dialog()->Combo2->currentText(), "D");
    dialog()->Dir1->setPath("C:\\");
    // Called directly to stand for a second activation: it takes the dialog back to Skins although
    // the user had moved to C:\.
    dialog()->Form_Activate();
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\Pellior\\Skins");
    pick("nownext.png");
    dialog()->cmdOK->click();
    settle();
    EXPECT_EQ(calls,
        (QStringList {
            "5:D:\\Pellior\\Skins\\nownext.png", "preview:NOWONLY:D:\\Pellior\\Skins\\nownext.png" }));

    // Without a skins folder the dialog stays where it opened.
    App.DataFolder = "C:\\Missing";
    SharedHelpers::ShowBrowse("Back-in bar", "*.png", "9");
    settle();
    // Code 9 finds no C:\Missing\Skins, so the dialog stays in the folder remembered from the OK
    // above.
    EXPECT_EQ(dialog()->Dir1->path(), "D:\\Pellior\\Skins");
}

TEST_F(Browse, SaveAsCodeTakesABareTypedName)
{
    QDir(drives.drive('D')).mkpath("lists");
    LastBrowseFolder = "D:\\lists";
    SharedHelpers::ShowBrowse("Save copied rows", "*.ref", "11");
    settle();
    // For code 11 the name is typed in Text2 and no file has to be picked, so OK is enabled from
    // the start.
    EXPECT_TRUE(dialog()->cmdOK->isEnabled());
    EXPECT_EQ(dialog()->File1->height(), 198);

    // Empty name: nothing called, the dialog closes.
    dialog()->cmdOK->click();
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(calls.isEmpty());

    SharedHelpers::ShowBrowse("Save copied rows", "*.ref", "11");
    settle();
    // Names with a path in them: one climbs out of the folder, one names a drive, one has a slash.
    // Each is refused with one message, and the dialog stays open for another try.
    for (const char* unsafe : { "..\\PlayList", "C:\\x", "a/b" }) {
        dialog()->Text2->setText(unsafe);
        dialog()->cmdOK->click();
        settle();
        ASSERT_NE(dialog(), nullptr) << unsafe;
    }
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(MessageSink::shown().size(), 3);

    dialog()->Text2->setText(" Mon list ");
    dialog()->cmdOK->click();
    settle();
    // The typed name is passed on as it is, with its outer spaces and without an added extension.
    EXPECT_EQ(calls, QStringList { "11:D:\\lists\\ Mon list " });
}

TEST_F(Browse, DriveWithoutMediumReportsDeviceNotReadyAndKeysAreIgnored)
{
    // Makes the drive's folder before the dialog opens, so that E is listed beside C.
    drives.drive('E');
    SharedHelpers::ShowBrowse("Pick", "*.*", "2");
    EXPECT_EQ(dialog()->Combo2->count(), 2);
    // Removed after the drives were listed, as when a medium is pulled out: E can still be chosen
    // but not read. The dialog reports it and returns both the folder list and the drive box to C.
    QDir(drives.drive('E', false)).removeRecursively();
    dialog()->Combo2->setCurrentText("E");
    dialog()->Combo2_Click();
    EXPECT_EQ(dialog()->Dir1->path(), "C:\\");
    EXPECT_EQ(dialog()->Combo2->currentText(), "C");
    EXPECT_EQ(MessageSink::shown(), QStringList { "Device Not Ready" });

    // The key must not change the drive. With E still in the box, a Down key that got through
    // could select it.
    pressKey(dialog()->Combo2, Qt::Key_Down);
    EXPECT_EQ(dialog()->Combo2->currentText(), "C");
}

TEST_F(Browse, ARequestWhileOpenKeepsFolderSelectionAndOk)
{
    TempDrives::writeFile(drives.drive('C') + "/a.mt", "x");
    SharedHelpers::ShowBrowse("First", "*.mt", "3");
    pick("a.mt");
    // The second request takes over the open dialog: the title changes, while the folder, the
    // picked file and the enabled OK stay.
    SharedHelpers::ShowBrowse("Second", "*.mt", "6");
    ASSERT_EQ(openCount<frmBrowse>(), 1);
    EXPECT_EQ(dialog()->windowTitle(), "Second");
    EXPECT_TRUE(dialog()->cmdOK->isEnabled());
    EXPECT_EQ(dialog()->Text1->text(), "C:\\a.mt");
}

// Lays out a small copy of the kernel's sysfs tree and a mount table, then asks for each drive's
// type and bus. The lookup goes from drive letter to mounted device, from there to its block node,
// and reads the bus from the node's path.
TEST(DriveType, NamesTheDeviceBehindEachDrive)
{
    TempDrives drives;
    QTemporaryDir sys;
    // A USB stick (sdb1), a SATA disk (sda2), an SD card reader (mmcblk0p1) and an optical drive (sr0).
    const QString devices = sys.path() + "/devices";
    const struct {
        const char* name;
        const char* disk;
        const char* removable;
    } disks[] = {
        { "sdb1", "pci0000:00/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "1" },
        { "sda2", "pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0" },
        { "mmcblk0p1", "platform/mmc0/mmc0:0001/block/mmcblk0", "1" },
        { "sr0", "pci0000:00/ata2/host1/target1:0:0/1:0:0:0/block/sr0", "1" },
    };
    QDir().mkpath(sys.path() + "/class/block");
    for (const auto& d : disks) {
        const QString disk = devices + "/" + d.disk;
        // A partition has a folder of its own inside its disk's, marked by a "partition" file,
        // while "removable" belongs to the disk. sr0 has no partition, so its node is the disk
        // itself.
        const bool partition = QString(d.name) != "sr0";
        const QString node = partition ? disk + "/" + d.name : disk;
        QDir().mkpath(node);
        if (partition) TempDrives::writeFile(node + "/partition", "1");
        TempDrives::writeFile(disk + "/removable", QByteArray(d.removable) + "\n");
        // As in sysfs, class/block holds links, and the bus can be seen only in the path a link
        // leads to.
        QFile::link(node, sys.path() + "/class/block/" + d.name);
    }
    const QMap<QChar, modDevInfo::MountFacts> mounts {
        { 'C', { "/dev/sda2", "ext4" } },
        { 'E', { "/dev/sdb1", "vfat" } },
        { 'F', { "/dev/mmcblk0p1", "exfat" } },
        { 'G', { "/dev/sr0", "iso9660" } },
        { 'N', { "//server/share", "cifs" } },
        { 'R', { "tmpfs", "tmpfs" } },
    };
    for (const QChar letter : mounts.keys())
        drives.drive(letter.toLatin1());
    // The drive letter is the last character of the folder; a letter not in the table gives empty
    // facts. The lambda refers to the local `mounts`, so the sources have to be reset before the
    // test ends.
    modDevInfo::setSources(
        { sys.path(), [&](const QString& folder) { return mounts.value(folder.back().toUpper()); } });

    EXPECT_EQ(frmBrowse::DriveType("C"), "hdisk");
    EXPECT_EQ(frmBrowse::DriveType("e:\\"), "USB");
    // Removable is 1 for sdb and for mmcblk0 alike. The usb part of the path makes the first
    // "USB"; the card reader has none and is reported as "floppy".
    EXPECT_EQ(frmBrowse::DriveType("F"), "floppy");
    EXPECT_EQ(frmBrowse::DriveType("G"), "cd");
    EXPECT_EQ(frmBrowse::DriveType("N"), "network");
    EXPECT_EQ(frmBrowse::DriveType("R"), "RAM");
    EXPECT_EQ(frmBrowse::DriveType("Q"), "NotExist");
    EXPECT_EQ(modDevInfo::GetBusTypeName("E"), "USB");
    EXPECT_EQ(modDevInfo::GetBusTypeName("C"), "ATA");
    // A network share has no block device behind it and so no bus to name.
    EXPECT_EQ(modDevInfo::GetBusTypeName("N"), "Unknown");
    const modDevInfo::BusTypeRecord stick = modDevInfo::GetBusType("E");
    EXPECT_TRUE(stick.valid);
    EXPECT_TRUE(stick.removable);
    EXPECT_FALSE(modDevInfo::GetBusType("Q").valid);
    modDevInfo::setSources({});
}
