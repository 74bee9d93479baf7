/*
 * Turns a recording into picture stamps and mono samples, then answers questions about when each
 * was seen or heard. Reading runs ffprobe for the start times and ffmpeg twice, once for raw
 * pictures and once for raw sound, all taken from standard output. The queries work in seconds on
 * the recording's clock; `sampleAt` maps those to sample indexes, and `frameTime` maps picture
 * indexes back to seconds.
 */
#include "RecordedAir.h"

#include <QImage>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

QByteArray ffmpegOutput(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList { "-v", "error", "-nostdin" } + arguments);
    ffmpeg.waitForFinished(60000);
    return ffmpeg.readAllStandardOutput();
}

// With the sound starting at 0.5 s, 1.5 s gives index 48000. Times outside the sound are clamped
// to its ends, where the size itself serves as an exclusive end and not as a sample to read.
qint64 sampleAt(const RecordedAir& air, double seconds)
{
    const qint64 index = qint64(std::llround((seconds - air.soundStart) * RecordedAir::Rate));
    return std::clamp<qint64>(index, 0, air.sound.size());
}

// The amplitude of `pitch` in the Hann-windowed samples [at, at + count), as a share of full scale.
double amplitudeOf(const QVector<qint16>& sound, qint64 at, int count, double pitch)
{
    // This is the Goertzel filter: two running values gather the energy at one pitch, without a
    // whole Fourier transform.
    const double step = 2 * std::numbers::pi * pitch / RecordedAir::Rate;
    const double coefficient = 2 * std::cos(step);
    double s1 = 0, s2 = 0, weights = 0;
    for (int i = 0; i < count; ++i) {
        const double weight = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (count - 1));
        weights += weight;
        const double s0 = weight * sound[at + i] / 32768.0 + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // A sine of amplitude A leaves a magnitude of about A times half the summed weights, so
    // doubling and dividing by the weights gives A back.
    return 2 * std::sqrt(std::max(power, 0.0)) / weights;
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
        // The format line holds the duration alone, while a stream line holds its type and start
        // time, so the field count tells them apart.
        if (fields.size() == 1) air.duration = fields[0].toDouble();
        else if (fields[0] == "video") air.videoStart = fields[1].toDouble();
        else if (fields[0] == "audio") air.soundStart = fields[1].toDouble();
    }
    // Passthrough keeps ffmpeg from repeating or dropping pictures to even out the rate, which
    // would falsify the stamps' order.
    const QByteArray pictures = ffmpegOutput(
        { "-i", file, "-map", "0:v", "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "bgra", "-" });
    constexpr int Bytes = 160 * 120 * 4;
    // One picture is 76800 bytes; an incomplete one at the end is left out. The image only wraps
    // these bytes, so `pictures` must outlive it.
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

double RecordedAir::shownAt(FrameStamp stamp) const
{
    const qsizetype index = frames.indexOf(stamp);
    return index >= 0 ? frameTime(int(index)) : -1;
}

double RecordedAir::due(FrameStamp stamp) const
{
    std::vector<double> dues;
    // If frame 100 is held back and shows at 4.04 s, while frame 101 shows at 4.04 s and frame 102
    // at 4.08 s, their dues are 4.04, 4.00 and 4.00, and the median is 4.00.
    for (int later = 0; later < 10; ++later)
        if (const double shown = shownAt(FrameStamp { stamp.clip, stamp.frame + later }); shown >= 0)
            dues.push_back(shown - double(later) / FramesPerSecond);
    if (dues.empty()) return -1;
    std::nth_element(dues.begin(), dues.begin() + qsizetype(dues.size() / 2), dues.end());
    return dues[dues.size() / 2];
}

std::pair<double, double> RecordedAir::toneBetween(double pitch, double from, double to) const
{
    constexpr int Window = Rate / 100;
    constexpr int Step = Rate / 1000;
    double first = -1, last = -1;
    const qint64 end = sampleAt(*this, to);
    // Starting half a window early puts the first window's middle on `from`, unless the sound
    // begins later. A window must end by `to`, so the last middle lies at least 5 ms before it.
    for (qint64 at = std::max<qint64>(0, sampleAt(*this, from) - Window / 2); at + Window <= end; at += Step) {
        if (amplitudeOf(sound, at, Window, pitch) < 0.2) continue;
        const double middle = soundStart + double(at + Window / 2) / Rate;
        if (first < 0) first = middle;
        last = middle;
    }
    return { first, last };
}

double RecordedAir::level(double from, double to) const
{
    const qint64 begin = sampleAt(*this, from), end = sampleAt(*this, to);
    double sum = 0;
    for (qint64 i = begin; i < end; ++i) sum += double(sound[i]) * sound[i];
    // An empty range, such as one wholly outside the sound, counts as silence.
    return end > begin ? std::sqrt(sum / double(end - begin)) / 32768 : 0;
}
