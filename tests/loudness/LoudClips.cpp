#include "LoudClips.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

LoudClips::Reading readSummary(const QString& log)
{
    LoudClips::Reading reading;
    const qsizetype summary = log.lastIndexOf(QLatin1String("Summary:"));
    if (summary < 0) return reading;
    const QString tail = log.mid(summary);
    const auto number = [&](const char* pattern) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(pattern)).match(tail);
        return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
    };
    reading.integrated = number(R"(I:\s+(-?[\d.]+|-inf) LUFS)");
    reading.range = number(R"(LRA:\s+(-?[\d.]+) LU)");
    reading.truePeak = number(R"(Peak:\s+(-?[\d.]+|-inf) dBFS)");
    reading.ok = !std::isnan(reading.integrated);
    return reading;
}

QString run(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    ffmpeg.waitForFinished(120000);
    return QString::fromUtf8(ffmpeg.readAllStandardError());
}

QString source(LoudClips::Sound sound, double seconds)
{
    return sound == LoudClips::Sound::Tone
        ? QStringLiteral("sine=frequency=1000:sample_rate=48000:duration=%1").arg(seconds)
        : QStringLiteral("anoisesrc=color=pink:sample_rate=48000:amplitude=0.25:seed=7:duration=%1").arg(seconds);
}

QString soundName(LoudClips::Sound sound)
{
    switch (sound) {
    case LoudClips::Sound::Tone: return QStringLiteral("tone");
    case LoudClips::Sound::PinkNoise: return QStringLiteral("pink");
    case LoudClips::Sound::PinkWithPeaks: return QStringLiteral("peaks");
    }
    return {};
}

}

namespace LoudClips {

QString make(const QString& folder, double lufs, Sound sound, double seconds)
{
    const Sound base = sound == Sound::PinkWithPeaks ? Sound::PinkNoise : sound;
    const QString file = QStringLiteral("%1/%2-%3-%4s.mp4")
                             .arg(folder, soundName(sound))
                             .arg(-lufs)
                             .arg(seconds);
    if (QFileInfo::exists(file)) return file;
    // The raw sound is measured first, then brought to its level in one step.
    const QString raw = folder + "/raw-" + QFileInfo(file).fileName() + ".wav";
    run({ "-v", "error", "-y", "-f", "lavfi", "-i", source(base, seconds), "-ac", "2", raw });
    const Reading before = ffmpegReading(raw);
    const double gain = lufs - before.integrated;
    // A click of 1 ms a second at 1.2 of full scale, a 3 kHz burst, beside the sound at its level.
    const QString clicks = QStringLiteral("aevalsrc='if(lt(mod(t,1),0.001),1.2*sin(2*PI*3000*t),0)':s=48000:c=stereo:d=%1")
                               .arg(seconds);
    const QString level = QStringLiteral("volume=%1dB").arg(gain, 0, 'f', 3);
    QStringList input { "-i", raw, "-af", level };
    if (sound == Sound::PinkWithPeaks)
        input = { "-i", raw, "-f", "lavfi", "-i", clicks, "-filter_complex",
            QStringLiteral("[1:a]%1[s];[s][2:a]amix=inputs=2:normalize=0[a]").arg(level), "-map", "0:v", "-map", "[a]" };
    run(QStringList { "-v", "error", "-y", "-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds) }
        + input
        + QStringList { "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "256k",
            "-shortest", file });
    QFile::remove(raw);
    return file;
}

Reading ffmpegReading(const QString& file, double from, double length)
{
    QStringList arguments { "-nostats", "-hide_banner" };
    if (from > 0) arguments << "-ss" << QString::number(from, 'f', 3);
    if (length > 0) arguments << "-t" << QString::number(length, 'f', 3);
    arguments << "-i" << file << "-vn" << "-af" << "ebur128=peak=true" << "-f" << "null" << "-";
    return readSummary(run(arguments));
}

Reading ffmpegReadingThrough(const QString& file, const QString& graph)
{
    return readSummary(run({ "-nostats", "-hide_banner", "-i", file, "-vn", "-af",
        graph + QStringLiteral(",ebur128=peak=true"), "-f", "null", "-" }));
}

}
