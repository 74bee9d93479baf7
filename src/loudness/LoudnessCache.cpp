/*
 * Keeps a list of measurements for each path in memory and turns the whole to text and back.
 * Storing clears out what a new measurement replaces, and the lookups that take a stamp pass over
 * records made under another one. Figures are rounded on the way in to the three decimals the text
 * prints, so a cache read back equals the one written. Reading checks each line and then goes
 * through the same store step, so the rules for duplicates hold there too.
 */
#include "LoudnessCache.h"

#include <QFileInfo>
#include <QUrl>
#include <cmath>

namespace {

// Compared whole with the first line on reading: changing it makes texts written before read as
// empty caches.
const QByteArray Header = "pellior loudness 1";

// These letters are part of the text form; kindOf must read back each one written here.
char kindLetter(ClipLoudness::Kind kind)
{
    switch (kind) {
    case ClipLoudness::Kind::Measured: return 'M';
    case ClipLoudness::Kind::Silent: return 'S';
    case ClipLoudness::Kind::Undecodable: return 'U';
    }
    return 'U';
}

// Exactly one capital letter counts; an empty or longer field gives nothing.
std::optional<ClipLoudness::Kind> kindOf(QByteArrayView letter)
{
    if (letter == "M") return ClipLoudness::Kind::Measured;
    if (letter == "S") return ClipLoudness::Kind::Silent;
    if (letter == "U") return ClipLoudness::Kind::Undecodable;
    return std::nullopt;
}

// Three decimals, to match rounded(): fewer would lose part of what is kept.
QByteArray number(double value) { return QByteArray::number(value, 'f', 3); }

// A finite number within [low, high], else nothing.
std::optional<double> numberIn(QByteArrayView text, double low, double high)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < low || value > high) return std::nullopt;
    return value;
}

// Ranges and figures are kept to the thousandth, as the text holds them, so
// that what is kept reads back as it was; ranges compare as they are kept.
double rounded(double value) { return double(std::llround(value * 1000)) / 1000; }
// 12.3396 and 12.3404 both come to 12340 thousandths and so are the same range.
bool sameRange(double a, double b) { return std::llround(a * 1000) == std::llround(b * 1000); }

constexpr double LongestMedia = 1e7; // seconds, beyond any clip

}

// A folder or a missing path gives the default stamp, with size -1.
FileStamp FileStamp::of(const QString& localPath)
{
    const QFileInfo info(localPath);
    if (!info.isFile()) return {};
    return { info.size(), info.lastModified().toMSecsSinceEpoch() };
}

std::optional<ClipLoudness> LoudnessCache::find(
    const QString& path, const FileStamp& stamp, double from, double till) const
{
    // value() gives an empty list for an unknown path and adds no entry to the hash.
    for (const Record& record : m_records.value(path))
        if (record.stamp == stamp && sameRange(record.from, from) && sameRange(record.till, till))
            return record.loudness;
    return std::nullopt;
}

// With 10-60 kept, a request for 25-60 is answered by it, one for 5-60 is not and falls to the
// whole file. A till of 0 skips the middle search. Where several ranges fit, the first in the list
// answers.
std::optional<ClipLoudness> LoudnessCache::bestFor(
    const QString& path, const FileStamp& stamp, double from, double till) const
{
    if (const auto exact = find(path, stamp, from, till)) return exact;
    for (const Record& record : m_records.value(path))
        if (record.stamp == stamp && till > 0 && sameRange(record.till, till) && record.from <= from)
            return record.loudness;
    return find(path, stamp, 0, 0);
}

// Takes no stamp, so the answer may describe the file before it was changed. There is at most one
// such record, since store() removes the earlier one.
std::optional<ClipLoudness> LoudnessCache::lastOf(const QString& path) const
{
    for (const Record& record : m_records.value(path))
        if (sameRange(record.from, 0) && sameRange(record.till, 0)) return record.loudness;
    return std::nullopt;
}

