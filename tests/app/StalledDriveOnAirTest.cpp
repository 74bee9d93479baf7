// The program on air with a data drive that stalls or refuses: no entry
// change waits for it, a stop signal ends the program within its bound
// whatever the drive is doing, and every entry aired gets its line in the
// day's play log, in order and once, when the drive takes writes again, in
// this run or the next. The program as its entry builds it, on the real
// player, with the data drive C behind a layer of the test's own (skipped
// where it cannot be mounted) and the media on drive D.
#include "ProgramRun.h"
#include "support/ServeUntil.h"
#include "support/StallingDrive.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>

namespace {

const QRegularExpression EntryLine("^MVL - \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d  -  clip(\\d+)\\.mp4 - ");

class DataDriveOnAir : public ProgramRun {
protected:
    static constexpr int Entries = 60;
    static constexpr int UiBoundMs = 100;

    DataDriveOnAir()
    {
        TempDrives::writeFile(drives.programDir() + "/pelr.ini",
            "[General]\r\nVideoPath1=D:\\Media\\Movies\r\ncatName1=Movies\r\n");
    }

    void prepare()
    {
        QDir().mkpath(data("PlayLogs"));
        prepareSession(Entries, {}, drives.drive('D') + "/Media/Movies");
    }

    // The diagnostic lines from `from` on that tell of the UI thread held, or a step that took, over the bound.
    QStringList overTheBound(qsizetype from) const
    {
        static const QRegularExpression held("(UI thread held|took) (\\d+) ms");
        QStringList over;
        for (const QString& line : diagnosticLines().mid(from)) {
            const QRegularExpressionMatch match = held.match(line);
            if (match.hasMatch() && match.captured(2).toInt() > UiBoundMs) over << line;
        }
        return over;
    }

    // Starts the program again, once ended, and lets it air `more` entries of a session of its own.
    void airAgain(qsizetype more)
    {
        QFile::remove(runtime.path() + "/pellior3.lock");
        start();
        const auto secondSession = [&] {
            const QStringList lines = playLogLines();
            if (lines.count("SESSION PLAY LOG") < 2) return qsizetype(0);
            return lines.mid(lines.lastIndexOf("SESSION PLAY LOG")).filter(EntryLine).size();
        };
        ASSERT_TRUE(serveUntil([&] { return secondSession() >= more; }, 90000))
            << playLogLines().join('\n').toStdString();
        ASSERT_TRUE(stopWith(SIGTERM));
    }

    // Every entry has one line for each time it went on air, in the order
    // they aired: the queue's order, the entry on air at a stop again at
    // the next start. At least `aired` of them.
    void expectEveryEntryOnceInOrder(int aired, int restarts) const
    {
        const QStringList lines = playLogLines();
        const QStringList entries = lines.filter(EntryLine);
        EXPECT_GE(entries.size(), aired) << lines.join('\n').toStdString();
        int last = 0;
        int again = 0;
        for (const QString& entry : entries) {
            const int clip = EntryLine.match(entry).captured(1).toInt();
            EXPECT_TRUE(clip == last + 1 || clip == last) << lines.join('\n').toStdString();
            if (clip == last) ++again;
            last = clip;
        }
        EXPECT_LE(again, restarts) << "a line doubled:\n" << lines.join('\n').toStdString();
    }
};

struct Stall {
    const char* name;
    std::function<void(StallingDrive&)> begin;
};

class StalledDataDrive : public DataDriveOnAir, public testing::WithParamInterface<Stall> {
protected:
    StallingDrive drive { drives.drive('C') };
};

// The drive's folder mounted read-only over itself, as a drive mounted so would be, until writable().
class ReadOnlyDrive {
public:
    explicit ReadOnlyDrive(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted
            && ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            writable();
        if (!m_mounted) m_why = QStringLiteral("cannot mount the drive read-only here: %1").arg(std::strerror(errno));
    }
    ~ReadOnlyDrive() { writable(); }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    void writable()
    {
        if (m_mounted) ::umount2(m_folder.constData(), MNT_DETACH);
        m_mounted = false;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_why;
};

}

// With every write of the drive held, or every call to it 2 s late, the
// entries change as they come, without the UI thread held; the stop signal
// ends the program within its bound, keeping what could not be written, and
// the next start, the drive free, writes it first.
TEST_P(StalledDataDrive, NoEntryChangeOrStopWaitsForTheDrive)
{
    if (!drive.mounted()) GTEST_SKIP() << drive.why().toStdString();
    prepare();
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 2; }, 60000)) << program.readAll().constData();
    const qsizetype from = diagnosticLines().size();
    const qsizetype airedBefore = entryLines();
    GetParam().begin(drive);
    // Long enough for a dozen entries of a second.
    serveUntil([] { return false; }, 15000);
    const QStringList over = overTheBound(from);
    EXPECT_TRUE(over.isEmpty()) << over.join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end within its bound";
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList told = diagnosticLines().mid(from);
    drive.release();
    drive.delayEveryCall(0);
    EXPECT_FALSE(told.filter("wait for room: kept in").isEmpty()) << told.join('\n').toStdString();
    airAgain(3);
    // The entries aired while the drive stalled have their lines.
    expectEveryEntryOnceInOrder(int(airedBefore) + 8, 1);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledDataDrive,
    testing::Values(Stall { "WritesHeld", [](StallingDrive& d) { d.holdWrites(); } },
        Stall { "EveryCall2sLate", [](StallingDrive& d) { d.delayEveryCall(2000); } }),
    [](const testing::TestParamInfo<Stall>& info) { return std::string(info.param.name); });

// A data drive mounted read-only for a session, then writable: the session
// airs, the operator is told once that the drive refuses writes, and the
// next start writes every entry's line and resumes where the session stopped.
TEST_F(DataDriveOnAir, AReadOnlySessionKeepsItsLinesForTheNextStart)
{
    prepare();
    ReadOnlyDrive readOnly(drives.drive('C'));
    if (!readOnly.mounted()) GTEST_SKIP() << readOnly.why().toStdString();
    start();
    ASSERT_TRUE(serveUntil([&] { return !diagnosticLines().filter("refuses writes").isEmpty(); }, 60000))
        << program.readAll().constData();
    // A few entries aired with the drive refusing them.
    serveUntil([] { return false; }, 8000);
    EXPECT_EQ(entryLines(), 0);
    ASSERT_TRUE(stopWith(SIGTERM));
    const QStringList told = diagnosticLines().filter("the operator is told:");
    EXPECT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told.value(0).contains("refuses writes")) << told.join('\n').toStdString();
    readOnly.writable();
    airAgain(3);
    expectEveryEntryOnceInOrder(8, 1);
}
