// Things planted at the names of the program's files: a FIFO, a link to a
// device, a folder, a link to another file. Every reader and appender goes on
// at once without using them, and the log names each plant once.
#include "common/TempDrives.h"
#include "platform/BoundedRead.h"
#include "platform/ProfileFile.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/UnwrittenFolder.h"
#include "platform/WholeAppend.h"
#include "support/LoggedLines.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Plant {
    const char* what;
    std::function<bool(const QString& local, const QString& elsewhere)> make;
};

bool linkTo(const QString& target, const QString& local)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(local).constData()) == 0;
}

const Plant plants[] = {
    { "a FIFO",
        [](const QString& local, const QString&) { return ::mkfifo(QFile::encodeName(local), 0600) == 0; } },
    { "a link to a device", [](const QString& local, const QString&) { return linkTo("/dev/zero", local); } },
    { "a folder", [](const QString& local, const QString&) { return QDir().mkdir(local); } },
    { "a link to a folder",
        [](const QString& local, const QString& elsewhere) {
            return QDir().mkpath(elsewhere + "/folder") && linkTo(elsewhere + "/folder", local);
        } },
};

// The error number `use` raised, 0 for none.
int raised(const std::function<void()>& use)
{
    try {
        use();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}

TEST(PlantedFiles, NoReaderOrAppenderUsesWhatIsNotAPlainFile)
{
    TempDrives drives;
    const QString elsewhere = drives.root() + "/elsewhere";
    QDir().mkpath(drives.drive('C') + "/Data");
    int n = 0;
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        const QString name = QStringLiteral("file%1.txt").arg(++n);
        const QString path = "C:\\Data\\" + name;
        const QString local = drives.drive('C') + "/Data/" + name;
        ASSERT_TRUE(plant.make(local, elsewhere));
        const LoggedLines log;
        for (int time = 0; time < 2; ++time) {
            QString value;
            EXPECT_EQ(ProfileFile::getString(path, "General", "Key", 100, &value), 0);
            EXPECT_NE(raised([&] { TextFile::readLines(path); }), 0);
            EXPECT_NE(raised([&] { RecordFile::readAll(path, 10); }), 0);
            EXPECT_EQ(raised([&] { RecordFile(path, 10).append(Record::fromBytes("0123456789")); }),
                Err::PathFileAccess);
            EXPECT_EQ(raised([&] { BoundedRead::readFile(local, path, 100); }), Err::PathFileAccess);
            EXPECT_EQ(raised([&] { TextFile::appendLine(path, "a line"); }), Err::PathFileAccess);
            EXPECT_TRUE(WholeAppend::to(local, "a line\r\n").planted);
            EXPECT_TRUE(WholeAppend::toExisting(local, "a line\r\n").planted);
        }
        EXPECT_EQ(log.with(local).size(), 1) << log.all().join('\n').toStdString();
    }
    EXPECT_EQ(QDir(elsewhere + "/folder").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
}

// A link at a file's name leads elsewhere: nothing is added there, and a new
// file of the program's own is not made through a link that leads nowhere.
TEST(PlantedFiles, AppendsNeverFollowALink)
{
    TempDrives drives;
    const QString target = drives.root() + "/outside.txt";
    TempDrives::writeFile(target, "kept\r\n");
    const QString log = drives.drive('C') + "/PlayLogs/log.txt";
    QDir().mkpath(drives.drive('C') + "/PlayLogs");
    ASSERT_TRUE(linkTo(target, log));
    const QString dangling = drives.drive('C') + "/PlayLogs/SEQUENCE.txt";
    ASSERT_TRUE(linkTo(drives.root() + "/made.txt", dangling));

    EXPECT_TRUE(WholeAppend::to(log, "a line\r\n").planted);
    EXPECT_TRUE(WholeAppend::toExisting(log, "a line\r\n").planted);
    EXPECT_TRUE(WholeAppend::to(dangling, "a line\r\n").planted);
    EXPECT_EQ(raised([] { TextFile::appendLine("C:\\PlayLogs\\log.txt", "a line"); }), Err::PathFileAccess);
    EXPECT_EQ(raised([] { RecordFile("C:\\PlayLogs\\SEQUENCE.txt", 10); }), Err::PathFileAccess);
    EXPECT_EQ(TempDrives::readFile(target), "kept\r\n");
    EXPECT_FALSE(QFile::exists(drives.root() + "/made.txt"));

    // The program's own file still takes its lines, and a link to one is read.
    const QString own = drives.drive('C') + "/PlayLogs/own.txt";
    EXPECT_TRUE(WholeAppend::to(own, "a line\r\n").written);
    EXPECT_TRUE(WholeAppend::toExisting(own, "two\r\n").written);
    EXPECT_EQ(TempDrives::readFile(own), "a line\r\ntwo\r\n");
    EXPECT_EQ(TextFile::readLines("C:\\PlayLogs\\log.txt"), QStringList { "kept" });
}

// A file whose size reads far beyond its kind's bound costs nothing to refuse.
TEST(PlantedFiles, ASparseFileIsRefusedUnread)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/pelr.ini";
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(qint64(3) << 30));
    file.close();
    EXPECT_EQ(raised([&] { BoundedRead::readFile(local, "C:\\pelr.ini", BoundedRead::SettingsLimit); }),
        Err::OutOfMemory);
    QString value;
    EXPECT_EQ(raised([&] { ProfileFile::getString("C:\\pelr.ini", "General", "Key", 100, &value); }),
        Err::OutOfMemory);
}

// A side file names a file by its Windows path; a folder on the way that is
// a link leading out of the drive makes it no file of the drive.
TEST(PlantedFiles, ASideFileIsNotTakenOutOfItsDriveByALink)
{
    TempDrives drives;
    const QString outside = drives.root() + "/outside";
    QDir().mkpath(outside);
    QDir().mkpath(drives.drive('C') + "/Data/Own");
    ASSERT_TRUE(linkTo(outside, drives.drive('C') + "/Data/Out"));
    ASSERT_TRUE(linkTo(drives.drive('C') + "/Data/Own", drives.drive('C') + "/Data/In"));
    QString why;
    EXPECT_FALSE(UnwrittenFolder::onMappedDrive("C:\\Data\\Out\\log.txt", why));
    EXPECT_TRUE(why.contains("outside its drive")) << why.toStdString();
    EXPECT_FALSE(UnwrittenFolder::onMappedDrive("C:\\Data\\Out\\New\\log.txt", why));
    EXPECT_TRUE(UnwrittenFolder::onMappedDrive("C:\\Data\\In\\log.txt", why));
    EXPECT_TRUE(UnwrittenFolder::onMappedDrive("C:\\Data\\New\\log.txt", why));
    EXPECT_TRUE(UnwrittenFolder::onMappedDrive("C:\\log.txt", why));
}

// A plain file of another user at a log's name takes none of the program's lines.
TEST(PlantedFiles, AFileOfAnotherUserTakesNoLines)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
    TempDrives drives;
    const QString log = drives.drive('C') + "/log.txt";
    TempDrives::writeFile(log, "theirs\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(log).constData(), 4242, 4242), 0);
    EXPECT_TRUE(WholeAppend::to(log, "a line\r\n").planted);
    EXPECT_TRUE(WholeAppend::toExisting(log, "a line\r\n").planted);
    EXPECT_EQ(TempDrives::readFile(log), "theirs\r\n");
}
