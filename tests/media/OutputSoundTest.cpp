#include "CadmerTestMedia.h"
#include "support/FreePort.h"
#include "support/PrivateSoundServer.h"
#include "support/RecordedAir.h"
#include "common/TempDrives.h"
#include "media/CadmerPlayer.h"
#include "media/MpvAudioOutput.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "media/OutputSound.h"
#include "media/OutputStreamServer.h"
#include "platform/DiagnosticLog.h"
#include "platform/MessageSink.h"
#include "platform/TempStateHome.h"
#include "support/HeardSound.h"
#include "support/LoggedLines.h"
#include "support/OnAirStamps.h"
#include "support/TonedAir.h"
#include "support/TonedClip.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int Entries = 5;
constexpr double EntrySeconds = double(TonedClipFrames) / StampedClipRate;
constexpr double Tolerance = 0.040; // one frame
// The sound runs on at a change: the tones' edges, as their detector tells
// them through the new entry's 5 ms fade-in (SoundAtChangesTest holds the
// samples to a millisecond).
constexpr double ChangeTolerance = 0.010;

// Each process's command line that holds `text`, but for `except`.
QStringList commandLinesWith(const QByteArray& text, qint64 except)
{
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.toLongLong() <= 0 || pid.toLongLong() == except) continue;
        QFile file("/proc/" + pid + "/cmdline");
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = file.readAll();
        if (line.contains(text)) found << pid + ": " + QString::fromUtf8(line).replace(QChar(0), ' ');
    }
    return found;
}

// The port is listened on at loopback (the receiver is up).
bool listening(quint16 port)
{
    QFile table("/proc/net/tcp");
    if (!table.open(QIODevice::ReadOnly)) return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + " ";
    for (const QByteArray& line : table.readAll().split('\n'))
        if (line.contains(local) && line.mid(line.indexOf(local) + local.size()).contains(" 0A ")) return true;
    return false;
}

// Every entry's tones lie at their frames: each starts and stops with its
// frames within a frame, and the silence between them is silent; at every
// change the next entry's tone follows this one's within 10 ms, neither
// cut short nor sounding over the next, as its picture follows. (A frame's
// time is told by the frames from it on: a player that falls behind on a busy
// machine holds a frame and catches up with its sound.)
void expectTonesAtTheirFrames(const RecordedAir& air, const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_FALSE(air.frames.isEmpty());
    ASSERT_FALSE(air.sound.isEmpty());
    const TonedAir toned = TonedAir::measure(air, { 1, 2, 3, 4, 5 });
    for (const TonedAir::Entry& entry : toned.entries) {
        SCOPED_TRACE(entry.id);
        EXPECT_NEAR(entry.onset, 0, Tolerance);
        EXPECT_NEAR(entry.firstEnd, 0, Tolerance);
        EXPECT_NEAR(entry.secondOnset, 0, Tolerance);
        EXPECT_LT(entry.quiet, 0.001);
    }
    for (const TonedAir::Change& change : toned.changes) {
        SCOPED_TRACE("change after " + std::to_string(change.from));
        EXPECT_NEAR(change.soundGap, 0, ChangeTolerance);
    }
}

// On air the picture goes on at each change as its sound does: the new
// entry's first frame follows the end of the last frame's interval within a
// frame. (An encoder that lags on a busy machine leaves pictures out.)
void expectPicturesFollowOn(const RecordedAir& air)
{
    for (const TonedAir::Change& change : TonedAir::measure(air, { 1, 2, 3, 4, 5 }).changes) {
        SCOPED_TRACE("change after " + std::to_string(change.from));
        EXPECT_LE(std::abs(change.pictureGap), Tolerance);
    }
}

// Each clip after the first plays as the one before it ends, the next one cued.
void playInTurn(CadmerPlayer& player, const QStringList& clips)
{
    QObject::connect(&player, &Cadmer::MediaEnded, [&player, clips, next = 1]() mutable {
        if (next >= clips.size()) return;
        player.Open(clips[next], 0, 0, 0);
        player.Play();
        if (++next < clips.size()) player.Cue(clips[next], 0, 0);
    });
}
}

