/*
 * Plays a generated clip while its composed output is recorded to a file, pushed over UDP and
 * served over TCP at once, then checks with ffprobe that the three results have the same format
 * and last as long as the frames their encoders were fed. Both sockets are drained while the
 * encoders run, and the encoders are finished before the caught bytes are written out and probed.
 * A second test checks the error numbers raised for refused targets.
 */
#include "CadmerTestMedia.h"
#include "common/TempDrives.h"
#include "media/CadmerPlayer.h"
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"
#include "media/OutputStreamServer.h"
#include "platform/RuntimeError.h"
#include "support/StreamCatch.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// "codec,width,height,rate" of the video stream and the duration ffprobe reads.
std::pair<QString, double> probe(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe",
        { "-v", "error", "-select_streams", "v:0", "-show_entries",
            "stream=codec_name,width,height,r_frame_rate:format=duration", "-of", "csv=p=0", path });
    // With no output, as when ffprobe can't start, the pair stays an empty string and 0, which
    // fails the caller's comparison.
    ffprobe.waitForFinished(30000);
    QString video;
    double duration = 0;
    for (const QString& line :
        QString::fromLatin1(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        // Only the stream's line has commas: "h264,160,120,25/1" becomes the video text, a bare
        // "10.000000" the duration 10.0.
        if (line.contains(','))
            video = line.trimmed();
        else
            duration = line.toDouble();
    }
    return { video, duration };
}

int raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    // 0 stands for no error raised; exceptions of other types pass through to the caller.
    return 0;
}

}

TEST(CadmerStreaming, TenSecondsOfTheComposedOutputRecordedPushedAndServed)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    const QString clip = CadmerTestMedia::instance().clip(14);
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    player.Open(clip, 0, 0, 0);
    player.Play();
    ASSERT_TRUE(player.waitForMainFrame(5000));

    // Bound before the push starts, since its URL needs the port the system picked for 0.
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    player.StartRecording("C:\\rec\\air.ts", "", "");
    player.StartStreamPush(
        "udp://127.0.0.1:" + QString::number(receiver.localPort()), "", "", "C:\\Pellior3\\profile.prx");
    player.StartStreamServer(0, "C:\\Pellior3\\profile.prx");
    OutputEncoders& outputs = *player.outputEncoders();
    EXPECT_GT(outputs.recording()->processId(), 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, outputs.streamServer()->port());
    ASSERT_TRUE(serveUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write("GET / HTTP/1.1\r\n\r\n");

    StreamCatch caught;
    const auto collect = [&] { caught.take(receiver, client); };
    const QByteArray& pushed = caught.pushed;
    const QByteArray& pulled = caught.pulled;
    // 250 frames at 25 a second make the ten seconds. Only the recording is waited for; the other
    // two may have been fed fewer.
    ASSERT_TRUE(serveUntil(
        [&] {
            collect();
            return outputs.recording()->framesFed() >= 250;
        },
        20000));
    for (OutputEncoder* encoder : { outputs.recording(), outputs.pushing(), outputs.serving() })
        ASSERT_TRUE(encoder->finish(30000));
    // The condition is never true, so this runs to its limit, taking what still arrives after the
    // encoders finished.
    serveUntil(
        [&] {
            collect();
            return false;
        },
        300);

    QTemporaryDir dir;
    TempDrives::writeFile(dir.filePath("pushed.ts"), pushed);
    // The stream starts after the reply header's blank line, whose four bytes are skipped.
    TempDrives::writeFile(dir.filePath("pulled.ts"), pulled.mid(pulled.indexOf("\r\n\r\n") + 4));
    // Each encoder holds the frames it was handed: on a busy machine one may
    // have dropped frames the others took, so each needs only half the ten
    // seconds; what it holds must be what it was fed.
    for (const auto& [file, encoder] : { std::pair { drives.drive('C') + "/rec/air.ts", outputs.recording() },
             std::pair { dir.filePath("pushed.ts"), outputs.pushing() },
             std::pair { dir.filePath("pulled.ts"), outputs.serving() } }) {
        const auto [video, duration] = probe(file);
        EXPECT_EQ(video, "h264,160,120,25/1") << file.toStdString();
        EXPECT_GE(encoder->framesFed(), 125u) << file.toStdString();
        // 250 frames fed expect 10 seconds, so 9.5 to 10.5 pass.
        EXPECT_NEAR(duration, encoder->framesFed() / 25.0, 0.5) << file.toStdString();
    }
}

TEST(CadmerStreaming, RefusedTargetsRaiseTheirErrors)
{
    CadmerPlayer player;
    player.widget()->resize(160, 120);
    EXPECT_EQ(raised([&] { player.StartStreamPush("http://10.0.0.9/", "", "", ""); }), 5);
    EXPECT_EQ(raised([&] { player.StartRecording("Q:\\nowhere\\x.ts", "", ""); }), 76);
    // Holds a port the system picked, so the stream server finds it in use.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    EXPECT_EQ(raised([&] { player.StartStreamServer(taken.serverPort(), ""); }), 10048);
    EXPECT_TRUE(player.outputEncoders() == nullptr || !player.outputEncoders()->active());
}
