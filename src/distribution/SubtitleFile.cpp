/*
 * Finds the subtitle file beside a clip and turns its text into captions sorted by start. read()
 * limits the size and hands the bytes to parse(), which decodes them, evens out the line ends and
 * splits the text at blank lines. SubRip and WebVTT share this one path. A single cue with bad
 * timing rejects the whole text rather than giving part of it.
 */
#include "SubtitleFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr qint64 MostBytes = 8 << 20;

QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence is enough to decode all the bytes again as Windows-1252, or as
    // Latin-1 where Qt has no such decoder.
    if (!utf8.hasError()) return text;
    QStringDecoder windows("windows-1252");
    return windows.isValid() ? QString(windows.decode(bytes)) : QString::fromLatin1(bytes);
}

// "01:02:03,456", "01:02:03.456" or "02:03.456"; -1 when it does not read.
qint64 timeOf(const QString& text)
{
    // Hours of up to five digits: a cue time is never further than that, and its milliseconds fit.
    static const QRegularExpression pattern(QStringLiteral("^(?:(\\d{1,5}):)?(\\d{1,2}):(\\d{2})[,.](\\d{3})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return -1;
    const qint64 minutes = m.captured(2).toLongLong();
    const qint64 seconds = m.captured(3).toLongLong();
    if (minutes > 59 || seconds > 59) return -1;
    // Missing hours capture an empty string, which reads as 0: "02:03.456" gives (2 * 60 + 3) *
    // 1000 + 456 = 123456.
    return ((m.captured(1).toLongLong() * 60 + minutes) * 60 + seconds) * 1000 + m.captured(4).toLongLong();
}

}

namespace SubtitleFile {

QString beside(const QString& clip)
{
    const QFileInfo info(clip);
    const QString base = info.path() + u'/' + info.completeBaseName();
    // The first match wins: for "show.mp4" the order is show.srt, show.vtt, show.mp4.srt,
    // show.mp4.vtt.
    for (const QString& candidate : { base + QStringLiteral(".srt"), base + QStringLiteral(".vtt"),
             clip + QStringLiteral(".srt"), clip + QStringLiteral(".vtt") })
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}

std::optional<QList<Caption>> parse(const QByteArray& bytes)
{
    QString text = decoded(bytes);
    // A byte order mark left in front would keep the "WEBVTT" test below from matching.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QList<Caption> captions;
    const QStringList blocks = text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts);
    for (const QString& block : blocks) {
        QStringList lines = block.split(u'\n');
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
        if (lines.isEmpty()) continue;
        const QString head = lines.first().trimmed();
        if (head.startsWith(QStringLiteral("WEBVTT")) || head.startsWith(QStringLiteral("NOTE"))
            || head.startsWith(QStringLiteral("STYLE")) || head.startsWith(QStringLiteral("REGION")))
            continue;
        const qsizetype timing = std::find_if(lines.begin(), lines.end(),
                                     [](const QString& l) { return l.contains(QStringLiteral("-->")); })
            - lines.begin();
        // At most one line, the cue's number or name, may stand before the timing; a block without
        // a timing line counts as damage.
        if (timing >= lines.size() || timing > 1) return std::nullopt;
        const QStringList ends = lines[timing].split(QStringLiteral("-->"));
        // WebVTT settings may follow the end time.
        const qint64 start = timeOf(ends.value(0));
        // Cuts at the first space, so "00:05.000 align:start" leaves "00:05.000".
        const qint64 end = timeOf(ends.value(1).trimmed().section(u' ', 0, 0));
        // An end that does not read is -1 and is caught by end < start. Equal times pass.
        if (start < 0 || end < start) return std::nullopt;
        const QString words = lines.mid(timing + 1).join(u'\n').trimmed();
        // A cue without words is dropped, but its timing had to be valid all the same.
        if (!words.isEmpty()) captions.append({ start, end, words });
    }
    if (captions.isEmpty()) return std::nullopt;
    // Stable, so captions with the same start keep the order of the file.
    std::stable_sort(captions.begin(), captions.end(),
        [](const Caption& a, const Caption& b) { return a.startMs < b.startMs; });
    return captions;
}

std::optional<QList<Caption>> read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MostBytes) return std::nullopt;
    return parse(file.readAll());
}

}
