/*
 * Checks the wizard that turns a subfolder of a category into a playlist file. A test picks a
 * category, then a folder in List1, may reorder or remove files in List2, and starts a run in
 * which a timer measures the files one after another. The result is read back from Drama.ref as
 * encoded records of 712 bytes each. Lengths come from real clips in the first test and from the
 * player double elsewhere. A run leaves Create disabled, so the tests pick the folder again before
 * the next one.
 */
#include "OperatorToolsFixture.h"
#include "TestClips.h"
#include "core/PlaylistFile.h"
#include "support/WindowCheck.h"
#include "tools/frmAMovieWiz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

// Category 1's folder C:\Media\Movies holds the subfolders Drama, Empty and
// a hidden one.
class MovieWizardTest : public OperatorToolsFixture {
protected:
    MovieWizardTest()
    {
        QDir c(drives.drive('C'));
        for (const char* folder : { "Media/Movies/Drama", "Media/Movies/Empty", "Media/Movies/.Hidden",
                 "Pellior3/playlists/movies" })
            c.mkpath(folder);
        App.MediaFilePattern = "*.MPG;*.AVI;*.M2TS;*.MP4";
    }
    QString drama(const QString& name) const { return drives.drive('C') + "/Media/Movies/Drama/" + name; }
    // The same file that the tests also read as C:\Pellior3\playlists\movies\Drama.ref.
    QString listFile() const { return data("playlists/movies/Drama.ref"); }

    frmAMovieWiz* open()
    {
        Forms::show("frmAMovieWiz");
        return Forms::find<frmAMovieWiz>("frmAMovieWiz");
    }
    // Changing the current item does not emit itemClicked, so the signal is sent by hand after it.
    // A failed assertion here leaves only this helper; the test that called it goes on.
    static void click(QListWidget* list, const QString& text)
    {
        QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << text.toStdString();
        list->setCurrentItem(item);
        emit list->itemClicked(item);
    }
    static QStringList texts(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Calls the timer's handler directly instead of waiting for it. The limit of 20 ticks ends the
    // loop even if a run never stops its timer.
    static void run(frmAMovieWiz* w)
    {
        w->cmdCreate->click();
        for (int tick = 0; tick < 20 && w->Timer1->isActive(); ++tick)
            w->Timer1_Timer();
    }
    // Builds the record a run is expected to write for category 1. Fields not set here keep their
    // defaults.
    static PlaylistEntry entry(const QString& file, qint16 duration, double to, quint8 vdot, quint8 comt)
    {
        PlaylistEntry e;
        e.Time = "00:00:00";
        e.File = file;
        e.Duration = duration;
        e.CAT = 1;
        e.VDOT = vdot;
        e.COMT = comt;
        e.To = to;
        return e;
    }
};

TEST_F(MovieWizardTest, WritesTheListOfMeasuredFilesInTheArrangedOrder)
{
    RealPlayers real;
    ASSERT_TRUE(real.clip(drama("Alpha.mp4"), 2.5));
    ASSERT_TRUE(real.clip(drama("Beta.mp4"), 4.5));
    frmAMovieWiz* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->List1->isEnabled());
    // Positions count from 0, so this is category 1. The hidden folder does not appear in the
    // list.
    w->Combo1_Click(0);
    EXPECT_EQ(texts(w->List1), QStringList({ "Drama", "Empty" }));
    click(w->List1, "Empty");
    EXPECT_FALSE(w->cmdCreate->isEnabled());
    click(w->List1, "Drama");
    EXPECT_TRUE(w->cmdCreate->isEnabled());
    click(w->List2, "Alpha.mp4");
    w->UpDown1_DownClick();
    EXPECT_EQ(texts(w->List2), QStringList({ "Beta.mp4", "Alpha.mp4" }));
    w->chkShowTitle->setChecked(true);
    w->chkShowComing->setChecked(true);
    // Five records' worth of old bytes lie in the way of a list of two. Comparing the whole file
    // below shows that no old tail is left behind.
    TempDrives::writeFile(listFile(), QByteArray(712 * 5, 'x')); // an old, longer list

