// The files the program writes are its own, whatever was planted at their
// names: a file replaced beside its target takes no mode from a link's
// target, the temporary files a kill left are swept, and a link planted at a
// log's name is set aside so that the log's lines reach a file of the
// program's own.
#include "common/TempDrives.h"
#include "platform/FileBeside.h"
#include "platform/FileWriteQueue.h"
#include "support/LoggedLines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

mode_t modeOf(const QString& local)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(local).constData(), &info) == 0 ? info.st_mode : 0;
}

bool linkTo(const QString& target, const QString& local)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(local).constData()) == 0;
}

mode_t umaskNow()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

struct Planted {
    const char* what;
    // Makes what stands at the name before the write; `outside` is a folder beside the data.
    std::function<void(const QString& local, const QString& outside)> make;
    mode_t expected; // before the umask
};

const Planted planted[] = {
    { "nothing", [](const QString&, const QString&) {}, 0644 },
    { "a plain file of the program's own, 0640",
        [](const QString& local, const QString&) {
            TempDrives::writeFile(local, "old");
            ::chmod(QFile::encodeName(local).constData(), 0640);
        },
        0640 },
    { "a file of its own, set-user-ID and executable",
        [](const QString& local, const QString&) {
            TempDrives::writeFile(local, "old");
            ::chmod(QFile::encodeName(local).constData(), 04777);
        },
        0666 },
    { "a link to a set-user-ID program",
        [](const QString& local, const QString& outside) {
            const QString program = outside + "/passwd";
            TempDrives::writeFile(program, "#!");
            ::chmod(QFile::encodeName(program).constData(), 04755);
            linkTo(program, local);
        },
        0644 },
    { "a link to a world-writable device",
        [](const QString& local, const QString&) { linkTo("/dev/zero", local); }, 0644 },
    { "a link to a world-writable file",
        [](const QString& local, const QString& outside) {
            const QString open = outside + "/open.txt";
            TempDrives::writeFile(open, "x");
            ::chmod(QFile::encodeName(open).constData(), 0666);
            linkTo(open, local);
        },
        0644 },
};

}

// guide.xml and PlayLogs\MOVIES.txt written over what was planted at them, by
// the file writer as the program writes them: a plain file of the program's
// mode, never the link target's, and the target untouched.
TEST(FilesOfTheProgramsOwn, AFileReplacedBesideItsTargetHasTheProgramsMode)
{
    TempDrives drives;
    const QString outside = drives.root() + "/outside";
    QDir().mkpath(outside);
    QDir().mkpath(drives.drive('C') + "/Pellior3/playlists");
    QDir().mkpath(drives.drive('C') + "/Pellior3/PlayLogs");
    const mode_t mask = umaskNow();
    int n = 0;
    for (const Planted& plant : planted) {
        for (const char* name : { "playlists/guide.xml", "PlayLogs/MOVIES.txt" }) {
            SCOPED_TRACE(std::string(plant.what) + " at " + name);
            const QString local = drives.drive('C') + "/Pellior3/" + name;
            QFile::remove(local);
            QDir(outside).removeRecursively();
            QDir().mkpath(outside);
            plant.make(local, outside);
            const QByteArray content = "written " + QByteArray::number(++n);
            FileWriteQueue::replace("C:\\Pellior3\\" + QString(name).replace('/', '\\'), content);
            FileWriteQueue::drain();
            const mode_t mode = modeOf(local);
            EXPECT_TRUE(S_ISREG(mode));
            EXPECT_EQ(mode & 07777, plant.expected & ~mask) << std::oct << (mode & 07777);
            EXPECT_EQ(TempDrives::readFile(local), content);
        }
    }
    EXPECT_EQ(modeOf(outside + "/open.txt") & 0777, 0666u);
    EXPECT_EQ(TempDrives::readFile(outside + "/open.txt"), "x");
    // A file that holds a secret is its owner's alone, whatever stood there.
    const QString secret = drives.drive('C') + "/Pellior3/secret.ini";
    linkTo(outside + "/open.txt", secret);
    ASSERT_EQ(FileBeside::replaceOwnerOnly(secret, "code"), QString());
    EXPECT_EQ(modeOf(secret) & 07777, 0600u);
}

