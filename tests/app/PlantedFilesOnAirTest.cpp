// Things planted in the data and program folders while the program was
// down: a folder, a FIFO or a link to a device at a settings file's name, a
// FIFO or a link at the day's play log, a sparse settings file of 3 GB. The
// program comes on air by itself all the same, names each plant once and
// ends on SIGTERM within the bound.
#include "ProgramRun.h"
#include "platform/VbValue.h"
#include "support/ServeUntil.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool linkTo(const QString& target, const QString& local)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(local).constData()) == 0;
}

bool makeFifo(const QString& local) { return ::mkfifo(QFile::encodeName(local).constData(), 0600) == 0; }

// The largest resident memory of the process `pid` so far, in MB (0 once it has ended).
qint64 peakMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() >> 10;
    return 0;
}

class PlantedFilesOnAir : public ProgramRun {
protected:
    // The day's play log, where the program appends its lines.
    QString dayLog() const { return data("PlayLogs/" + Vb::logDateName(QDate::currentDate()) + ".txt"); }

    // The largest resident memory the program reached while the test looked, in MB.
    qint64 watchedPeak() const { return m_peak; }

    void watchMemory()
    {
        QObject::connect(&m_watch, &QTimer::timeout,
            [this] { m_peak = std::max(m_peak, peakMegabytes(program.processId())); });
        m_watch.start(100);
    }

    // The lines of the diagnostic log that name `file`.
    qsizetype linesNaming(const QString& file) const { return diagnosticLines().filter(file).size(); }

private:
    QTimer m_watch;
    qint64 m_peak = 0;
};

// Resident memory of a run on air in the sanitizer build stays well below
// this; a settings reader that took a device without bound passed it in a second.
constexpr qint64 MemoryBoundMb = 1000;

}

// After a clean run, the data or the program folder's settings file is a
// folder or a link to /dev/zero: it is set aside, and the restart is on air
// from its last good copy.
TEST_F(PlantedFilesOnAir, ASettingsFileThatIsNoPlainFileGivesWayToItsCopy)
{
    const struct {
        const char* what;
        bool programFolder;
        std::function<bool(const QString&)> plant;
    } plants[] = {
        { "a folder in the data folder", false, [](const QString& local) { return QDir().mkdir(local); } },
        { "a link to /dev/zero in the program folder", true,
            [](const QString& local) { return linkTo("/dev/zero", local); } },
    };
    watchMemory();
    for (const auto& plant : plants) {
        SCOPED_TRACE(plant.what);
        const QString ini = plant.programFolder ? drives.programDir() + "/pelr.ini" : data("pelr.ini");
        ASSERT_NO_FATAL_FAILURE(restartOnAirAfter(ini, [&] {
            QFile::remove(ini);
            ASSERT_TRUE(plant.plant(ini));
        }));
        EXPECT_LT(watchedPeak(), MemoryBoundMb);
        EXPECT_TRUE(QFileInfo(ini).isFile() && !QFileInfo(ini).isSymLink());
        const QString path
            = plant.programFolder ? drives.programDir() + "\\pelr.ini" : "C:\\Pellior3\\pelr.ini";
        EXPECT_EQ(linesNaming("Damaged file " + path + " - "), 1)
            << diagnosticLines().join('\n').toStdString();
    }
}

// After a clean run, a FIFO at the data folder's settings file, a 3 GB
// sparse settings file in the program folder: on air from the copies, and
// no file the program writes is anywhere near the size the sparse one reads.
TEST_F(PlantedFilesOnAir, AFifoOrASparseSettingsFileGivesWayToItsCopy)
{
    const QString programIni = drives.programDir() + "/pelr.ini";
    ASSERT_NO_FATAL_FAILURE(restartOnAirAfter(data("pelr.ini"), [&] {
        QFile::remove(data("pelr.ini"));
        ASSERT_TRUE(makeFifo(data("pelr.ini")));
        QFile sparse(programIni);
        ASSERT_TRUE(sparse.open(QIODevice::ReadWrite) && sparse.resize(qint64(3) << 30));
    }));
    EXPECT_EQ(diagnosticLines().filter("Damaged file").filter("pelr.ini").size(), 2);
    for (const QString& folder : { drives.root(), state.path() }) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            struct stat info { };
            ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &info), 0);
            EXPECT_LT(qint64(info.st_blocks) * 512, qint64(2) << 20) << file.toStdString();
        }
    }
}

