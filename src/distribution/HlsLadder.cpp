/*
 * Turns the renditions setting into picture sizes and bit rates, and these into ffmpeg arguments
 * and the attributes of the master playlist. parse comes first and enforces the limits that the
 * other functions count on. The level in the CODECS text and the one given to the encoder come
 * from the same lookup, so they agree as long as both get the same size and frame rate.
 */
#include "HlsLadder.h"

#include "media/OutputTarget.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// One row's limits. The rows must stay in rising order, as levelFor takes the first that fits.
struct Level {
    int idc;
    qint64 macroblocksPerSecond;
    int frameMacroblocks;
};

// H.264's levels (table A-1) from 3.0 up.
constexpr Level levels[] = {
    { 30, 40500, 1620 },
    { 31, 108000, 3600 },
    { 32, 216000, 5120 },
    { 40, 245760, 8192 },
    { 42, 522240, 8704 },
    { 50, 589824, 22080 },
    { 51, 983040, 36864 },
    { 52, 2073600, 36864 },
};

int levelFor(QSize size, int framesPerSecond)
{
    // Macroblocks are 16 pixels square, and a part of one counts whole: 1920x1080 is 120 x 68 =
    // 8160. At 25 frames a second that is 204000, which gives 40; at 50 it is 408000, which gives
    // 42.
    const qint64 frame = qint64((size.width() + 15) / 16) * ((size.height() + 15) / 16);
    for (const Level& level : levels)
        if (frame <= level.frameMacroblocks && frame * framesPerSecond <= level.macroblocksPerSecond) return level.idc;
    // A picture beyond the last row is still given the highest level.
    return 52;
}

QString levelText(int idc) { return QString::number(idc / 10) + u'.' + QString::number(idc % 10); }

}

namespace HlsLadder {

QList<HlsRendition> parse(const QString& text, QSize frameSize, QStringList* refused)
{
    // The digit counts also keep toInt from overflowing.
    static const QRegularExpression entry(QStringLiteral("^\\s*(\\d{3,4})p\\s*:\\s*(\\d{2,6})\\s*$"));
    QList<HlsRendition> renditions;
    // The width below divides by the frame's height; without a frame size nothing is parsed and
    // `refused` is not filled.
    if (frameSize.isEmpty()) return renditions;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = entry.match(part);
        const int lines = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int kilobits = match.hasMatch() ? match.captured(2).toInt() : 0;
        const QString name = QString::number(lines) + u'p';
        const bool known = std::any_of(renditions.begin(), renditions.end(),
            [&](const HlsRendition& r) { return r.name == name; });
        // An entry that did not match has 0 lines and fails here as well. Odd heights are out
        // because yuv420p halves the lines for colour, and a second entry of the same height would
        // share its file names.
        if (lines < 144 || lines > 2160 || lines % 2 || kilobits < 64 || known
            || renditions.size() == MostRenditions) {
            if (refused) refused->append(part.trimmed());
            continue;
        }
        // Half the width is rounded, then doubled, to keep it even: 480 lines of a 1920x1080 frame
        // give 426.67, so 427 and a width of 854.
        const int width = 2 * int(std::lround(double(lines) * frameSize.width() / frameSize.height() / 2));
        renditions.append({ name, QSize(width, lines), kilobits });
    }
    return renditions;
}

QString codecs(QSize size, int framesPerSecond)
{
    // The level is written in hexadecimal: 40 becomes 28. The 64 before it is the High profile,
    // which encoderArguments asks for.
    return QStringLiteral("avc1.6400") + QString::number(levelFor(size, framesPerSecond), 16).rightJustified(2, u'0')
        + QStringLiteral(",mp4a.40.2");
}

// In bits a second: 5000 kb/s with 128 of sound gives 5384400.
int bandwidth(const HlsRendition& rendition)
{
    // The video's peak is its rate (the encoder's maxrate); the TS adds about 5 %.
    return int(std::lround((rendition.kilobits + SoundKilobits) * 1000 * 1.05));
}

QStringList encoderArguments(const QList<HlsRendition>& renditions, int framesPerSecond, int segmentSeconds)
{
    const int count = int(renditions.size());
    QString graph = QStringLiteral("[0:v]");
    // Two renditions give "[0:v]split=2[s0][s1];[s0]scale=...[v0];[s1]scale=...[v1]"; a single one
    // is scaled straight from the input.
    if (count > 1) {
        graph += QStringLiteral("split=") + QString::number(count);
        for (int i = 0; i < count; ++i) graph += QStringLiteral("[s%1]").arg(i);
        graph += u';';
    }
    for (int i = 0; i < count; ++i) {
        const QSize size = renditions[i].size;
        if (count > 1) graph += QStringLiteral("[s%1]").arg(i);
        graph += QStringLiteral("scale=%1:%2:flags=bilinear,format=yuv420p[v%3]")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(i);
        if (i + 1 < count) graph += u';';
    }
    // At 25 frames a second and segments of 4 s, a key frame comes every 100 frames. The scene-cut
    // threshold of 0 below keeps extra ones out.
    const QString keyFrames = QString::number(framesPerSecond * segmentSeconds);
    QStringList args { "-filter_complex", graph };
    for (int i = 0; i < count; ++i) {
        const HlsRendition& r = renditions[i];
        const QString rate = QString::number(r.kilobits) + u'k';
        // ffmpeg applies options to the output that follows them, so each rendition's list must
        // end with its own pipe.
        args << QStringList { "-map", QStringLiteral("[v%1]").arg(i), "-map", "1:a", "-c:v", "libx264", "-preset",
            "veryfast", "-tune", "zerolatency", "-profile:v", "high", "-level:v",
            levelText(levelFor(r.size, framesPerSecond)), "-b:v", rate, "-maxrate", rate, "-bufsize",
            QString::number(r.kilobits * 2) + u'k', "-g", keyFrames, "-keyint_min", keyFrames, "-sc_threshold", "0",
            "-force_key_frames", QStringLiteral("expr:gte(t,n_forced*%1)").arg(segmentSeconds), "-c:a", "aac", "-b:a",
            QString::number(SoundKilobits) + u'k', "-ar", "48000", "-ac", "2", "-f", "mpegts",
            "pipe:" + QString::number(OutputTargets::FirstOwnOutput + i) };
    }
    return args;
}

}
