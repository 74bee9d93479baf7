// The operator window and the output window together: the grid after each
// pop and the way back to idle when the output window cannot load.
#include "OutputSessionFixture.h"
#include "engine/frmPlay.h"
#include "platform/WriteGate.h"
#include "playlist/PlaylistModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QPushButton>
#include <QTimer>

namespace {

class SessionLinksTest : public OutputSessionTest {
protected:
    void SetUp() override
    {
        OutputSessionTest::SetUp();
        PlaylistEntry alpha, beta;
        alpha.Time = "07/03/2026 10:00:00";
        alpha.File = "Alpha.mpg";
        alpha.Duration = 60;
        alpha.CAT = 1;
        beta = alpha;
        beta.Time = "07/03/2026 10:01:00";
        beta.File = "Beta.MPG";
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { alpha, beta });
        window().SHOWPLAYLIST();
    }
};

}

TEST_F(SessionLinksTest, GridFollowsEveryPopInTheFirstOutput)
{
    frmMovieData& w = window();
    w.Check1->setChecked(true);
    QThread::msleep(100); // the window's clock has been ticking a while
    w.cmdStartPlaylist_Click();
    ASSERT_NE(w.outputWindow(), nullptr);
    EXPECT_EQ(Session.OutputWindowActive, 0);
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Alpha.mpg");
    EXPECT_TRUE(w.Timer1->isActive());
    // The on-air clock ticks with the window's clock: one wakeup a second for both.
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_LE(std::abs(w.Timer1->remainingTime() - w.Timer2->remainingTime()), 20);
    ASSERT_EQ(w.Rows(), 3);

    emit output().MediaEnded();
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Beta.MPG");
    ASSERT_EQ(w.Rows(), 2);
    EXPECT_EQ(w.cell(1, 1).trimmed(), "Beta.MPG");
}

// A 10,000-entry queue of short clips on air with the operator window open.
// At every change the next entry is on air before anything reaches the disk
// (the writer is held back all through the change, so nothing on the UI
// thread may wait for it), and the grid loses its first row without a reload.
TEST_F(SessionLinksTest, ChangesOfALongQueueDropOneRowAndWaitForNoWrite)
{
    QList<PlaylistEntry> entries;
    for (int i = 0; i < 10000; ++i) {
        PlaylistEntry e;
        e.Time = "07/03/2026 10:00:00";
        e.File = i % 2 ? "Beta.MPG" : "Alpha.mpg";
        e.Duration = 2;
        e.CAT = 1;
        entries << e;
    }
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", entries);
    frmMovieData& w = window();
    w.SHOWPLAYLIST();
    w.Check1->setChecked(true);
    w.cmdStartPlaylist_Click();
    ASSERT_NE(w.outputWindow(), nullptr);
    ASSERT_EQ(w.Rows(), 10001);
    int resets = 0;
    QList<std::pair<int, int>> removed;
    QObject::connect(&rows(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&rows(), &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
        removed.append({ first, last });
    });

    for (int change = 1; change <= 4; ++change) {
        FileWriteQueue::drain();
        const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
        const QString next = change % 2 ? "Beta.MPG" : "Alpha.mpg";
        {
            WriteGate gate;
            removed.clear();
            emit output().MediaEnded();
            EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\" + next) << change;
            EXPECT_TRUE(output().main().playing);
            EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before);
            EXPECT_EQ(resets, 0);
            EXPECT_EQ(removed, (QList<std::pair<int, int>> { { 0, 0 } }));
            ASSERT_EQ(w.Rows(), 10001 - change);
            EXPECT_EQ(w.cell(1, 1).trimmed(), next);
            EXPECT_FALSE(gate.gaveWay());
        }
        EXPECT_EQ(
            TempDrives::readFile(local("Pellior3/PlayList.Ref")), before.mid(PlaylistEntry::SlotLength));
    }

    // A save on air is written off the UI thread too; every reader sees it at once.
    rows().setText(0, 1, "Gamma.avi");
    WriteGate gate;
    const QByteArray before = TempDrives::readFile(local("Pellior3/PlayList.Ref"));
    w.JustSave();
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/PlayList.Ref")), before);
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").first().File, "Gamma.avi");
    EXPECT_EQ(PlaylistFile::read("C:\\Pellior3\\PlayList.Ref").size(), 9996);
    gate.open();
    FileWriteQueue::drain();
    EXPECT_FALSE(gate.gaveWay());
    EXPECT_EQ(PlaylistEntry::decode(TempDrives::readFile(local("Pellior3/PlayList.Ref")).left(712)).File,
        "Gamma.avi");
}

TEST_F(SessionLinksTest, FailedLoadReturnsTheOperatorWindowToIdle)
{
    frmMovieData& w = window();
    w.Check1->setChecked(true);
    App.ScaleX = 1e12; // no output width can hold it
    MessageSink::clear();
    w.cmdStartPlaylist_Click();
    EXPECT_EQ(MessageSink::shown(), QStringList { "Error when Loading the Output Window FLOAD 6" });
    QCoreApplication::processEvents();
    EXPECT_EQ(w.outputWindow(), nullptr);
    EXPECT_EQ(frmPlay::OutputWindowLoaded, 0);
    EXPECT_FALSE(Session.SessionRunning);
    EXPECT_EQ(Session.OutputWindowActive, 0);
    EXPECT_EQ(Session.OnAirFlag, 0);
    EXPECT_FALSE(w.cmdStopSession->isEnabled());
    EXPECT_TRUE(w.cmdExit->isEnabled());
    EXPECT_TRUE(w.Command29->isEnabled());
    EXPECT_FALSE(w.Timer1->isActive());

    // The next start, with the fault gone, goes on air.
    App.ScaleX = 1;
    w.cmdStartPlaylist_Click();
    QCoreApplication::processEvents();
    ASSERT_NE(w.outputWindow(), nullptr);
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Alpha.mpg");
}

TEST_F(SessionLinksTest, StopCheckpointsGoToTheOneDebugFile)
{
    Settings.playout.DebugVersion = 1;
    frmMovieData& w = window();
    w.Check1->setChecked(true);
    QThread::msleep(100); // the window's clock has been ticking a while
    w.cmdStartPlaylist_Click();
    ASSERT_NE(w.outputWindow(), nullptr);
    w.cmdStopSession_Click();

    // The operator window's markers and the output window's, in the order of the stop.
    QStringList expected;
    for (const char* marker : { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10.6" })
        expected << QString("CSS-") + marker;
    for (char step = 'A'; step <= 'J'; ++step)
        expected << QString("CSS-10.") + step;
    expected << "CSS-11"
             << "CSS-12";
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/playLogs/DEBUG.txt")),
        (expected.join("\r\n") + "\r\n").toLatin1());
    EXPECT_FALSE(QFile::exists(local("Pellior3/DEBUG.txt")));
}
