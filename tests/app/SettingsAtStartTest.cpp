// The settings files as the program's start finds them: a damaged one gives
// way to the last copy that read whole, or is named when there is none, and
// no file of the data or program folder holds a secret in the clear.
#include "FreshStartFixture.h"
#include "app/ProgramStartUp.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/frmMain.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "platform/SecretCode.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <memory>

namespace {

class SettingsAtStart : public FreshStartFixture {
protected:
    // No message window of a test before.
    SettingsAtStart() { QApplication::closeAllWindows(); }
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

    // The texts the operator reads in the message window, pressing OK until it closes.
    static QStringList readMessages()
    {
        QStringList read;
        while (read.size() < 20) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            const auto box = std::find_if(windows.cbegin(), windows.cend(),
                [](const QWidget* w) { return w->isVisible() && w->windowTitle() == "Message!"; });
            if (box == windows.cend()) break;
            read << (*box)->findChild<QLabel*>()->text();
            (*box)->findChild<QPushButton*>()->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return read;
    }

    std::unique_ptr<frmMain> menu;
};

const QByteArray categories = "[General]\r\nVideoPath1=C:\\Media\\Movies\r\ncatName1=Movies\r\n";

QString damagedMessage(const QString& path, const QString& outcome)
{
    return "The settings file " + path + " is damaged: " + outcome + " The damaged file is kept as " + path
        + ".damaged.";
}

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
    writeEditionIni("LogServiceAddress=127.0.0.1:0\r\nDIRECTSTART=1\r\n");
    PlaylistEntry entry;
    entry.File = "clip1.mp4";
    entry.CAT = 1;
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", { entry });
    TempDrives::writeFile(programIni(), noiseBytes(3 << 20));
    const LoggedLines log;
    start();
    // The auto start, as the menu's timer presses it, puts its own message up.
    menu->tmrDirectStart_Timer();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MessageSink::shown().contains("The settings file " + programIniPath()
        + " is damaged: settings that cannot be read from it take their defaults. The damaged file is kept "
          "as "
        + programIniPath() + ".damaged."))
        << MessageSink::shown().join('\n').toStdString();
    EXPECT_EQ(log.with("Damaged file " + programIniPath()).size(), 1) << log.all().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(programIni())) << "set aside, so that the folders can be saved again";
    // The operator reads it first, and every message after it in turn.
    const QStringList read = readMessages();
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.first(),
        damagedMessage(programIniPath(), "settings that cannot be read from it take their defaults."));
    QStringList shown = MessageSink::shown();
    shown.removeDuplicates();
    EXPECT_EQ(read, shown);
    EXPECT_EQ(read.filter("The folder of category 1 cannot be reached!").size(), 1)
        << read.join('\n').toStdString();
}

