// The channel's loudness as a viewer hears it, on the real program with a
// fresh data folder: what the output sink carries, cut entry by entry and
// read by ffmpeg's meter.
#include "ProgramRun.h"

#include "loudness/LoudnessGain.h"
#include "support/MediaClip.h"
#include "support/OutsideMeter.h"
#include "support/PrivateSoundServer.h"
#include "support/ServeUntil.h"

#include <QDate>
#include <QFile>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double EntrySeconds = 4;
constexpr int Rate = 48000;

// What the program's output sink carries, caught from its monitor as 32-bit float stereo.
class SinkCapture {
public:
    // The output sink of the program of process `pid`, once it is there.
    bool start(const PrivateSoundServer& sound, qint64 pid)
    {
        const QString sink = QStringLiteral("pellior_output_%1").arg(pid);
        if (!serveUntil([&] { return sound.pactl({ "list", "short", "sinks" }).contains(sink + '\t'); }, 30000))
            return false;
        m_parec.start("parec", { "--device=" + sink + ".monitor", "--format=float32le", "--rate=48000", "--channels=2",
                                   "--latency-msec=20" });
        return m_parec.waitForStarted(5000);
    }
    // Stops and writes what came as a WAV file.
    bool save(const QString& file)
    {
        m_parec.terminate();
        m_parec.waitForFinished(5000);
        const QByteArray samples = m_parec.readAllStandardOutput();
        QByteArray header = "RIFF" + number(36 + samples.size()) + "WAVEfmt " + number(16) + half(3) + half(2)
            + number(Rate) + number(Rate * 8) + half(8) + half(32) + "data" + number(samples.size());
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.write(header + samples) == header.size() + samples.size();
    }
    // Seconds into the capture where the sound first stands above silence.
    static double soundStart(const QString& file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) return -1;
        const QByteArray bytes = in.readAll().mid(44);
        const auto* samples = reinterpret_cast<const float*>(bytes.constData());
        for (qsizetype i = 0; i < bytes.size() / 4; ++i)
            if (std::abs(samples[i]) > 1e-4) return double(i / 2) / Rate;
        return -1;
    }

private:
    static QByteArray number(quint32 value)
    {
        QByteArray bytes(4, 0);
        qToLittleEndian(value, bytes.data());
        return bytes;
    }
    static QByteArray half(quint16 value)
    {
        QByteArray bytes(2, 0);
        qToLittleEndian(value, bytes.data());
        return bytes;
    }
    QProcess m_parec;
};

class LoudnessAtTargetOnAir : public ProgramRun {
protected:
    PrivateSoundServer sound;
};

// Clips mastered from -10 to -30 LUFS with transients above full scale and
// a plain one, none measured before (a fresh data folder), normalising on:
// every entry, the first among them, goes out at the target (or exactly at
// the greatest gain) under the true-peak limit, and the loudness log reads
// each one as the outside meter does.
TEST_F(LoudnessAtTargetOnAir, EveryEntryGoesOutAtTheTargetFromTheFirst)
{
    ASSERT_TRUE(sound.ready());
    const QString movies = data("Movies");
    QDir().mkpath(movies);
    struct Clip {
        double lufs;
        bool peaks;
    };
    const QList<Clip> clips { { -10, true }, { -30, true }, { -36, false }, { -23, true } };
    for (qsizetype i = 0; i < clips.size(); ++i) {
        ClipRecipe recipe;
        recipe.seconds = EntrySeconds;
        recipe.sound = "anoisesrc=color=pink:sample_rate=48000:amplitude=0.25:seed=7";
        recipe.lufs = clips[i].lufs;
        recipe.peaks = clips[i].peaks;
        recipe.soundBitRate = "256k";
        ASSERT_TRUE(makeClip(QStringLiteral("%1/clip%2.mp4").arg(movies).arg(i + 1), recipe));
    }
    prepareSession(int(clips.size()), {}, {}, int(EntrySeconds));
    start();
    SinkCapture capture;
    ASSERT_TRUE(capture.start(sound, program.processId()));
    ASSERT_TRUE(serveUntil([&] { return entryLines() >= clips.size(); }, 60000)) << playLogLines().join('\n').toStdString();
    serveUntil([] { return false; }, int(EntrySeconds * 1000) + 500);
    ASSERT_TRUE(stopWith(SIGTERM));
    const QString heard = state.filePath("heard.wav");
    ASSERT_TRUE(capture.save(heard));
    QFile logFile(data("PlayLogs/loudness-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv"));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(logFile.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + clips.size()) << lines.join('\n').toStdString();
    const double start = SinkCapture::soundStart(heard);
    ASSERT_GE(start, 0) << lines.join('\n').toStdString() << "\n" << diagnosticLines().join('\n').toStdString();
    const LoudnessRule rule;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(clips[i].lufs);
        const OutsideMeter::Reading cut
            = OutsideMeter::ffmpeg(heard, start + double(i) * EntrySeconds + 0.05, EntrySeconds - 0.1);
        ASSERT_TRUE(cut.ok);
        const QStringList fields = lines[i + 1].split(',');
        const double gain = fields.value(3).toDouble();
        if (gain < rule.maxGain - 0.05) {
            EXPECT_NEAR(cut.integrated, rule.target, 0.5);
        } else {
            const QString clip = QStringLiteral("%1/clip%2.mp4").arg(movies).arg(i + 1);
            EXPECT_NEAR(cut.integrated,
                OutsideMeter::ffmpegThrough(clip, QString::fromLatin1(soundFilterGraph(rule.maxGain, rule))).integrated, 0.5)
                << "at the greatest gain";
        }
        EXPECT_LE(cut.truePeak, rule.truePeakLimit + 0.05);
        EXPECT_EQ(fields.value(6), "") << "at the target from its first second";
        EXPECT_NEAR(fields.value(4).toDouble(), cut.integrated, 0.3) << lines[i + 1].toStdString();
        EXPECT_NEAR(fields.value(5).toDouble(), cut.truePeak, 0.5) << lines[i + 1].toStdString();
    }
}

}
