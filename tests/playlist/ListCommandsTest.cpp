// List files exchanged through the copy buffer, renaming an entry's media
// file, Clear, Exit and the named-list buttons.
#include "OperatorWindowFixture.h"
#include "core/Forms.h"
#include "platform/FileWriteQueue.h"
#include "platform/SharedHelpers.h"
#include "playlist/PlaylistGrid.h"
#include "ui/frmInputBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

const QString Queue = "C:\\Pellior3\\PlayList.Ref";

PlaylistEntry entry(const QString& time, const QString& file, qint16 duration, qint16 cat = 1)
{
    return { time, file, duration, cat, 0, 0, 0, 0, double(duration + 1), "", "00100204" };
}

QList<PlaylistEntry> threeEntries()
{
    return { entry("01/01/2025 10:00:00", "Alpha.mpg", 100), entry("01/01/2025 10:01:40", "Beta.MPG", 200),
        entry("01/01/2025 10:05:00", "Gamma.avi", 300) };
}

bool messageBoxShows(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
            return true;
    return false;
}

class ListCommandsTest : public OperatorWindowTest {
protected:
    frmMovieData& listOf(const QList<PlaylistEntry>& entries)
    {
        PlaylistFile::write(Queue, entries);
        return window();
    }

    void select(int from, int to)
    {
        window().LabelFrom->setText(QString::number(from));
        window().LabelTo->setText(QString::number(to));
    }

    void browse(const QString& code, QString path) { ASSERT_TRUE(ReplyRoutes::runBrowse(code, path)); }

    // The operator types `answer` into the shared input box a command opened and presses OK.
    static void answerInputBox(const QString& answer)
    {
        frmInputBox* box = frmInputBox::existing();
        ASSERT_NE(box, nullptr);
        box->Text1->setText(answer);
        box->cmdOK->click();
    }
};

// The shared input box answers the questions of the test, as in the program.
class RenameTest : public ListCommandsTest {
protected:
    void SetUp() override
    {
        ListCommandsTest::SetUp();
        DialogHost::setInputHandler(&frmInputBox::Ask);
    }
    void TearDown() override
    {
        if (frmInputBox* box = frmInputBox::existing()) delete box;
        DialogHost::setInputHandler({});
        ListCommandsTest::TearDown();
    }
};

}

TEST_F(ListCommandsTest, SelectionSavedAsAListFileIsReadBackAndPasted)
{
    frmMovieData& w = listOf(threeEntries());
    // The menu asks for a name; the answer saves the selection record for record.
    select(1, 3);
    w.mnuCopy2File->trigger();
    EXPECT_EQ(DialogHost::lastBrowse().code, "11");
    EXPECT_EQ(DialogHost::lastBrowse().text, "*.ref");
    browse("11", "C:\\Pellior3\\week");
    EXPECT_EQ(MessageSink::shown().last(), "Playlist saved as C:\\Pellior3\\week.REF");
    const QByteArray expected = slot("01/01/2025 10:00:00", "Alpha.mpg", 100, 1, 0, 101, "00100204")
        + slot("01/01/2025 10:01:40", "Beta.MPG", 200, 1, 0, 201, "00100204")
        + slot("01/01/2025 10:05:00", "Gamma.avi", 300, 1, 0, 301, "00100204");
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/week.REF")), expected);
    select(2, 2);
    browse("11", "C:\\Pellior3\\day.ref");
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\day.ref").size(), 1);

    // Add From File appends the three rows with the time of the paste.
    w.GridCopy.clear();
    w.mnuAddFromFile->trigger();
    EXPECT_EQ(DialogHost::lastBrowse().code, "7");
    browse("7", "C:\\Pellior3\\week.REF");
    ASSERT_EQ(w.Rows(), 7);
    EXPECT_EQ(w.cell(6, PlaylistGrid::File), "Gamma.avi");
    EXPECT_NE(w.cell(4, PlaylistGrid::Time), "01/01/2025 10:00:00");
    // Insert From File puts them before the current row, marked COPIED.
    w.FlexG->setCurrentIndex(rows().index(1, 1));
    w.mnuInsertFromFile->trigger();
    browse("8", "C:\\Pellior3\\week.REF");
    ASSERT_EQ(w.Rows(), 10);
    EXPECT_EQ(w.cell(2, PlaylistGrid::File), "Alpha.mpg");
    EXPECT_EQ(w.cell(4, PlaylistGrid::Time), "      COPIED");
    EXPECT_EQ(w.cell(5, PlaylistGrid::File), "Beta.MPG");

    // An empty list pastes nothing; a damaged one says so and pastes nothing.
    TempDrives::writeFile(local("Pellior3/empty.ref"), "");
    browse("7", "C:\\Pellior3\\empty.ref");
    EXPECT_TRUE(w.GridCopy.isEmpty());
    PlaylistEntry endless = entry("01/01/2025 10:00:00", "Alpha.mpg", 100);
    endless.To = 1e10;
    PlaylistFile::write("C:\\Pellior3\\bad.ref", { endless });
    browse("8", "C:\\Pellior3\\bad.ref");
    EXPECT_TRUE(messageBoxShows("Invalid Playlist File..."));
    EXPECT_EQ(w.Rows(), 10);

    // A list that ends in part of a slot gives the records that are there.
    const QByteArray two = PlaylistFile::encode(threeEntries().mid(0, 2));
    for (const auto& [bytes, records] : { std::pair { two + two.left(356), 2 },
             std::pair { two + two.left(500), 3 }, std::pair { two.left(712 + 367), 2 } }) {
        SCOPED_TRACE(bytes.size());
        TempDrives::writeFile(local("Pellior3/cut.ref"), bytes);
        browse("7", "C:\\Pellior3\\cut.ref");
        ASSERT_EQ(w.GridCopy.size(), records);
        EXPECT_EQ(w.GridCopy[1].cells[PlaylistGrid::File], "Beta.MPG");
    }
}

