#include "distribution/Pushes.h"

#include "MovingOutput.h"
#include "distribution/PushTarget.h"
#include "media/OutputEncoder.h"
#include "monitor/StandingAlerts.h"
#include "distribution/MpegCrc32.h"
#include "support/UdpStream.h"
#include "support/HlsReading.h"
#include "support/ServeUntil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

quint16 freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

// An SRT listener that writes what it takes to its standard output.
class SrtListener {
public:
    explicit SrtListener(quint16 port)
        : m_port(port)
    {
    }
    ~SrtListener() { stop(); }
    void start()
    {
        m_taken = 0;
        m_process.start("srt-live-transmit",
            { "-q", QStringLiteral("srt://:%1?mode=listener").arg(m_port), "file://con" });
        m_process.waitForStarted(5000);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
            [this] { m_taken += m_process.readAllStandardOutput().size(); });
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(5000);
        m_process.disconnect();
    }
    qint64 taken() const { return m_taken; }

private:
    quint16 m_port;
    QProcess m_process;
    qint64 m_taken = 0;
};

bool streamDownStands(const QString& shown)
{
    for (const Alert& alert : StandingAlerts::instance().standing())
        if (alert.name == "stream-down" && alert.file == shown) return true;
    return false;
}

}

// A push to an SRT listener killed for 20 s and started again comes back by
// itself within 5 s of the listener's return, with "stream-down" raised after
// 10 s and ended; a second target that stays down all along never holds it.
TEST(Pushes, APushWhoseListenerWentAwayComesBackWithoutHoldingTheOthers)
{
    if (QStandardPaths::findExecutable("srt-live-transmit").isEmpty()) GTEST_SKIP() << "no srt-tools";
    const quint16 port = freeUdpPort();
    const quint16 nobody = freeUdpPort();
    SrtListener listener(port);
    listener.start();
    MovingOutput output;
    Pushes pushes(QStringLiteral("srt://127.0.0.1:%1, srt://127.0.0.1:%2").arg(port).arg(nobody), 10,
        output.encoders());
    ASSERT_EQ(pushes.targets().size(), 2u);
    PushTarget& first = *pushes.targets()[0];
    PushTarget& second = *pushes.targets()[1];
    EXPECT_EQ(first.shown(), QStringLiteral("srt://127.0.0.1:%1?mode=caller").arg(port));

    ASSERT_TRUE(serveUntil([&] { return first.up() && listener.taken() > 10000; }, 10000));
    listener.stop();
    QElapsedTimer down;
    down.start();
    // SRT tells a silent peer after 5 s.
    ASSERT_TRUE(serveUntil([&] { return !first.up(); }, 8000)) << "the drop went unseen";
    serveUntil([&] { return down.elapsed() >= 20000; }, 25000);
    EXPECT_TRUE(streamDownStands(first.shown()));
    EXPECT_TRUE(streamDownStands(second.shown()));

    listener.start();
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(serveUntil([&] { return first.up() && listener.taken() > 10000; }, 15000));
    EXPECT_LE(back.elapsed(), 5000) << "after " << first.attempts() << " tries";
    serveUntil([&] { return !streamDownStands(first.shown()); }, 1000);
    EXPECT_FALSE(streamDownStands(first.shown()));
    EXPECT_TRUE(streamDownStands(second.shown()));
    EXPECT_FALSE(second.up());
    EXPECT_GE(second.attempts(), 3);
}

// The push's MPEG-TS carries each ad break as the HLS does: the PMT declares
// the SCTE-35 PID, and a splice_insert out with the planned duration and one
// back in go out on it, each with a good CRC-32, the return at the break's
// real length after its start.
TEST(Pushes, APushCarriesTheAdBreaksCues)
{
    UdpStream receiver;
    ASSERT_TRUE(receiver.bound());
    const QByteArray& stream = receiver.bytes();
    MovingOutput output;
    Pushes pushes(QStringLiteral("udp://127.0.0.1:%1").arg(receiver.port()), 10, output.encoders());
    ASSERT_TRUE(serveUntil([&] { return pushes.targets()[0]->up() && stream.size() > 50000; }, 10000));
    pushes.breakStarted(20);
    QElapsedTimer lasted;
    lasted.start();
    serveUntil([] { return false; }, 1200);
    pushes.breakEnded();
    const qint64 breakMs = lasted.elapsed();
    serveUntil([] { return false; }, 1500);

    QTemporaryDir dir;
    QFile file(dir.filePath("push.ts"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stream);
    file.close();
    const QList<QByteArray> sections = HlsReading::cueSections(file.fileName());
    ASSERT_EQ(sections.size(), 2);
    for (const QByteArray& section : sections)
        EXPECT_EQ(mpegCrc32(reinterpret_cast<const unsigned char*>(section.constData()), size_t(section.size())), 0u);
    if (!HlsReading::scte35ParserInstalled()) GTEST_SKIP() << "npm's scte35 is not in the build folder";
    const QJsonArray decoded = HlsReading::scte35(
        { QString::fromLatin1(sections[0].toHex()), QString::fromLatin1(sections[1].toHex()) });
    ASSERT_EQ(decoded.size(), 2);
    const QJsonObject out = decoded[0]["spliceCommand"].toObject();
    const QJsonObject in = decoded[1]["spliceCommand"].toObject();
    EXPECT_TRUE(out["outOfNetworkIndicator"].toBool());
    EXPECT_EQ(out["breakDuration"]["duration"].toInteger(), 20 * 90000);
    EXPECT_FALSE(in["outOfNetworkIndicator"].toBool());
    const double length = (in["spliceTime"]["pts"].toDouble() - out["spliceTime"]["pts"].toDouble()) / 90000;
    EXPECT_NEAR(length, breakMs / 1000.0, 0.05);
    // The stream's PMT declares the cue PID: ffprobe sees the data stream.
    QProcess ffprobe;
    ffprobe.start("ffprobe", { "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", file.fileName() });
    ffprobe.waitForFinished(30000);
    EXPECT_TRUE(ffprobe.readAllStandardOutput().contains("scte_35"));
}
