#include "LoudClips.h"
#include "support/MediaClip.h"
#include "support/OutsideMeter.h"
#include "loudness/ClipLoudness.h"
#include "loudness/LimiterLift.h"
#include "loudness/LoudnessGain.h"

#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QTemporaryDir& clips()
{
    static QTemporaryDir dir;
    return dir;
}

struct Level {
    double lufs;
    LoudClips::Sound sound;
};

}

// Each clip reads at the level it was mastered at, as ffmpeg reads it, and
// its true peak as ffmpeg's (which oversamples less finely).
TEST(ClipLoudness, ClipsReadAtTheLevelTheyWereMasteredAt)
{
    for (const Level& level : { Level { -8, LoudClips::Sound::Tone }, Level { -14, LoudClips::Sound::Tone },
             Level { -23, LoudClips::Sound::PinkNoise }, Level { -31, LoudClips::Sound::PinkNoise },
             Level { -38, LoudClips::Sound::PinkNoise } }) {
        SCOPED_TRACE(level.lufs);
        const QString clip = LoudClips::make(clips().path(), level.lufs, level.sound, 6);
        const OutsideMeter::Reading ffmpeg = OutsideMeter::ffmpeg(clip);
        ASSERT_TRUE(ffmpeg.ok);
        const ClipLoudness ours = measureClipLoudness(clip);
        ASSERT_EQ(ours.kind, ClipLoudness::Kind::Measured);
        EXPECT_NEAR(ours.integrated, level.lufs, 0.3);
        EXPECT_NEAR(ours.integrated, ffmpeg.integrated, 0.15);
        EXPECT_NEAR(ours.range, ffmpeg.range, 0.6);
        EXPECT_NEAR(ours.truePeak, ffmpeg.truePeak, 0.5);
    }
}

// An entry's From-To range is measured alone: a clip quiet for 4 s and loud after.
TEST(ClipLoudness, ARangeIsMeasuredAlone)
{
    const QString clip = clips().filePath("steps.mp4");
    ASSERT_TRUE(makeClip(clip, { .seconds = 8, .sound = "sine=frequency=1000:sample_rate=48000",
                                   .soundFilter = "volume='if(lt(t,4),0.03,0.3)':eval=frame,aformat=channel_layouts=stereo" }));
    const ClipLoudness quiet = measureClipLoudness(clip, 0, 4);
    const ClipLoudness loud = measureClipLoudness(clip, 4, 8);
    ASSERT_TRUE(quiet.measured());
    ASSERT_TRUE(loud.measured());
    EXPECT_NEAR(loud.integrated - quiet.integrated, 20, 0.5);
    EXPECT_NEAR(loud.integrated, OutsideMeter::ffmpeg(clip, 4, 4).integrated, 0.3);
    EXPECT_NEAR(measureClipLoudness(clip, 5, 0).integrated, loud.integrated, 0.3);
}

TEST(ClipLoudness, AClipWithoutSoundOrThatDoesNotDecodeIsToldApart)
{
    const QString silent = clips().filePath("mute.mp4");
    ASSERT_TRUE(makeClip(silent, { .seconds = 2, .tone = false }));
    const QString hush = clips().filePath("hush.wav");
    ASSERT_TRUE(makeClip(hush, { .video = {}, .seconds = 3, .tone = false, .silentTrack = true }));
    const QString garbage = clips().filePath("garbage.mp4");
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    EXPECT_EQ(measureClipLoudness(silent).kind, ClipLoudness::Kind::Silent);
    EXPECT_EQ(measureClipLoudness(hush).kind, ClipLoudness::Kind::Silent);
    EXPECT_EQ(measureClipLoudness(garbage).kind, ClipLoudness::Kind::Undecodable);
    EXPECT_EQ(measureClipLoudness(clips().filePath("none.mp4")).kind, ClipLoudness::Kind::Undecodable);
}

// A clip shorter than one 400 ms block (a 0.3 s sting) keeps its true peak,
// and reads as loud as the same sound played longer.
TEST(ClipLoudness, AClipShorterThanOneBlockIsMeasured)
{
    const QString sting = clips().filePath("sting.wav");
    const QString longer = clips().filePath("longer.wav");
    for (const auto& [file, seconds] : { std::pair { sting, 0.3 }, std::pair { longer, 3.0 } })
        ASSERT_TRUE(makeClip(file, { .video = {}, .seconds = seconds, .sound = "aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=48000" }));
    const ClipLoudness short_ = measureClipLoudness(sting);
    ASSERT_EQ(short_.kind, ClipLoudness::Kind::Measured);
    EXPECT_NEAR(short_.truePeak, 20 * std::log10(0.5), 0.2);
    EXPECT_NEAR(short_.integrated, measureClipLoudness(longer).integrated, 0.3);
}