    run(w);
    EXPECT_EQ(w->lblStatus->text(), "Created Playlist : Drama");
    EXPECT_TRUE(w->cmdExit->isEnabled());
    EXPECT_FALSE(w->cmdCreate->isEnabled());
    QFile file(listFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Beta comes first because Alpha was moved down. The lengths 4.5 and 2.5 are stored as 5 and
    // 3, and To is four seconds more: 9 and 7. Both records carry the title flag, but the coming
    // flag is 0 in the last one.
    EXPECT_EQ(file.readAll(),
        PlaylistFile::encode(
            { entry("Drama\\Beta.mp4", 5, 9, 1, 1), entry("Drama\\Alpha.mp4", 3, 7, 1, 0) }));
}

TEST_F(MovieWizardTest, ListsMediaByTheirLastThreeCharactersAndMovesStopAtTheEnds)
{
    for (const char* name : { "a.MPG", "b.m2ts", "cavi", "d.wma", "notes.txt" })
        TempDrives::writeFile(drama(name), "x");
    frmAMovieWiz* w = open();
    w->Combo1_Click(0);
    click(w->List1, "Drama");
    // The endings compared are MPG, AVI, 2TS and MP4, in either case. So "cavi" is listed without
    // having a dot, and "b.m2ts" matches through "2ts".
    EXPECT_EQ(texts(w->List2), QStringList({ "a.MPG", "b.m2ts", "cavi" }));
    click(w->List2, "a.MPG");
    w->UpDown1_UpClick();
    EXPECT_EQ(w->List2->currentRow(), 0);
    click(w->List2, "cavi");
    // The last row cannot move down, so order and selection stay as they are; the move up after it
    // swaps the last two.
    w->UpDown1_DownClick();
    EXPECT_EQ(texts(w->List2), QStringList({ "a.MPG", "b.m2ts", "cavi" }));
    EXPECT_EQ(w->List2->currentRow(), 2);
    w->UpDown1_UpClick();
    EXPECT_EQ(texts(w->List2), QStringList({ "a.MPG", "cavi", "b.m2ts" }));

    // Another category clears the files and holds Create back.
    w->Combo1_Click(9);
    EXPECT_EQ(w->List2->count(), 0);
    EXPECT_FALSE(w->cmdCreate->isEnabled());
}

TEST_F(MovieWizardTest, AFailedRunKeepsTheOldListAndARunAfterAFileWentWritesFewerRecords)
{
    for (const char* name : { "a.mpg", "b.mpg", "c.mpg" })
        TempDrives::writeFile(drama(name), "x");
    frmAMovieWiz* w = open();
    // The cast holds because this test sets up no real players, so the wizard's own player is the
    // double.
    auto& player = *static_cast<CadmerDouble*>(w->Cadmer1);
    player.setMediaDuration(59.7);
    w->Combo1_Click(0);
    click(w->List1, "Drama");
    run(w);
    EXPECT_EQ(QFileInfo(listFile()).size(), 3 * 712);
    // 59.7 is stored as 60, and To is 60 + 4 = 64.
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\playlists\\movies\\Drama.ref").value(0),
        entry("Drama\\a.mpg", 60, 64, 0, 0));

    // Only b.mpg fails to open. The file a.mpg before it is still measured, yet the finished list
    // must keep its three records.
    player.setOpenError(5, "C:\\Media\\Movies\\Drama\\b.mpg");
    click(w->List1, "Drama");
    run(w);
    EXPECT_EQ(MessageSink::shown(),
        QStringList {
            "Some files in this folder could not be loaded... \r\nPlease check the files again..." });
    EXPECT_EQ(QFileInfo(listFile()).size(), 3 * 712);
    EXPECT_TRUE(w->cmdExit->isEnabled());
    EXPECT_TRUE(w->List2->isEnabled());

    player.setOpenError(0);
    // Picking the folder again reads it afresh, so the removed file is gone from the run and the
    // list shrinks to two records.
    QFile::remove(drama("b.mpg"));
    click(w->List1, "Drama");
    run(w);
    EXPECT_EQ(QFileInfo(listFile()).size(), 2 * 712);
}

// Drive C lists drive C's folders; a category without a folder lists none,
// never the host's own root.
TEST_F(MovieWizardTest, FolderListHoldsOnlyTheDrivesFolders)
{
    Settings.run.CategoryFolders[10].clear();
    // Position 1 of the combo is category 2, whose folder is the bare drive. It has to list the
    // folders below the host directory that stands for C, and "etc" would show that the host's
    // root was read.
    Settings.run.CategoryFolders[2] = "C:";
    frmAMovieWiz* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(texts(w->List1), QStringList());
    w->Combo1_Click(1);
    EXPECT_EQ(texts(w->List1), QDir(drives.drive('C')).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    EXPECT_FALSE(texts(w->List1).contains("etc"));
}

// A listed file that is a link out of the category folder would make an entry
// playout refuses: the run stops at it as at any file that cannot be loaded,
// and goes through once the operator removed it.
TEST_F(MovieWizardTest, AFileLinkedFromOutsideTheFolderStopsTheRunUntilItIsRemoved)
{
    TempDrives::writeFile(drama("a.mpg"), "x");
    TempDrives::writeFile(drives.drive('C') + "/Private/secret.mpg", "x");
    // The link has a media name and is listed like a plain file; where it leads matters only once
    // the run reaches it.
    ASSERT_TRUE(QFile::link(drives.drive('C') + "/Private/secret.mpg", drama("b.mpg")));
    frmAMovieWiz* w = open();
    auto& player = *static_cast<CadmerDouble*>(w->Cadmer1);
    player.setMediaDuration(10);
    w->Combo1_Click(0);
    click(w->List1, "Drama");
    EXPECT_EQ(texts(w->List2), QStringList({ "a.mpg", "b.mpg" }));
    run(w);
    EXPECT_EQ(MessageSink::shown(),
        QStringList {
            "Some files in this folder could not be loaded... \r\nPlease check the files again..." });
    EXPECT_FALSE(QFileInfo::exists(listFile()));
    // Only a.mpg got as far as the player: the link was turned down before any attempt to open it.
    EXPECT_EQ(player.calls().filter("Open("),
        QStringList { "Open(\"C:\\Media\\Movies\\Drama\\a.mpg\", 0, 0.5, 0)" });

    click(w->List1, "Drama");
    click(w->List2, "b.mpg");
    w->cmdRemove_Click();
    run(w);
    EXPECT_EQ(w->lblStatus->text(), "Created Playlist : Drama");
    // A length of exactly 10 is stored as 11, so a whole number gains a second too, and To is 11 +
    // 4 = 15.
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\playlists\\movies\\Drama.ref"),
        QList<PlaylistEntry> { entry("Drama\\a.mpg", 11, 15, 0, 0) });
    w->show();
    EXPECT_EQ(WindowCheck::faults(*w), QStringList {});
    WindowCheck::save(*w, "movieWizard-afterRemove");
}
