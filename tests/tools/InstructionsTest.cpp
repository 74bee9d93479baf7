/*
 * Checks an item's instruction file from its path, through the dialog that writes, reloads and
 * deletes it, to the output that uses it up. After the path table, the tests add a grid row, open
 * the dialog through the grid's menu and compare the bytes on the temporary drive with the row's
 * mark in column 9. Dialogs are looked up in the shared Forms registry. Paths such as C:\Media lie
 * under the host folder that drives.drive('C') returns, and the bytes are read back from there.
 */
#include "OperatorToolsFixture.h"
#include "ads/frmSelectLogo.h"
#include "engine/ItemInstructions.h"
#include "engine/OverlaysLink.h"
#include "platform/ProfileFile.h"
#include "platform/SharedHelpers.h"
#include "playlist/InstructionFiles.h"
#include "schedule/FileListBox.h"
#include "support/LinkFakes.h"
#include "support/WindowCheck.h"
#include "tools/frmVideoInstructions.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace {
// Keeps the slot and file of each overlay call as "slot:file" and drops the four numbers after
// them, so a slot called without a logo reads "0:".
class RecordedLogos : public FakeOverlaysLink {
public:
    void OverlayLogo(int slot, const QString& file, int, int, int, int) override
    {
        shown << QString("%1:%2").arg(slot).arg(file);
    }
    QStringList shown;
};
}