TEST(OutputSound, TheSinkIsLoopedToTheDefaultDeviceAndRemovedWithLeftOversOfEndedCopies)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    const QString ours = "pellior_output_" + QString::number(::getpid());
    EXPECT_TRUE(sound.pactl({ "list", "short", "sinks" }).contains(ours));
    const QString modules = sound.pactl({ "list", "short", "modules" });
    EXPECT_TRUE(modules.contains("module-loopback\tsource=" + ours + ".monitor")) << modules.toStdString();
    EXPECT_EQ(OutputSound::monitorName(), (ours + ".monitor").toUtf8());

    // A copy that ended without removing its sink: the next start removes it.
    pid_t ended = 4194000;
    while (::kill(ended, 0) == 0 || errno != ESRCH) ++ended;
    const QString left = "pellior_output_" + QString::number(ended);
    sound.pactl({ "load-module", "module-null-sink", "sink_name=" + left });
    ASSERT_TRUE(sound.pactl({ "list", "short", "sinks" }).contains(left));
    ASSERT_TRUE(OutputSound::open());
    EXPECT_FALSE(sound.pactl({ "list", "short", "sinks" }).contains(left));

    OutputSound::close();
    EXPECT_FALSE(sound.pactl({ "list", "short", "modules" }).contains("pellior_output_"));
    EXPECT_TRUE(OutputSound::sinkName().isEmpty());
}

// Without a sound device the server's default is the program's own sink: it
// is not looped into itself, and the log says it is heard nowhere but in the
// recordings and streams.
TEST(OutputSound, WithoutASoundDeviceTheSinkIsNotLoopedIntoItself)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    OutputSound::close();
    sound.pactl({ "unload-module", "module-null-sink" });
    ASSERT_FALSE(sound.pactl({ "list", "short", "sinks" }).contains("speakers"));
    const LoggedLines logged;
    ASSERT_TRUE(OutputSound::open());
    const QString modules = sound.pactl({ "list", "short", "modules" });
    EXPECT_FALSE(modules.contains("module-loopback")) << modules.toStdString();
    EXPECT_EQ(logged.with("heard only in recordings and streams").size(), 1) << logged.all().join('\n').toStdString();
}

// A sink just opened hands its sound on at once. (A new null sink renders
// its first seconds ahead and then nothing until they have passed: the
// session's first entry went silent on air and in the recording.)
TEST(OutputSound, AJustOpenedSinkIsHeardAtOnce)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    QProcess reader;
    reader.start("parec", { "-d", QString::fromUtf8(OutputSound::monitorName()), "--raw", "--latency-msec=40" });
    ASSERT_TRUE(reader.waitForStarted(5000));
    EXPECT_TRUE(reader.waitForReadyRead(1500));
    reader.kill();
    reader.waitForFinished(5000);
}

TEST(OutputSound, WithoutASoundServerItSaysSoOnceAndTheRecordingCarriesSilence)
{
    QTemporaryDir nowhere;
    const QByteArray old = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", ("unix:" + nowhere.filePath("native")).toUtf8());
    {
        LoggedLines log;
        EXPECT_FALSE(OutputSound::open());
        EXPECT_FALSE(OutputSound::open());
        EXPECT_EQ(log.with("No sound server runs").size(), 1);
        OutputSound::close(); // no more asking a server that the test does not start
    }
    if (old.isEmpty()) qunsetenv("PULSE_SERVER");
    else qputenv("PULSE_SERVER", old);

    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    CadmerPlayer player(nullptr, true);
    player.widget()->resize(160, 120);
    player.Open(CadmerTestMedia::instance().clip(4), 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));
    player.StartRecording("C:\\rec\\silent.ts", "", "");
    OutputEncoder* recording = player.outputEncoders()->recording();
    serveUntil([&] { return recording->framesFed() >= 50; }, 10000);
    ASSERT_TRUE(recording->finish(30000));
    const RecordedAir air = RecordedAir::read(drives.drive('C') + "/rec/silent.ts");
    EXPECT_NEAR(double(air.sound.size()) / RecordedAir::Rate, double(air.frames.size()) / 25, 0.1);
    EXPECT_LT(air.level(0, 100), 0.0001);
}

