/*
 * Drives the operator window through its buttons, timers and grid, over lists written to the
 * fixture's temporary drives, and compares the grid, the labels, the messages and the files left
 * behind. Lists come either from PlaylistFile::write or slot before the window is loaded, or from
 * pick followed by the add and insert buttons. Settings, Session and MessageSink are shared by the
 * tests and the window, so values are set before the step that reads them. Saves are written
 * behind the UI thread: a test drains FileWriteQueue before it compares the playlist file's bytes
 * or size. To see what a fresh start shows, a test unloads the window and calls window() again.
 */
#include "OperatorWindowFixture.h"
#include "core/Forms.h"
#include "platform/VbValue.h"
#include "platform/WriteGate.h"
#include "playlist/OutputWindow.h"
#include "playlist/TimeText.h"
#include "ui/MouseWheel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabWidget>

namespace {
// The date as the grid writes it, counted from today, because a recalculated list starts on the
// current date and not on the date stored in its file.
QString day(int offset) { return Vb::dateText(QDate::currentDate().addDays(offset)); }

// The list's start is a time of day on today's date: a start `seconds` from
// now, give or take the test's own run, must not fall on another day.
bool startFallsToday(int seconds)
{
    // The clock is read once and tried 30 seconds either way. For -100 both 130 and 70 seconds ago
    // must be today, so shortly after midnight the caller skips its test.
    const QDateTime now = QDateTime::currentDateTime();
    return now.addSecs(seconds - 30).date() == now.date() && now.addSecs(seconds + 30).date() == now.date();
}

// Searches by object name and casts without a check, so the name must belong to a message box. A
// closed box can linger among the top-level widgets, hence the test for visibility. Returns null
// when no such box is open.
QMessageBox* openBox(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible()) return static_cast<QMessageBox*>(w);
    return nullptr;
}
}

TEST_F(OperatorWindowTest, LibraryListsMediaFilesAndNamesTabs)
{
    frmMovieData& w = window();
    EXPECT_EQ(w.SSTab1->tabText(0), "Movies     ");
    EXPECT_EQ(w.SSTab1->tabText(1), QString(10, ' '));
    EXPECT_EQ(w.SSTab1->tabText(9), "FILLERS   ");
    // List 0 shows category folder 1, so lists and folders are one apart. The folder holds four
    // files; notes.txt is left out.
    ASSERT_EQ(w.FileForTab[0]->count(), 3);
    EXPECT_EQ(w.FileForTab[0]->item(0)->text(), "Alpha.mpg");
    EXPECT_EQ(w.FileForTab[10]->count(), 1);
    // Category folders 2-9 are not set: empty lists without a warning; a set
    // folder that is missing is reported.
    EXPECT_EQ(MessageSink::shown().count("Folder Path '' not found"), 0);
    EXPECT_EQ(w.FileForTab[1]->count(), 0);
    Settings.run.CategoryFolders[2] = "C:\\Nowhere";
    w.LoadCategories();
    EXPECT_EQ(MessageSink::shown().count("Folder Path 'C:\\Nowhere' not found"), 1);
    // Cleared again at once, so nothing later in the test meets the missing folder.
    Settings.run.CategoryFolders[2].clear();
    EXPECT_TRUE(QFile::exists(local("Pellior3/extracats.ref")));

    pick(0, "Beta.MPG", 125.9);
    // Fractions of a second are dropped: 125.9 becomes 125. The end position is set one second
    // past that, 126, and 125 seconds read as 00:02:05.
    EXPECT_EQ(w.lblMovDurn->text(), "125");
    EXPECT_EQ(w.lblAMto->text(), "126");
    EXPECT_TRUE(w.Label31->text().endsWith("(00:02:05)"));
    EXPECT_EQ(w.hotcat, 1);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_EQ(preview().main().source, "C:\\Media\\Movies\\Beta.MPG");

    // One sample file per extension, across every list.
    w.cmdViewAllFormats->click();
    QListWidget* samples = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "frmRandomList") samples = top->findChild<QListWidget*>("List1");
    ASSERT_NE(samples, nullptr);
    // Two extensions among the files: Beta.MPG counts as another mpg because case is ignored, and
    // so does Soap.mpg in the ad folder. The first file found stands for its extension.
    ASSERT_EQ(samples->count(), 2);
    EXPECT_EQ(samples->item(0)->text(), "C:\\Media\\Movies\\Alpha.mpg");
    EXPECT_EQ(samples->item(1)->text(), "C:\\Media\\Movies\\Gamma.avi");
}

// An entry stores its duration as a 16-bit signed number, so 32767 is the most it can hold. 40000
// would not fit and both ways of adding are shut off. 32766.5 is cut to 32766 and its end
// position, 32767, is still accepted.
TEST_F(OperatorWindowTest, ClipTooLongForAnEntryCannotBeAdded)
{
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 40000);
    EXPECT_FALSE(w.cmdAdd->isEnabled());
    EXPECT_FALSE(w.CmdIns->isEnabled());
    EXPECT_TRUE(MessageSink::shown().last().contains("cannot be added")) << MessageSink::shown().last().toStdString();
    pick(0, "Alpha.mpg", 32766.5);
    EXPECT_TRUE(w.cmdAdd->isEnabled());
    EXPECT_EQ(w.lblAMto->text(), "32767");
}

