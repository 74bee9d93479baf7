#include "core/Companion.h"

#include "StartUpFixture.h"
#include "core/frmMain.h"
#include "platform/SharedHelpers.h"

#include <QFile>
#include <QThread>
#include <csignal>

namespace {

class CompanionTest : public StartUpFixture {
protected:
    void installCompanion(const QByteArray& script)
    {
        writeProgramFile("Kestrun", "#!/bin/sh\n" + script);
        QFile::setPermissions(
            drives.programDir() + "/Kestrun", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ~CompanionTest() override
    {
        if (const qint64 pid = Companion::runningPid()) ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
};

// Alive and not a zombie waiting for its reaper.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    return line.at(line.lastIndexOf(')') + 2) != 'Z';
}

}

TEST_F(CompanionTest, StartsOnceFromTheProgramFolderAndClosesByItsProcess)
{
    Companion::LaunchKestrun();
    EXPECT_EQ(Companion::runningPid(), 0); // none installed

    installCompanion("while :; do sleep 0.1; done\n");
    Companion::LaunchKestrun();
    const qint64 pid = Companion::runningPid();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(running(pid));
    Companion::LaunchKestrun();
    EXPECT_EQ(Companion::runningPid(), pid); // not started a second time

    Companion::CloseKestrun();
    EXPECT_EQ(Companion::runningPid(), 0);
    EXPECT_FALSE(running(pid));
}

TEST_F(CompanionTest, OneThatIgnoresTheRequestIsKilledAfterTheGrace)
{
    installCompanion("trap '' TERM\nwhile :; do sleep 0.1; done\n");
    Companion::LaunchKestrun();
    const qint64 pid = Companion::runningPid();
    ASSERT_GT(pid, 0);
    QThread::msleep(200); // let the shell set its trap
    Companion::CloseKestrun(300);
    EXPECT_FALSE(running(pid));
    EXPECT_EQ(Companion::runningPid(), 0);
}

TEST_F(CompanionTest, AFileThatCannotRunIsNotStarted)
{
    writeProgramFile("Kestrun", "#!/bin/sh\nsleep 5\n");
    Companion::LaunchKestrun();
    EXPECT_EQ(Companion::runningPid(), 0);
}

TEST_F(CompanionTest, ConfirmedExitClosesTheCompanionTheStartLaunched)
{
    installCompanion("while :; do sleep 0.1; done\n");
    frmMain menu;
    ASSERT_FALSE(menu.Form_Load().endProgram);
    const qint64 pid = Companion::runningPid();
    ASSERT_GT(pid, 0);

    qint32 no = 7;
    menu.GA1(no);
    EXPECT_EQ(Companion::runningPid(), pid);
    qint32 yes = 6;
    menu.GA1(yes);
    EXPECT_FALSE(running(pid));
    EXPECT_EQ(ends.size(), 1);
}