// A server started after the program (as `pulseaudio --start` on a bare
// console): the sink is made on it within moments, said once.
TEST(OutputSound, AServerStartedLaterGetsTheSink)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    OutputSound::close();
    sound.kill();
    const LoggedLines logged;
    EXPECT_FALSE(OutputSound::open());
    ASSERT_TRUE(sound.startAgain());
    EXPECT_TRUE(serveUntil([] { return !OutputSound::sinkName().isEmpty(); }, 5000));
    EXPECT_EQ(logged.with("No sound server runs").size(), 1) << logged.all().join('\n').toStdString();
    EXPECT_EQ(logged.with("A sound server answers now").size(), 1) << logged.all().join('\n').toStdString();
}

// The program's connection keeps the server and the sink; when the server
// dies on air, the log and the operator are told once, and once a server is
// back at the same place the sink is made again and the playing media's
// sound is in it, and in the recording that ran through, without a new start
// of the player, the recording or the program.
TEST(OutputSound, AServerKilledOnAirAndStartedAgainGetsTheSinkAndTheSoundBack)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    const QString clip = CadmerTestMedia::instance().clip(30); // first: the test media set the test options
    MpvPlayer::setGlobalOptions({}); // real time, on the output sink
    MessageSink::clear();
    const LoggedLines logged;
    const QByteArray monitor = OutputSound::monitorName();
    // Sound there is: a sine's peak is far above a null sink's silence.
    auto heardInTheSink = [&] {
        HeardSound sink(monitor);
        if (!sink.ready()) return false;
        serveUntil([] { return false; }, 500);
        const QVector<qint16> heard = sink.stop().mono;
        return !heard.isEmpty() && *std::max_element(heard.begin(), heard.end()) > 1000;
    };
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        player.Open(clip, 0, 0, 0);
        player.Play();
        ASSERT_TRUE(player.waitForMainFrame(5000));
        player.StartRecording("C:\\rec\\through.ts", "", "");
        EXPECT_TRUE(serveUntil(heardInTheSink, 5000));

        sound.kill();
        EXPECT_TRUE(serveUntil([&] { return OutputSound::sinkName().isEmpty(); }, 5000));
        EXPECT_TRUE(serveUntil([&] { return !MessageSink::shown().isEmpty(); }, 2000));
        ASSERT_TRUE(sound.startAgain());
        QElapsedTimer back;
        back.start();
        EXPECT_TRUE(serveUntil(
            [&] { return sound.pactl({ "list", "short", "sinks" }).contains(QString::fromUtf8(monitor.chopped(8))); },
            5000));
        EXPECT_TRUE(serveUntil(heardInTheSink, 5000 - int(back.elapsed())));
        // The recording takes the sink's sound again within its retry time.
        serveUntil([] { return false; }, 3000);
        ASSERT_TRUE(player.outputEncoders()->recording()->finish(30000));
    }
    const RecordedAir air = RecordedAir::read(drives.drive('C') + "/rec/through.ts");
    const double length = double(air.sound.size()) / RecordedAir::Rate;
    EXPECT_GT(air.level(length - 1, length), 0.05) << "length " << length;
    CadmerTestMedia::instance().useTestOptions();
    EXPECT_EQ(logged.with("The sound server went away").size(), 1) << logged.all().join('\n').toStdString();
    EXPECT_EQ(logged.with("The sound server is back").size(), 1) << logged.all().join('\n').toStdString();
    EXPECT_TRUE(logged.with("No sound server runs").isEmpty()) << logged.all().join('\n').toStdString();
    EXPECT_EQ(MessageSink::shown().size(), 2) << MessageSink::shown().join('\n').toStdString();
}