TEST_F(OperatorWindowTest, BuildsAPlaylistAcrossMidnightAndStoresItRecordForRecord)
{
    // A saved list with a filler block behind its first entry.
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { { "01/01/2025 23:00:00", "Alpha.mpg", 3600, 1, 0, 0, 0, 0, 3601, "", "" },
            { "02/01/2025 00:00:00", "FILLER - Songs", 900, 10, 0, 0, 0, 0, 0, "", "" },
            { "02/01/2025 00:15:00", "Gamma.avi", 600, 1, 0, 0, 0, 0, 601, "", "" } });
    frmMovieData& w = window();
    ASSERT_EQ(w.Rows(), 4);
    // The start time is taken from the first record, 23:00:00, without its date.
    EXPECT_EQ(w.txtStartTime->text(), "230000");

    // Insert a 300-second clip before the filler: the filler gives up its time.
    pick(0, "Beta.MPG", 300.4);
    w.FlexG->setCurrentIndex(rows().index(1, 1));
    w.CmdIns->click();
    ASSERT_EQ(w.Rows(), 5);
    EXPECT_EQ(w.cell(2, 1), "Beta.MPG");
    // The filler shrinks by the length of the new clip, 900 - 300 = 600, so Gamma.avi behind it
    // keeps its start. The clip's 300.4 seconds count as 300.
    EXPECT_EQ(w.cell(3, 2), "600");

    // Append one more clip after the recalculated end. New rows carry the
    // magic bars' code (both bars at 0 here).
    pick(0, "Alpha.mpg", 120);
    w.cmdAdd->click();
    // 23:00:00 plus 3600 + 300 + 600 + 600 = 5100 seconds is 00:25:00 on the next day. The new
    // clip's 120 seconds then move the end to 00:27:00.
    EXPECT_EQ(w.cell(5, 0), day(1) + " 00:25:00");
    EXPECT_EQ(w.lblProgTo->text(), day(1) + " 00:27:00");
    w.cmdRecalculate->click();

    // The second row starts exactly at midnight, and such a time is written as the bare date. Code
    // that reads the column must accept a text without a time of day.
    const QStringList times { day(0) + " 23:00:00", day(1), day(1) + " 00:05:00", day(1) + " 00:15:00",
        day(1) + " 00:25:00" };
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(w.cell(r, 0), times[r - 1]) << r;
    // The sum of the five durations: 3600 + 300 + 600 + 600 + 120.
    EXPECT_EQ(w.ListRunningSeconds, "5220");

    FileWriteQueue::drain();
    // The expected bytes are laid out by slot, not by PlaylistFile, so an error in the program's
    // own encoder cannot hide itself. Only the two rows added here carry a bar code; the loaded
    // ones keep their empty field.
    QByteArray expected = slot(times[0], "Alpha.mpg", 3600, 1, 0, 3601)
        + slot(times[1], "Beta.MPG", 300, 1, 0, 301, "00000000") + slot(times[2], "FILLER - Songs", 600, 10, 0, 0)
        + slot(times[3], "Gamma.avi", 600, 1, 0, 601) + slot(times[4], "Alpha.mpg", 120, 1, 0, 121, "00000000");
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), expected);

    // The day colour changes at the first row after midnight; files that are
    // not in their folder show red.
    EXPECT_EQ(background(0, 0), QColor(250, 230, 150));
    w.SHOWPLAYLIST();
    EXPECT_EQ(background(1, 0), QColor(255, 193, 251));
    // No file is called FILLER - Songs, so the filler row gets the red text too, on its own blue
    // background.
    EXPECT_EQ(foreground(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(background(2, 1), QColor(0, 0, 255));
    EXPECT_NE(foreground(0, 1), QColor(255, 0, 0));

    // The texts are copied before the unload, since w refers to a window that is gone afterwards.
    // All eleven columns must come back from the file alone.
    QList<QStringList> grid;
    for (int r = 1; r < w.Rows(); ++r)
        grid << rowTexts(r);
    frmMovieData::unload();
    ASSERT_EQ(window().Rows(), 6);
    for (int r = 1; r < window().Rows(); ++r)
        EXPECT_EQ(rowTexts(r), grid[r - 1]) << r;
}

TEST_F(OperatorWindowTest, SaveWritesBackupAndSequenceLogsAndRestoreBringsItBack)
{
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref",
        { { "01/01/2025 10:00:00", "Alpha.mpg", 60, 1, 0, 1, 0, 0, 61, "", "00100200" },
            { "01/01/2025 10:01:00", "Soap.mpg", 30, 11, 1, 1, 0, 0, 31, "Y", "00100200" } });
    frmMovieData& w = window();
    w.cmdSave->click();
    // The files as the writer leaves them.
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.bak")),
        TempDrives::readFile(local("Pellior3/PlayList.Ref")));

    const QStringList logs = QDir(local("Pellior3/playLogs")).entryList({ "SEQUENCE-*.txt" });
    ASSERT_EQ(logs.size(), 1);
    const QStringList sequence = QString::fromLatin1(TempDrives::readFile(local("Pellior3/playLogs/" + logs[0])))
                                     .split("\r\n");
    // Two header lines, two entries, and the empty piece that split returns after the final line
    // break.
    ASSERT_EQ(sequence.size(), 5);
    // Only the parts that do not depend on the time of day are compared.
    EXPECT_TRUE(sequence[0].startsWith("Pellior 3 DATA SAVED ON " + day(0) + " ")) << sequence[0].toStdString();
    EXPECT_TRUE(sequence[0].contains(" AT "));
    EXPECT_EQ(sequence[1], QString(58, '-'));
    EXPECT_EQ(sequence[2], "00100200 - 01/01/2025 10:00:00 - Alpha.mpg");
    EXPECT_EQ(sequence[3], "00100200 - 01/01/2025 10:01:00 - Soap.mpg");
    EXPECT_EQ(sequence[4], "");
    // MOVIES.txt lists every entry, the ad included; ADS.txt below has just the one of category
    // 11.
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/playLogs/MOVIES.txt")),
        "Pellior 3 MOVIE DATA\r\n" + QByteArray(58, '-') + "\r\n01/01/2025 10:00:00 - Alpha.mpg\r\n"
            "01/01/2025 10:01:00 - Soap.mpg\r\n");
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/playLogs/ADS.txt")),
        "Pellior 3 AD DATA\r\n" + QByteArray(58, '-') + "\r\n01/01/2025 10:01:00 - Soap.mpg\r\n");

    // A second save the same minute appends to the same log.
    w.JustSave();
    FileWriteQueue::drain();
    const QStringList again = QDir(local("Pellior3/playLogs")).entryList({ "SEQUENCE-*.txt" });
    // The log's name depends on the minute. If the minute changed between the two saves there is a
    // second file, and the count would prove nothing, so it is skipped.
    if (again == logs) {
        const QByteArray twice = TempDrives::readFile(local("Pellior3/playLogs/" + logs[0]));
        EXPECT_EQ(twice.count("DATA SAVED ON"), 2);
    }

    // Restore asks first, then reloads the backup over unsaved edits.
    pick(0, "Gamma.avi", 50);
    w.cmdAdd->click();
    // JustSave writes the playlist but leaves the backup as it was. That is why the restore below
    // comes back with two entries and not with the three saved here.
    w.JustSave();
    ASSERT_EQ(w.Rows(), 4);
    w.cmdRestore->click();
    // The click has returned with the question still open: the box does not block, and the restore
    // runs only when Yes is pressed.
    QMessageBox* ask = openBox("RestoreQuestion");
    ASSERT_NE(ask, nullptr);
    ask->button(QMessageBox::Yes)->click();
    EXPECT_EQ(w.Rows(), 3);
    // The reload brings back the lesser columns as well, here the Y of the second entry.
    EXPECT_EQ(w.cell(2, 9), "Y");

    QFile::remove(local("Pellior3/PlayList.bak"));
    w.cmdRestore->click();
    openBox("RestoreQuestion")->button(QMessageBox::Yes)->click();
    // With no backup to read, a second box says so and the grid keeps its rows.
    EXPECT_NE(openBox("RestoreMissing"), nullptr);
    EXPECT_EQ(w.Rows(), 3);
}