TEST_F(RenameTest, RenameTakesABareNameInTheEntrysOwnFolder)
{
    struct Case {
        QString answer;
        bool renamed;
        QString message; // empty: none
    };
    const QString refused = "Please enter a file name only, without a folder...";
    const QList<Case> cases {
        { "", false, "" },
        { "..\\Ads\\Soap", false, refused },
        { "../Alpha2", false, refused },
        { "C:Alpha2", false, refused },
        { "..", false, refused },
        { "Beta", false, "A file named 'Beta.mpg' is already there... Please choose another name" },
        { "Delta", true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        TempDrives::writeFile(local("Media/Movies/Alpha.mpg"), "x");
        QFile::remove(local("Media/Movies/Delta.mpg"));
        // Alpha twice in its folder, once as a spot ad.
        frmMovieData& w = listOf({ entry("01/01/2025 10:00:00", "Alpha.mpg", 100),
            entry("01/01/2025 10:01:40", "Beta.MPG", 200), entry("01/01/2025 10:05:00", "ALPHA.MPG", 300),
            entry("01/01/2025 10:10:00", "Alpha.mpg", 300, 11) });
        w.FlexG->setCurrentIndex(rows().index(0, 1));
        MessageSink::clear();
        w.FlexG_KeyDown('R', 0);
        EXPECT_EQ(DialogHost::lastInput().code, "RN");
        EXPECT_EQ(DialogHost::lastInput().text,
            "Enter new file name without extension to rename : 'C:\\Media\\Movies\\Alpha.mpg'");
        answerInputBox(c.answer);

        EXPECT_EQ(QFile::exists(local("Media/Movies/Delta.mpg")), c.renamed);
        EXPECT_NE(QFile::exists(local("Media/Movies/Alpha.mpg")), c.renamed);
        EXPECT_EQ(TempDrives::readFile(local("Media/Movies/Beta.MPG")), "x");
        const QString now = c.renamed ? "Delta.mpg" : "Alpha.mpg";
        EXPECT_EQ(w.cell(1, PlaylistGrid::File), now);
        EXPECT_EQ(w.cell(3, PlaylistGrid::File), c.renamed ? now : "ALPHA.MPG");
        EXPECT_EQ(w.cell(4, PlaylistGrid::File), "Alpha.mpg");
        EXPECT_EQ(PlaylistFile::read(Queue)[0].File, now);
        EXPECT_EQ(MessageSink::shown().isEmpty() ? QString() : MessageSink::shown().last(), c.message);
        frmMovieData::unload();
    }

    // A file that is not there, and an entry of an extra category.
    frmMovieData& w = listOf({ entry("01/01/2025 10:00:00", "Gone.mpg", 100),
        entry("01/01/2025 10:01:40", "Alpha.mpg", 200, 101) });
    w.FlexG->setCurrentIndex(rows().index(0, 1));
    w.FlexG_KeyDown('R', 0);
    answerInputBox("Other");
    EXPECT_EQ(MessageSink::shown().last(),
        "Name incomplete or file not found... Please delete this entry and select again...");
    EXPECT_EQ(w.cell(1, PlaylistGrid::File), "Gone.mpg");
    const QString asked = DialogHost::lastInput().text;
    w.FlexG->setCurrentIndex(rows().index(1, 1));
    w.FlexG_KeyDown('R', 0);
    EXPECT_EQ(DialogHost::lastInput().text, asked);
}

TEST_F(ListCommandsTest, ClearAndExitAskFirstAndKeepTheWindowWhileASessionRuns)
{
    frmMovieData& w = listOf(threeEntries());
    w.cmdClear->click();
    EXPECT_EQ(DialogHost::lastYesNo().text, "Clear Full List?");
    qint32 yes = 6;
    ReplyRoutes::runYesNo("17", yes);
    EXPECT_EQ(w.Rows(), 1);
    FileWriteQueue::drain(); // the file goes behind any write of it still on its way
    EXPECT_FALSE(QFile::exists(local("Pellior3/PlayList.Ref")));
    EXPECT_EQ(w.PlaylistModified, -1);

    // Unsaved changes: Exit asks, and Yes leaves.
    w.cmdExit->click();
    EXPECT_EQ(DialogHost::lastYesNo().code, "8");
    EXPECT_EQ(DialogHost::lastYesNo().text, "Exit without Saving?");
    EXPECT_TRUE(w.isVisible());
    ReplyRoutes::runYesNo("8", yes);
    EXPECT_FALSE(w.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMovieData::loaded(), nullptr);

    // A session begun on an empty queue has no playlist on air: the window
    // stays loaded whichever way the operator leaves, and Clear is refused.
    PlaylistFile::write(Queue, {});
    frmMovieData& on = window();
    on.Check1->setChecked(true);
    on.cmdStartPlaylist->click();
    ASSERT_NE(on.outputWindow(), nullptr);
    Session.PlaylistOnAir = 0;
    DialogHost::Request before = DialogHost::lastYesNo();
    on.cmdClear->click();
    EXPECT_EQ(DialogHost::lastYesNo().code, before.code);
    on.PlaylistModified = -1;
    on.cmdExit->click();
    ReplyRoutes::runYesNo("8", yes);
    QCoreApplication::processEvents();
    EXPECT_EQ(frmMovieData::loaded(), &on);
    EXPECT_FALSE(on.isVisible());
    on.cmdStopSession_Click();
}
