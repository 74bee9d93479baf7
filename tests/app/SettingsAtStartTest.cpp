// The settings files as the program's start finds them: a damaged one gives
// way to the last copy that read whole, or is named when there is none, and
// no file of the data or program folder holds a secret in the clear.
#include "FreshStartFixture.h"
#include "app/ProgramStartUp.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <memory>

namespace {

class SettingsAtStart : public FreshStartFixture {
protected:
    ~SettingsAtStart() override { menu.reset(); }

    // The main window's load as main() runs it, and the services it starts.
    void start()
    {
        menu = std::make_unique<frmMain>();
        ASSERT_FALSE(menu->Form_Load().endProgram);
        QCoreApplication::processEvents();
    }
    // The program ended and started again over the same folders.
    void restart()
    {
        menu.reset();
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Links::resetAll();
        SingleInstance::release();
        StartUp::resetShared();
        MessageSink::clear();
        registerProgramAtStartUp();
        start();
    }

    QString programIni() const { return drives.programDir() + "/pelr.ini"; }
    // The program's own name of the program folder's settings file.
    static QString programIniPath() { return App.ProgramFolder + "\\pelr.ini"; }

    // The files of the data and program folders that hold `text`.
    QStringList filesHolding(const QByteArray& text) const
    {
        QStringList found;
        for (const QString& folder : { dataDir(), drives.programDir() }) {
            QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                if (TempDrives::readFile(file).contains(text)) found << file;
            }
        }
        return found;
    }

    std::unique_ptr<frmMain> menu;
};

const QByteArray categories = "[General]\r\nVideoPath1=C:\\Media\\Movies\r\ncatName1=Movies\r\n";

}

TEST_F(SettingsAtStart, ADamagedProgramFolderFileGivesWayToItsLastGoodCopy)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    TempDrives::writeFile(programIni(), categories);
    start();
    EXPECT_EQ(Settings.run.CategoryFolders[1], "C:\\Media\\Movies");
    EXPECT_EQ(TempDrives::readFile(programIni() + ".lastgood"), categories);

    TempDrives::writeFile(programIni(), noiseBytes(3 << 20));
    const LoggedLines log;
    restart();
    EXPECT_EQ(Settings.run.CategoryFolders[1], "C:\\Media\\Movies");
    EXPECT_EQ(Settings.run.CategoryNames[1], "Movies");
    EXPECT_TRUE(MessageSink::shown().contains("The settings file " + programIniPath()
        + " is damaged: the last settings that loaded whole are used again. The damaged file is kept as "
        + programIniPath() + ".damaged."))
        << MessageSink::shown().join('\n').toStdString();
    EXPECT_EQ(log.with("Damaged file " + programIniPath()).size(), 1) << log.all().join('\n').toStdString();
    EXPECT_EQ(TempDrives::readFile(programIni()), categories);
    EXPECT_EQ(TempDrives::readFile(programIni() + ".damaged"), noiseBytes(3 << 20));
}

TEST_F(SettingsAtStart, AFirstStartOnADamagedProgramFolderFileNamesIt)
{
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n");
    TempDrives::writeFile(programIni(), noiseBytes(3 << 20));
    const LoggedLines log;
    start();
    EXPECT_TRUE(MessageSink::shown().contains("The settings file " + programIniPath()
        + " is damaged: settings that cannot be read from it take their defaults. The damaged file is kept "
          "as "
        + programIniPath() + ".damaged."))
        << MessageSink::shown().join('\n').toStdString();
    EXPECT_EQ(log.with("Damaged file " + programIniPath()).size(), 1) << log.all().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(programIni())) << "set aside, so that the folders can be saved again";
}

// A code and a password written in the clear by hand, in a whole file and
// in a damaged one that gives way to its copy.
TEST_F(SettingsAtStart, NoFileHoldsASecretInTheClearAfterAStart)
{
    const QByteArray secrets
        = "StreamTestUserID=tester\r\nStreamTestPassword=open sesame\r\nSecretPhoneCode=7654321\r\n";
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n" + secrets);
    TempDrives::writeFile(programIni(), categories);
    start();
    EXPECT_EQ(filesHolding("open sesame"), QStringList {});
    EXPECT_EQ(filesHolding("7654321"), QStringList {});
    ASSERT_TRUE(QFileInfo::exists(dataDir() + "/pelr.ini.lastgood"));

    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\n" + secrets + noiseBytes(4000));
    restart();
    ASSERT_TRUE(QFileInfo::exists(dataDir() + "/pelr.ini.damaged"));
    EXPECT_EQ(filesHolding("open sesame"), QStringList {});
    EXPECT_EQ(filesHolding("7654321"), QStringList {});
}