// Five entries played in real time into the output sink, the way the output
// window plays a queue (each cued ahead, opened and played at the end of the
// one before), recorded, pushed to an RTMP receiver with a stream key,
// served and heard on the operator's device, all fifteen seconds: in each,
// every entry's tones start and stop with their frames, and each change
// leaves no gap in the sound. The key stands in no process's arguments and
// in no log line.
TEST(OutputSoundOnAir, FiveEntriesCarryTheirToneAtTheirFramesRecordedPushedAndServed)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    TempStateHome state;
    DiagnosticLog::install();
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    QStringList clips;
    for (int id = 1; id <= Entries; ++id) clips << CadmerTestMedia::instance().toned(id);
    MpvPlayer::setGlobalOptions({}); // real time, on the output sink

    const QByteArray key = "SECRETKEY" + QByteArray::number(QRandomGenerator::global()->generate());
    const quint16 port = freeLoopbackPort();
    QTemporaryDir received;
    QProcess receiver;
    receiver.start("ffmpeg",
        { "-v", "error", "-nostdin", "-listen", "1", "-i",
            QString("rtmp://127.0.0.1:%1/live/%2").arg(port).arg(QString::fromLatin1(key)), "-c", "copy",
            received.filePath("pushed.flv") });
    ASSERT_TRUE(serveUntil([&] { return listening(port); }, 10000));

    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        OnAirStamps onAir(player);
        playInTurn(player, clips);
        player.Open(clips[0], 0, 0, 0);
        ASSERT_TRUE(player.waitForMainFrame(5000));
        QElapsedTimer recorded;
        recorded.start();
        player.StartRecording("C:\\rec\\air.ts", "", "");
        player.StartStreamPush(QString("rtmp://127.0.0.1:%1/live/%2").arg(port).arg(QString::fromLatin1(key)), "",
            "", "C:\\Pellior3\\profile.prx");
        player.StartStreamServer(0, "C:\\Pellior3\\profile.prx");
        OutputEncoders& outputs = *player.outputEncoders();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, outputs.streamServer()->port());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write("GET / HTTP/1.1\r\n\r\n");
        // Each capture connects to the sound server on a thread of its own.
        serveUntil([] { return false; }, 300);
        HeardSound speakers("speakers.monitor");
        ASSERT_TRUE(speakers.ready());
        player.Play();
        player.Cue(clips[1], 0, 0);

        QByteArray pulled;
        // The processes are looked through once, when every encoder runs: each look reads all of /proc.
        QStringList leaks;
        bool looked = false;
        serveUntil(
            [&] {
                pulled += client.readAll();
                if (!looked && recorded.elapsed() > 3000) {
                    leaks = commandLinesWith(key, receiver.processId());
                    looked = true;
                }
                return recorded.elapsed() >= Entries * EntrySeconds * 1000;
            },
            30000);
        const double length = double(recorded.elapsed()) / 1000;
        const HeardSound::Take heard = speakers.stop();
        for (OutputEncoder* encoder : { outputs.recording(), outputs.pushing(), outputs.serving() })
            EXPECT_TRUE(encoder->finish(30000));
        serveUntil(
            [&] {
                pulled += client.readAll();
                return client.state() != QAbstractSocket::ConnectedState;
            },
            3000);
        EXPECT_TRUE(leaks.isEmpty()) << leaks.join('\n').toStdString();
        expectTonesAtTheirFrames(onAir.with(heard), "operator's device");
        expectPicturesFollowOn(onAir.with(heard));
        TempDrives::writeFile(received.filePath("pulled.ts"), pulled.mid(pulled.indexOf("\r\n\r\n") + 4));

        const RecordedAir air = RecordedAir::read(drives.drive('C') + "/rec/air.ts");
        expectTonesAtTheirFrames(air, "recording");
        EXPECT_NEAR(air.frames.size() / 25.0, length, Tolerance);
        EXPECT_NEAR(air.sound.size() / 48000.0, length, 2 * Tolerance);
        expectTonesAtTheirFrames(RecordedAir::read(received.filePath("pulled.ts")), "stream server");
    }
    receiver.waitForFinished(20000);
    ASSERT_EQ(receiver.state(), QProcess::NotRunning);
    expectTonesAtTheirFrames(RecordedAir::read(received.filePath("pushed.flv")), "push");
    const QByteArray log = fileContents(DiagnosticLog::filePath());
    EXPECT_FALSE(log.contains(key));
    EXPECT_TRUE(log.contains("rtmp://127.0.0.1:" + QByteArray::number(port) + "/live/..."));
    CadmerTestMedia::instance().useTestOptions();
}