TEST_F(OperatorWindowTest, SavingAnEmptyGridEmptiesThePlaylistFile)
{
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { { "01/01/2025 10:00:00", "Alpha.mpg", 60, 1, 0, 0, 0, 0, 61, "", "" } });
    frmMovieData& w = window();
    // The rows are emptied directly in the model, so the save meets an empty grid with a filled
    // file behind it. It must write the empty list, or the old entry would return at the next
    // load.
    rows().setRows({});
    w.JustSave();
    FileWriteQueue::drain();
    EXPECT_EQ(QFileInfo(local("Pellior3/PlayList.Ref")).size(), 0);
    EXPECT_TRUE(w.FlexG->isVisible());
}

TEST_F(OperatorWindowTest, CalibratedStartDropsElapsedEntriesAndKeepsUnsavedEdits)
{
    if (!startFallsToday(-100)) GTEST_SKIP() << "the start would fall on another day";
    Settings.playout.AlwaysCalibrate = 1;
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    pick(0, "Beta.MPG", 90);
    w.cmdAdd->click();
    // The list began 100 seconds ago: Alpha's 60 are over and Beta is 40 seconds in.
    w.txtStartTime->setText(TimeText::compact(QTime::currentTime().addSecs(-100)));
    w.cmdRecalculate->click();
    // An edit after the last save.
    pick(0, "Gamma.avi", 45);
    w.cmdAdd->click();
    ASSERT_EQ(w.Rows(), 4);

    w.cmdStartPlaylist->click();
    ASSERT_NE(w.outputWindow(), nullptr);
    EXPECT_EQ(w.Rows(), 3);
    // Alpha is gone and Beta resumes at 100 - 60 = 40. The tolerance of one second allows for the
    // clock moving on between the lines above and the start.
    EXPECT_EQ(w.cell(1, 1), "Beta.MPG");
    EXPECT_EQ(w.cell(2, 1), "Gamma.avi");
    EXPECT_NEAR(Settings.run.PlayPosition, 40, 1);
    // Two records, Beta and Gamma: the start also stored the edit that had not been saved.
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 2);
    // Flags of the session use -1 for true and 0 for false, so compare with -1 and not with 1.
    EXPECT_EQ(Session.OutputWindowActive, -1);
    EXPECT_EQ(foreground(0, 1), QColor(200, 0, 200));
    EXPECT_TRUE(w.cmdStopSession->isEnabled());
}

TEST_F(OperatorWindowTest, CalibratedStartStillAheadStartsNothing)
{
    if (!startFallsToday(60)) GTEST_SKIP() << "the start would fall on another day";
    Settings.playout.AlwaysCalibrate = 1;
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    w.txtStartTime->setText(TimeText::compact(QTime::currentTime().addSecs(60)));
    w.cmdRecalculate->click();
    w.cmdStartPlaylist->click();
    // The first entry is due only in 60 seconds, so no output window is made, no entry is dropped
    // and the monitor button stays usable.
    EXPECT_EQ(w.outputWindow(), nullptr);
    EXPECT_TRUE(w.cmdMonitor->isEnabled());
    EXPECT_EQ(w.Rows(), 2);
}