TEST(LoudnessGain, EachClipIsBroughtToTheTargetNoHigherThanTheGreatestGain)
{
    const LoudnessRule rule;
    const auto measured = [](double lufs) { return ClipLoudness { ClipLoudness::Kind::Measured, lufs, 5, -3 }; };
    struct Case {
        std::optional<ClipLoudness> loudness;
        double gain;
    };
    for (const Case& c : { Case { measured(-8), -15 }, Case { measured(-23), 0 }, Case { measured(-31), 8 },
             Case { measured(-38), 12 }, Case { measured(-60), 12 }, Case { std::nullopt, 0 },
             Case { ClipLoudness { ClipLoudness::Kind::Silent }, 0 },
             Case { ClipLoudness { ClipLoudness::Kind::Undecodable }, 0 } })
        EXPECT_DOUBLE_EQ(gainFor(c.loudness, rule), c.gain);
    LoudnessRule off;
    off.normalize = false;
    EXPECT_EQ(gainFor(measured(-8), off), 0);
    LoudnessRule other { -24, 6, true, -2 };
    EXPECT_DOUBLE_EQ(gainFor(measured(-40), other), 6);
}

// The limiter keeps a clip pushed well over full scale, and a tone whose
// peaks lie between its samples, under the true-peak limit.
TEST(LoudnessGain, TheLimiterKeepsTruePeaksUnderTheLimit)
{
    const QString hot = LoudClips::make(clips().path(), -10, LoudClips::Sound::PinkNoise, 5);
    const QString between = clips().filePath("between.wav");
    // A quarter of the rate at 45 degrees: every sample at 0.7 of a peak 3 dB higher.
    ASSERT_TRUE(makeClip(between, { .video = {}, .seconds = 4,
                                      .sound = "aevalsrc=0.99*sin(2*PI*12000*t+PI/4)|0.99*sin(2*PI*12000*t+PI/4):s=48000" }));
    for (const double limit : { -1.0, -2.0 }) {
        LoudnessRule rule;
        rule.truePeakLimit = limit;
        for (const auto& [file, gain] : { std::pair { hot, 6.0 }, std::pair { between, 0.0 } }) {
            SCOPED_TRACE(file.toStdString());
            const OutsideMeter::Reading through
                = OutsideMeter::ffmpegThrough(file, QString::fromLatin1(soundFilterGraph(gain, rule)));
            ASSERT_TRUE(through.ok);
            EXPECT_LE(through.truePeak, limit + 0.1);
        }
    }
    // A clip well under the limit passes at its level.
    const QString quiet = LoudClips::make(clips().path(), -23, LoudClips::Sound::PinkNoise, 6);
    EXPECT_NEAR(OutsideMeter::ffmpegThrough(quiet, QString::fromLatin1(soundFilterGraph(0, {}))).integrated,
        OutsideMeter::ffmpeg(quiet).integrated, 0.1);
}

// Where the gain pushes a clip's transients into the limiter, what leaves the
// limiter is at the target all the same (or exactly at the greatest gain):
// the gain puts back what the limiter takes. Read by ffmpeg through the
// output's own gain and limiter.
TEST(LoudnessGain, WhatLeavesTheLimiterIsAtTheTarget)
{
    const LoudnessRule rule;
    double largestLift = 0;
    for (const double lufs : { -10.0, -18.0, -26.0, -30.0, -36.0 }) {
        SCOPED_TRACE(lufs);
        const QString clip = LoudClips::make(clips().path(), lufs, LoudClips::Sound::PinkWithPeaks, 5);
        ClipLoudness loudness = measureClipLoudness(clip);
        ASSERT_TRUE(loudness.measured());
        EXPECT_GT(loudness.truePeak, -1) << "transients at full scale (the AAC of the clip holds them there)";
        loudness.limiterLift = limiterLift(clip, 0, 0, loudness, rule);
        largestLift = std::max(largestLift, loudness.limiterLift);
        const double gain = gainFor(loudness, rule);
        const OutsideMeter::Reading out
            = OutsideMeter::ffmpegThrough(clip, QString::fromLatin1(soundFilterGraph(gain, rule)));
        ASSERT_TRUE(out.ok);
        EXPECT_LE(out.truePeak, rule.truePeakLimit + 0.1);
        if (gain < rule.maxGain) EXPECT_NEAR(out.integrated, rule.target, 0.3) << "gain " << gain;
        else EXPECT_LE(out.integrated, rule.target + 0.3) << "at the greatest gain";
    }
    EXPECT_GT(largestLift, 0.5) << "the limiter took loudness off where nothing put it back";
}
