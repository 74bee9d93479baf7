// The operator window and the output window together: the grid after each
// pop and the way back to idle when the output window cannot load.
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "engine/frmPlay.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

class SessionLinksTest : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        Links::resetAll();
        App.ScaleX = App.ScaleY = 1;
        registerOutputWindow();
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
    void TearDown() override
    {
        OperatorWindowTest::TearDown();
        OutputWindows::setFactory({});
        Links::resetAll();
    }

    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }
};

}

TEST_F(SessionLinksTest, GridFollowsEveryPopInTheFirstOutput)
{
    frmMovieData& w = window();
    w.Check1->setChecked(true);
    w.cmdStartPlaylist_Click();
    ASSERT_NE(w.outputWindow(), nullptr);
    EXPECT_EQ(Session.OutputWindowActive, 0);
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Alpha.mpg");
    EXPECT_TRUE(w.Timer1->isActive());
    ASSERT_EQ(w.Rows(), 3);

    emit output().MediaEnded();
    EXPECT_EQ(output().main().source, "C:\\Media\\Movies\\Beta.MPG");
    ASSERT_EQ(w.Rows(), 2);
    EXPECT_EQ(w.cell(1, 1).trimmed(), "Beta.MPG");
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
    w.cmdStartPlaylist_Click();
    ASSERT_NE(w.outputWindow(), nullptr);
    w.cmdStopSession_Click();

    // The operator window's markers and the output window's, in the order of the stop.
    QStringList expected;
    for (const char* marker : { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10.6" })
        expected << QString("CSS-") + marker;
    for (char step = 'A'; step <= 'J'; ++step)
        expected << QString("CSS-10.") + step;
    expected << "CSS-11" << "CSS-12";
    EXPECT_EQ(TempDrives::readFile(local("Pellior3/playLogs/DEBUG.txt")), (expected.join("\r\n") + "\r\n").toLatin1());
    EXPECT_FALSE(QFile::exists(local("Pellior3/DEBUG.txt")));
}