TEST_F(OperatorWindowTest, StopMovesTheStartBackByWhatRowOnePlayed)
{
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 600);
    w.cmdAdd->click();
    pick(0, "Beta.MPG", 60);
    w.cmdAdd->click();
    w.cmdStartPlaylist->click();
    ASSERT_NE(w.outputWindow(), nullptr);
    w.Timer1_Timer();
    // The state after 30 of Alpha's 600 seconds, set by hand so that the test need not wait.
    // Position and remaining time must agree: 600 - 30 = 570.
    Settings.run.PlayPosition = 30;
    w.lblUnplayedDurn->setText("570");
    w.txtStartTime->setText("100000");
    w.cmdRecalculate->click();
    // The recalculation takes note of the seconds already played; Stop uses them below.
    EXPECT_EQ(w.FirstEntryPlayedSeconds, 30);

    // Stop's checkpoints go to the one debug log of the play-log folder.
    Settings.playout.DebugVersion = 1;
    w.cmdStopSession->click();
    const QByteArray debug = TempDrives::readFile(local("Pellior3/playLogs/DEBUG.txt"));
    EXPECT_TRUE(debug.startsWith("CSS-1\r\nCSS-2\r\n") && debug.endsWith("CSS-12\r\n")) << debug.toStdString();
    EXPECT_FALSE(QFile::exists(local("Pellior3/DEBUG.txt")));
    // 10:00:00 less the 30 seconds played. Row one stays in the list as a whole, so its start
    // moves back by what was played of it. The remembered seconds then return to 0, and a later
    // stop has nothing left to subtract.
    EXPECT_EQ(w.txtStartTime->text(), "095930");
    EXPECT_EQ(w.outputWindow(), nullptr);
    EXPECT_EQ(Session.OutputWindowActive, 0);
    EXPECT_FALSE(w.cmdStopSession->isEnabled());
    EXPECT_EQ(foreground(0, 1), QColor(Qt::black));
    EXPECT_EQ(w.FirstEntryPlayedSeconds, 0);
}

TEST_F(OperatorWindowTest, EntryOnAirIsGuardedInFirstOutputSessionsToo)
{
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 600);
    w.cmdAdd->click();
    w.Check1->setChecked(true);
    w.cmdStartPlaylist->click();
    // A first-output session leaves this flag at 0 although an output window exists. A guard for
    // the entry on air must therefore not rest on the flag alone.
    EXPECT_EQ(Session.OutputWindowActive, 0);
    ASSERT_NE(w.outputWindow(), nullptr);
    EXPECT_EQ(w.outputWindow()->widget()->x(), 0);

    pick(0, "Beta.MPG", 60);
    w.FlexG->setCurrentIndex(rows().index(0, 1));
    w.CmdIns->click();
    // The insert would have pushed the running entry down, so it is refused with a message and the
    // list stays at one entry.
    EXPECT_EQ(MessageSink::shown().last(), "cannot insert before Live Video");
    EXPECT_EQ(w.Rows(), 2);

    // The grid reloaded while the session runs marks the entry on air.
    w.SHOWPLAYLIST();
    EXPECT_EQ(foreground(0, 1), QColor(200, 0, 200));

    // Timer1 leaves the start time alone in a first-output session.
    w.txtStartTime->setText("123456");
    // The tick still marks the playlist as on air; it is only the start time that it does not
    // touch here. In the other kind of session it sets the box to the current time, as the next
    // test checks.
    w.Timer1_Timer();
    EXPECT_EQ(Session.PlaylistOnAir, 1);
    EXPECT_EQ(w.txtStartTime->text(), "123456");
}

TEST_F(OperatorWindowTest, OnAirTickFollowsTheClockAndSavesFiveSecondsBeforeTheEnd)
{
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    w.lblTotalDurn->setText("60");
    // At 55 of 60 seconds five are left, the moment at which the tick saves the list.
    Settings.run.PlayPosition = 55;
    // The save is written behind the UI thread: the test waits for the writer on both sides.
    FileWriteQueue::drain();
    // The add above has saved the file already. It is removed after the drain, so a file found
    // later can only come from the tick.
    QFile::remove(local("Pellior3/PlayList.Ref"));
    w.txtStartTime->setText("000000");
    // The clock is read on both sides of the tick, because the second may change in between;
    // either reading is accepted.
    const QString before = TimeText::compact(TimeText::now().time());
    w.Timer1_Timer();
    const QString after = TimeText::compact(TimeText::now().time());
    EXPECT_TRUE(w.txtStartTime->text() == before || w.txtStartTime->text() == after)
        << w.txtStartTime->text().toStdString() << " at " << before.toStdString();
    EXPECT_EQ(w.lblUnplayedDurn->text(), "5");
    FileWriteQueue::drain();
    EXPECT_TRUE(QFile::exists(local("Pellior3/PlayList.Ref")));
    // isHidden asks for the widget's own state, so the answer does not depend on its parents being
    // on screen.
    EXPECT_FALSE(w.PictureShield->isHidden());
    Settings.run.PlayPosition = 56;
    w.Timer1_Timer();
    EXPECT_EQ(w.lblUnplayedDurn->text(), "4");
}

// Counts, across the whole program, the relayouts asked for and the widgets painted.
class LayoutAndPaintWatch : public QObject {
public:
    // A filter on the application object sees the events of every widget, so a relayout anywhere
    // in the program is counted. It is active from construction to destruction; create it only
    // when the window has settled.
    LayoutAndPaintWatch() { qApp->installEventFilter(this); }
    ~LayoutAndPaintWatch() override { qApp->removeEventFilter(this); }
    int layouts = 0;
    // A set of object names: repeated paints of one widget count once, and widgets without a name
    // share the empty one.
    QSet<QString> painted;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) ++layouts;
        if (event->type() == QEvent::Paint) painted << target->objectName();
        // False passes the event on, so watching changes nothing in what the widgets do.
        return false;
    }
};

