#include "CadmerTestMedia.h"
#include "media/CadmerPlayer.h"
#include "media/MpvPlayer.h"
#include "media/OutputSound.h"
#include "support/HeardSound.h"
#include "support/MediaClip.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"

#include <QProcess>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr int Rate = 48000;
constexpr double ClipSeconds = 1.6;
constexpr int Clips = 11; // ten changes
// Digital silence, as an outside meter counts it: |sample| < 1e-4 of full scale.
constexpr int SilentBelow = 4; // of 32768
constexpr int LongestSilence = Rate / 1000; // 1 ms
constexpr int CrossfadeSamples = Rate * 5 / 1000;

// What a clip sounds: a tone of its own pitch, or pink noise.
QString soundOf(int clip, bool noise)
{
    if (noise && clip % 2 == 1)
        return QStringLiteral("anoisesrc=color=pink:amplitude=0.25:sample_rate=48000:seed=%1").arg(clip);
    return QStringLiteral("sine=frequency=%1:sample_rate=48000").arg(330 + 70 * clip);
}

QString makeSoundingClip(int clip, bool noise, const QString& size)
{
    const QString file = CadmerTestMedia::instance().path(
        QStringLiteral("sounding-%1-%2-%3.mp4").arg(clip).arg(noise ? "noise" : "tone", size));
    makeClipWithSound(file, "testsrc=size=" + size + ":rate=25", soundOf(clip, noise), ClipSeconds);
    return file;
}

// The clip's sound as ffmpeg decodes it, mixed to one channel.
QVector<qint16> decodedSound(const QString& file)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", { "-v", "error", "-i", file, "-f", "s16le", "-ac", "1", "-ar", "48000", "-" });
    ffmpeg.waitForFinished(30000);
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    QVector<qint16> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

struct Steps {
    int largest = 0; // from one sample to the next
    int peak = 0;
};

Steps stepsOf(const QVector<qint16>& samples, qsizetype from, qsizetype till)
{
    Steps steps;
    for (qsizetype i = from; i < till; ++i) {
        steps.peak = std::max(steps.peak, std::abs(int(samples[i])));
        if (i > from) steps.largest = std::max(steps.largest, std::abs(samples[i] - samples[i - 1]));
    }
    return steps;
}

// Each clip played as the one before ends, the next one cued, as the output window plays a queue.
void playInTurn(CadmerPlayer& player, const QStringList& clips, int& ended)
{
    QObject::connect(&player, &Cadmer::MediaEnded, [&player, &ended, clips]() {
        const int next = ++ended;
        if (next >= clips.size()) return;
        player.Open(clips[next], 0, 0, 0);
        player.Play();
        if (next + 1 < clips.size()) player.Cue(clips[next + 1], 0, 0);
    });
}
}

// Clips that sound from their first sample to their last, played back to
// back in real time into the output sink: what the sink carries runs on from
// the first clip's sound to the last one's without a run of digital silence
// over a millisecond, and without a step from one sample to the next beyond
// what the clips themselves have and a 5 ms crossfade between two of them adds.
TEST(SoundAtChanges, TenChangesLeaveNoSilenceAndNoClickInTheSink)
{
    struct Case {
        const char* name;
        bool noise;
        const char* size;
    };
    const Case cases[] = { { "tones", false, "720x576" }, { "pink noise and tones", true, "1920x1080" } };
    PrivateSoundServer sound;
    ASSERT_TRUE(sound.ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList clips;
        Steps source;
        for (int clip = 0; clip < Clips; ++clip) {
            clips << makeSoundingClip(clip, c.noise, c.size);
            const QVector<qint16> decoded = decodedSound(clips.last());
            ASSERT_GT(decoded.size(), Rate);
            const Steps own = stepsOf(decoded, 0, decoded.size());
            source.largest = std::max(source.largest, own.largest);
            source.peak = std::max(source.peak, own.peak);
        }
        MpvPlayer::setGlobalOptions({}); // real time, on the output sink
        HeardSound sink(OutputSound::monitorName());
        ASSERT_TRUE(sink.ready());
        {
            CadmerPlayer player(nullptr, true);
            player.widget()->resize(160, 120);
            QWidget monitor;
            player.SetMonitorWindow(0, &monitor);
            int ended = 0;
            playInTurn(player, clips, ended);
            player.Open(clips[0], 0, 0, 0);
            ASSERT_TRUE(player.waitForMainFrame(5000));
            player.Play();
            player.Cue(clips[1], 0, 0);
            ASSERT_TRUE(serveUntil([&] { return ended >= Clips; }, int(Clips * ClipSeconds * 1000) + 20000));
            serveUntil([] { return false; }, 500); // the last sound plays out
        }
        const QVector<qint16> heard = sink.stop().mono;
        const auto loud = [](qint16 sample) { return std::abs(int(sample)) >= SilentBelow; };
        const qsizetype first = std::find_if(heard.begin(), heard.end(), loud) - heard.begin();
        const qsizetype last = heard.rend() - std::find_if(heard.rbegin(), heard.rend(), loud);
        ASSERT_LT(first, last);
        // Every clip sounded, none cut short or doubled.
        EXPECT_NEAR(double(last - first) / Rate, Clips * ClipSeconds, 0.25);
        qsizetype silentRun = 0, longestRun = 0, longestAt = 0;
        for (qsizetype i = first; i < last; ++i) {
            silentRun = loud(heard[i]) ? 0 : silentRun + 1;
            if (silentRun > longestRun) {
                longestRun = silentRun;
                longestAt = i;
            }
        }
        EXPECT_LE(longestRun, LongestSilence)
            << "silence of " << longestRun * 1000.0 / Rate << " ms at " << double(longestAt - first) / Rate << " s";
        // Where the two sound together for up to 5 ms, the new one fading in,
        // a sample moves by at most the steps of both and the new one's
        // level over the fade; a cut mid-wave moves it by a good part of the level.
        const int allowed = 2 * source.largest + source.peak / CrossfadeSamples + 2;
        qsizetype worstAt = first + 1;
        for (qsizetype i = first + 2; i < last; ++i)
            if (std::abs(heard[i] - heard[i - 1]) > std::abs(heard[worstAt] - heard[worstAt - 1])) worstAt = i;
        EXPECT_LE(std::abs(heard[worstAt] - heard[worstAt - 1]), allowed)
            << "at " << double(worstAt - first) / Rate << " s";
    }
    CadmerTestMedia::instance().useTestOptions();
}
