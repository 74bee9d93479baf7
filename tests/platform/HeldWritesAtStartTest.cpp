// What a run before this one left in the side files of its held writes, as
// the next start finds it: damaged by a power cut, emptied, or planted. Only
// whole lines as the program writes them go back, and only into files of a
// mapped drive whose side file is filed under the hash of their name; the
// rest is set aside and named in the log, and nothing outside the drives is
// created, changed or followed.
#include "TempStateHome.h"
#include "common/TempDrives.h"
#include "platform/FileWriteQueue.h"
#include "platform/UnwrittenFiles.h"
#include "platform/UnwrittenFolder.h"
#include "platform/UnwrittenLines.h"
#include "support/LoggedLines.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Log = "D:\\Pellior3\\PlayLogs\\25Dec2026.txt";

class HeldWritesAtStart : public testing::Test {
protected:
    HeldWritesAtStart() { QDir().mkpath(logs); }
    ~HeldWritesAtStart() override
    {
        EXPECT_TRUE(serveUntil([] { return !FileWriteQueue::pending(Log); }, 10000));
        FileWriteQueue::drain();
    }

    QString logFile() const { return logs + "/25Dec2026.txt"; }
    QString logSide() const { return UnwrittenLines::sideFileOf(logFile().toLower()); }
    static void plant(const QString& sideFile, const QByteArray& bytes)
    {
        QDir().mkpath(UnwrittenFolder::path());
        TempDrives::writeFile(sideFile, bytes);
    }
    static void plantLink(const QString& sideFile, const QString& target)
    {
        QDir().mkpath(UnwrittenFolder::path());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(sideFile).constData()), 0);
    }
    static bool isEntry(const QString& name)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(name).constData(), &info) == 0;
    }
    // What a start does with them.
    static void start()
    {
        FileWriteQueue::takeBackKeptFiles();
        FileWriteQueue::takeBackKeptLines();
        FileWriteQueue::drain();
    }

    TempStateHome state;
    TempDrives drives;
    const QString logs = drives.drive('D') + "/Pellior3/PlayLogs";
};

}