// Handling one layout request can post further ones to the parents, so a single pass may leave
// some behind. Three rounds let them run out before the counting begins.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

TEST_F(OperatorWindowTest, OnAirClockTicksRepaintOnlyTheirBoxesAndLayNothingOut)
{
    frmMovieData& w = window();
    // The boxes must be on the visible page, or they would receive no paint events at all.
    w.SSTab2->setCurrentWidget(w.Picture7);
    w.show();
    w.lblTotalDurn->setText("600");
    Settings.run.PlayPosition = 10;
    w.Timer1_Timer();
    w.Timer2_Timer();
    settle();
    const QSize clock = w.lblCurrentTime->size();

    // Every box gets a new text; the window has settled before.
    w.txtStartTime->setText("000000");
    w.lblCurrentTime->setText("01/01/2000 00:00:00");
    // The texts set here differ from what the ticks will write, so each tick has a real change to
    // paint. The settle that follows clears away the paints these assignments cause.
    Settings.run.PlayPosition = 11;
    settle();
    LayoutAndPaintWatch watch;
    w.Timer1_Timer();
    w.Timer2_Timer();
    QCoreApplication::processEvents();

    EXPECT_EQ(w.lblUnplayedDurn->text(), "589");
    EXPECT_EQ(w.lblCurrentTime->text(), TimeText::full(TimeText::now()));
    EXPECT_EQ(w.lblCurrentTime->size(), clock);
    // The new time must fit the width the label already has; a label that had to grow would ask
    // for a layout.
    EXPECT_LE(w.lblCurrentTime->fontMetrics().horizontalAdvance(w.lblCurrentTime->text()),
        w.lblCurrentTime->contentsRect().width());
    EXPECT_EQ(watch.layouts, 0);
    // Painted: the boxes, and the page under the start time's rounded frame; not the row between them.
    QSet<QString> boxesAndPage { "lblCurrentTime", "lblUnplayedDurn", "txtStartTime" };
    // The parents of the start time box are allowed as well, up to the window, because the page
    // shows through at the rounded corners of its frame.
    for (QWidget* under = w.txtStartTime->parentWidget(); under; under = under->parentWidget())
        boxesAndPage << under->objectName();
    EXPECT_TRUE(watch.painted.contains("lblUnplayedDurn") && watch.painted.contains("lblCurrentTime"));
    // A subset test: the boxes may be painted and nothing outside the set. The line before makes
    // sure the two labels really were painted, since an empty set would pass this one.
    EXPECT_TRUE(boxesAndPage.contains(watch.painted)) << QStringList(watch.painted.values()).join(' ').toStdString();

    // The labels look as before: their background is what is shown beside them.
    const QImage shown = w.grab().toImage();
    for (QWidget* box : std::initializer_list<QWidget*> { w.lblCurrentTime, w.lblUnplayedDurn }) {
        // The pixel just right of the box gives the colour it has to match. The two points sampled
        // inside lie at its edges, away from the text.
        const QColor beside = shown.pixelColor(box->mapTo(&w, QPoint(box->width() + 1, box->height() / 2)));
        for (const QPoint& at : { QPoint(0, 0), QPoint(box->width() - 1, box->height() / 2) })
            EXPECT_EQ(shown.pixelColor(box->mapTo(&w, at)), beside) << box->objectName().toStdString();
    }
}

TEST_F(OperatorWindowTest, AStartTimeThatIsNoTimeLoadsItsRowsAsTheyAre)
{
    const PlaylistEntry garbage { "garbage here", "Alpha.mpg", 60, 1, 0, 0, 0, 0, 61, "", "" };
    const PlaylistEntry beta { "17/12/2026 10:01:00", "Beta.MPG", 60, 1, 0, 0, 0, 0, 61, "", "" };
    // The unreadable time alone, behind a good row and ahead of one. The last order matters since
    // the list's start is taken from its first row.
    for (const QList<PlaylistEntry>& list : { QList { garbage }, QList { beta, garbage }, QList { garbage, beta } }) {
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", list);
        frmMovieData& w = window();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        ASSERT_EQ(w.Rows(), list.size() + 1);
        // indexOf counts from 0 and the grid's rows from 1, row 0 being the header.
        EXPECT_EQ(w.cell(list.indexOf(garbage) + 1, PlaylistGrid::Time), "garbage here");
        frmMovieData::unload();
    }
}

TEST_F(OperatorWindowTest, AddInTimeBasedModeRunsTheListLength)
{
    Settings.playout.TimeBasedPlayout = 1;
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 600);
    w.cmdAdd->click();
    // In this mode the times run from the start of the list and carry no date: the first entry
    // stands at zero and 600 seconds end at 00:10:00.
    EXPECT_EQ(w.cell(1, 0), "00:00:00");
    EXPECT_EQ(w.lblProgTo->text(), "00:10:00");
    FileWriteQueue::drain();
    // The add must not write the ordinary playlist file in this mode. A missing file and an empty
    // one both pass.
    EXPECT_FALSE(QFile::exists(local("Pellior3/PlayList.Ref")) && QFileInfo(local("Pellior3/PlayList.Ref")).size() > 0);
}

TEST_F(OperatorWindowTest, TheWindowGoesWithEveryOtherBeforeTheApplicationEnds)
{
    // A QPointer turns null when its object is destroyed, so the check below proves that the
    // window was deleted and not merely hidden.
    QPointer<frmMovieData> w = &window();
    EXPECT_EQ(frmMovieData::loaded(), w.data());
    EXPECT_EQ(Session.OperatorWindowLoaded, -1);
    Forms::unloadAll();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(frmMovieData::loaded(), nullptr);
    EXPECT_EQ(Session.OperatorWindowLoaded, 0);
}

