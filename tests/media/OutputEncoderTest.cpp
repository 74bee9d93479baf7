/*
 * Runs OutputEncoder into recordings, a UDP push and a served stream, then reads the resulting
 * bytes back with ffprobe. The tests share one hand-driven clock: each sets it to 0 before
 * starting its encoder and moves it as frames are fed. Those that check a length set the end time
 * before the encoder is finished or destroyed, because the length must follow the clock and not
 * the number of pictures delivered. Where every frame must arrive, feeding is retried until the
 * encoder accepts it; the lag tests call feed directly and let it refuse.
 */
#include "media/OutputEncoder.h"

#include "CadmerTestMedia.h"
#include "common/TempDrives.h"
#include "media/OutputStreamServer.h"
#include "support/StreamCatch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTcpSocket>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

// What ffprobe reads of a stream file: "codec width height rate" per stream, and the duration.
struct Probe {
    QStringList streams;
    double duration = 0;
};

// Tells the two kinds of output line apart by the comma: "h264,160,120,25/1" is a stream,
// "10.000000" the duration. If ffprobe prints nothing, as for a missing file, the result has no
// streams and a duration of 0, so callers can poll with it.
Probe probe(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe",
        { "-v", "error", "-show_entries", "stream=codec_name,width,height,r_frame_rate:format=duration",
            "-of", "csv=p=0", path });
    ffprobe.waitForFinished(30000);
    Probe p;
    const QStringList lines
        = QString::fromLatin1(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        if (line.contains(','))
            p.streams << line.trimmed();
        else
            p.duration = line.toDouble();
    }
    // A transport stream's program lists its streams once more.
    p.streams.removeDuplicates();
    return p;
}

// A plain colour whose hue moves 7 degrees per frame and wraps: frame 51 has hue 357, frame 52 has
// hue 4. Neighbouring frames therefore always differ.
QImage frame(int n)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(n * 7 % 360, 200, 200));
    return image;
}

// The time the encoders of a test keep: frame n is shown at n * 40 ms.
struct TestClock {
    qint64 ms = 0;
    OutputEncoder::Clock clock()
    {
        // The returned function reads ms through this object's address, so the object must outlive
        // every encoder given the clock; the one at namespace scope does.
        return [this] { return ms; };
    }
};
TestClock testClock;

// Hands frame `n` at its time to the encoder once a buffer is free, serving `meanwhile`.
bool feedWhenFree(
    OutputEncoder& encoder, int n, const std::function<void()>& meanwhile = [] {})
{
    testClock.ms = n * 40;
    bool fed = false;
    serveUntil(
        [&] {
            meanwhile();
            // Once the frame is taken, the short circuit keeps a further call of this predicate
            // from feeding it a second time.
            fed = fed || encoder.feed(frame(n));
            if (!fed) QThread::msleep(1);
            return fed;
        },
        10000);
    return fed;
}

// A failed assertion leaves only this helper, not the test that called it.
void feedAll(OutputEncoder& encoder, int count)
{
    for (int n = 0; n < count; ++n)
        ASSERT_TRUE(feedWhenFree(encoder, n)) << n;
}

}

TEST(OutputEncoder, RecordsTenSecondsOfFramesToAFile)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    OutputEncoder encoder(OutputTargets::recording("C:\\rec\\out.ts"), { 160, 120 }, 25);
    encoder.setClock(testClock.clock());
    testClock.ms = 0;
    encoder.start();
    EXPECT_GT(encoder.processId(), 0);
    feedAll(encoder, 250);
    // Frame 249 is shown at 9960 ms and lasts 40 ms, so the end has to stand at 10000 for the full
    // ten seconds.
    testClock.ms = 10000;
    ASSERT_TRUE(encoder.finish(30000));
    const Probe p = probe(drives.drive('C') + "/rec/out.ts");
    ASSERT_EQ(p.streams.size(), 2);
    EXPECT_EQ(p.streams[0], "h264,160,120,25/1");
    EXPECT_TRUE(p.streams[1].startsWith("aac")) << p.streams[1].toStdString();
    EXPECT_NEAR(p.duration, 10.0, 0.2);
    EXPECT_EQ(encoder.framesFed(), 250u);
}

TEST(OutputEncoder, TenSecondsAreTenSecondsLongWhateverThePicturesThatCame)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    OutputEncoder encoder(OutputTargets::recording("C:\\rec\\busy.ts"), { 160, 120 }, 25);
    encoder.setClock(testClock.clock());
    testClock.ms = 0;
    encoder.start();
    // A busy machine: ticks come late, some never, and for a second and a half none at all;
    // at times the encoder cannot take a picture.
    int n = 0;
    // The step uses n after the body has raised it: frame 0 comes at 0 ms, frame 1 at 53, frame 2
    // at 119. Inside the gap n stands still, so the time moves on by a constant step.
    for (qint64 at = 0; at < 10000; at += 40 + (n % 7) * 13) {
        if (at > 3000 && at < 4500) continue;
        testClock.ms = at;
        encoder.feed(frame(n++));
    }
    testClock.ms = 10000;
    ASSERT_TRUE(encoder.finish(30000));
    // Steps of 40 ms or more, less the gap, give fewer than 250 feed calls, so this count must
    // include the frames that fill the missing time: 10000 / 40 = 250.
    EXPECT_EQ(encoder.framesFed(), 250u);
    EXPECT_NEAR(probe(drives.drive('C') + "/rec/busy.ts").duration, 10.0, 0.1);
}

