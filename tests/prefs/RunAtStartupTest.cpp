// "Run on Startup": the desktop session's autostart entry, written and
// removed at once, read when the dialog opens.
#include "prefs/RunAtStartup.h"

#include "PrefFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>

namespace {

class RunOnStartup : public PrefFixture {
protected:
    QString entry() const { return RunAtStartup::entryPath(RunAtStartup::programName()); }
};

}

TEST_F(RunOnStartup, TickingWritesTheEntryAndUntickingRemovesIt)
{
    EXPECT_TRUE(entry().startsWith(config.path() + "/autostart/"));
    frmPref& dialog = open();
    EXPECT_FALSE(dialog.chkRun->isChecked());
    dialog.chkRun->setChecked(true);
    ASSERT_TRUE(QFileInfo::exists(entry())) << "at once, without Save";
    const QString text = QString::fromUtf8(read(entry()));
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=" + RunAtStartup::execValue(QCoreApplication::applicationFilePath()) + "\n"));
    dialog.chkRun->setChecked(false);
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_EQ(MessageSink::shown(), QStringList {});
}

TEST_F(RunOnStartup, OpeningOnlyReadsTheEntry)
{
    TempDrives::writeFile(entry(), "[Desktop Entry]\nExec=kept as it is\n");
    const QDateTime written = QFileInfo(entry()).lastModified();
    frmPref& dialog = open();
    EXPECT_TRUE(dialog.chkRun->isChecked());
    EXPECT_EQ(read(entry()), "[Desktop Entry]\nExec=kept as it is\n");
    EXPECT_EQ(QFileInfo(entry()).lastModified(), written);
    Forms::unload("frmPref");

    QFile::remove(entry()); // removed outside the program
    EXPECT_FALSE(open().chkRun->isChecked());
    EXPECT_FALSE(QFileInfo::exists(entry()));
}

TEST_F(RunOnStartup, TheEntryStartsTheRunningExecutableWhereverTheProgramFolderIs)
{
    // The program folder holds the settings files, not the executable.
    const QString folder = drives.root() + "/My Programs/Pellior 3";
    QDir().mkpath(folder);
    const QByteArray old = qgetenv("PELLIOR_PROGRAM_DIR");
    qputenv("PELLIOR_PROGRAM_DIR", folder.toLocal8Bit());
    open().chkRun->setChecked(true);
    qputenv("PELLIOR_PROGRAM_DIR", old);
    const QString executable = QCoreApplication::applicationFilePath();
    ASSERT_TRUE(QFileInfo(executable).isExecutable());
    EXPECT_TRUE(read(entry()).contains(("\nExec=" + RunAtStartup::execValue(executable) + "\n").toUtf8()))
        << read(entry()).toStdString();
    EXPECT_FALSE(read(entry()).contains(folder.toUtf8()));
}

TEST_F(RunOnStartup, ExecValuesAsTheDesktopEntryFormatAsks)
{
    const std::pair<QString, QString> cases[] = {
        { "/opt/pellior/pellior", "/opt/pellior/pellior" },
        { "/opt/my tv/pellior", "\"/opt/my tv/pellior\"" },
        { "/opt/a$b/pellior", "\"/opt/a\\\\$b/pellior\"" },
        { "/opt/say \"hi\"/p", "\"/opt/say \\\\\"hi\\\\\"/p\"" },
        { "/opt/back\\slash/p", "\"/opt/back\\\\\\\\slash/p\"" },
        { "/opt/100%/p", "/opt/100%%/p" },
    };
    for (const auto& [program, exec] : cases)
        EXPECT_EQ(RunAtStartup::execValue(program), exec) << program.toStdString();
}

TEST_F(RunOnStartup, AFolderThatCannotBeMadeIsTold)
{
    TempDrives::writeFile(config.path() + "/autostart", "a file where the folder should be");
    frmPref& dialog = open();
    dialog.chkRun->setChecked(true);
    ASSERT_EQ(MessageSink::shown().size(), 1);
    EXPECT_TRUE(MessageSink::shown().first().startsWith("Error 76 opening key\n"));
}