TEST_F(OperatorWindowTest, CalibratedStartPastTheWholeListPopsEveryEntry)
{
    if (!startFallsToday(-200)) GTEST_SKIP() << "the start would fall on another day";
    // 200 s since the start: past the total (150 s), short of the total and the last entry again (240 s).
    Settings.playout.AlwaysCalibrate = 1;
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    pick(0, "Beta.MPG", 90);
    w.cmdAdd->click();
    w.txtStartTime->setText(TimeText::compact(QTime::currentTime().addSecs(-200)));
    w.cmdRecalculate->click();
    // A position left over from earlier play. With no entry left to resume it must return to 0, or
    // the next list would start 17 seconds in.
    Settings.run.PlayPosition = 17;

    w.cmdStartPlaylist->click();
    // Only the header row is left. The session starts all the same, on an empty list.
    EXPECT_EQ(w.Rows(), 1);
    FileWriteQueue::drain();
    EXPECT_EQ(QFileInfo(local("Pellior3/PlayList.Ref")).size(), 0);
    EXPECT_EQ(Settings.run.PlayPosition, 0);
    EXPECT_NE(w.outputWindow(), nullptr);
}

// The reset of the resume counter goes after the positions still on their
// way to the disk (a full drive holds them back): none of them comes back.
TEST_F(OperatorWindowTest, TheCounterResetOutlastsAPositionStillWaitingToBeWritten)
{
    frmMovieData& w = window();
    {
        // The gate holds the writer back for this block, so the position 37 is still waiting when
        // the reset is asked for. The counter in memory is 0 at once; the file must be gone after
        // the block, which needs the removal to run behind the waiting write.
        WriteGate gate;
        FileWriteQueue::replace("C:\\Pellior3\\point.txt", " 37 \r\n");
        w.cmdResetTimer_Click();
        EXPECT_EQ(Settings.run.PlayPosition, 0);
    }
    EXPECT_FALSE(QFile::exists(local("Pellior3/point.txt")));
}

TEST_F(OperatorWindowTest, APopDropsTheFirstRowAndReloadsNothing)
{
    const QList<PlaylistEntry> list { { "01/01/2025 23:00:00", "Alpha.mpg", 60, 1, 0, 0, 0, 0, 61, "", "" },
        { "02/01/2025 00:30:00", "Beta.MPG", 90, 1, 0, 0, 0, 0, 91, "", "" },
        { "02/01/2025 01:00:00", "Gamma.avi", 30, 1, 0, 0, 0, 0, 31, "", "" } };
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", list);
    frmMovieData& w = window();
    ASSERT_EQ(w.Rows(), 4);
    EXPECT_EQ(background(1, 0), QColor(255, 193, 251));
    // A reset means the whole grid was rebuilt, a removal that only rows were taken out. The
    // counts tell the two apart where the texts would look the same.
    int resets = 0, removed = 0;
    QObject::connect(&rows(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&rows(), &QAbstractItemModel::rowsRemoved, [&] { ++removed; });

    // On air, the queue drops its top record and asks for the grid again.
    Session.SessionRunning = true;
    Session.PlaylistOnAir = 1;
    Settings.run.PlayPosition = 0;
    PlaylistFile::dropLeading("C:\\Pellior3\\PlayList.Ref", 1);
    w.SHOWPLAYLIST();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(removed, 1);
    ASSERT_EQ(w.Rows(), 3);
    // The remaining row keeps its stored date and time. The end position of 91 seconds shows as
    // 00:01:31.
    EXPECT_EQ(rowTexts(1),
        (QStringList {
            "02/01/2025 00:30:00", "Beta.MPG", "90", "1", "0", "0", "0", "00:00:00", "00:01:31", "", "" }));
    // The new first row starts the day colours afresh, and carries the on-air mark.
    EXPECT_EQ(background(0, 0), QColor(250, 230, 150));
    EXPECT_EQ(foreground(0, 1), QColor(200, 0, 200));
    EXPECT_TRUE(bold(0, 1));
    // Total and unplayed time are those of the entry on air, 90 seconds with nothing played yet.
    // The length of the whole list is kept apart: 90 + 30 = 120.
    EXPECT_EQ(w.lblTotalDurn->text(), "90");
    EXPECT_EQ(w.lblUnplayedDurn->text(), "90");
    EXPECT_EQ(w.ListRunningSeconds, "120");

    // Two pops at once (the clock alignment) go the same way.
    PlaylistFile::dropLeading("C:\\Pellior3\\PlayList.Ref", 2);
    w.SHOWPLAYLIST();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(w.Rows(), 1);

    // A file that is anything else is loaded whole; an unsaved edit stays,
    // less the row of the entry that left the queue.
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", list);
    w.SHOWPLAYLIST();
    // The grid is empty here, so the three records cannot be what a pop leaves behind, and the
    // model is reset once. This count of 1 is the base for the check after the next pop.
    EXPECT_EQ(resets, 1);
    pick(0, "Gamma.avi", 45);
    w.cmdAdd->click();
    PlaylistFile::dropLeading("C:\\Pellior3\\PlayList.Ref", 1);
    w.SHOWPLAYLIST();
    EXPECT_EQ(resets, 1);
    // Three loaded entries and the added one, less Alpha, give three rows and the header. The last
    // row is the unsaved Gamma.avi, which a full reload from the file would have lost.
    ASSERT_EQ(w.Rows(), 4);
    EXPECT_EQ(w.cell(1, PlaylistGrid::File), "Beta.MPG");
    EXPECT_EQ(w.cell(3, PlaylistGrid::File), "Gamma.avi");
}

TEST_F(OperatorWindowTest, ACorruptQueueFileIsShownAsDamagedAndKeptAsItIs)
{
    QByteArray noise(5000, '\0');
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator(31).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // Twenty slots of 712 bytes and 288 more. The rest is too short to count as a record: the next
    // test shows 356 bytes to be too few and 367 to be enough.
    const QByteArray zeros(20 * 712 + 288, '\0');
    for (const QByteArray& bytes : { noise, zeros, QByteArray(3 * 712, '\0') }) {
        SCOPED_TRACE(bytes.size());
        MessageSink::clear();
        TempDrives::writeFile(local("Pellior3/PlayList.Ref"), bytes);
        frmMovieData& w = window();
        // Every record is damaged: each is shown as such, and a save keeps them
        // as they are (less the bytes past the last record counted).
        const int records = PlaylistFile::recordCount(bytes.size());
        ASSERT_EQ(MessageSink::shown().size(), 1);
        // One message covers the whole file, giving the number of damaged records and their
        // positions counted from 1.
        EXPECT_TRUE(MessageSink::shown().last().startsWith(
            QString("%1 damaged record(s) in C:\\Pellior3\\PlayList.Ref (1, 2, 3").arg(records)));
        ASSERT_EQ(w.Rows(), records + 1);
        EXPECT_EQ(w.FlexGModel->row(records - 1).fileBackground, PlaylistGrid::DamagedColour);
        w.JustSave();
        frmMovieData::unload();
        FileWriteQueue::drain();
        // For the 5000 bytes of noise that is 7 x 712 = 4984: the damaged records go back byte for
        // byte and the last 16 bytes are dropped.
        EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), bytes.left(records * 712));
    }

    // An entry the operator adds goes after them, and the list starts.
    frmMovieData& w = window();
    pick(0, "Alpha.mpg", 60);
    w.cmdAdd->click();
    w.JustSave();
    // The three damaged records of the last case, still in the file, and the new entry behind
    // them. Starting the list must work with them at its head.
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 4);
    w.cmdStartPlaylist->click();
    EXPECT_NE(w.outputWindow(), nullptr);
}

