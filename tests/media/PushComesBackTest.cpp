/*
 * Pushes a changing picture to a real SRT listener process, kills the listener, starts it again on
 * the same port and times how soon the push is sending. push() is called only once, so the second
 * start has to come from the encoders themselves.
 */
#include "media/OutputEncoder.h"
#include "media/OutputEncoders.h"

#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUdpSocket>
#include <gtest/gtest.h>

// The streaming login's push to an SRT listener that goes away and comes
// back: the push is started again by itself, the output never stopped.
TEST(PushComesBack, APushWhoseListenerCameBackRunsAgain)
{
    if (QStandardPaths::findExecutable("srt-live-transmit").isEmpty()) GTEST_SKIP() << "no srt-tools";
    quint16 port = 0;
    {
        // SRT runs over UDP, so a UDP socket bound to port 0 finds a free port. The inner scope
        // closes it before the listener needs that port.
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        port = socket.localPort();
    }
    QProcess listener;
    const QStringList args { "-q", QStringLiteral("srt://:%1?mode=listener").arg(port), "file://con" };
    listener.start("srt-live-transmit", args);
    ASSERT_TRUE(listener.waitForStarted(5000));

    QImage frame(160, 120, QImage::Format_RGB32);
    frame.fill(Qt::darkGreen);
    OutputEncoders encoders([&]() -> const QImage& { return frame; }, 25);
    QTimer tick;
    int n = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // The hue moves 5 degrees a frame and comes round after 72 frames, so neighbouring
        // pictures differ.
        frame.fill(QColor::fromHsv(++n * 5 % 360, 200, 200));
        encoders.frameComposed(frame);
    });
    tick.start(40);
    encoders.push(QStringLiteral("srt://127.0.0.1:%1").arg(port));
    ASSERT_TRUE(serveUntil([&] { return encoders.pushing()->sending(); }, 10000));

    listener.kill();
    listener.waitForFinished(5000);
    // SRT tells a silent peer after 5 s.
    ASSERT_TRUE(serveUntil([&] { return !encoders.pushing()->running(); }, 10000));
    listener.start("srt-live-transmit", args);
    ASSERT_TRUE(listener.waitForStarted(5000));
    QElapsedTimer back;
    // Counted from when the listener process is up, so its own start is not charged to the push.
    back.start();
    EXPECT_TRUE(serveUntil([&] { return encoders.pushing()->sending(); }, 10000));
    EXPECT_LE(back.elapsed(), 5000);
    listener.kill();
    listener.waitForFinished(5000);
}
