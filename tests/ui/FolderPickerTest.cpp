/*
 * Works the folder dialog on temporary drives. A test sets MyMode, calls Show, operates the
 * widgets and then checks which reply route ran and with what folder. The mode, the chosen folder
 * and the routes are shared state outside the dialog, so the fixture and the tests set what they
 * depend on.
 */
#include "DialogTestSupport.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"
#include "ui/FolderList.h"
#include "ui/SharedDialogs.h"
#include "ui/SharedFields.h"
#include "ui/frmSelectAdPath2.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Records replies as "route:folder". The folder is read while the route runs, which proves that it
// is stored before the route is called.
struct FolderPicker : testing::Test {
    TempDrives drives;
    QStringList calls;

    void SetUp() override
    {
        installSharedDialogs();
        MessageSink::clear();
        // The folder has to exist on the drive before a dialog opens on it.
        QDir(drives.drive('D')).mkpath("Pellior/Movies");
        App.DataFolder = "D:\\Pellior";
        ReplyRoutes::setFolderPicked("NOR", [this] { calls << "NOR:" + SelectedFolderPath; });
        ReplyRoutes::setFolderPicked("EXT", [this] { calls << "EXT:" + SelectedFolderPath; });
    }
    void TearDown() override
    {
        closeAllWindows();
        App.DataFolder.clear();
    }

    // Null once the dialog has closed and settle() has run, so ask again instead of keeping the
    // pointer.
    static frmSelectAdPath2* picker() { return frmSelectAdPath2::existing(); }
};

}

TEST_F(FolderPicker, OkStoresTheOpenFolderAndAnswersByMode)
{
    struct Case {
        const char* mode;
        const char* route;
    };
    // The mode is matched with its case: "ext" is not "EXT" and falls back to NOR, as the empty
    // mode does.
    for (const Case c :
        { Case { "", "NOR" }, Case { "NOR", "NOR" }, Case { "EXT", "EXT" }, Case { "ext", "NOR" } }) {
        calls.clear();
        // A leftover value shows that Show itself clears the path.
        SelectedFolderPath = "left over";
        frmSelectAdPath2::MyMode = c.mode;
        frmSelectAdPath2::Show();
        EXPECT_EQ(SelectedFolderPath, "");
        EXPECT_TRUE(picker()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(picker()->Drive1->currentText(), "D:");
        picker()->cmdOK->click();
        settle();
        EXPECT_EQ(calls, QStringList { QString(c.route) + ":D:\\Pellior" }) << c.mode;
        EXPECT_EQ(picker(), nullptr);
    }

    // A folder opened in the list, then OK.
    frmSelectAdPath2::MyMode = "EXT";
    frmSelectAdPath2::Show();
    // The path is given in lower case, and the answer carries the spelling on disk.
    picker()->Dir1->setPath("D:\\Pellior\\movies");
    picker()->cmdOK->click();
    EXPECT_EQ(calls.back(), "EXT:D:\\Pellior\\Movies");
}

TEST_F(FolderPicker, CancelCallsNothingAndASecondShowKeepsTheFolder)
{
    frmSelectAdPath2::MyMode = "NOR";
    frmSelectAdPath2::Show();
    picker()->Dir1->setPath("D:\\Pellior\\Movies");
    // Showing the open dialog again neither adds a window nor resets its folder. Escape then
    // cancels, leaving the path as empty as Show made it.
    frmSelectAdPath2::MyMode = "EXT";
    frmSelectAdPath2::Show();
    ASSERT_EQ(openCount<frmSelectAdPath2>(), 1);
    EXPECT_EQ(picker()->Dir1->path(), "D:\\Pellior\\Movies");
    pressKey(picker(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(SelectedFolderPath, "");
}

TEST_F(FolderPicker, DriveWithoutMediumChangesNothingSilently)
{
    drives.drive('E');
    frmSelectAdPath2::Show();
    // E: exists when the dialog opens and disappears behind its back. The drive box must then
    // return to D:, the drive of the folder still open.
    QDir(drives.drive('E', false)).removeRecursively();
    picker()->Drive1->setCurrentText("E:");
    picker()->Drive1_Change();
    EXPECT_EQ(picker()->Dir1->path(), "D:\\Pellior");
    EXPECT_EQ(picker()->Drive1->currentText(), "D:");
    EXPECT_TRUE(MessageSink::shown().isEmpty());

    picker()->Drive1->setCurrentText("C:");
    picker()->Drive1_Change();
    // A drive that can be read opens at its root.
    EXPECT_EQ(picker()->Dir1->path(), "C:\\");
}