namespace {

// What a recording and a served stream carried of five toned entries played
// in real time into the output sink, the way the output window plays a
// queue. Both start before the first entry is opened, as at a session's
// start; `beforeTheFirstOpen` runs then, and `beforeTheFirstPlay` once the
// first entry stands on its first frame.
struct RecordedAndServed {
    RecordedAir recording, served;
    double length = 0; // how long the recording ran, in seconds
};

RecordedAndServed recordAndServeFiveEntries(
    const std::function<void()>& beforeTheFirstOpen, const std::function<void()>& beforeTheFirstPlay)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    QStringList clips;
    for (int id = 1; id <= Entries; ++id) clips << CadmerTestMedia::instance().toned(id);
    MpvPlayer::setGlobalOptions({}); // real time, on the output sink
    QTemporaryDir received;
    RecordedAndServed carried;
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        OnAirStamps onAir(player);
        playInTurn(player, clips);
        QElapsedTimer recorded;
        recorded.start();
        player.StartRecording("C:\\rec\\air.ts", "", "");
        player.StartStreamServer(0, "C:\\Pellior3\\profile.prx");
        OutputEncoders& outputs = *player.outputEncoders();
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, outputs.streamServer()->port());
        EXPECT_TRUE(client.waitForConnected(5000));
        client.write("GET / HTTP/1.1\r\n\r\n");
        QByteArray pulled;
        const auto pull = [&] { pulled += client.readAll(); };
        beforeTheFirstOpen();
        player.Open(clips[0], 0, 0, 0);
        EXPECT_TRUE(player.waitForMainFrame(5000));
        beforeTheFirstPlay();
        const qint64 playedAt = recorded.elapsed();
        player.Play();
        player.Cue(clips[1], 0, 0);
        serveUntil(
            [&] {
                pull();
                return recorded.elapsed() >= playedAt + Entries * EntrySeconds * 1000 + 300;
            },
            40000);
        carried.length = double(recorded.elapsed()) / 1000;
        for (OutputEncoder* encoder : { outputs.recording(), outputs.serving() })
            EXPECT_TRUE(encoder->finish(30000));
        serveUntil(
            [&] {
                pull();
                return client.state() != QAbstractSocket::ConnectedState;
            },
            3000);
        TempDrives::writeFile(received.filePath("pulled.ts"), pulled.mid(pulled.indexOf("\r\n\r\n") + 4));
    }
    carried.recording = RecordedAir::read(drives.drive('C') + "/rec/air.ts");
    carried.served = RecordedAir::read(received.filePath("pulled.ts"));
    CadmerTestMedia::instance().useTestOptions();
    return carried;
}

void expectEveryToneCarried(const RecordedAndServed& carried)
{
    expectTonesAtTheirFrames(carried.recording, "recording");
    // The sound runs the recording's whole length, silence before the sink was there.
    EXPECT_NEAR(carried.recording.sound.size() / 48000.0, carried.recording.frames.size() / 25.0, 2 * Tolerance);
    EXPECT_NEAR(carried.recording.frames.size() / 25.0, carried.length, 2 * Tolerance);
    expectTonesAtTheirFrames(carried.served, "stream server");
}

}