// A side file cut inside a line by a power cut, or with bytes that are not
// text: its whole lines go back, the rest is set aside with a count in the log.
TEST_F(HeldWritesAtStart, OnlyWholeLinesAsTheProgramWritesThemGoBack)
{
    struct Case {
        const char* what;
        QByteArray lines;
        QByteArray written;
        QByteArray setAside;
        int setAsideLines = 1;
    };
    const QByteArray binary = QByteArray("MVL - 25/12/2026 17:14:20  -  ") + QByteArray(300, '\x01') + "b.mp4\r\n";
    const Case cases[] = {
        { "whole", "MVL - a.mp4\r\nMVL - b.mp4\r\n", "MVL - a.mp4\r\nMVL - b.mp4\r\n", {}, 0 },
        { "cut inside its last line", "MVL - a.mp4\r\nMVL - 25/12/2026 17:14:12  - ", "MVL - a.mp4\r\n",
            "MVL - 25/12/2026 17:14:12  - " },
        { "binary inside a line", "MVL - a.mp4\r\n" + binary + "MVL - c.mp4\r\n", "MVL - a.mp4\r\nMVL - c.mp4\r\n",
            binary },
        { "a line without its CR, a NUL", QByteArray("one\ntwo\r\nth\0ree\r\n", 17), "two\r\n",
            QByteArray("one\nth\0ree\r\n", 12), 2 },
        { "nothing whole", "25-12-2026 17", {}, "25-12-2026 17" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedLines log;
        QFile::remove(logFile());
        plant(logSide(), Log.toUtf8() + '\n' + c.lines);
        start();
        ASSERT_TRUE(serveUntil([] { return !FileWriteQueue::pending(Log); }, 10000));
        EXPECT_EQ(TempDrives::readFile(logFile()), c.written);
        EXPECT_FALSE(isEntry(logSide())) << "the side file goes once its lines are written";
        const QString aside = logSide() + ".damaged";
        EXPECT_EQ(TempDrives::readFile(aside), c.setAside);
        EXPECT_EQ(isEntry(aside), !c.setAside.isEmpty());
        if (!c.setAside.isEmpty()) {
            EXPECT_EQ(log.with(QStringLiteral("%1 lines kept in %2 for %3 do not read as the program writes them")
                                   .arg(c.setAsideLines)
                                   .arg(logSide(), Log))
                          .size(),
                1)
                << log.all().join('\n').toStdString();
            EXPECT_EQ(log.with("set aside in " + aside).size(), 1) << log.all().join('\n').toStdString();
        }
        QFile::remove(aside);
    }
}

// Side files that name a file outside the mapped drives, or that are not
// what their name says, write nothing anywhere: each is set aside and logged.
TEST_F(HeldWritesAtStart, SideFilesNamingAnythingButTheirFileOfAMappedDriveTouchNothing)
{
    QTemporaryDir outside;
    const QString victim = outside.path() + "/x.txt";
    const QByteArray victimsOwn = "the victim's own\r\n";
    TempDrives::writeFile(victim, victimsOwn);
    const UnwrittenFiles::Stamp victimStamp = UnwrittenFiles::Stamp::of(victim);
    const QString relative = "pellior-planted-" + QFileInfo(outside.path()).fileName() + ".txt";
    const QString windowsVictim = QString(victim).replace('/', '\\');
    const QString queue = drives.drive('D') + "/Pellior3/PlayList.Ref";
    const QString queueSide = UnwrittenFiles::sideFileOf(queue.toLower());
    const auto contentFor = [](const QString& path, const QByteArray& stamp) {
        return path.toUtf8() + '\n' + stamp + "\nplanted content";
    };
    struct Case {
        const char* what;
        QString sideFile;
        std::optional<QByteArray> bytes; // a link to the victim when none
        QString fault;
    };
    const QString victimSide = UnwrittenLines::sideFileOf(victim.toLower());
    const Case cases[] = {
        { "lines for a local path", victimSide, windowsVictim.toUtf8() + "\nplanted\r\n", "it names no file of a drive" },
        { "lines for a relative path", UnwrittenLines::sideFileOf(relative.toLower()),
            relative.toUtf8() + "\nplanted\r\n", "it names no file of a drive" },
        { "lines for a drive not mapped", logSide(), "Q:\\x.txt\nplanted\r\n", "its drive is not mapped" },
        { "lines under another file's name", logSide(), "D:\\Pellior3\\other.txt\nplanted\r\n",
            "it is not the side file of the file it names" },
        { "lines without a header", logSide(), "planted\r\n", "it does not begin with the path of its file" },
        { "lines, emptied", logSide(), "", "it does not begin with the path of its file" },
        { "lines, a link", logSide(), std::nullopt, "a link" },
        { "content for a local file, with its true stamp", UnwrittenFiles::sideFileOf(victim.toLower()),
            contentFor(windowsVictim, QByteArray::number(victimStamp.size) + ' ' + victimStamp.hash.toHex()),
            "it names no file of a drive" },
        { "content for a relative path", UnwrittenFiles::sideFileOf(relative.toLower()),
            contentFor(relative, "absent"), "it names no file of a drive" },
        { "content, a link", queueSide, std::nullopt, "a link" },
        { "content with a damaged stamp", queueSide, contentFor(queue, "12 zz"),
            "it does not begin with its file's path and stamp" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoggedLines log;
        if (c.bytes)
            plant(c.sideFile, *c.bytes);
        else
            plantLink(c.sideFile, victim);
        start();

        EXPECT_EQ(TempDrives::readFile(victim), victimsOwn);
        EXPECT_EQ(UnwrittenFiles::Stamp::of(victim), victimStamp);
        EXPECT_FALSE(QFile::exists(relative));
        EXPECT_FALSE(QFile::exists(drives.drive('D') + "/Pellior3/other.txt"));
        EXPECT_FALSE(QFile::exists(logFile()));
        EXPECT_FALSE(QFile::exists(queue));
        EXPECT_FALSE(isEntry(c.sideFile));
        const QString aside = c.sideFile + ".damaged";
        EXPECT_TRUE(isEntry(aside)) << "set aside, not lost";
        EXPECT_EQ(log.with("not a file of unwritten").filter(c.sideFile + " - " + c.fault).size(), 1)
            << log.all().join('\n').toStdString();
        QFile::remove(aside);
    }
}

// A state folder whose side-file folder is a link elsewhere is neither read nor written through.
TEST_F(HeldWritesAtStart, AFolderPlantedAsALinkIsNotUsed)
{
    QTemporaryDir elsewhere;
    QDir().mkpath(QFileInfo(UnwrittenFolder::path()).path());
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                  QFile::encodeName(UnwrittenFolder::path()).constData()),
        0);
    const QString side = elsewhere.path() + "/" + QFileInfo(logSide()).fileName();
    TempDrives::writeFile(side, Log.toUtf8() + "\nplanted\r\n");
    start();
    EXPECT_FALSE(QFile::exists(logFile()));
    EXPECT_EQ(TempDrives::readFile(side), Log.toUtf8() + "\nplanted\r\n");
    EXPECT_FALSE(UnwrittenLines::replace(logSide(), Log, "new\r\n").isEmpty());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files), QStringList { QFileInfo(side).fileName() });
}

// The temporary files of side-file writes that a kill cut short go at the next start; nothing else does.
TEST_F(HeldWritesAtStart, WritesCutShortLeaveNoTemporaryFiles)
{
    LoggedLines log;
    const QString queueSide = UnwrittenFiles::sideFileOf((drives.drive('D') + "/pellior3/playlist.ref"));
    plant(queueSide + ".Ab12Cd", "cut");
    plant(logSide() + ".pellior-x9Y8z7", "cut");
    plant(logSide() + ".damaged", "kept for the operator");
    start();
    EXPECT_EQ(QDir(UnwrittenFolder::path()).entryList(QDir::Files),
        QStringList { QFileInfo(logSide()).fileName() + ".damaged" });
    EXPECT_EQ(log.with("2 side files that a kill or a power cut left half written are removed").size(), 1)
        << log.all().join('\n').toStdString();
}