// A FIFO at the day's play log: the program is on air, writes nothing
// through it, names the plant once, and ends on SIGTERM within the bound.
TEST_F(PlantedFilesOnAir, AFifoAtTheDayLogHoldsNothing)
{
    prepareSession(3);
    QDir().mkpath(data("PlayLogs"));
    ASSERT_TRUE(makeFifo(dayLog()));
    start();
    // The first entry's line is the first append to the day's log.
    EXPECT_TRUE(serveUntil([&] { return linesNaming("Damaged file " + dayLog()) > 0; }, 60000))
        << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(stopWith(SIGTERM));
    EXPECT_EQ(linesNaming("Damaged file " + dayLog()), 1) << diagnosticLines().join('\n').toStdString();
}

// A link at the day's play log, to a file elsewhere or to nowhere: it is set
// aside, nothing is written through it, and the session's lines reach a log
// of the program's own at its name.
TEST_F(PlantedFilesOnAir, ALinkAtTheDayLogIsSetAsideAndTheLogWritten)
{
    const QString outside = drives.root() + "/outside.txt";
    for (const bool leadsNowhere : { false, true }) {
        SCOPED_TRACE(leadsNowhere ? "a link to nowhere" : "a link to a file");
        const QString target = leadsNowhere ? drives.root() + "/made.txt" : outside;
        TempDrives::writeFile(outside, "kept\r\n");
        prepareSession(3);
        QDir().mkpath(data("PlayLogs"));
        QFile::remove(dayLog());
        QFile::remove(dayLog() + ".damaged");
        ASSERT_TRUE(linkTo(target, dayLog()));
        QFile::remove(runtime.path() + "/pellior3.lock");
        const QString setAside = "is set aside as " + dayLog() + ".damaged";
        const qsizetype before = linesNaming(setAside);
        start();
        EXPECT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000)) << diagnosticLines().join('\n').toStdString();
        EXPECT_TRUE(stopWith(SIGTERM));
        EXPECT_FALSE(QFileInfo(dayLog()).isSymLink());
        EXPECT_TRUE(QFileInfo(dayLog() + ".damaged").isSymLink());
        EXPECT_EQ(linesNaming(setAside), before + 1);
        EXPECT_EQ(TempDrives::readFile(outside), "kept\r\n");
        EXPECT_FALSE(QFile::exists(drives.root() + "/made.txt"));
    }
}

// A FIFO at the queue's file: the program starts, names it, and ends on SIGTERM within the bound.
TEST_F(PlantedFilesOnAir, AFifoAtTheQueueHoldsNothing)
{
    prepareSession(1);
    QFile::remove(data("PlayList.Ref"));
    ASSERT_TRUE(makeFifo(data("PlayList.Ref")));
    start();
    ASSERT_TRUE(waitForMenu());
    EXPECT_TRUE(serveUntil([&] { return linesNaming(data("PlayList.Ref")) >= 1; }, 20000))
        << diagnosticLines().join('\n').toStdString();
    EXPECT_TRUE(stopWith(SIGTERM));
}

// A data settings file of a section and no key, or an empty one, on a first
// start: no damaged file.
TEST_F(PlantedFilesOnAir, ASettingsFileOfNoKeyYetIsNoDamagedFile)
{
    for (const QByteArray& settings : { QByteArray("[General]\r\n"), QByteArray() }) {
        SCOPED_TRACE(settings.constData());
        TempDrives::writeFile(data("pelr.ini"), settings);
        QFile::remove(data("pelr.ini.lastgood"));
        QFile::remove(runtime.path() + "/pellior3.lock");
        start();
        ASSERT_TRUE(waitForMenu());
        EXPECT_TRUE(stopWith(SIGTERM));
        EXPECT_EQ(diagnosticLines().filter("Damaged file").size(), 0)
            << diagnosticLines().join('\n').toStdString();
        EXPECT_EQ(TempDrives::readFile(data("pelr.ini.lastgood")), settings);
    }
}