// What a kill during a write left beside its target goes at the folder's
// next write, and at start; what a writer still holds, a file of the same
// name of another's making and the program's own files stay.
TEST(FilesOfTheProgramsOwn, TheTemporariesAKillLeftAreSwept)
{
    TempDrives drives;
    const QString folder = drives.drive('C') + "/Pellior3";
    QDir().mkpath(folder);
    const auto oldFile = [&](const QString& name) {
        const QString local = folder + "/" + name;
        TempDrives::writeFile(local, "left");
        const utimbuf longAgo { 1000000000, 1000000000 };
        ::utime(QFile::encodeName(local).constData(), &longAgo);
        return local;
    };
    const QString left = oldFile("loudness-cache.txt.pellior-a1B2c3");
    const QString leftToo = oldFile("PlayList.Ref.pellior-ZZZZZZ");
    const QString held = oldFile("point.txt.pellior-q9q9q9");
    const QString notOurs = oldFile("clip.pellior-notes.txt");
    const QString tooShort = oldFile("guide.xml.pellior-abc");
    const QString linkName = folder + "/au.txt.pellior-LINKED";
    ASSERT_TRUE(linkTo(oldFile("elsewhere.txt"), linkName));
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(FileBeside::sweepLeftovers(folder), 2);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(leftToo));
    for (const QString& kept : { held, notOurs, tooShort, folder + "/elsewhere.txt" })
        EXPECT_TRUE(QFile::exists(kept)) << kept.toStdString();
    EXPECT_TRUE(QFileInfo(linkName).isSymLink());

    // A write into a folder first sweeps it; a write's own temporary is never swept.
    const QString other = drives.drive('C') + "/Other";
    QDir().mkpath(other);
    const QString leftInOther = other + "/queue.ref.pellior-000000";
    TempDrives::writeFile(leftInOther, "left");
    const utimbuf longAgo { 1000000000, 1000000000 };
    ::utime(QFile::encodeName(leftInOther).constData(), &longAgo);
    FileBeside writing(other + "/queue.ref");
    ASSERT_FALSE(writing.failed());
    EXPECT_FALSE(QFile::exists(leftInOther));
    ASSERT_TRUE(writing.write("new"));
    ASSERT_TRUE(writing.finish());
    const QStringList during = QDir(other).entryList(QDir::Files);
    ASSERT_EQ(during.size(), 1);
    ::utime(QFile::encodeName(other + "/" + during[0]).constData(), &longAgo);
    EXPECT_EQ(FileBeside::sweepLeftovers(other), 0);
    EXPECT_TRUE(writing.renameOver());
    EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList { "queue.ref" });
    EXPECT_EQ(TempDrives::readFile(other + "/queue.ref"), "new");
}

// A link planted at the day play log's or the SEQUENCE log's name is set
// aside, its target untouched, and the lines go to a file of the program's
// own there; a link planted while lines wait for their drive is set aside too.
TEST(FilesOfTheProgramsOwn, APlantedLinkNeverSilencesALog)
{
    TempDrives drives;
    const QString logs = drives.drive('C') + "/Pellior3/PlayLogs";
    QDir().mkpath(logs);
    const QString target = drives.root() + "/outside.txt";
    TempDrives::writeFile(target, "kept\r\n");
    const QString dangling = drives.root() + "/made.txt";
    LoggedLines log;
    for (const auto& [name, leadsTo] :
        { std::pair { "26Dec2026.txt", target }, { "SEQUENCE-20261226.txt", dangling } }) {
        SCOPED_TRACE(name);
        const QString local = logs + "/" + name;
        ASSERT_TRUE(linkTo(leadsTo, local));
        FileWriteQueue::append(QStringLiteral("C:\\Pellior3\\PlayLogs\\") + name, "MVL - one\r\n");
        FileWriteQueue::append(QStringLiteral("C:\\Pellior3\\PlayLogs\\") + name, "MVL - two\r\n");
        FileWriteQueue::drain();
        EXPECT_FALSE(QFileInfo(local).isSymLink());
        EXPECT_EQ(TempDrives::readFile(local), "MVL - one\r\nMVL - two\r\n");
        EXPECT_TRUE(QFileInfo(local + ".damaged").isSymLink());
        EXPECT_EQ(QFileInfo(local + ".damaged").symLinkTarget(), leadsTo);
        EXPECT_EQ(log.with("is set aside as " + local + ".damaged").size(), 1)
            << log.all().join('\n').toStdString();
    }
    EXPECT_EQ(TempDrives::readFile(target), "kept\r\n");
    EXPECT_FALSE(QFile::exists(dangling));
    EXPECT_TRUE(log.with("not used").isEmpty()) << log.all().join('\n').toStdString();
}

// A folder made at point.txt, rewritten every second and deleted at a
// stop, is named in the log once, not at each write.
TEST(FilesOfTheProgramsOwn, AFolderAtAStatusFileIsLoggedOnce)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Pellior3/point.txt");
    LoggedLines log;
    for (int second = 0; second < 6; ++second) {
        FileWriteQueue::replace("C:\\Pellior3\\point.txt", " " + QByteArray::number(second) + " \r\n");
        if (second == 3) FileWriteQueue::remove("C:\\Pellior3\\point.txt");
        FileWriteQueue::drain();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(log.with("point.txt").size(), 1) << log.all().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(drives.drive('C') + "/Pellior3/point.txt").isDir());
}
