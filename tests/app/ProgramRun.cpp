/*
 * Runs the `pellior` executable as a child process and judges it from outside, by the files it
 * leaves: its lock, its play logs and its diagnostic log. The constructor writes the program
 * folder's settings, prepareSession the queue and its clips, and start launches the process, so
 * they run in that order. The state and runtime folders last as long as the fixture, so a second
 * start in one test finds what the first left there.
 */
#include "ProgramRun.h"

#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "support/MediaClip.h"
#include "support/ServeUntil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>

ProgramRun::ProgramRun()
{
    TempDrives::writeFile(drives.programDir() + "/drive.ini", "[General]\r\nNetworkDrivename=C\r\n");
    TempDrives::writeFile(drives.programDir() + "/pelr.ini",
        "[General]\r\nVideoPath1=C:\\Pellior3\\Movies\r\ncatName1=Movies\r\n");
    QDir().mkpath(data("Movies"));
}

ProgramRun::~ProgramRun()
{
    // A test that fails half way leaves the program running; it has to end before the members'
    // temporary folders are removed.
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    if (HasFailure()) std::fprintf(stderr, "%s", program.readAll().constData());
}

void ProgramRun::prepareSession(int entries, const QByteArray& moreSettings, const QString& clips, int seconds)
{
    TempDrives::writeFile(data("pelr.ini"), "[General]\r\nDIRECTSTART=1\r\n" + moreSettings);
    const QString folder = clips.isEmpty() ? data("Movies") : clips;
    QDir().mkpath(folder);
    QList<PlaylistEntry> queue;
    for (int i = 1; i <= entries; ++i) {
        const QString name = QStringLiteral("clip%1.mp4").arg(i);
        // A failed ASSERT leaves only this function: the queue is not written, yet the caller runs
        // on.
        ASSERT_TRUE(makeClip(folder + "/" + name, { .seconds = double(seconds) }));
        PlaylistEntry entry;
        // The entry's number is its seconds, 3 giving 10:00:03, so `entries` must stay below 60.
        entry.Time = QStringLiteral("18/12/2026 10:00:%1").arg(i, 2, 10, QChar('0'));
        entry.File = name;
        entry.Duration = seconds;
        entry.CAT = 1;
        queue << entry;
    }
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
}

void ProgramRun::start(bool ownNetwork)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_STATE_HOME", state.path());
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    environment.insert("PELLIOR_REGISTRY", state.path() + "/registry");
    environment.insert("QT_QPA_PLATFORM", platform);
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    // unshare without --fork becomes the program itself, so processId and the signals sent to it
    // still reach the program.
    if (ownNetwork && ownNetworkAvailable())
        program.start("unshare", { "--user", "--map-root-user", "--net", PELLIOR_EXECUTABLE });
    else
        program.start(PELLIOR_EXECUTABLE);
    ASSERT_TRUE(program.waitForStarted(10000));
}

bool ProgramRun::waitForMenu()
{
    return serveUntil([&] { return QFile::exists(runtime.path() + "/pellior3.lock"); }, 30000);
}

bool ProgramRun::stopWith(int signal)
{
    ::kill(pid_t(program.processId()), signal);
    // NormalExit is false when the signal itself ended the process, so a program that does not
    // handle it fails here; the exit code is not looked at.
    return program.waitForFinished(EndBoundMs) && program.exitStatus() == QProcess::NormalExit;
}

void ProgramRun::restartOnAirAfterDamaging(const QString& file,
    const std::function<QByteArray(const QByteArray& bytes)>& damage, const QByteArray& moreSettings)
{
    // The file is read inside the lambda, so `damage` gets the bytes as the killed program left
    // them.
    restartOnAirAfter(
        file, [&] { TempDrives::writeFile(file, damage(TempDrives::readFile(file))); }, moreSettings);
}

void ProgramRun::restartOnAirAfter(
    const QString& file, const std::function<void()>& change, const QByteArray& moreSettings)
{
    prepareSession(8, moreSettings);
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000))
        << playLogLines().join('\n').toStdString();
    program.kill();
    ASSERT_TRUE(program.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(file + ".lastgood"));
    change();

    // Play logs outlast the restart, so on air again means more lines than now: with 1 logged, a
    // second.
    const qsizetype played = entryLines();
    QFile::remove(runtime.path() + "/pellior3.lock");
    start();
    EXPECT_TRUE(serveUntil([&] { return entryLines() > played; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));
}

QStringList ProgramRun::playLogLines() const
{
    QStringList lines;
    // Matches names like 18Dec2026.txt. They do not sort by date, so the order is by modification
    // time, reversed to put the oldest first.
    const QFileInfoList logs = QDir(data("PlayLogs"))
                                   .entryInfoList({ "[0-9][0-9][A-Za-z][a-z][a-z][0-9][0-9][0-9][0-9].txt" },
                                       QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& log : logs) {
        QFile file(log.filePath());
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    return lines;
}

qsizetype ProgramRun::entryLines() const
{
    return playLogLines().filter(QRegularExpression("^MVL - ")).size();
}

QStringList ProgramRun::diagnosticLines() const
{
    QFile log(state.path() + "/pellior/pellior.log");
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n') : QStringList();
}

bool ProgramRun::ownNetworkAvailable()
{
    // Tried once per test process; an unshare that is missing or refused gives a non-zero result,
    // and start then runs the program directly.
    static const bool available
        = QProcess::execute("unshare", { "--user", "--map-root-user", "--net", "true" }) == 0;
    return available;
}

quint16 ProgramRun::controlApiPort() const
{
    static const QRegularExpression listening("control API listening on 127\\.0\\.0\\.1 port (\\d+)");
    quint16 found = 0;
    // The last start's: a restart writes on in the same log.
    for (const QString& line : diagnosticLines())
        if (const QRegularExpressionMatch m = listening.match(line); m.hasMatch()) found = quint16(m.captured(1).toUInt());
    return found;
}