void LoudnessCache::store(
    const QString& path, const FileStamp& stamp, double from, double till, const ClipLoudness& loudness)
{
    QList<Record>& records = m_records[path];
    // Leaves a path's records all with one stamp and one for each range: storing 0-0 again
    // replaces it, while a new stamp clears every range of the file.
    records.removeIf([&](const Record& record) {
        return record.stamp != stamp || (sameRange(record.from, from) && sameRange(record.till, till));
    });
    // For a silent or undecodable clip the figures stay 0, whatever was passed in, as the text
    // writes them.
    ClipLoudness kept { loudness.kind };
    if (loudness.measured())
        kept = { loudness.kind, rounded(loudness.integrated), rounded(loudness.range), rounded(loudness.truePeak),
            rounded(loudness.limiterLift) };
    records.append({ stamp, rounded(from), rounded(till), kept });
}

// Counts measurements, not paths: a file with two ranges counts twice.
int LoudnessCache::size() const
{
    int count = 0;
    for (const QList<Record>& records : m_records) count += int(records.size());
    return count;
}

QByteArray LoudnessCache::text() const
{
    QByteArray text = Header + '\n';
    // A QHash has no fixed order; sorting keeps the paths in the same order from one writing to
    // the next.
    QStringList paths = m_records.keys();
    paths.sort();
    for (const QString& path : paths) {
        for (const Record& record : m_records.value(path)) {
            const ClipLoudness& l = record.loudness;
            const bool measured = l.measured();
            // Encoding turns a tab or line break in a path into %09 or %0A, so it can't split the
            // line; slashes stay as they are.
            text += QUrl::toPercentEncoding(path, "/") + '\t' + QByteArray::number(record.stamp.size) + '\t'
                + QByteArray::number(record.stamp.modifiedMs) + '\t' + number(record.from) + '\t'
                + number(record.till) + '\t' + kindLetter(l.kind) + '\t' + number(measured ? l.integrated : 0)
                + '\t' + number(measured ? l.range : 0) + '\t' + number(measured ? l.truePeak : 0);
            // The limiter's lift, where there is one, as a tenth field: a line of nine has none.
            if (measured && l.limiterLift != 0) text += '\t' + number(l.limiterLift);
            text += '\n';
        }
    }
    return text;
}

LoudnessCache LoudnessCache::fromText(QByteArrayView text, int* rejected)
{
    LoudnessCache cache;
    int bad = 0;
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    // Under another first line nothing is read, and every line that isn't empty counts as
    // rejected, the first included.
    if (lines.isEmpty() || lines.first() != Header) {
        if (rejected) *rejected = int(std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return !l.isEmpty(); }));
        return cache;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        // The line break that ends the text leaves an empty last piece, which is not an error.
        if (line.isEmpty()) continue;
        const QList<QByteArray> fields = line.split('\t');
        bool sizeOk = false, timeOk = false;
        // value() gives an empty field past the end, so a short line can be parsed here before its
        // field count is checked below.
        const qint64 size = fields.value(1).toLongLong(&sizeOk);
        const qint64 modified = fields.value(2).toLongLong(&timeOk);
        const QString path = QUrl::fromPercentEncoding(fields.value(0));
        const auto from = numberIn(fields.value(3), 0, LongestMedia);
        const auto till = numberIn(fields.value(4), 0, LongestMedia);
        const auto kind = kindOf(fields.value(5));
        const auto integrated = numberIn(fields.value(6), -200, 30);
        const auto range = numberIn(fields.value(7), 0, 200);
        const auto peak = numberIn(fields.value(8), -200, 30);
        // Nine fields mean a lift of 0; a tenth must be a number from 0 to 200 or the line is
        // refused.
        const auto lift = fields.size() == 10 ? numberIn(fields.value(9), 0, 200) : std::optional<double>(0);
        // One failed check refuses the whole line. An end other than 0 must lie after the start
        // once rounded: 5.0001 to 5.0004 becomes 5 to 5 and is refused.
        if ((fields.size() != 9 && fields.size() != 10) || !lift || !sizeOk || size < 0 || !timeOk || !path.startsWith(u'/') || !from || !till
            || !kind || !integrated || !range || !peak || (*till > 0 && rounded(*till) <= rounded(*from))) {
            ++bad;
            continue;
        }
        ClipLoudness loudness { *kind };
        // The figures of other kinds had to be valid numbers too, but are dropped here.
        if (loudness.measured()) loudness = { *kind, *integrated, *range, *peak, *lift };
        // Later lines win: one with the same path and range replaces the earlier, and one with
        // another stamp removes all the path had so far.
        cache.store(path, { size, modified }, *from, *till, loudness);
    }
    if (rejected) *rejected = bad;
    return cache;
}
