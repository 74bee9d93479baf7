// The operator's day on the operator window and the output window (the
// recording player): the resume point belongs to the entry it was taken in,
// so a list that takes the place of the one stopped starts at its first
// entry's start, while the same list resumes where it stopped; a list put in
// the grid after the queue ran out goes on air with Start Play, and Stop
// keeps it; an entry that aired to its end before a restart is not aired again.
// On air the grid's row 1 is the entry on air, whatever list the operator
// opens, edits or restores after it.
#include "OutputSessionFixture.h"
#include "engine/frmPlay.h"
#include "platform/SharedHelpers.h"
#include "playlist/PlaylistGrid.h"
#include "playlist/TimeText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>

namespace {

const QString Queue = "C:\\Pellior3\\PlayList.Ref";
const QString OtherList = "C:\\Pellior3\\playlists\\movies\\Other.ref";

PlaylistEntry entry(const char* file, qint16 seconds)
{
    return { "07/03/2026 10:00:00", file, seconds, 1, 0, 0, 0, 0, double(seconds + 1), "", "" };
}

class ListAfterStopTest : public OutputSessionTest {
protected:
    void SetUp() override
    {
        OutputSessionTest::SetUp();
        QDir(drives.drive('C')).mkpath("Pellior3/playlists/movies");
        PlaylistFile::write(OtherList, { entry("Gamma.avi", 40), entry("Alpha.mpg", 60) });
        PlaylistFile::write(Queue, { entry("Alpha.mpg", 60), entry("Beta.MPG", 30) });
        window().SHOWPLAYLIST();
    }

    // Start Play with the output on the first display; the player's calls start afresh.
    void startPlay()
    {
        frmMovieData& w = window();
        w.Check1->setChecked(true);
        w.cmdStartPlaylist->click();
        ASSERT_NE(w.outputWindow(), nullptr);
    }
    // The session stopped `seconds` into the entry on air, as its play-position tick last wrote it.
    void stopInsideTheEntry(int seconds)
    {
        ASSERT_NO_FATAL_FAILURE(startPlay());
        output().setMediaPosition(seconds);
        frmPlay::loaded()->tmrPlayPoints_Timer();
        window().cmdStopSession->click();
        ASSERT_EQ(window().outputWindow(), nullptr);
        ASSERT_EQ(Settings.run.PlayPosition, seconds);
    }
    // The main video's Open calls of the session on air.
    QStringList opens() { return output().calls().filter(QRegularExpression("^Open\\(")); }
    bool pointKept()
    {
        FileWriteQueue::drain();
        return QFile::exists(local("Pellior3/point.txt"));
    }
    QStringList gridFiles()
    {
        QStringList files;
        for (int r = 1; r < window().Rows(); ++r)
            files << window().cell(r, PlaylistGrid::File);
        return files;
    }
    QStringList playedLines()
    {
        FileWriteQueue::drain();
        QStringList lines;
        for (const QString& name : QDir(local("Pellior3/playLogs")).entryList({ "*.txt" }))
            lines << QString::fromLatin1(TempDrives::readFile(local("Pellior3/playLogs/" + name)))
                         .split("\r\n")
                         .filter(QRegularExpression("^MVL - "));
        return lines;
    }
    void addFromLibrary(const QString& file, double seconds)
    {
        ASSERT_NO_FATAL_FAILURE(pick(0, file, seconds));
        window().cmdAdd->click();
    }
    void clearTheList()
    {
        window().cmdClear->click();
        qint32 yes = 6;
        ReplyRoutes::runYesNo(DialogHost::lastYesNo().code, yes);
        ASSERT_EQ(window().Rows(), 1);
    }
};

}

TEST_F(ListAfterStopTest, AListTakingThePlaceOfTheStoppedOneStartsAtItsFirstEntrysStart)
{
    struct Case {
        const char* change;
        std::function<void()> make;
        const char* first;
    };
    const Case cases[] = {
        { "Clear, Add", [&] { clearTheList(); addFromLibrary("Beta.MPG", 30); addFromLibrary("Gamma.avi", 40); },
            "Beta.MPG" },
        { "Open", [&] { window().OpenREF(OtherList, 0); }, "Gamma.avi" },
        { "Clear, Add From File", [&] {
             clearTheList();
             window().CD7(OtherList);
         }, "Gamma.avi" },
        { "Clear, Insert From File", [&] {
             clearTheList();
             window().CD8(OtherList);
         }, "Gamma.avi" },
    };
    for (const Case& c : cases) {
        PlaylistFile::write(Queue, { entry("Alpha.mpg", 60), entry("Beta.MPG", 30) });
        window().SHOWPLAYLIST();
        ASSERT_NO_FATAL_FAILURE(stopInsideTheEntry(12)) << c.change;
        ASSERT_TRUE(pointKept());
        c.make();
        EXPECT_EQ(Settings.run.PlayPosition, 0) << c.change;
        EXPECT_FALSE(pointKept()) << c.change << ": a restart now would start the new list inside its first entry";
        ASSERT_NO_FATAL_FAILURE(startPlay());
        const QStringList opened = opens();
        ASSERT_FALSE(opened.isEmpty()) << c.change;
        EXPECT_TRUE(opened.first().startsWith(QString("Open(\"C:\\Media\\Movies\\%1\", 0, ").arg(c.first)))
            << c.change << ": " << opened.first().toStdString();
        window().cmdStopSession->click();
    }
}

