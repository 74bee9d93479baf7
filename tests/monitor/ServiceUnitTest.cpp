#include "common/TempDrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Unit = QStringLiteral(PELLIOR_SOURCE_DIR "/scripts/pellior.service");

// A home and a runtime folder of the test's own, for the user's service manager tools.
QProcessEnvironment ownHome(const QTemporaryDir& home)
{
    QDir().mkpath(home.filePath("run"));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    return environment;
}

}

// The unit is a notify service that the manager restarts, always, and when
// its watchdog is not fed; it comes back on air by itself, starts with the
// user's manager (which a plain X session reaches too, where
// graphical-session.target is never reached), after the desktop where there
// is one, on the display its session passes; systemd-analyze finds nothing
// to say of it.
TEST(ServiceUnit, PassesTheServiceManagersVerify)
{
    const QStringList lines = QString::fromUtf8(TempDrives::readFile(Unit)).split('\n');
    for (const char* line : { "Type=notify", "Restart=always", "ExecStart=%h/.local/bin/pellior --on-air",
             "WantedBy=default.target" })
        EXPECT_TRUE(lines.contains(line)) << line;
    EXPECT_EQ(lines.filter(QRegularExpression("^After=.*\\bgraphical-session\\.target\\b")).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^PassEnvironment=.*\\bDISPLAY\\b.*\\bXAUTHORITY\\b")).size(), 1);
    // Bound to the desktop's session, the service would stop with it and never start without one.
    EXPECT_TRUE(lines.filter(QRegularExpression("^(PartOf|BindsTo|Requires)=.*graphical-session")).isEmpty());
    EXPECT_EQ(lines.filter(QRegularExpression("^WatchdogSec=[1-9][0-9]*$")).size(), 1);

    if (QStandardPaths::findExecutable("systemd-analyze").isEmpty()) GTEST_SKIP() << "systemd-analyze is not installed";
    QTemporaryDir home;
    QDir().mkpath(home.filePath(".local/bin"));
    ASSERT_TRUE(QFile::link("/bin/true", home.filePath(".local/bin/pellior")));
    ASSERT_TRUE(QFile::copy(Unit, home.filePath("pellior.service")));
    QProcess verify;
    verify.setProcessEnvironment(ownHome(home));
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start("systemd-analyze", { "--user", "verify", home.filePath("pellior.service") });
    ASSERT_TRUE(verify.waitForFinished(30000));
    const QByteArray said = verify.readAll();
    EXPECT_EQ(verify.exitCode(), 0) << said.constData();
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.constData();
}

// The README's line installs the unit and the program for the user and
// enables the service (here through a stand-in for systemctl).
TEST(ServiceUnit, TheReadmesLineInstallsItForTheUser)
{
    const QStringList readme = QString::fromUtf8(TempDrives::readFile(PELLIOR_SOURCE_DIR "/README.md")).split('\n');
    const QStringList install = readme.filter("cp scripts/pellior.service ");
    ASSERT_EQ(install.size(), 1);
    QTemporaryDir home;
    QDir().mkpath(home.filePath("bin"));
    TempDrives::writeFile(home.filePath("bin/systemctl"), "#!/bin/sh\necho \"$@\" >> \"$HOME/systemctl.said\"\n");
    QFile::setPermissions(home.filePath("bin/systemctl"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    QProcessEnvironment environment = ownHome(home);
    environment.insert("PATH", home.filePath("bin") + ':' + environment.value("PATH"));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setWorkingDirectory(PELLIOR_SOURCE_DIR);
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("sh", { "-ec", install[0].trimmed() });
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAll().constData();
    EXPECT_EQ(TempDrives::readFile(home.filePath(".config/systemd/user/pellior.service")), TempDrives::readFile(Unit));
    EXPECT_EQ(QFileInfo(home.filePath(".local/bin/pellior")).symLinkTarget(),
        QDir(PELLIOR_SOURCE_DIR).filePath("build/release/src/app/pellior"));
    EXPECT_EQ(TempDrives::readFile(home.filePath("systemctl.said")),
        "--user daemon-reload\n--user enable --now pellior.service\n");
}
