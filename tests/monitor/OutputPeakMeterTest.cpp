#include "media/OutputSound.h"
#include "monitor/OutputPeakMeter.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"

#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// `seconds` of 48 kHz stereo sound at `amplitude` (0-1 of full scale): a 1 kHz tone, or silence at 0.
QByteArray sound(double seconds, double amplitude)
{
    QByteArray bytes;
    const int frames = int(seconds * 48000);
    for (int i = 0; i < frames; ++i) {
        const auto sample = qint16(std::lround(amplitude * 32767 * std::sin(2 * M_PI * 1000 * i / 48000.0)));
        for (int channel = 0; channel < 2; ++channel)
            bytes.append(reinterpret_cast<const char*>(&sample), sizeof(sample));
    }
    return bytes;
}

// Plays raw sound into the output's sink, as the output's players do.
class SinkPlayer {
public:
    explicit SinkPlayer(const QByteArray& bytes)
    {
        m_pacat.start("pacat", { "--playback", "--device=" + QString::fromUtf8(OutputSound::sinkName()),
                                   "--format=s16le", "--rate=48000", "--channels=2", "--latency-msec=50" });
        if (!m_pacat.waitForStarted(5000)) return;
        m_pacat.write(bytes);
        m_pacat.closeWriteChannel();
    }
    ~SinkPlayer()
    {
        m_pacat.kill();
        m_pacat.waitForFinished(5000);
    }

private:
    QProcess m_pacat;
};

// The highest peak the meter hears within `ms`, none when it measured nothing.
std::optional<double> loudestWithin(OutputPeakMeter& meter, int ms)
{
    std::optional<double> loudest;
    serveUntil([&] {
        if (const std::optional<double> peak = meter.takePeakDb()) loudest = std::max(loudest.value_or(-1000), *peak);
        return false;
    }, ms);
    return loudest;
}

}

// The meter hears the output's sink after the mix: a tone at half of full
// scale near -6 dBFS, silence at the floor.
TEST(OutputPeakMeter, HearsTheOutputSinksPeaks)
{
    PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started";
    OutputPeakMeter meter;
    {
        SinkPlayer tone(sound(3, 0.5));
        serveUntil([&] { return meter.takePeakDb().value_or(-1000) > -20; }, 8000);
        const std::optional<double> peak = loudestWithin(meter, 1000);
        ASSERT_TRUE(peak);
        EXPECT_NEAR(*peak, -6, 1.5);
    }
    {
        SinkPlayer silence(sound(4, 0));
        serveUntil([&] { return meter.takePeakDb().value_or(0) < -100; }, 8000);
        const std::optional<double> peak = loudestWithin(meter, 1000);
        ASSERT_TRUE(peak);
        EXPECT_LT(*peak, -100);
    }
}

// Unwanted (the output at rest), the meter captures nothing of the sink: no
// stream of its own on the server, no peaks; wanted again, it hears at once.
TEST(OutputPeakMeter, CapturesNothingWhileUnwanted)
{
    PrivateSoundServer server;
    if (!server.ready()) GTEST_SKIP() << "no sound server could be started";
    const auto meterStreams = [&] {
        return server.pactl({ "list", "short", "source-outputs" }).split('\n', Qt::SkipEmptyParts).size();
    };
    OutputPeakMeter meter;
    SinkPlayer tone(sound(12, 0.5));
    ASSERT_TRUE(loudestWithin(meter, 3000).value_or(-1000) > -20);
    const qsizetype capturing = meterStreams();
    EXPECT_GE(capturing, 1);
    meter.setWanted(false);
    EXPECT_TRUE(serveUntil([&] { return meterStreams() == capturing - 1; }, 3000));
    EXPECT_FALSE(loudestWithin(meter, 1000));
    meter.setWanted(true);
    EXPECT_GT(loudestWithin(meter, 1500).value_or(-1000), -20);
    EXPECT_EQ(meterStreams(), capturing);
}
