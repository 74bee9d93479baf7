// The files a session writes are the program's own, whatever was planted at
// their names while it was down, and no temporary file a kill left during a
// write outlives the next start. The program as its entry builds it.
#include "ProgramRun.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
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

// A temporary file as a write killed long ago left it.
void leaveTemporary(const QString& local)
{
    TempDrives::writeFile(local, "half a write");
    const utimbuf longAgo { 1000000000, 1000000000 };
    ::utime(QFile::encodeName(local).constData(), &longAgo);
}

QStringList temporariesBelow(const QString& folder)
{
    QStringList found;
    QDirIterator files(folder, { "*.pellior-*" }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

}

// Links to a set-user-ID program and to a world-writable device at the play
// logs' list of movies and at the audio level file: each is written as a
// plain file of the program's mode, the targets untouched; the temporary
// files of writes a kill cut short are gone once the program has started.
TEST_F(ProgramRun, TheFilesASessionWritesAreItsOwnAndNoTemporaryOutlivesAStart)
{
    prepareSession(3);
    QDir().mkpath(data("PlayLogs"));
    const QString program = drives.root() + "/passwd";
    TempDrives::writeFile(program, "#!/bin/true\n");
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 04755), 0);
    ASSERT_TRUE(linkTo(program, data("PlayLogs/MOVIES.txt")));
    ASSERT_TRUE(linkTo("/dev/zero", data("au.txt")));
    for (const QString& left : { data("loudness-cache.txt.pellior-Ab12Cd"),
             data("PlayList.Ref.pellior-000000"), data("PlayLogs/ADS.txt.pellior-zZ9yY8") })
        leaveTemporary(left);

    start();
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(serveUntil([&] { return temporariesBelow(data("")).isEmpty(); }, 10000))
        << temporariesBelow(data("")).join('\n').toStdString();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 2; }, 60000))
        << diagnosticLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));

    const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    for (const QString& written : { data("PlayLogs/MOVIES.txt"), data("au.txt") }) {
        const mode_t mode = modeOf(written);
        EXPECT_TRUE(S_ISREG(mode)) << written.toStdString();
        EXPECT_EQ(mode & 07777, 0644 & ~mask) << written.toStdString() << " " << std::oct << (mode & 07777);
    }
    EXPECT_FALSE(TempDrives::readFile(data("PlayLogs/MOVIES.txt")).isEmpty());
    EXPECT_EQ(modeOf(program) & 07777, 04755u);
    EXPECT_EQ(TempDrives::readFile(program), "#!/bin/true\n");
    EXPECT_EQ(temporariesBelow(data("")), QStringList {});
}

// A folder made at point.txt while the program was down: the session airs,
// the resume point is rewritten every second and deleted at each change,
// and the log names the file once.
TEST_F(ProgramRun, AFolderAtTheResumePointIsLoggedOnce)
{
    prepareSession(8, {}, {}, 2);
    QDir().mkpath(data("point.txt"));
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 5; }, 60000))
        << diagnosticLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));
    EXPECT_EQ(diagnosticLines().filter("point.txt").size(), 1) << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(data("point.txt")).isDir());
}
