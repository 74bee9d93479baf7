/*
 * Measures sound by running ffmpeg as a child process and taking the loudness figures from the
 * text it prints on standard error. The two entry points only build an argument list; one helper
 * runs it and another reads the summary that ends the log. The sound itself goes to the null
 * muxer, so no file is written.
 */
#include "OutsideMeter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

OutsideMeter::Reading readSummary(const QString& log)
{
    OutsideMeter::Reading reading;
    // The filter prints running figures under the same labels while it works, so the search begins
    // at the last summary.
    const qsizetype summary = log.lastIndexOf(QLatin1String("Summary:"));
    if (summary < 0) return reading;
    const QString tail = log.mid(summary);
    const auto number = [&](const char* pattern) {
        const QRegularExpressionMatch match = QRegularExpression(QLatin1String(pattern)).match(tail);
        // A figure that is not found becomes NaN, while a printed "-inf" becomes minus infinity,
        // which leaves `ok` true.
        return match.hasMatch() ? match.captured(1).toDouble() : std::nan("");
    };
    reading.integrated = number(R"(I:\s+(-?[\d.]+|-inf) LUFS)");
    reading.range = number(R"(LRA:\s+(-?[\d.]+) LU)");
    reading.truePeak = number(R"(Peak:\s+(-?[\d.]+|-inf) dBFS)");
    reading.ok = !std::isnan(reading.integrated);
    return reading;
}

QString errorsOf(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    ffmpeg.waitForFinished(120000);
    return QString::fromUtf8(ffmpeg.readAllStandardError());
}

}

namespace OutsideMeter {

Reading ffmpeg(const QString& file, double from, double length)
{
    QStringList arguments { "-nostats", "-hide_banner" };
    // Given before "-i", the seek and the length apply to the input, so only that stretch is
    // decoded.
    if (from > 0) arguments << "-ss" << QString::number(from, 'f', 3);
    if (length > 0) arguments << "-t" << QString::number(length, 'f', 3);
    arguments << "-i" << file << "-vn" << "-af" << "ebur128=peak=true" << "-f" << "null" << "-";
    return readSummary(errorsOf(arguments));
}

Reading ffmpegThrough(const QString& source, const QString& graph)
{
    return readSummary(errorsOf({ "-nostats", "-hide_banner", "-i", source, "-vn", "-af",
        graph + QStringLiteral(",ebur128=peak=true"), "-f", "null", "-" }));
}

}
