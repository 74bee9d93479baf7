// The one settings file the program reads, as its start says it: written at
// the first start with every key at its default, its path in the log, and a
// key of the new rooms left in the program folder's copy named once.
#include "FreshStartFixture.h"
#include "ProgramRun.h"
#include "app/ProgramStartUp.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsFileAtStart.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <csignal>
#include <memory>

namespace {

class SettingsFileAtFirstStart : public FreshStartFixture {
protected:
    // With no settings file the play-log service would listen on its default port, which the machine shares.
    SettingsFileAtFirstStart() { StartUp::setServiceStart("feeds", {}); }
    ~SettingsFileAtFirstStart() override { menu.reset(); }

    // The menu's load as main() runs it, after a program end when one ran before.
    void start()
    {
        if (menu) {
            menu.reset();
            Forms::unloadAll();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Links::resetAll();
            SingleInstance::release();
            StartUp::resetShared();
            MessageSink::clear();
            registerProgramAtStartUp();
            StartUp::setServiceStart("feeds", {});
        }
        menu = std::make_unique<frmMain>();
        ASSERT_FALSE(menu->Form_Load().endProgram);
        QCoreApplication::processEvents();
    }

    QString editionIni() const { return dataDir() + "/pelr.ini"; }
    std::unique_ptr<frmMain> menu;
};

class SettingsFileSaid : public ProgramRun {
protected:
    // The program up to its menu and ended by a stop signal.
    void runOnce()
    {
        QFile::remove(runtime.path() + "/pellior3.lock");
        start();
        ASSERT_TRUE(waitForMenu()) << program.readAll().constData();
        ASSERT_TRUE(stopWith(SIGTERM));
    }
};

}

// The file the first start writes holds every room's keys under a comment
// line, at their defaults, and reads back to the very same settings: the
// next start neither changes it nor finds it damaged. A key whose default is
// worked out at each start is left empty, which reads as no key.
TEST_F(SettingsFileAtFirstStart, IsWrittenWithTheDefaultsAndReadsBackToThem)
{
    ASSERT_FALSE(QFileInfo::exists(editionIni()));
    start();
    const QByteArray written = TempDrives::readFile(editionIni());
    ASSERT_TRUE(written.startsWith("[General]\r\n")) << written.left(200).constData();
    for (const char* line : { "; Control API", "; Alerts", "; Loudness", "\r\nControlApi=0\r\n",
             "\r\nControlAddress=127.0.0.1\r\n", "\r\nControlPort=7070\r\n", "\r\nControlToken=\r\n",
             "\r\nAlertFrozenSeconds=15\r\n", "\r\nAlertSilenceLevel=-60\r\n", "\r\nAlertWebhook=\r\n",
             "\r\nLoudnessTarget=-23\r\n", "\r\nTruePeakLimit=-1\r\n", "\r\nMOVIEWIDTH=\r\n" })
        EXPECT_TRUE(written.contains(line)) << line;
    EXPECT_FALSE(written.contains("\n\n")) << "every line ends in CR LF";
    EXPECT_EQ(QFileInfo(editionIni()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // No comment line reads as a key, none holds what would.
    const ProfileFile file = ProfileFile::load("C:\\Pellior3\\pelr.ini");
    QString value;
    EXPECT_EQ(file.getString("General", "ControlPort", 10, &value), 4);
    for (const QByteArray& line : written.split('\n'))
        EXPECT_FALSE(line.startsWith(';') && line.contains('=')) << line.constData();

    start();
    EXPECT_EQ(SettingsFileAtStart::defaultsText(), written) << "the settings read back are the defaults";
    EXPECT_EQ(TempDrives::readFile(editionIni()), written);
    EXPECT_TRUE(MessageSink::shown().filter("damaged").isEmpty())
        << MessageSink::shown().join('\n').toStdString();
    EXPECT_EQ(Settings.control.ControlPort, 7070);
    EXPECT_EQ(Settings.loudness.LoudnessTarget, -23);
}

// The operator's own file is never rewritten, and a key put out of use as
// a comment counts for nothing, at the top of the file too.
TEST_F(SettingsFileAtFirstStart, LeavesTheOperatorsFileAndItsCommentsAlone)
{
    const QByteArray own
        = "; ControlPort=9999 was the old port\r\n[General]\r\n;ControlPort=8888\r\nControlPort=7171\r\n";
    TempDrives::writeFile(editionIni(), own);
    start();
    EXPECT_EQ(Settings.control.ControlPort, 7171);
    EXPECT_EQ(TempDrives::readFile(editionIni()), own);
    EXPECT_TRUE(MessageSink::shown().filter("damaged").isEmpty())
        << MessageSink::shown().join('\n').toStdString();
}

// On the real program: the first start leaves the data folder's file, every
// start logs its path, and keys of the control, alert and loudness rooms in
// the program folder's copy give one line naming both files, at each start once.
TEST_F(SettingsFileSaid, TheProgramNamesItsFileAndTheKeysInTheOtherOne)
{
    runOnce();
    ASSERT_TRUE(QFileInfo::exists(data("pelr.ini")));
    const QString local = QFileInfo(data("pelr.ini")).absoluteFilePath();
    EXPECT_EQ(diagnosticLines().filter("settings file: " + local).size(), 1)
        << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(diagnosticLines().filter("stand in").isEmpty());

    const QString programIni = drives.programDir() + "/pelr.ini";
    TempDrives::writeFile(programIni,
        TempDrives::readFile(programIni)
            + "ControlApi=1\r\nAlertWebhook=http://127.0.0.1:9/alerts\r\nLoudnessTarget=-16\r\n");
    runOnce();
    const QStringList told = diagnosticLines().filter("but the program reads them from");
    ASSERT_EQ(told.size(), 1) << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(told[0].contains("ControlApi, AlertWebhook, LoudnessTarget stand in "
        + QFileInfo(programIni).absoluteFilePath() + " but the program reads them from " + local))
        << told[0].toStdString();
    EXPECT_EQ(diagnosticLines().filter("settings file: " + local).size(), 2);
}