// The neighbours that keep the resume point: Start Play of the list that was
// stopped, also after an entry was added at its end, resumes its first entry.
TEST_F(ListAfterStopTest, TheStoppedListResumesWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(stopInsideTheEntry(12));
    ASSERT_NO_FATAL_FAILURE(startPlay());
    EXPECT_EQ(opens().value(0), "Open(\"C:\\Media\\Movies\\Alpha.mpg\", 12, 61, 0)");
    window().cmdStopSession->click();

    ASSERT_NO_FATAL_FAILURE(addFromLibrary("Gamma.avi", 40));
    EXPECT_EQ(Settings.run.PlayPosition, 12);
    ASSERT_NO_FATAL_FAILURE(startPlay());
    EXPECT_EQ(opens().value(0), "Open(\"C:\\Media\\Movies\\Alpha.mpg\", 12, 61, 0)");
}

TEST_F(ListAfterStopTest, AListOpenedAfterTheQueueRanOutGoesOnAirAndStopKeepsIt)
{
    PlaylistFile::write(Queue, { entry("Alpha.mpg", 60) });
    window().SHOWPLAYLIST();
    ASSERT_NO_FATAL_FAILURE(startPlay());
    emit output().MediaEnded();
    ASSERT_EQ(PlaylistFile::read(Queue).size(), 0);
    ASSERT_EQ(window().Rows(), 1);
    ASSERT_TRUE(window().cmdStopSession->isEnabled()) << "the session stays on when its queue has run out";

    // Opened and stopped at once: the grid keeps the list.
    window().OpenREF(OtherList, 0);
    window().cmdStopSession->click();
    EXPECT_EQ(gridFiles(), (QStringList { "Gamma.avi", "Alpha.mpg" }));

    // Ran out again, then Open and Start Play: the opened list is on air.
    PlaylistFile::write(Queue, { entry("Beta.MPG", 30) });
    window().SHOWPLAYLIST();
    ASSERT_NO_FATAL_FAILURE(startPlay());
    emit output().MediaEnded();
    ASSERT_EQ(window().Rows(), 1);
    const qsizetype before = playedLines().size();
    window().OpenREF(OtherList, 0);
    output().takeCalls();
    window().cmdStartPlaylist->click();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Gamma.avi\", 0, 41, 0)" });
    EXPECT_TRUE(output().main().playing);
    const QStringList played = playedLines();
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_TRUE(played.last().contains(" -  Gamma.avi - ")) << played.last().toStdString();
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 2);

    window().cmdStopSession->click();
    EXPECT_EQ(gridFiles(), (QStringList { "Gamma.avi", "Alpha.mpg" }));
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 2);
}

// A restart after a kill in the last second of the first entry: point.txt
// holds its To (or more, the counter moved on). The entry aired to its end:
// the next one goes on air from its start and the grid follows.
TEST_F(ListAfterStopTest, AnEntryThatAiredToItsEndBeforeARestartIsNotAiredAgain)
{
    for (const qint32 point : { 61, 75 }) {
        PlaylistFile::write(Queue, { entry("Alpha.mpg", 60), entry("Beta.MPG", 30) });
        window().SHOWPLAYLIST();
        TempDrives::writeFile(local("Pellior3/point.txt"), " " + QByteArray::number(point) + "\r\n");
        Settings.run.PlayPosition = point;
        ASSERT_NO_FATAL_FAILURE(startPlay());
        EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Beta.MPG\", 0, 31, 0)" }) << point;
        EXPECT_EQ(gridFiles(), QStringList { "Beta.MPG" }) << point;
        EXPECT_EQ(playedLines().filter(" -  Alpha.mpg - ").size(), 0) << point;
        window().cmdStopSession->click();
        QFile::remove(local("Pellior3/playLogs/" + QDir(local("Pellior3/playLogs")).entryList({ "*.txt" }).value(0)));
    }
}

// On air row 1 is the entry on air: a list opened then follows it, and Save
// puts that on air; the entry on air plays to its end, the opened list from
// its first entry's start, each with its play-log line.
TEST_F(ListAfterStopTest, AListOpenedAndSavedOnAirPlaysWholeAfterTheEntryOnAir)
{
    ASSERT_NO_FATAL_FAILURE(startPlay());
    window().OpenREF(OtherList, 0);
    EXPECT_EQ(gridFiles(), (QStringList { "Alpha.mpg", "Gamma.avi", "Alpha.mpg" }));
    EXPECT_TRUE(window().FlexGModel->row(0).fileBold);
    EXPECT_FALSE(window().FlexGModel->row(1).fileBold);
    EXPECT_EQ(window().lblTotalDurn->text(), "60");
    window().cmdSave->click();
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 3);

    output().takeCalls();
    emit output().MediaEnded();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Gamma.avi\", 0, 41, 0)" });
    EXPECT_EQ(gridFiles(), (QStringList { "Gamma.avi", "Alpha.mpg" }));
    emit output().MediaEnded();
    EXPECT_EQ(gridFiles(), QStringList { "Alpha.mpg" });
    const QStringList played = playedLines();
    const QStringList aired { "Alpha.mpg", "Gamma.avi", "Alpha.mpg" };
    ASSERT_EQ(played.size(), aired.size());
    for (int i = 0; i < aired.size(); ++i)
        EXPECT_TRUE(played[i].contains(" -  " + aired[i] + " - ")) << played[i].toStdString();
}

