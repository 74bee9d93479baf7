/*
 * Checks the folder settings dialog from loading through editing to saving. The fixture fills the
 * settings in memory and makes matching folders on the test drive before the form loads, because
 * loading reports folders it can't find. OK writes names and paths to the program folder's ini and
 * the scroll option to the edition's ini, then the values are read back from disk and from
 * Settings. Folders also arrive by the picker or by drops, which follow their own rules for
 * capitals and names.
 */
#include "ToolsFixture.h"
#include "platform/ProfileFile.h"
#include "tools/FolderBox.h"
#include "tools/frmCat.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class FoldersDialogTest : public ToolsFixture {
protected:
    FoldersDialogTest()
    {
        // Settings count from 1 and the form's boxes from 0, so CategoryFolders[10] appears in
        // txtVideoPath[9]. The spaces around the values are there to show that loading trims them.
        for (int n = 1; n <= 10; ++n) {
            QDir().mkpath(drives.drive('C') + QString("/cat%1").arg(n));
            Settings.run.CategoryFolders[n] = QString(" C:\\CAT%1 ").arg(n);
        }
        // There are ten folders but eight names; the last two folder rows have no name box.
        for (int n = 1; n <= 8; ++n)
            Settings.run.CategoryNames[n] = QString("NAME%1 ").arg(n);
        QDir().mkpath(drives.drive('C') + "/ads");
        Settings.run.AdFolder = "C:\\ADS";
        Settings.playout.HideFillerScrolls = 1;
    }
    frmCat& open() { return *Forms::load<frmCat>("frmCat"); }
    QString key(const QString& file, const QString& name) const
    {
        QString value;
        ProfileFile::getString(file, "General", name, 300, &value);
        return value;
    }
};

TEST_F(FoldersDialogTest, LoadShowsSettingsAndMarksMissingFolders)
{
    // Removed after the constructor made it, so just this folder is reported and its box, index 2,
    // turns red.
    QDir(drives.drive('C') + "/cat3").removeRecursively();
    frmCat& w = open();
    EXPECT_EQ(w.windowTitle(), "Pellior 3 - Folders");
    EXPECT_EQ(MessageSink::shown(), QStringList { "Folder Path 'C:\\CAT3' not found" });
    EXPECT_TRUE(w.txtVideoPath[2]->styleSheet().contains("255, 0, 0"));
    EXPECT_TRUE(w.txtVideoPath[3]->styleSheet().isEmpty());
    EXPECT_EQ(w.txtVideoPath[9]->text(), "C:\\CAT10");
    EXPECT_EQ(w.TextCat[7]->text(), "NAME8");
    EXPECT_EQ(w.txtAdPath->text(), "C:\\ADS");
    EXPECT_TRUE(w.chkFillerScrolls->isChecked());
}

TEST_F(FoldersDialogTest, OkWritesBothFilesAndEmptyAdPathKeepsStoredValue)
{
    // writeSetting gets no file name and uses CurrentIniPath. It is pointed at the program
    // folder's ini to plant an old AdPath, then set back before the form loads.
    CurrentIniPath = SettingsFile::programFolderIni();
    QString stored;
    SettingsFile::writeSetting("AdPath", stored, "C:\\OLDADS");
    CurrentIniPath = SettingsFile::editionIni();

    frmCat& w = open();
    w.TextCat[0]->setText("Films");
    w.txtVideoPath[9]->setText("c:\\fillers");
    w.txtAdPath->clear();
    w.chkFillerScrolls->setChecked(false);
    w.Command2->click();

    const QString program = SettingsFile::programFolderIni();
    EXPECT_EQ(key(program, "catName1"), "Films");
    EXPECT_EQ(key(program, "catName8"), "NAME8");
    // Typed paths are saved as typed, without the capitals that picked folders get.
    EXPECT_EQ(key(program, "VideoPath10"), "c:\\fillers");
    // An emptied ad path is not written, so the file keeps the old value although the one in
    // memory is cleared.
    EXPECT_EQ(key(program, "AdPath"), "C:\\OLDADS");
    EXPECT_EQ(key(SettingsFile::editionIni(), "HideFillerScrolls"), "0");
    EXPECT_EQ(Settings.run.CategoryNames[1], "Films");
    EXPECT_EQ(Settings.run.CategoryFolders[10], "c:\\fillers");
    EXPECT_TRUE(Settings.run.AdFolder.isEmpty());
    EXPECT_EQ(Settings.playout.HideFillerScrolls, 0);
    EXPECT_EQ(CurrentIniPath, SettingsFile::editionIni());
}

TEST_F(FoldersDialogTest, PickedAndDroppedFolders)
{
    frmCat& w = open();
    // The name comes from the last part of the path, cut to ten characters: BOLLYWOODCLASSICS
    // gives BOLLYWOODC. A drive root has no such part and leaves the name empty.
    struct Case {
        int row;
        QString picked, folder, name;
    } cases[] = {
        { 2, "D:\\clips\\news", "D:\\CLIPS\\NEWS", "NEWS" },
        { 3, "D:\\", "D:\\", "" },
        { 4, "D:\\FILMS\\BOLLYWOODCLASSICS", "D:\\FILMS\\BOLLYWOODCLASSICS", "BOLLYWOODC" },
        { 8, "d:\\noscroll", "D:\\NOSCROLL", "" },
    };
    for (const Case& c : cases) {
        if (c.row < 8) w.TextCat[c.row]->clear();
        // PathSelected takes no row, so this click must come first to tell the form which row the
        // picked folder is for.
        w.cmdSelPath_Click(c.row);
        SelectedFolderPath = c.picked;
        w.PathSelected();
        EXPECT_EQ(w.txtVideoPath[c.row]->text(), c.folder);
        if (c.row < 8) {
            EXPECT_EQ(w.TextCat[c.row]->text(), c.name);
        }
    }
    // A name already typed stays.
    w.cmdSelPath_Click(0);
    SelectedFolderPath = "D:\\OTHER";
    w.PathSelected();
    EXPECT_EQ(w.TextCat[0]->text(), "NAME1");

    QDir().mkpath(drives.drive('D') + "/news.old/films");
    TempDrives::writeFile(drives.drive('D') + "/clips/news/a.avi", "x");
    dropFiles(w.txtVideoPath[5], { drives.drive('D') + "/news.old/films" });
    EXPECT_EQ(w.txtVideoPath[5]->text(), "D:\\NEWS.OLD\\FILMS");
    // A drop also makes its row the edited one, as the select button does.
    EXPECT_EQ(w.editedRow(), 5);
    dropFiles(w.txtAdPath, { drives.drive('D') + "/clips/news/a.avi" });
    // The ad box keeps the folder's own case, unlike the category rows.
    EXPECT_EQ(w.txtAdPath->text(), "D:\\clips\\news");

    // Rows 0 to 9 are the categories; 10 opens the ad folder.
    w.cmdOpenPath_Click(10);
    EXPECT_EQ(openedFolders, QStringList { drives.drive('D') + "/clips/news" });
}

TEST_F(FoldersDialogTest, HideFrmDataHidesOperatorWindowOnFirstTick)
{
    frmCat& w = open();
    w.HideFrmData();
    EXPECT_TRUE(w.Timer1->isActive());
    // The tick is called directly, so the test needn't wait for the timer. It must stop the timer,
    // or the tick would repeat.
    w.Timer1_Timer();
    EXPECT_FALSE(w.Timer1->isActive());
}

}
