/*
 * Turns a recording into picture stamps and sound samples by running ffprobe and ffmpeg, then
 * answers questions about them in seconds. read() must come first, since the measurements rely on
 * the start times it stores. Sound queries go through sampleAt and picture queries through
 * frameTime, which puts both on the file's one time line.
 */
#include "RecordedAir.h"

#include "CadmerTestMedia.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

QByteArray ffmpegOutput(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList { "-v", "error", "-nostdin" } + arguments);
    ffmpeg.waitForFinished(60000);
    return ffmpeg.readAllStandardOutput();
}

// With sound starting at 0.5 s, the moment 1.5 s is sample 48000. Clamping allows size() itself,
// one past the last sample, because callers use the result as an exclusive end too.
qint64 sampleAt(const RecordedAir& air, double seconds, bool clamp = true)
{
    const qint64 index = qint64(std::llround((seconds - air.soundStart) * RecordedAir::Rate));
    return clamp ? std::clamp<qint64>(index, 0, air.sound.size()) : index;
}

}

RecordedAir RecordedAir::read(const QString& file)
{
    RecordedAir air;
    QProcess ffprobe;
    ffprobe.start("ffprobe",
        { "-v", "error", "-show_entries", "stream=codec_type,start_time:format=duration", "-of", "csv=p=0",
            file });
    ffprobe.waitForFinished(30000);
    for (const QString& line : QString::fromLatin1(ffprobe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.trimmed().split(',');
        // ffprobe prints a line of type and start time for each stream, but the duration stands
        // alone on its line, so the number of fields tells them apart.
        if (fields.size() == 1) air.duration = fields[0].toDouble();
        else if (fields[0] == "video") air.videoStart = fields[1].toDouble();
        else if (fields[0] == "audio") air.soundStart = fields[1].toDouble();
    }
    // Passthrough keeps ffmpeg from repeating or dropping pictures to even out the rate, so the
    // stamps are those in the file.
    const QByteArray pictures = ffmpegOutput(
        { "-i", file, "-map", "0:v", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", "-" });
    constexpr int Bytes = 160 * 120 * 4;
    // One picture is 76,800 bytes; an incomplete one at the end is left out. The QImage only
    // borrows these bytes, so `pictures` must outlive it.
    for (qsizetype at = 0; at + Bytes <= pictures.size(); at += Bytes) {
        const QImage image(reinterpret_cast<const uchar*>(pictures.constData() + at), 160, 120, QImage::Format_RGB32);
        air.frames << readStamp(image, image.rect());
    }
    const QByteArray sound
        = ffmpegOutput({ "-i", file, "-map", "0:a", "-ac", "1", "-ar", "48000", "-f", "s16le", "-" });
    air.sound.resize(sound.size() / 2);
    std::memcpy(air.sound.data(), sound.constData(), size_t(air.sound.size()) * 2);
    return air;
}

double RecordedAir::due(FrameStamp stamp) const
{
    // If frame 10 is missing but frame 12 shows at 1.20 s, frame 10 was due at 1.20 - 2/25 = 1.12
    // s. The search goes at most 11 frames on.
    for (int later = 0; later < 12; ++later) {
        const qsizetype index = frames.indexOf(FrameStamp { stamp.clip, stamp.frame + later });
        if (index >= 0) return frameTime(int(index)) - double(later) / FramesPerSecond;
    }
    return -1;
}

std::pair<double, double> RecordedAir::loudBetween(double from, double to) const
{
    constexpr int Block = Rate / 1000;
    double first = -1, last = -1;
    for (qint64 at = sampleAt(*this, from); at + Block <= sampleAt(*this, to); at += Block) {
        int peak = 0;
        for (qint64 i = at; i < at + Block; ++i) peak = std::max(peak, std::abs(int(sound[i])));
        if (peak < 3277) continue;
        const double when = soundStart + double(at) / Rate;
        if (first < 0) first = when;
        // The end of the block, not its start, so a single loud block gives a span of 1 ms.
        last = when + double(Block) / Rate;
    }
    return { first, last };
}

double RecordedAir::level(double from, double to) const
{
    const qint64 begin = sampleAt(*this, from), end = sampleAt(*this, to);
    double sum = 0;
    for (qint64 i = begin; i < end; ++i) sum += double(sound[i]) * sound[i];
    // A steady sine of half amplitude gives about 0.35. An empty range gives 0 instead of dividing
    // by zero.
    return end > begin ? std::sqrt(sum / double(end - begin)) / 32768 : 0;
}

double RecordedAir::pitch(double from, double to) const
{
    const qint64 begin = sampleAt(*this, from), end = sampleAt(*this, to);
    int crossings = 0;
    for (qint64 i = begin + 1; i < end; ++i)
        if ((sound[i - 1] < 0) != (sound[i] < 0)) ++crossings;
    // A wave crosses zero twice a cycle: 1000 crossings in 0.5 s make 1000 / 2 / 0.5 = 1000 Hz.
    return end > begin ? crossings / 2.0 / (double(end - begin) / Rate) : 0;
}

QString tonedClip(int id)
{
    auto& media = CadmerTestMedia::instance();
    const QString file = media.path(QStringLiteral("toned-%1.mkv").arg(id));
    if (QFileInfo::exists(file)) return file;
    const QString pictures = media.path(QStringLiteral("toned-%1-pictures.mp4").arg(id));
    makeStampedClip(pictures, id, 2 * RecordedAir::FramesPerSecond);
    // ffmpeg writes under another name, so a run broken off midway leaves nothing that the check
    // above would take for a finished clip. The name still ends in .mkv because ffmpeg picks the
    // container by it.
    const QString part = file + ".part.mkv";
    QProcess::execute("ffmpeg",
        { "-v", "error", "-y", "-i", pictures, "-f", "lavfi", "-i",
            "aevalsrc=if(lt(t\\,1)\\,0.5*sin(2*PI*1000*t)\\,0):s=48000:c=stereo:d=2", "-map", "0:v", "-map", "1:a",
            "-c:v", "copy", "-c:a", "pcm_s16le", part });
    QFile::rename(part, file);
    return file;
}