// A settings file cut short while the program was down, inside a line (to
// 30 bytes) or at the line's end nearest its half: the next start is back on
// its last good copy with every key it had, the copy as it was, and the
// operator reads which file it was before any other message.
TEST_F(SettingsAtStart, ACutSettingsFileGivesWayToItsLastGoodCopy)
{
    const QByteArray folders = "[General]\r\nVideoPath1=C:\\Media\\Movies\r\nVideoPath2=C:\\Media\\Songs\r\n"
                               "VideoPath3=C:\\Media\\Fillers\r\nAdPath=C:\\Media\\ads\r\n";
    const QByteArray keys
        = "LogServiceAddress=127.0.0.1:0\r\nShowCrawlers=1\r\nScrollFileForSession=Today.sc\r\n"
          "ShowTimeBox=1\r\nInfoLine1show=1\r\nInfoLine2show=1\r\n";
    for (const char* folder : { "Movies", "Songs", "Fillers", "ads" })
        QDir().mkpath(drives.drive('C') + "/Media/" + folder);
    const auto halfAtALineEnd
        = [](const QByteArray& bytes) { return bytes.first(bytes.indexOf('\n', bytes.size() / 2) + 1); };
    const struct {
        const char* what;
        bool programFolder;
        bool atLineEnd;
    } cuts[] = {
        { "program folder, 30 bytes", true, false },
        { "program folder, half", true, true },
        { "data folder, 30 bytes", false, false },
        { "data folder, half", false, true },
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        writeEditionIni(keys);
        TempDrives::writeFile(programIni(), folders);
        restart();
        const QString file = cut.programFolder ? programIni() : dataDir() + "/pelr.ini";
        const QString path = cut.programFolder ? programIniPath() : App.DataFolder + "\\pelr.ini";
        const QByteArray good = TempDrives::readFile(file);
        ASSERT_EQ(TempDrives::readFile(file + ".lastgood"), good);
        TempDrives::writeFile(file, cut.atLineEnd ? halfAtALineEnd(good) : good.first(30));
        readMessages();
        const LoggedLines log;
        restart();
        EXPECT_EQ(Settings.run.CategoryFolders[1], "C:\\Media\\Movies");
        EXPECT_EQ(Settings.run.CategoryFolders[2], "C:\\Media\\Songs");
        EXPECT_EQ(Settings.run.CategoryFolders[3], "C:\\Media\\Fillers");
        EXPECT_EQ(Settings.run.AdFolder, "C:\\Media\\ads");
        EXPECT_EQ(Settings.scroll.ShowCrawlers, 1);
        EXPECT_EQ(Settings.scroll.ScrollFileForSession, "Today.sc");
        EXPECT_EQ(Settings.playout.ShowTimeBox, 1);
        EXPECT_EQ(Settings.news.InfoLine2show, 1);
        EXPECT_EQ(TempDrives::readFile(file), good);
        EXPECT_EQ(TempDrives::readFile(file + ".lastgood"), good) << "the copy as it was";
        EXPECT_EQ(log.with("Damaged file " + path).size(), 1) << log.all().join('\n').toStdString();
        const QStringList read = readMessages();
        ASSERT_FALSE(read.isEmpty());
        // A case before over the same file kept its own damaged copy.
        const QString copy = path + (cut.atLineEnd ? ".damaged2" : ".damaged");
        EXPECT_EQ(read.first(),
            "The settings file " + path
                + " is damaged: the last settings that loaded whole are used again. The damaged file is kept "
                  "as "
                + copy + ".");
    }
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

// Settings files over their bound, of 1.5 MB and of 18.6 MB (more than any
// list the program reads), with the code and the password in the clear in
// their first megabyte and again further on, beside a program-folder file
// with them: after three starts no file of either folder holds them so,
// every one of the settings files is the program's alone, and one damaged
// copy is kept.
TEST_F(SettingsAtStart, StartsOverSettingsFilesOverTheirBoundKeepNoSecretInTheClear)
{
    const QByteArray secrets
        = "StreamTestUserID=tester\r\nStreamTestPassword=open sesame\r\nSecretPhoneCode=7654321\r\n";
    for (const qsizetype size : { qsizetype(1.5 * (1 << 20)), qsizetype(18.6 * (1 << 20)) }) {
        SCOPED_TRACE(size);
        QByteArray lines = "[General]\r\nLogServiceAddress=127.0.0.1:0\r\n" + secrets;
        for (int n = 0; lines.size() < size; ++n) {
            lines += "Pad" + QByteArray::number(n) + '=' + QByteArray(60, 'p') + "\r\n";
            if (n == 20000) lines += secrets;
        }
        for (const QString& file : QDir(dataDir()).entryList({ "pelr.ini*" }))
            QFile::remove(dataDir() + "/" + file);
        TempDrives::writeFile(dataDir() + "/pelr.ini", lines);
        TempDrives::writeFile(programIni(), categories + secrets);
        for (int start = 0; start < 3; ++start)
            restart();
        EXPECT_EQ(filesHolding("open sesame"), QStringList {});
        EXPECT_EQ(filesHolding("7654321"), QStringList {});
        EXPECT_EQ(QDir(dataDir()).entryList({ "pelr.ini.damaged*" }), QStringList { "pelr.ini.damaged" });
        EXPECT_EQ(QDir(drives.programDir()).entryList({ "pelr.ini.damaged*" }), QStringList {});
        for (const QString& folder : { dataDir(), drives.programDir() })
            for (const QFileInfo& file : QDir(folder).entryInfoList({ "pelr.ini*" }))
                EXPECT_EQ(file.permissions()
                        & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                    0)
                    << file.filePath().toStdString();
        EXPECT_LT(QFileInfo(dataDir() + "/pelr.ini").size(), 1 << 20);
        EXPECT_EQ(Settings.run.CategoryFolders[1], "C:\\Media\\Movies");
        EXPECT_TRUE(SecretCode::matches(Settings.playout.SecretPhoneCode, 7654321));
    }
}