TEST(OutputEncoder, AnEncoderLetGoFillsItsTimeAndItsStreamEndsWhole)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    {
        // The inner block destroys the encoder without a call to finish, while the drives outlive
        // it and keep the file readable.
        OutputEncoder encoder(OutputTargets::recording("C:\\rec\\ended.ts"), { 160, 120 }, 25);
        encoder.setClock(testClock.clock());
        testClock.ms = 0;
        encoder.start();
        feedAll(encoder, 250);
        // The output ends two seconds after the last picture came.
        testClock.ms = 12000;
    }
    double duration = 0;
    // The stream may still be being written after the block ends, so the file is probed repeatedly
    // until its length is near 12 seconds.
    serveUntil(
        [&] {
            duration = probe(drives.drive('C') + "/rec/ended.ts").duration;
            return duration > 11.8;
        },
        20000);
    EXPECT_NEAR(duration, 12.0, 0.1);
}

TEST(OutputEncoder, DropsAndCountsFramesWhileTheEncoderLags)
{
    TempDrives drives;
    QDir(drives.drive('C')).mkpath("rec");
    OutputEncoder encoder(OutputTargets::recording("C:\\rec\\lag.ts"), { 160, 120 }, 25);
    encoder.setClock(testClock.clock());
    testClock.ms = 0;
    encoder.start();
    // Far more frames at once than the buffers hold: the rest are dropped, nothing waits.
    int accepted = 0;
    for (int n = 0; n < 50; ++n) {
        testClock.ms = n * 40;
        accepted += encoder.feed(frame(n)) ? 1 : 0;
    }
    // Only a lower bound holds, since the encoder may free buffers while the loop runs.
    EXPECT_GE(accepted, OutputEncoder::Buffers);
    EXPECT_EQ(encoder.framesDropped(), quint64(50 - accepted));
    // A frame of another size is dropped too.
    EXPECT_FALSE(encoder.feed(QImage(320, 240, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_TRUE(encoder.finish(30000));
}

TEST(OutputEncoder, PushesToUdpAndServesEveryClient)
{
    QUdpSocket receiver;
    // Port 0 lets the system pick a free one; binding before the push starts means its first
    // datagrams find a receiver.
    ASSERT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
    OutputEncoder push(
        OutputTargets::push("udp://127.0.0.1:" + QString::number(receiver.localPort())), { 160, 120 }, 25);
    push.setClock(testClock.clock());
    testClock.ms = 0;
    push.start();

    OutputStreamServer server;
    server.listen(0, QHostAddress::LocalHost);
    OutputEncoder served(OutputTargets::server(), { 160, 120 }, 25);
    QObject::connect(&served, &OutputEncoder::streamData, &server, &OutputStreamServer::send);
    served.setClock(testClock.clock());
    served.start();
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(serveUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    client.write("GET /live.ts HTTP/1.1\r\nHost: x\r\n\r\n");
    // No frame is fed until the server counts the client, so the pulled stream can cover all ten
    // seconds.
    ASSERT_TRUE(serveUntil([&] { return server.clients() == 1; }));

    StreamCatch caught;
    const auto collect = [&] { caught.take(receiver, client); };
    // These are references, so they show whatever later collect calls add.
    const QByteArray& pushed = caught.pushed;
    const QByteArray& pulled = caught.pulled;
    for (int n = 0; n < 250; ++n) {
        // Both encoders get frame n at the same clock time. Collecting on every try keeps the
        // sockets drained; datagrams that overflow a UDP receive buffer are lost.
        ASSERT_TRUE(feedWhenFree(push, n, collect));
        ASSERT_TRUE(feedWhenFree(served, n, collect));
    }
    testClock.ms = 10000;
    ASSERT_TRUE(push.finish(30000));
    ASSERT_TRUE(served.finish(30000));
    // The predicate is never true, so this collects for the whole 500 ms and picks up bytes still
    // under way after both encoders finished.
    serveUntil(
        [&] {
            collect();
            return false;
        },
        500);

    ASSERT_TRUE(pulled.startsWith("HTTP/1.0 200 OK\r\n"));
    QTemporaryDir dir;
    // The pulled bytes begin with the HTTP header; skipping the four bytes of the blank line that
    // ends it leaves only the stream.
    for (const auto& [name, bytes] :
        { std::pair { "pushed.ts", pushed }, { "pulled.ts", pulled.mid(pulled.indexOf("\r\n\r\n") + 4) } }) {
        TempDrives::writeFile(dir.filePath(name), bytes);
        const Probe p = probe(dir.filePath(name));
        ASSERT_FALSE(p.streams.isEmpty()) << name;
        EXPECT_EQ(p.streams.first(), "h264,160,120,25/1") << name;
        EXPECT_NEAR(p.duration, 10.0, 0.5) << name;
    }
}
