// The playlist grid's selection, keys, pop-up menu, copy and paste,
// deletion, row moves and entry marks, driven through the grid's events.
#include "OperatorWindowFixture.h"
#include "platform/VbValue.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/TimeText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// The list that the window loads; local("Pellior3/PlayList.Ref") names the same file where a test
// compares raw bytes.
const QString Queue = "C:\\Pellior3\\PlayList.Ref";

// Today's date moved by offset days, as the grid writes it; day(0) is today.
QString day(int offset) { return Vb::dateText(QDate::currentDate().addDays(offset)); }

// Both marks, COMT and VDOT, start at 0. The floating-point field is one more than the duration:
// 100 gives 101.
PlaylistEntry entry(const QString& time, const QString& file, qint16 duration, qint16 cat = 1)
{
    return { time, file, duration, cat, 0, 0, 0, 0, double(duration + 1), "", "00100204" };
}

// Seven entries from 10:00, a filler block at row 6.
QList<PlaylistEntry> sevenEntries()
{
    // Each start is the one before plus its duration: 10:00:00 and 100 seconds give 10:01:40, and
    // the filler's 600 seconds from 10:25:00 lead to 10:35:00. Tests that change durations rely on
    // these sums.
    return { entry("01/01/2025 10:00:00", "Alpha.mpg", 100), entry("01/01/2025 10:01:40", "Beta.MPG", 200),
        entry("01/01/2025 10:05:00", "Gamma.avi", 300), entry("01/01/2025 10:10:00", "Alpha.mpg", 400),
        entry("01/01/2025 10:16:40", "Beta.MPG", 500),
        entry("01/01/2025 10:25:00", "FILLER - Songs", 600, 10),
        entry("01/01/2025 10:35:00", "Gamma.avi", 60) };
}

// Row numbers passed to these helpers are grid rows, with the heading as row 0 and the first entry
// as row 1. The inherited background() and the model's index() count entries from 0, so grid row 3
// is row 2 there.
class GridCommandsTest : public OperatorWindowTest {
protected:
    // The file is written before window() is called, so that a newly opened window loads it. A
    // test that needs a second list unloads the window first. The size makes room for the rows, as
    // the mouse events below aim at positions inside the viewport.
    frmMovieData& listOf(const QList<PlaylistEntry>& entries)
    {
        PlaylistFile::write(Queue, entries);
        frmMovieData& w = window();
        w.resize(1000, 900);
        return w;
    }

    QPoint centre(int row, int column = PlaylistGrid::File)
    {
        return window().FlexG->visualRect(rows().index(row - 1, column)).center();
    }

    // The event goes straight to the viewport and is handled before the call returns, so results
    // can be checked at once. On release the set of held buttons is empty, as Qt reports it for a
    // single button let go.
    void mouse(
        QEvent::Type type, int row, Qt::MouseButton button = Qt::LeftButton, int column = PlaylistGrid::File)
    {
        QWidget* viewport = window().FlexG->viewport();
        const QPoint at = centre(row, column);
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    // Press on one row, release on another.
    void drag(int from, int to)
    {
        // No move event is sent in between: the selection must come from the press and the release
        // alone.
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseButtonRelease, to);
    }

    // Keys go to the grid itself, not its viewport, and need no keyboard focus this way.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers);
        QApplication::sendEvent(window().FlexG, &event);
    }

    // Rows() includes the heading, so seven entries give 8 and the loop runs from 1 to 7.
    QStringList files()
    {
        QStringList names;
        for (int r = 1; r < window().Rows(); ++r)
            names << window().cell(r, PlaylistGrid::File);
        return names;
    }
};

}