// Without the Save the queue plays on and the opened list stays, after
// whatever entry is on air; the save before an entry's end leaves it too.
TEST_F(ListAfterStopTest, AListOpenedOnAirStaysInTheGridUntilItIsSaved)
{
    ASSERT_NO_FATAL_FAILURE(startPlay());
    window().OpenREF(OtherList, 0);
    window().Check1->setChecked(false);
    window().Timer1->stop();
    window().lblTotalDurn->setText("60");
    Settings.run.PlayPosition = 55;
    window().Timer1_Timer();
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 2) << "the list is not saved behind the operator's back";

    output().takeCalls();
    emit output().MediaEnded();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Beta.MPG\", 0, 31, 0)" });
    EXPECT_EQ(gridFiles(), (QStringList { "Beta.MPG", "Gamma.avi", "Alpha.mpg" }));
    EXPECT_TRUE(window().FlexGModel->row(0).fileBold);
    EXPECT_EQ(window().lblTotalDurn->text(), "30");
    EXPECT_NE(window().PlaylistModified, 0);

    window().cmdSave->click();
    output().takeCalls();
    emit output().MediaEnded();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Gamma.avi\", 0, 41, 0)" });
    EXPECT_EQ(playedLines().filter(" -  Beta.MPG - ").size(), 1);
}

// The queue's own rows edited on air and not saved: the row of the entry
// that ended goes, the next entry comes first, the operator's rows stay.
TEST_F(ListAfterStopTest, AnUnsavedEditOfTheQueueOutlivesTheEntryChange)
{
    ASSERT_NO_FATAL_FAILURE(startPlay());
    ASSERT_NO_FATAL_FAILURE(addFromLibrary("Gamma.avi", 40));
    // A copy of it put before the next entry: that entry still comes first.
    window().GridCopy = { window().FlexGModel->row(2) };
    window().FlexG->setCurrentIndex(window().FlexGModel->index(1, 0));
    window().PasteInsert();
    ASSERT_EQ(gridFiles(), (QStringList { "Alpha.mpg", "Gamma.avi", "Beta.MPG", "Gamma.avi" }));
    emit output().MediaEnded();
    EXPECT_EQ(gridFiles(), (QStringList { "Beta.MPG", "Gamma.avi", "Gamma.avi" }));
    EXPECT_TRUE(window().FlexGModel->row(0).fileBold);
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 1);
}

// The entry that ends leaves the queue only while it is record 1; Restore
// on air puts the saved list after the entry on air.
TEST_F(ListAfterStopTest, TheEntryThatEndsLeavesTheQueueOnlyByItsRecord)
{
    ASSERT_NO_FATAL_FAILURE(startPlay());
    PlaylistFile::write(Queue, { entry("Gamma.avi", 40), entry("Beta.MPG", 30) });
    output().takeCalls();
    emit output().MediaEnded();
    EXPECT_EQ(opens(), QStringList { "Open(\"C:\\Media\\Movies\\Gamma.avi\", 0, 41, 0)" });
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 2);

    const auto restore = [&] {
        window().cmdRestore->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"RestoreQuestion" && w->isVisible())
                static_cast<QMessageBox*>(w)->button(QMessageBox::Yes)->click();
    };
    PlaylistFile::write("C:\\Pellior3\\PlayList.bak", { entry("Beta.MPG", 30), entry("Alpha.mpg", 60) });
    restore();
    EXPECT_EQ(gridFiles(), (QStringList { "Gamma.avi", "Beta.MPG", "Alpha.mpg" }));
    // A list saved while this entry played begins with it already.
    PlaylistFile::write("C:\\Pellior3\\PlayList.bak", { entry("Gamma.avi", 40), entry("Alpha.mpg", 60) });
    restore();
    EXPECT_EQ(gridFiles(), (QStringList { "Gamma.avi", "Alpha.mpg" }));
    EXPECT_EQ(PlaylistFile::read(Queue).size(), 2);
}

TEST_F(ListAfterStopTest, ClearShowsTheEmptyListsTotals)
{
    ASSERT_NE(window().lblTotalDurn->text(), "0");
    ASSERT_NO_FATAL_FAILURE(clearTheList());
    EXPECT_EQ(window().lblTotalDurn->text(), "0");
    EXPECT_EQ(window().lblUnplayedDurn->text(), "0");
    EXPECT_EQ(window().ListRunningSeconds, "0");
    EXPECT_EQ(window().lblProgTo->text(), window().lblProgFrom->text());
    EXPECT_NO_THROW(TimeText::parse(window().lblProgTo->text()));
}