class InstructionsTest : public OperatorToolsFixture {
protected:
    InstructionsTest()
    {
        // Extra categories count from 101, so Sport is 101 and News is 102. Of the two, the
        // fixture creates a folder for News alone.
        window().ExtraFolderPaths = QStringList { "C:\\Media\\Sport", "C:\\Media\\News" };
        QDir(drives.drive('C')).mkpath("Media/News");
        Forms::registerForm<frmSelectLogo>("frmSelectLogo");
    }
    // Puts an empty registration in the picker's place, so that it does not outlast the test in
    // the shared registry.
    ~InstructionsTest() override { Forms::registerWindow("frmSelectLogo", {}); }
    frmVideoInstructions* open(int row)
    {
        // As the grid's "Instruction" menu item opens it for a clicked row.
        selectRow(row);
        // The menu action takes its rows from these two labels, so both must name the row before
        // it is triggered.
        window().LabelFrom->setText(QString::number(row));
        window().LabelTo->setText(QString::number(row));
        window().mnuInstruction->trigger();
        return Forms::find<frmVideoInstructions>("frmVideoInstructions");
    }
    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }
    QByteArray bytesOf(const QString& relative) const
    {
        QFile f(local(relative));
        // A file that cannot be opened gives the same empty bytes as an empty file, so the tests
        // ask QFile::exists when a file has to be gone.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(InstructionsTest, FileLiesBesideTheMediaOrInTheSharedLiveAndBlankFiles)
{
    struct Case {
        int cat;
        const char* file;
        const char* path;
    };
    // The path is the category's folder, the trimmed name and ".ini"; an empty path means the
    // entry has no instruction file. Code 103 would need a third extra folder, and the list holds
    // two.
    const Case cases[] = {
        { 1, " Alpha.mpg ", "C:\\Media\\Movies\\Alpha.mpg.ini" },
        // Beside the file in its subfolder; names that lead out of the folder have none.
        { 1, "Drama\\Alpha.mpg", "C:\\Media\\Movies\\Drama\\Alpha.mpg.ini" },
        { 1, "..\\..\\Pellior3\\pelr", "" },
        { 1, "Drama\\..\\..\\Pellior3\\pelr", "" },
        { 11, "../Soap.mpg", "" },
        { 102, "C:pelr", "" },
        { 102, "Flash.mpg", "C:\\Media\\News\\Flash.mpg.ini" },
        { 97, "LIVE", "C:\\Pellior3\\liveinstru.ini" },
        { 99, "BLANK", "C:\\Pellior3\\blankinstru.ini" },
        { 98, "COMING UP", "" },
        { 10, "FILLER - Category 10", "" },
        { 11, "Soap.mpg", "C:\\Media\\Ads\\Soap.mpg.ini" },
        { 103, "Gone.mpg", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstructionFiles::pathFor(c.cat, c.file, window().ExtraFolderPaths), c.path) << c.cat;
}

// An entry whose name climbs out of its folder opens no editor, and no Save
// can reach the settings file.
TEST_F(InstructionsTest, AnEntryNamedAsAPathOpensNoEditor)
{
    // From C:\Media\Movies this name climbs two levels and, with ".ini" added, would end at
    // C:\Pellior3\pelr.ini, so those bytes are compared before and after.
    const QByteArray settings = bytesOf("Pellior3/pelr.ini");
    addRow({ "", "..\\..\\Pellior3\\pelr", "60", "1" });
    EXPECT_EQ(open(1), nullptr);
    EXPECT_EQ(bytesOf("Pellior3/pelr.ini"), settings);
}

// A movie-wizard entry keeps its instruction beside its file, in the subfolder.
TEST_F(InstructionsTest, AnEntryInASubfolderKeepsItsInstructionBesideItsFile)
{
    QDir(drives.drive('C')).mkpath("Media/Movies/Drama");
    addRow({ "", "Drama\\Alpha.mpg", "60", "1" });
    frmVideoInstructions* d = open(1);
    ASSERT_NE(d, nullptr);
    d->chkLogo[0]->setChecked(true);
    WindowCheck::save(*d, "videoInstructions-subfolderEntry");
    d->Command1->click();
    // Each box has its own character in IC, so the first box alone gives 100000.
    EXPECT_TRUE(bytesOf("Media/Movies/Drama/Alpha.mpg.ini").startsWith("[General]\r\nIC=100000\r\n"));
    EXPECT_EQ(window().cell(1, 9), "Y");
}

TEST_F(InstructionsTest, OkWritesTheSixKeysMarksTheRowAndTheOutputAppliesThem)
{
    addRow({ "", "Alpha.mpg", "60", "1" });
    frmVideoInstructions* d = open(1);
    ASSERT_NE(d, nullptr);
    for (QCheckBox* box : d->chkLogo)
        EXPECT_FALSE(box->isChecked());
    d->Command1->click();
    // With no box touched, IC is written empty and not as 000000, yet the row still gets its mark.
    EXPECT_EQ(bytesOf("Media/Movies/Alpha.mpg.ini"),
        "[General]\r\nIC=\r\nLOGO1=\r\nLOGO2=\r\nLOGO3=\r\nLOGO4=\r\nSCROLL=\r\n");
    EXPECT_EQ(window().cell(1, 9), "Y");

    d = open(1);
    d->chkLogo[1]->setChecked(true);
    TempDrives::writeFile(local("Pellior3/logo.bmp"), "BM");
    d->cmdSelFile_Click(1);
    auto* picker = Forms::find<frmSelectLogo>("frmSelectLogo");
    ASSERT_NE(picker, nullptr);
    picker->File1->select("logo.bmp");
    picker->Command1->click();
    EXPECT_EQ(d->lblLogoFile[1]->text(), "logo.bmp");
    EXPECT_EQ(d->lblInstrCode->text(), "010000");
    d->Command1->click();

    auto logos = std::make_unique<RecordedLogos>();
    // install takes ownership of the link, so this pointer is just for reading and holds good only
    // while the link stays installed.
    RecordedLogos* output = logos.get();
    Links::install<OverlaysLink>(std::move(logos));
    InstructionMarks marks;
    ApplyItemInstructions("C:\\Media\\Movies\\Alpha.mpg.ini", marks);
    // Code 010000 switches on the second box, which is slot 1. The other three slots are called
    // too, with an empty file, and the scroll switched off in the code comes out as scrollsHidden.
    EXPECT_EQ(output->shown, QStringList({ "0:", "1:C:\\Pellior3\\logo.bmp", "2:", "3:" }));
    EXPECT_TRUE(marks.scrollsHidden);
    EXPECT_FALSE(QFile::exists(local("Media/Movies/Alpha.mpg.ini"))); // one play only
}

TEST_F(InstructionsTest, ShortCodesStayUnchangedAndResetRemovesTheInstruction)
{
    addRow({ "", "BLANK", "60", "99" });
    // Four characters reach the four logo boxes and leave nothing for the scroll box, which
    // therefore opens clear although SCROLL names a file.
    ProfileFile::writeStrings(
        "C:\\Pellior3\\blankinstru.ini", "General", { { "IC", "1111" }, { "SCROLL", "s.txt" } });
    frmVideoInstructions* d = open(1);
    EXPECT_TRUE(d->chkLogo[3]->isChecked());
    EXPECT_FALSE(d->chkScrolls->isChecked());
    d->Command1->click();
    QString code, scroll;
    ProfileFile::getString("C:\\Pellior3\\blankinstru.ini", "General", "IC", 180, &code);
    ProfileFile::getString("C:\\Pellior3\\blankinstru.ini", "General", "SCROLL", 180, &scroll);
    // The code goes back as it was read: 1111 is not padded to six characters.
    EXPECT_EQ(code, "1111");
    EXPECT_EQ(scroll, "s.txt");

    d = open(1);
    d->Command3->click();
    EXPECT_FALSE(QFile::exists(local("Pellior3/blankinstru.ini")));
    EXPECT_EQ(window().cell(1, 9), "");
    // Reset blanks the dialog but leaves it open, so d can be clicked again below.
    EXPECT_EQ(d->lblInstrCode->text(), "");
    EXPECT_FALSE(d->chkLogo[0]->isChecked());
    d->Command3->click(); // no file: nothing reported
    EXPECT_TRUE(MessageSink::shown().isEmpty());
}

TEST_F(InstructionsTest, AFailedWriteIsShownAndTheRowStaysUnmarked)
{
    // Drive C exists but this folder does not, so writing the file beside the media fails.
    Settings.run.CategoryFolders[2] = "C:\\Media\\Missing";
    addRow({ "", "Alpha.mpg", "60", "2" });
    frmVideoInstructions* d = open(1);
    d->chkScrolls->setChecked(true);
    d->Command1->click();
    EXPECT_EQ(MessageSink::shown().size(), 1);
    EXPECT_EQ(window().cell(1, 9), "");
    EXPECT_NE(Forms::find("frmVideoInstructions"), nullptr);
}
