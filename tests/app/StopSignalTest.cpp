#include "ProgramRun.h"
#include "core/PlaylistEntry.h"
#include "core/PlaylistFile.h"
#include "support/NoiseBytes.h"
#include "support/ServeUntil.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <functional>
#include <limits>

// A stop sent as the queue moves to its next entry ends the session as Stop
// does, its closing lines in the play log, and then the program. The players
// of both entries opened the audio output chosen once at the start: the
// diagnostic log has one line about it, whether a device opened or not. Every
// line on the terminal, from the first start to the end, is one of the
// program's own log lines, none the libraries' (FFmpeg's filter summaries as
// the players end, ALSA's search for a sound card, PipeWire's missing set-up).
TEST_F(ProgramRun, TerminateAtAnEntryChangeEndsTheSessionAndTheProgram)
{
    prepareSession(4);
    start();
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= 2; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList lines = playLogLines();
    const qsizetype over = lines.indexOf(QRegularExpression("^SESSION OVER AT \\d\\d:\\d\\d:\\d\\d$"));
    ASSERT_GE(over, 0) << lines.join('\n').toStdString();
    EXPECT_GT(over, lines.lastIndexOf(QRegularExpression("^MVL - ")));
    ASSERT_LT(over + 2, lines.size());
    EXPECT_TRUE(lines[over + 2].startsWith("DATA COURTESY : Pellior 3 (FROM CORVANE) VER : "))
        << lines[over + 2].toStdString();

    QFile log(state.path() + "/pellior/pellior.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList audioLines = QString::fromUtf8(log.readAll())
                                       .split('\n')
                                       .filter(QRegularExpression("pellior\\.mpv: (?!No sound server).*audio",
                                           QRegularExpression::CaseInsensitiveOption));
    EXPECT_EQ(audioLines.size(), 1) << audioLines.join('\n').toStdString();

    static const QRegularExpression ours(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} )");
    QStringList others;
    for (const QString& line : QString::fromUtf8(program.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!ours.match(line).hasMatch()) others << line;
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}

// The other stop signals end an idle program as well.
TEST_F(ProgramRun, InterruptAndHangUpEndAnIdleProgram)
{
    for (int signal : { SIGINT, SIGHUP }) {
        QFile::remove(runtime.path() + "/pellior3.lock");
        start();
        ASSERT_TRUE(waitForMenu()) << signal;
        ASSERT_TRUE(stopWith(signal)) << signal;
        EXPECT_EQ(program.exitCode(), 0) << signal;
    }
}

// The program ends by a stop signal while an ad-play report waits on a
// service that never answers: it ends normally, and the report's reply
// reaches nothing that is gone.
TEST_F(ProgramRun, TerminateWithAReportInFlightEndsCleanly)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    int requests = 0;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) {
            socket->setParent(&silent);
            ++requests;
        }
    });
    prepareSession(
        6, "AdReportEndpoint=http://127.0.0.1:" + QByteArray::number(silent.serverPort()) + "\r\n");
    start(false);
    ASSERT_TRUE(serveUntil([&] { return requests >= 1; }, 60000)) << program.readAll().constData();
    ASSERT_TRUE(stopWith(SIGTERM)) << "the program did not end by itself";
    EXPECT_EQ(program.exitCode(), 0);
    const QByteArray output = program.readAll();
    EXPECT_FALSE(output.contains("AddressSanitizer")) << output.constData();
    EXPECT_FALSE(output.contains("runtime error")) << output.constData();
    EXPECT_FALSE(output.contains("service request failed")) << output.constData();
}

// A settings file damaged while the program was down (here random bytes
// after a kill) gives way to the last one that loaded whole: the restart
// comes back on air by itself, and the log names the file.
TEST_F(ProgramRun, ARestartWithADamagedSettingsFileComesBackOnAirByItself)
{
    ASSERT_NO_FATAL_FAILURE(
        restartOnAirAfterDamaging(data("pelr.ini"), [](const QByteArray&) { return noiseBytes(5000); }));
    EXPECT_EQ(diagnosticLines().filter("Damaged file C:\\Pellior3\\pelr.ini").size(), 1);
}