TEST_F(OperatorWindowTest, APlaylistEndingInPartOfASlotLoadsTheRecordsThatAreThere)
{
    const QByteArray alpha = slot("17/12/2026 10:00:00", "Alpha.mpg", 60, 1, 0, 61);
    const QByteArray beta = slot("17/12/2026 10:01:00", "Beta.MPG", 60, 1, 0, 61);
    struct Case {
        QByteArray bytes;
        int rows;
    };
    // The fields that slot writes end at byte 367 of 712; the rest is padding. A piece of 356
    // bytes cuts into the last field and is not counted, while 367 and 400 hold a complete record.
    for (const Case& c : { Case { alpha + beta + alpha.left(356), 2 }, Case { alpha.left(367), 1 },
             Case { alpha + beta.left(400), 2 } }) {
        SCOPED_TRACE(c.bytes.size());
        MessageSink::clear();
        TempDrives::writeFile(local("Pellior3/PlayList.Ref"), c.bytes);
        frmMovieData& w = window();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        ASSERT_EQ(w.Rows(), c.rows + 1);
        EXPECT_EQ(w.cell(c.rows, PlaylistGrid::File), c.rows == 1 ? "Alpha.mpg" : "Beta.MPG");
        // The end position lies inside the bytes that are there, so even a shortened slot gives
        // its full 61 seconds.
        EXPECT_EQ(w.cell(c.rows, PlaylistGrid::To), "00:01:01");
        frmMovieData::unload();
        FileWriteQueue::drain();
        EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), c.bytes) << "loading changes nothing";
    }
}

namespace {
// Warnings of the diagnostic log while it lives.
class LogCapture {
public:
    // Installing a handler returns the one in force before; it is kept so that the destructor can
    // put it back. While this object lives, messages are collected here and not passed on.
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::keep); }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        // The list is static and would otherwise carry its lines into the next capture.
        lines().clear();
    }
    // Qt takes a plain function as handler, with no object attached, so the collected lines have
    // to be static.
    static QStringList& lines()
    {
        static QStringList kept;
        return kept;
    }

private:
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& text)
    {
        // The category goes in front of the text, so a search can be tied to it. Messages of every
        // type are kept, not warnings alone.
        lines() << QString::fromLatin1(context.category) + ": " + text;
    }
    QtMessageHandler previous;
};
}

