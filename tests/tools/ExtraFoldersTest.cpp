/*
 * Edits the list of extra category folders and compares extracats.ref byte by byte with slots
 * built here. The form is filled through its buttons, by drops on the path box, or by setting
 * SelectedFolderPath and calling Pathseldone. Saving appends a slot or rewrites the chosen one in
 * place, while refused saves and Exit must leave the bytes as they were.
 */
#include "ToolsFixture.h"
#include "tools/FolderBox.h"
#include "tools/frmMoreCats.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// One slot as the editor writes it.
QByteArray slot(qint16 no, const QByteArray& title, const QByteArray& path)
{
    // A slot is 1444 bytes: a two-byte number, title and path of 180 each, and 360 spaces, which
    // together make 722. The other 722 bytes stay zero. Longer texts would be cut at 180, so a
    // field can't run into the next.
    QByteArray s(1444, '\0');
    // Low byte first: number 3 is stored as 03 00.
    s[0] = char(no & 0xff);
    s[1] = char((no >> 8) & 0xff);
    s.replace(2, 180, title.leftJustified(180, ' ', true));
    s.replace(182, 180, path.leftJustified(180, ' ', true));
    s.replace(362, 360, QByteArray(360, ' '));
    return s;
}

class ExtraFoldersTest : public ToolsFixture {
protected:
    frmMoreCats& open() { return *Forms::load<frmMoreCats>("frmMoreCats"); }
    QByteArray file() const { return TempDrives::readFile(data("extracats.ref")); }

    // Save is disabled when the form opens, and a click on a disabled button does nothing, so
    // cmdAdd has to come first.
    void add(frmMoreCats& w, const QString& title, const QString& path)
    {
        w.cmdAdd->click();
        w.txtCatname->setText(title);
        w.txtPath->setText(path);
        w.cmdSave->click();
    }
};

TEST_F(ExtraFoldersTest, AppendsAndRewritesSlotsInPlace)
{
    frmMoreCats& w = open();
    // Loading the form already creates the file, still empty.
    EXPECT_TRUE(QFile::exists(data("extracats.ref")));
    EXPECT_EQ(file().size(), 0);
    EXPECT_FALSE(w.cmdSave->isEnabled());

    add(w, "HINDI", "D:\\FILMS\\HINDI");
    EXPECT_EQ(file(), slot(1, "HINDI", "D:\\FILMS\\HINDI"));
    add(w, "NEWS", "D:\\NEWS");
    const QByteArray two = file();
    add(w, "SONGS", "E:\\SONGS");
    EXPECT_EQ(file(), two + slot(3, "SONGS", "E:\\SONGS"));
    ASSERT_EQ(w.FlexGrid1->rowCount(), 3);
    EXPECT_EQ(w.FlexGrid1->item(2, 2)->text(), "E:\\SONGS");

    // Saving record 1 again rewrites only its slot; its number becomes the count.
    w.FlexGrid1_Click(1);
    EXPECT_EQ(w.txtCatname->text(), "HINDI");
    w.txtCatname->setText("OLD HINDI");
    w.cmdSave->click();
    // The mid(1444) skips the old first slot and keeps the second unchanged. Three records exist,
    // so the first and last slots now both carry number 3.
    EXPECT_EQ(
        file(), slot(3, "OLD HINDI", "D:\\FILMS\\HINDI") + two.mid(1444) + slot(3, "SONGS", "E:\\SONGS"));
    EXPECT_TRUE(w.cmdAdd->isEnabled());
}

TEST_F(ExtraFoldersTest, RefusedSavesAndExitWriteNothing)
{
    frmMoreCats& w = open();
    add(w, "NEWS", "D:\\NEWS");
    const QByteArray before = file();

    // cmdAdd empties the name left by the previous entry, so the first save fails on the name and
    // the second on the path.
    w.cmdAdd->click();
    w.txtPath->setText("D:\\X");
    w.cmdSave->click();
    w.txtCatname->setText("X");
    w.txtPath->clear();
    w.cmdSave->click();
    EXPECT_EQ(MessageSink::shown(),
        QStringList({ "This entry requires you to mention a valid Category Name",
            "Cannot Save Category without path\r" }));
    // A refusal keeps what was typed, so the user can correct it.
    EXPECT_EQ(w.txtCatname->text(), "X");
    w.cmdExit->click();
    EXPECT_EQ(file(), before);
}

TEST_F(ExtraFoldersTest, PickedAndDroppedFoldersTakeCapitalsAndDefaultName)
{
    QDir().mkpath(drives.drive('D') + "/films/hindi");
    QDir().mkpath(drives.drive('D') + "/news.old/films");
    TempDrives::writeFile(drives.drive('D') + "/films/hindi/song.avi", "x");
    frmMoreCats& w = open();
    w.cmdAdd->click();

    // Dropping a file takes the folder that holds it, and the last part of the path becomes the
    // name because that box is empty.
    dropFiles(w.txtPath, { drives.drive('D') + "/films/hindi/song.avi" });
    EXPECT_EQ(w.txtPath->text(), "D:\\FILMS\\HINDI");
    EXPECT_EQ(w.txtCatname->text(), "HINDI");

    // A folder whose path holds a dot is still a folder.
    w.txtCatname->clear();
    dropFiles(w.txtPath, { drives.drive('D') + "/news.old/films" });
    EXPECT_EQ(w.txtPath->text(), "D:\\NEWS.OLD\\FILMS");
    EXPECT_EQ(w.txtCatname->text(), "FILMS");

    // The picker's answer; the name typed stays.
    SelectedFolderPath = "d:\\clips";
    // Pathseldone reads SelectedFolderPath, so the path must be set before the call.
    w.Pathseldone();
    EXPECT_EQ(w.txtPath->text(), "D:\\CLIPS");
    EXPECT_EQ(w.txtCatname->text(), "FILMS");

    // A path longer than the field is refused, not cut.
    MessageSink::clear();
    // The drive prefix adds three characters: 183 exceeds the 180 of the slot's path field, while
    // 153 below fits.
    SelectedFolderPath = "D:\\" + QString(180, 'A');
    w.Pathseldone();
    EXPECT_EQ(w.txtPath->text(), "D:\\CLIPS");
    EXPECT_EQ(MessageSink::shown().size(), 1);
    SelectedFolderPath = "D:\\" + QString(150, 'A');
    w.Pathseldone();
    EXPECT_EQ(w.txtPath->text().size(), 153);
}

}