// The program folder's settings file (the category folders) damaged while
// the program was down, here 3 MB of random bytes: the restart comes back on
// air from its last good copy, and the log names the file and the damaged
// file kept beside it.
TEST_F(ProgramRun, ARestartWithADamagedProgramFolderSettingsFileComesBackOnAir)
{
    const QString ini = drives.programDir() + "/pelr.ini";
    ASSERT_NO_FATAL_FAILURE(
        restartOnAirAfterDamaging(ini, [](const QByteArray&) { return noiseBytes(3 << 20); }));
    EXPECT_EQ(TempDrives::readFile(ini + ".damaged"), noiseBytes(3 << 20));
    const QStringList damaged
        = diagnosticLines().filter("Damaged file " + drives.programDir() + "\\pelr.ini");
    ASSERT_EQ(damaged.size(), 1);
    EXPECT_TRUE(damaged[0].contains("kept as " + ini + ".damaged")) << damaged[0].toStdString();
}

// Settings files cut short while the program was down after a clean run:
// the program folder's to 30 bytes, inside its first category folder, and
// the data folder's at the line end nearest its half. The restart comes
// back on air by itself from the last good copy, with every key it had; the
// copy stays as it was, and the log names the file.
TEST_F(ProgramRun, ARestartWithACutSettingsFileComesBackOnAirFromItsLastGoodCopy)
{
    const QString programIni = drives.programDir() + "/pelr.ini";
    const struct {
        QString file;
        QString path;
        std::function<QByteArray(const QByteArray&)> cut;
    } cuts[] = {
        { programIni, drives.programDir() + "\\pelr.ini",
            [](const QByteArray& bytes) { return bytes.first(30); } },
        { data("pelr.ini"), "C:\\Pellior3\\pelr.ini",
            [](const QByteArray& bytes) { return bytes.first(bytes.indexOf('\n', bytes.size() / 2) + 1); } },
    };
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.path.toStdString());
        QByteArray good;
        ASSERT_NO_FATAL_FAILURE(restartOnAirAfterDamaging(
            cut.file,
            [&](const QByteArray& bytes) {
                good = bytes;
                return cut.cut(bytes);
            },
            "SCROLLTOP=300\r\nShowTimeBox=1\r\nCLOCKTOP=40\r\nInfoLine1show=0\r\nInfoLine1Top=600\r\n"));
        EXPECT_EQ(TempDrives::readFile(cut.file), good);
        EXPECT_EQ(TempDrives::readFile(cut.file + ".lastgood"), good);
        EXPECT_EQ(diagnosticLines().filter("Damaged file " + cut.path).size(), 1);
    }
}

// A first start on a settings file an editor saved as UTF-16 with its
// byte-order mark: its keys count (the auto start among them), and it is no
// damaged file.
TEST_F(ProgramRun, AFirstStartOnASettingsFileSavedAsUtf16IsOnAirByItself)
{
    prepareSession(3);
    const QString text = QString::fromLatin1(TempDrives::readFile(data("pelr.ini")));
    TempDrives::writeFile(
        data("pelr.ini"), "\xFF\xFE" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text)));
    start();
    EXPECT_TRUE(serveUntil([&] { return entryLines() >= 1; }, 60000))
        << playLogLines().join('\n').toStdString();
    ASSERT_TRUE(stopWith(SIGTERM));
    QFile log(state.path() + "/pellior/pellior.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(log.readAll().contains("Damaged file"));
    EXPECT_TRUE(QFile::exists(data("pelr.ini.lastgood")));
}

// A queue with a record of NaN in the middle (as a damaged file leaves one)
// is on air by itself at start and plays every good entry.
TEST_F(ProgramRun, AQueueWithADamagedRecordAutoStartsAndPlaysEveryGoodEntry)
{
    prepareSession(3);
    QList<PlaylistEntry> queue = PlaylistFile::read("C:\\Pellior3\\PlayList.Ref");
    queue[1].From = std::numeric_limits<double>::quiet_NaN();
    PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", queue);
    start();
    const auto played = [&](const char* clip) {
        return !playLogLines()
                    .filter(QRegularExpression(QStringLiteral("^MVL - .*  -  %1 - ").arg(clip)))
                    .isEmpty();
    };
    EXPECT_TRUE(serveUntil([&] { return played("clip1.mp4") && played("clip3.mp4"); }, 60000))
        << playLogLines().join('\n').toStdString();
    EXPECT_FALSE(played("clip2.mp4"));
    ASSERT_TRUE(stopWith(SIGTERM));
}