TEST_F(GridCommandsTest, SelectionsRunEitherWayAndDeleteGivesTheirTimeToTheNextFiller)
{
    // from and to are the texts expected in the two labels. From is not always the smaller: it is
    // the pressed row after a drag, but the row reached after moving by keys.
    struct Case {
        const char* how;
        int press, release, downKeys;
        QString from, to;
        QStringList left;
    };
    // Dragging 3 to 5 removes 300 + 400 + 500 = 1200 seconds, so the filler grows from 600 to 1800
    // and, starting at 10:05:00, still ends at 10:35:00. Dragging 5 to 2 removes 1400, and 2000
    // seconds from 10:01:40 end there too.
    const QList<Case> cases {
        { "click 3, release on 5", 3, 5, 0, "3", "5",
            { "Alpha.mpg", "Beta.MPG", "FILLER - Songs", "Gamma.avi" } },
        { "drag from 5 up to 2", 5, 2, 0, "5", "2", { "Alpha.mpg", "FILLER - Songs", "Gamma.avi" } },
        { "click 3, two rows down by keys", 3, 3, 2, "5", "3",
            { "Alpha.mpg", "Beta.MPG", "FILLER - Songs", "Gamma.avi" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        frmMovieData& w = listOf(sevenEntries());
        // Stands for 10:00:00, the start from which the expected 10:35:00 adds up. The
        // recalculated times carry today's date, not the one in the file.
        w.txtStartTime->setText("100000");
        drag(c.press, c.release);
        for (int i = 0; i < c.downKeys; ++i)
            key(Qt::Key_Down);
        EXPECT_EQ(w.LabelFrom->text(), c.from);
        EXPECT_EQ(w.LabelTo->text(), c.to);
        EXPECT_EQ(w.HOTRECORD, c.from.toInt());

        key(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(files(), c.left);
        // The filler takes the removed time, so the entry behind it keeps its start.
        const int filler = int(c.left.indexOf("FILLER - Songs")) + 1;
        EXPECT_EQ(w.cell(filler + 1, PlaylistGrid::Time), day(0) + " 10:35:00");
        // Nothing was clicked to save: the deletion itself writes the list.
        const QList<PlaylistEntry> saved = PlaylistFile::read(Queue);
        ASSERT_EQ(saved.size(), c.left.size());
        EXPECT_EQ(saved[filler - 1].Duration, qint16(Vb::Val(w.cell(filler, PlaylistGrid::Duration))));
        EXPECT_EQ(w.LabelFrom->text(), "0");
        EXPECT_EQ(w.LabelTo->text(), "0");

        // Both labels at 0 select nothing: neither Delete nor Copy takes a row.
        key(Qt::Key_Delete);
        EXPECT_EQ(files(), c.left);
        w.mnuCopy->trigger();
        EXPECT_TRUE(w.GridCopy.isEmpty());
        // The next case needs a window that loads the full seven entries again.
        frmMovieData::unload();
    }
}

TEST_F(GridCommandsTest, DeletingRowOneOffAirRestartsTheTotalsAndTheOnlyEntryLeavesTheFile)
{
    frmMovieData& w = listOf(sevenEntries());
    // Any value but 0 would do, so that the reset by the deletion can be seen.
    Settings.run.PlayPosition = 40;
    drag(1, 2);
    w.Command9->click();
    EXPECT_EQ(w.cell(1, PlaylistGrid::File), "Gamma.avi");
    // Both totals show the 300 seconds of the new first entry, not the 1860 of the five entries
    // left.
    EXPECT_EQ(w.lblTotalDurn->text(), "300");
    EXPECT_EQ(w.lblUnplayedDurn->text(), "300");
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 5);

    // w belongs to the window unloaded here; the rest of the test works through one.
    frmMovieData::unload();
    PlaylistFile::write(Queue, { entry("01/01/2025 10:00:00", "Alpha.mpg", 100) });
    frmMovieData& one = window();
    const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    drag(1, 1);
    key(Qt::Key_Delete);
    EXPECT_EQ(one.Rows(), 1);
    EXPECT_EQ(one.ListRunningSeconds, "0");
    // The raw read goes past the write queue, so a pending write must land first. Equal bytes then
    // show that emptying the grid did not touch the file.
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before);
}

TEST_F(GridCommandsTest, TheEntryOnAirIsGuardedOnEitherDisplay)
{
    for (const bool firstOutput : { true, false }) {
        SCOPED_TRACE(firstOutput ? "first output" : "second display");
        frmMovieData& w = listOf(sevenEntries());
        w.Check1->setChecked(firstOutput);
        w.cmdStartPlaylist->click();
        ASSERT_TRUE(Session.SessionRunning);
        // 0 stands for the first output and -1 for the second display, so each pass really runs on
        // the display it names.
        EXPECT_EQ(Session.OutputWindowActive, firstOutput ? 0 : -1);
        w.SHOWPLAYLIST();
        const QStringList before = files();

        // The selection reaches past the entry on air to row 2, and the whole deletion is refused,
        // not just the part for row 1.
        drag(1, 2);
        key(Qt::Key_Delete);
        EXPECT_EQ(MessageSink::shown().last(), "Cannot Delete Video currently being played...");
        drag(1, 1);
        // Moving row 1 down and row 2 up would both displace the entry on air. Neither is checked
        // for a message; the comparison of the files below covers them.
        w.UpDown4Down->click();
        drag(2, 2);
        w.UpDown4Up->click();
        drag(1, 1);
        // Copying the entry on air is allowed; only inserting in front of it is refused.
        w.mnuCopy->trigger();
        w.mnuPasteInsert->trigger();
        EXPECT_EQ(MessageSink::shown().last(), "cannot insert before Live Video");
        EXPECT_EQ(files(), before);

        // Rows behind the entry on air move freely.
        drag(2, 2);
        w.UpDown4Down->click();
        EXPECT_EQ(w.cell(3, PlaylistGrid::File), "Beta.MPG");
        w.cmdStopSession->click();
        frmMovieData::unload();
        // The session outlives the window, so it is reset by hand before the second pass.
        Session = SessionState {};
    }
}

TEST_F(GridCommandsTest, CopyAndPasteKeepTextsColoursAndMarkInsertedRowsCopied)
{
    QList<PlaylistEntry> list = sevenEntries();
    // With both marks set the row is shown green, which the pasted row must take over.
    list[1].COMT = list[1].VDOT = 1;
    frmMovieData& w = listOf(list);
    drag(2, 3);
    w.mnuCopy->trigger();
    ASSERT_EQ(w.GridCopy.size(), 2);

    // Added rows are stamped with the current time. The clock may tick during the paste, so either
    // reading is accepted.
    const QString before = TimeText::general(TimeText::now());
    w.mnuPasteAdd->trigger();
    const QString after = TimeText::general(TimeText::now());
    ASSERT_EQ(w.Rows(), 10);
    for (int r : { 8, 9 }) {
        const QString t = w.cell(r, PlaylistGrid::Time);
        EXPECT_TRUE(t == before || t == after) << t.toStdString();
        EXPECT_EQ(background(r - 1, 0), background(r - 8, 0));
    }
    // The first column is left out because it holds the new time stamp; every other text must
    // equal that of the copied row.
    EXPECT_EQ(rowTexts(8).mid(1), rowTexts(2).mid(1));
    EXPECT_EQ(background(7, 1), QColor(0, 255, 0));
    EXPECT_EQ(w.PlaylistModified, 0);

    // Model row 3 is grid row 4. The two copies go in front of it, so they become rows 4 and 5 and
    // the entry that was there moves to 6.
    w.FlexG->setCurrentIndex(rows().index(3, 1));
    w.mnuPasteInsert->trigger();
    ASSERT_EQ(w.Rows(), 12);
    EXPECT_EQ(w.cell(4, PlaylistGrid::Time), "      COPIED");
    EXPECT_EQ(w.cell(5, PlaylistGrid::Time), "      COPIED");
    EXPECT_EQ(rowTexts(4).mid(1), rowTexts(2).mid(1));
    EXPECT_EQ(w.cell(6, PlaylistGrid::File), "Alpha.mpg");
    // An inserted row keeps the mark texts but not the green, unlike the row added at the end.
    EXPECT_FALSE(background(3, 1).isValid());
    // The copy stays for another paste.
    EXPECT_EQ(w.GridCopy.size(), 2);
}

TEST_F(GridCommandsTest, MarksFollowTheCategoryAndReachThePlaylistAtTheNextSave)
{
    const QColor green(0, 255, 0), yellow(255, 255, 0), white(255, 255, 255);
    struct Row {
        PlaylistEntry entry;
        bool markable;
    };
    // Only categories 1 and 0 can be marked here; in the other rows the keys must change neither
    // text nor colour.
    const QList<Row> table {
        { entry("01/01/2025 10:00:00", "Alpha.mpg", 10, 1), true },
        { entry("01/01/2025 10:00:10", "Beta.MPG", 10, 0), true },
        { entry("01/01/2025 10:00:20", "Soap.mpg", 10, 11), false },
        { entry("01/01/2025 10:00:30", "LIVE", 10, 97), false },
        { entry("01/01/2025 10:00:40", "COMING UP LIST", 10, 98), false },
        { entry("01/01/2025 10:00:50", "BLANK", 10, 99), false },
        { entry("01/01/2025 10:01:00", "Gamma.avi", 10, 100), false },
        { entry("01/01/2025 10:01:10", "FILLER - Songs", 10, 10), false },
    };
    QList<PlaylistEntry> list;
    for (const Row& r : table)
        list << r.entry;
    frmMovieData& w = listOf(list);

    // No row entered yet: the keys do nothing.
    key(Qt::Key_C);
    EXPECT_EQ(w.cell(1, PlaylistGrid::VDOT), "0");

    struct Step {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString vdot, comt;
        QColor colour;
    };
    // Each step starts from what the last one left, so the order matters: the second V shows that
    // it clears COMT after C had set both. Ctrl and Alt make no difference. The final C leaves
    // both marks at 1, which the check of the saved file needs.
    const QList<Step> steps { { Qt::Key_V, Qt::NoModifier, "1", "0", yellow },
        { Qt::Key_C, Qt::ControlModifier, "1", "1", green }, { Qt::Key_V, Qt::NoModifier, "1", "0", yellow },
        { Qt::Key_E, Qt::AltModifier, "0", "0", white }, { Qt::Key_C, Qt::NoModifier, "1", "1", green } };
    for (int r = 1; r <= int(table.size()); ++r) {
        // Taken before the keys, as a row that cannot be marked may have a colour of its own.
        const QColor untouched = background(r - 1, 1);
        drag(r, r);
        for (const Step& s : steps) {
            key(s.qtKey, s.modifiers);
            SCOPED_TRACE(w.cell(r, PlaylistGrid::File).toStdString());
            EXPECT_EQ(w.cell(r, PlaylistGrid::VDOT), table[r - 1].markable ? s.vdot : "0");
            EXPECT_EQ(w.cell(r, PlaylistGrid::COMT), table[r - 1].markable ? s.comt : "0");
            EXPECT_EQ(background(r - 1, 1), table[r - 1].markable ? s.colour : untouched);
        }
    }
    // The grid already shows row 1 marked, but the file still has the old value until the save.
    EXPECT_EQ(PlaylistFile::read(Queue)[0].COMT, 0);
    w.cmdSave->click();
    const QList<PlaylistEntry> saved = PlaylistFile::read(Queue);
    for (int r = 0; r < int(table.size()); ++r) {
        EXPECT_EQ(saved[r].COMT, table[r].markable ? 1 : 0) << r;
        EXPECT_EQ(saved[r].VDOT, table[r].markable ? 1 : 0) << r;
    }
    // The menu items do what their keys do.
    drag(1, 1);
    // Both marks are 1 at this point. Removing them first lets the next two items show a change
    // from 0 to 1.
    w.mnuRemov->trigger();
    EXPECT_EQ(w.cell(1, PlaylistGrid::COMT), "0");
    w.mnuvdoBar->trigger();
    EXPECT_EQ(w.cell(1, PlaylistGrid::VDOT), "1");
    w.mnuShowComing->trigger();
    EXPECT_EQ(w.cell(1, PlaylistGrid::COMT), "1");
}

TEST_F(GridCommandsTest, ArrowsMoveARowAndTheMenuBelongsToTheTimeColumn)
{
    frmMovieData& w = listOf(sevenEntries());
    const QStringList before = files();
    // With no current row there is nothing to move, so the arrow leaves the order alone.
    w.FlexG->setCurrentIndex({});
    w.UpDown4Down->click();
    EXPECT_EQ(files(), before);
    drag(2, 2);
    w.UpDown4Down->click();
    EXPECT_EQ(w.cell(3, PlaylistGrid::File), "Beta.MPG");
    EXPECT_EQ(w.cell(3, PlaylistGrid::Duration), "200");
    // The current row moves along with its entry, so repeated clicks keep moving the same one: two
    // clicks up take it from row 3 to row 1.
    EXPECT_EQ(w.FlexG->currentIndex().row(), 2);
    w.UpDown4Up->click();
    w.UpDown4Up->click();
    EXPECT_EQ(w.cell(1, PlaylistGrid::File), "Beta.MPG");
    // At the top, and below at the last row, a further click changes nothing.
    w.UpDown4Up->click();
    EXPECT_EQ(w.cell(1, PlaylistGrid::File), "Beta.MPG");
    drag(7, 7);
    w.UpDown4Down->click();
    EXPECT_EQ(w.cell(7, PlaylistGrid::File), "Gamma.avi");
    EXPECT_EQ(w.PlaylistModified, 0);

    mouse(QEvent::MouseButtonPress, 2, Qt::RightButton, PlaylistGrid::File);
    EXPECT_FALSE(w.mnuOptions->isVisible());
    mouse(QEvent::MouseButtonPress, 2, Qt::RightButton, PlaylistGrid::Time);
    EXPECT_TRUE(w.mnuOptions->isVisible());
    // The press returned with the menu still open, so it is closed before the key is sent.
    w.mnuOptions->hide();

    // Key I without a chosen item asks for one.
    key(Qt::Key_I);
    EXPECT_EQ(MessageSink::shown().last(), "Please select a video before using this command");
}
