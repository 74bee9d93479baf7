// The outside signage player with a stand-in program the test writes: how it
// is started, kept and ended.
#include "overlays/SignagePlayer.h"

#include "BandFixture.h"
#include "engine/ScrollBandLink.h"
#include "support/ServeUntil.h"

#include <QFile>
#include <csignal>

namespace {

class SignagePlayerTest : public BandFixture {
protected:
    SignagePlayerTest()
    {
        Settings.scroll.ScrollFileForSession = "Evening Loop.cb";
        Settings.scroll.SignagePlayerProgram = "C:\\Program Files\\Scala\\iplay\\iplay.exe";
        Settings.positions.SCALATOP = 500;
    }

    // A player that writes its arguments, one a line, and its process id,
    // then waits; `stubborn` ones shrug off the request to end.
    QString writePlayer(bool stubborn = false)
    {
        const QString path = drives.drive('C') + "/Program Files/Scala/iplay/iplay.exe";
        const QString out = drives.root() + "/player";
        QString script = "#!/bin/sh\n";
        if (stubborn) script += "trap '' TERM\n";
        script += "for a in \"$@\"; do echo \"$a\"; done > '" + out + ".args'\necho $$ > '" + out + ".pid'\n";
        script += "while true; do sleep 0.05; done\n";
        TempDrives::writeFile(path, script.toUtf8());
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return out;
    }

    // Waits for the stand-in (a real process) to have written `file`.
    static QString waitForFile(const QString& file)
    {
        QByteArray bytes;
        const bool written = serveUntil([&] {
            bytes = TempDrives::readFile(file);
            return bytes.endsWith('\n');
        });
        return written ? QString::fromUtf8(bytes) : QString();
    }

    static bool alive(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }

    static bool waitForEnd(qint64 pid)
    {
        return serveUntil([pid] { return !alive(pid); });
    }
};

}

TEST_F(SignagePlayerTest, StartsTheProgramOnTheScriptAsOneArgumentAndKeepsItsProcessId)
{
    const QString out = writePlayer();
    band->tmrForScrollStart_Timer(); // a "CB" file hands the band to the player
    EXPECT_EQ(window->ScrollEngineMode, "SCALA");
    EXPECT_EQ(band->SignagePlayerLaunched, -1);
    EXPECT_TRUE(band->tmrRefreshScala->isActive());
    EXPECT_TRUE(MessageSink::shown().isEmpty());
    EXPECT_EQ(waitForFile(out + ".args"), drives.drive('C') + "/Pellior3/scripts/Evening Loop.cb\n");
    const qint64 pid = waitForFile(out + ".pid").trimmed().toLongLong();
    EXPECT_EQ(band->signagePlayer().processId(), pid);

    // One session runs one player.
    band->LoadScala();
    EXPECT_EQ(band->signagePlayer().processId(), pid);
    band->TmrWaitAminute_Timer();
    EXPECT_TRUE(logLines().isEmpty());

    Links::call(&ScrollBandLink::StopSignagePlayer);
    EXPECT_FALSE(band->tmrRefreshScala->isActive());
    EXPECT_EQ(band->SignagePlayerLaunched, 0);
    EXPECT_TRUE(waitForEnd(pid));
}

TEST_F(SignagePlayerTest, APlayerThatIgnoresTheRequestToEndIsKilled)
{
    const QString out = writePlayer(true);
    SignagePlayer player;
    player.LaunchPlayer(drives.drive('C') + "/Program Files/Scala/iplay/iplay.exe", "script.cb");
    const qint64 pid = waitForFile(out + ".pid").trimmed().toLongLong();
    ASSERT_TRUE(alive(pid));
    player.ClosePlayer(200);
    EXPECT_FALSE(player.running());
    EXPECT_TRUE(waitForEnd(pid));
}

TEST_F(SignagePlayerTest, AMissingProgramGivesTheLoadMessage)
{
    band->LoadScala();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when Loading Scala File LSC 53" }));
    EXPECT_EQ(window->ScrollEngineMode, "SCALA");
    EXPECT_EQ(band->SignagePlayerLaunched, 0);
    // Stop with the player never started ends nothing.
    EXPECT_NO_THROW(band->StopSignagePlayer());
}

TEST_F(SignagePlayerTest, AScriptNameThatIsNoBareFileNameStartsNothing)
{
    writePlayer();
    Settings.scroll.ScrollFileForSession = "..\\..\\etc\\passwd.cb";
    band->LoadScala();
    EXPECT_EQ(MessageSink::shown(), QStringList({ "Error when Loading Scala File LSC 52" }));
    EXPECT_FALSE(band->signagePlayer().running());
}

TEST_F(SignagePlayerTest, TheBandHiddenForABreakOrByTheOperatorKeepsThePlayerOff)
{
    writePlayer();
    band->LoadScala();
    band->HideScrollsOnly();
    EXPECT_EQ(window->ScrollState, 2);
    band->ShowScrollsOnly();
    EXPECT_EQ(window->ScrollState, 1);
    band->toggleSignageScrolls();
    EXPECT_EQ(band->ScrollsStoppedByOperator, 1);
    band->ShowScrollsOnly(); // stays stopped
    EXPECT_EQ(band->ScrollsStoppedByOperator, 1);
    band->toggleSignageScrolls();
    EXPECT_EQ(band->ScrollsStoppedByOperator, 0);
    EXPECT_TRUE(band->signagePlayer().running());
    band->tmrRefreshScala_Timer();
    EXPECT_EQ(band->tmrRefreshScala->interval(), 100);
}