// A recording and a served stream started with the session, before the
// output's sink is made (the sound server's session opens on a thread of its
// own at start-up): they take the sink's sound from the moment it is there.
TEST(OutputSoundOnAir, ARecordingAndAServedStreamStartedBeforeTheSinkCarryEveryTone)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    OutputSound::close();
    ASSERT_TRUE(OutputSound::sinkName().isEmpty());
    const RecordedAndServed carried = recordAndServeFiveEntries(
        [] {
            // As the program starts: the sink is opened beside the first players' wait for it.
            MpvAudioOutput::chooseAhead();
        },
        [] {});
    EXPECT_FALSE(OutputSound::sinkName().isEmpty());
    expectEveryToneCarried(carried);
}

// The sound server killed and started again while a recording and a served
// stream run and the first entry waits on its first frame: once the sink is
// made again they carry its sound again, and the entry that waited starts
// its sound with its picture on the reopened output.
TEST(OutputSoundOnAir, ARecordingAndAServedStreamCarryEveryToneAfterTheServerIsBack)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    const RecordedAndServed carried = recordAndServeFiveEntries([] {},
        [&] {
            sound.kill();
            EXPECT_TRUE(serveUntil([] { return OutputSound::sinkName().isEmpty(); }, 5000));
            ASSERT_TRUE(sound.startAgain());
            EXPECT_TRUE(serveUntil([] { return !OutputSound::sinkName().isEmpty(); }, 5000));
            // The paused player's output reopens in the new sink.
            serveUntil([] { return false; }, 500);
        });
    expectEveryToneCarried(carried);
}

// A server that refuses the stream (it hangs up at once): whatever the
// encoder, FFmpeg and mpv say about it, its key stands in no log line and in
// no process's arguments.
TEST(OutputSoundOnAir, AStreamRefusedByItsServerLeavesItsKeyOutOfTheLogAndTheProcessList)
{
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    TempStateHome state;
    DiagnosticLog::install();
    MpvPlayer::setGlobalOptions({});
    const QByteArray key = "SECRETKEY" + QByteArray::number(QRandomGenerator::global()->generate());
    QTcpServer refusing;
    ASSERT_TRUE(refusing.listen(QHostAddress::LocalHost, 0));
    int refused = 0;
    QObject::connect(&refusing, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* caller = refusing.nextPendingConnection()) {
            caller->abort();
            caller->deleteLater();
            ++refused;
        }
    });
    {
        CadmerPlayer player(nullptr, true);
        player.widget()->resize(160, 120);
        player.Open(CadmerTestMedia::instance().toned(1), 0, 0, 0);
        player.Play();
        ASSERT_TRUE(player.waitForMainFrame(5000));
        player.StartStreamPush(
            QString("rtmp://127.0.0.1:%1/live/%2").arg(refusing.serverPort()).arg(QString::fromLatin1(key)), "", "",
            "C:\\Pellior3\\profile.prx");
        QStringList leaks;
        serveUntil(
            [&] {
                leaks += commandLinesWith(key, 0);
                return fileContents(DiagnosticLog::filePath()).contains("cannot open");
            },
            10000);
        EXPECT_GE(refused, 1);
        player.outputEncoders()->pushing()->finish(10000);
        EXPECT_TRUE(leaks.isEmpty()) << leaks.join('\n').toStdString();
    }
    const QByteArray log = fileContents(DiagnosticLog::filePath());
    EXPECT_FALSE(log.contains(key)) << log.toStdString();
    EXPECT_TRUE(log.contains("The stream to rtmp://127.0.0.1:" + QByteArray::number(refusing.serverPort()) + "/live/... cannot open"))
        << log.toStdString();
    CadmerTestMedia::instance().useTestOptions();
}