TEST_F(OperatorWindowTest, ADamagedPlaylistAtLoadIsReportedAndLoggedAndTheProgramGoesOn)
{
    const auto with
        = [](double from, double to) { return slot("17/12/2026 10:00:00", "Alpha.mpg", 60, 1, from, to); };
    QByteArray noise(5000, '\0');
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    // End and start positions out of range or not a number, zeros short and long, random bytes,
    // and last an empty array, which stands for a folder in place of the file.
    const QByteArray cases[]
        = { with(0, 1e10), with(std::numeric_limits<double>::quiet_NaN(), 61), with(1e308, 61),
              with(-1e308, 61), QByteArray(3 * 712, '\0'), noise, QByteArray(5 * 1024 * 1024, '\0'), {} };
    // Replies still on their way from earlier tests arrive first.
    FileWriteQueue::drain();
    QCoreApplication::processEvents();
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        MessageSink::clear();
        const QString queue = local("Pellior3/PlayList.Ref");
        // The case before may have left a file or a folder under this name. Each of the two calls
        // removes one kind and fails without harm on the other.
        QFile::remove(queue);
        QDir().rmdir(queue);
        if (bytes.isEmpty())
            QDir().mkpath(queue); // a folder in its place
        else
            TempDrives::writeFile(queue, bytes);
        LogCapture log;
        // The load runs inside an event loop, as it does in the program.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            window();
            // The exit is queued from within the load's own callback, so it runs after the load.
            // Getting 42 back shows that the loop went on to this timer and was not ended by
            // something else.
            QTimer::singleShot(0, &loop, [&] { loop.exit(42); });
        });
        EXPECT_EQ(loop.exec(), 42) << "the program must not end";
        // A folder in its place cannot be loaded; damaged records load, shown as such. Either way
        // the file is named once, in the message and in the log.
        ASSERT_EQ(MessageSink::shown().size(), 1) << MessageSink::shown().join("|").toStdString();
        // An empty text matches anything, so each kind of case is held to one half: the folder to
        // the start of the message, the damaged records to the wording inside it.
        EXPECT_TRUE(MessageSink::shown().last().startsWith(bytes.isEmpty() ? "Error when loading" : "")
            && MessageSink::shown().last().contains(bytes.isEmpty() ? "" : "damaged record(s) in C:\\Pellior3\\PlayList.Ref"))
            << MessageSink::shown().last().toStdString();
        // Four backslashes in the source are two in the pattern, which match a single one in the
        // log line.
        const QString logged = bytes.isEmpty() ? "operator window load failed: C:\\\\Pellior3\\\\PlayList.Ref"
                                               : "damaged records in C:\\\\Pellior3\\\\PlayList.Ref";
        EXPECT_EQ(LogCapture::lines().filter(QRegularExpression("^pellior.playlist: " + logged)).size(), 1)
            << LogCapture::lines().join('\n').toStdString();
        EXPECT_TRUE(window().isVisible()) << "the operator decides";
        frmMovieData::unload();
    }
}

TEST_F(OperatorWindowTest, BothTabStripsArePaintedSolidInTheWindowColourByTheControlPainter)
{
    frmMovieData& w = window();
    // Red, green and blue packed with red in the lowest byte: 212 + 54016 + 13500416 = 13554644.
    // It is the same colour as the window palette's at the end, so change both together.
    const qint32 colour = 212 + 256 * 211 + 65536 * 206;
    for (QTabWidget* strip : { w.SSTab1, w.SSTab2 }) {
        SCOPED_TRACE(strip->objectName().toStdString());
        EXPECT_EQ(strip->property("Hooked").toInt(), -1);
        EXPECT_EQ(strip->property("MyStyle").toInt(), 0);
        EXPECT_EQ(strip->property("MySolidColor").toInt(), colour);
        EXPECT_NE(strip->graphicsEffect(), nullptr);
    }
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(212, 211, 206));
}

TEST_F(OperatorWindowTest, AClickOnPleaseWaitTakesTheCoverAway)
{
    frmMovieData& w = window();
    w.PictureCover->show();
    // Visibility is asked relative to the window, so the result does not depend on the window
    // itself being on screen.
    ASSERT_TRUE(w.Label19->isVisibleTo(&w));
    EXPECT_EQ(w.Label19->text(), "Please Wait... or Click here...");
    // A whole click is sent, press and release, so the test does not fix which of the two takes
    // the cover away.
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, QPointF(2, 2), w.Label19->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w.Label19, &event);
    }
    EXPECT_FALSE(w.PictureCover->isVisibleTo(&w));
}

TEST_F(OperatorWindowTest, TheWheelPagesTheFocusedGridButNotOnTheOnlineChangesTab)
{
    QList<PlaylistEntry> entries;
    // Eighty rows are more than the grid shows at this size, which leaves room to scroll a full
    // page.
    for (int i = 0; i < 80; ++i)
        entries << PlaylistEntry { "01/01/2025 10:00:00", "Alpha.mpg", 10, 1, 0, 0, 0, 0, 11, "", "00100204" };
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    frmMovieData& w = window();
    w.resize(1000, 800);
    w.show();
    QTableView* grid = w.FlexG;
    // The page is worked out from the grid's height, one row for every 20 pixels and never fewer
    // than three: a height of 400 gives 20 rows. Were it just three, Qt's own scrolling would pass
    // the test too.
    const int page = std::max(3, grid->height() / 20);
    ASSERT_GT(page, 3) << "a page longer than the three rows a grid scrolls by itself";
    grid->scrollToTop();
    auto turn = [grid](int delta) {
        // One notch of the wheel is 120 units, negative when turned toward the operator. The event
        // goes to the viewport, the part of the table that receives wheel events.
        QWheelEvent event(QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(),
            QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    };

    // Focus events are sent directly, because real focus depends on the window being active on the
    // desktop.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(grid, &focusIn);
    EXPECT_EQ(MouseWheel::hookedWindow(), &w);
    turn(-120); // toward the operator: a page down
    // rowAt(0) is the row at the top edge, which is also the number of rows scrolled since the
    // grid stood at its top.
    EXPECT_EQ(grid->rowAt(0), page);
    turn(120);
    EXPECT_EQ(grid->rowAt(0), 0);
    turn(120); // never above the first entry
    EXPECT_EQ(grid->rowAt(0), 0);

    // The tab is made visible first so that it can be chosen. The grid still has the hook at this
    // point, so the chosen tab alone must stop the wheel.
    w.SSTab2->setTabVisible(2, true);
    w.SSTab2->setCurrentIndex(2);
    turn(-120);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0) << "the Online Changes tab leaves the grids alone";

    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(grid, &focusOut);
    // Losing the focus releases the hook, so no window is left hooked when this one is unloaded.
    EXPECT_EQ(MouseWheel::hookedWindow(), nullptr);
}
