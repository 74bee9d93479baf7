/*
 * Tells one snapshot as a status object, as the queue's JSON text and as a list of programmes. All
 * three chain their times from one base: the airing entry's real start plus its length is the
 * first coming start, and each later row adds the length of the row before it. The queue's text is
 * kept after the first call, so the fields must be complete before queueJson() is first asked.
 */
#include "ControlSnapshot.h"

#include "ToldTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <chrono>
#include <algorithm>
#include <charconv>

QString QueuedEntry::nameOf(const QString& file) { return ProgrammeGuide::titleOf(file.trimmed()); }

// The steady clock counts from an arbitrary point, so only the difference of two readings means
// anything.
qint64 ControlSnapshot::steadyNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

QJsonObject entryJson(const QueuedEntry& entry, const QJsonValue& start)
{
    return {
        { "name", entry.name },
        { "file", entry.file },
        { "category", entry.category },
        { "start", start },
        { "duration", double(entry.seconds) },
    };
}

QJsonValue timeValue(qint64 epochMs) { return ToldTime::of(epochMs); }

}

// Row 1 is skipped when it is the entry on air itself. The result can lie past the end of an empty
// queue, so callers compare it with the size.
int ControlSnapshot::firstComingRow() const { return onAir && airingIsFirstRow ? 1 : 0; }

qint64 ControlSnapshot::comingStartEpochMs() const
{
    return airingSinceEpochMs + (airing ? airing->seconds * 1000 : 0);
}

QJsonObject ControlSnapshot::status(qint64 steadyNowMs) const
{
    QJsonObject status {
        { "onAir", onAir },
        { "mode", timeBased ? "time-based" : "normal" },
        { "queueLength", int(queue.size()) },
        { "paused", paused },
        { "breakingNews", breakingNews },
    };
    if (!offAirReason.isEmpty()) status.insert("reason", offAirReason);
    // Without an airing entry there is no base to chain from: `next` then carries a null start and
    // `queueEnds` stays null.
    const bool chained = onAir && airing.has_value();
    QJsonValue now, next, ends;
    if (chained) {
        QJsonObject current = entryJson(*airing, timeValue(airingSinceEpochMs));
        current.insert("position", double(steadyNowMs - airingSinceSteadyMs) / 1000);
        now = current;
    }
    const int nextRow = firstComingRow();
    if (nextRow < queue.size())
        next = entryJson(queue[nextRow], chained ? timeValue(comingStartEpochMs()) : QJsonValue());
    if (chained) {
        // The coming start already includes the airing entry's length, so row 1 is taken out of
        // the sum when it is that entry. With 60 s on air as row 1 and a queue of 300 s, the rest
        // is 240 s and the end lies 300 s after the start.
        const qint64 rest = queueSeconds - (airingIsFirstRow && !queue.isEmpty() ? queue[0].seconds : 0);
        ends = timeValue(comingStartEpochMs() + rest * 1000);
    }
    // Inserting an undefined value would remove the key; null keeps the key in the object.
    status.insert("onAirEntry", now.isUndefined() ? QJsonValue() : now);
    status.insert("next", next.isUndefined() ? QJsonValue() : next);
    status.insert("queueEnds", ends.isUndefined() ? QJsonValue() : ends);
    return status;
}

namespace {

// The cast to uchar matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
// pass for control characters.
void appendEscaped(QByteArray& out, char c)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
    } else if (uchar(c) < 0x20) {
        static constexpr char Hex[] = "0123456789abcdef";
        out += "\\u00";
        out += Hex[uchar(c) >> 4];
        out += Hex[uchar(c) & 15];
    } else {
        out += c;
    }
}

// A JSON string, as QJsonDocument writes one, straight into `out`.
void appendString(QByteArray& out, const QString& text)
{
    out += '"';
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        for (const QChar c : text)
            appendEscaped(out, char(c.unicode()));
    } else {
        // Escaping byte by byte is sound here, as every byte of a multi-byte UTF-8 character is
        // 0x80 or above.
        for (const char c : text.toUtf8())
            appendEscaped(out, c);
    }
    out += '"';
}

void appendNumber(QByteArray& out, qint64 number)
{
    // The longest qint64 takes 20 characters with its sign, so to_chars cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, end - digits);
}

}

// Written straight, not through QJsonArray: ten thousand entries in a few milliseconds.
QByteArray ControlSnapshot::queueJson() const
{
    // Callers that come at the same time wait for the first one's text; the once_flag also makes
    // the snapshot impossible to copy.
    std::call_once(m_queueMade, [this] {
        const bool chained = onAir && airing.has_value();
        QByteArray out;
        out.reserve(queue.size() * 128 + 2);
        out += '[';
        // Row 1 starts at the real start if it is on air, otherwise when the airing entry ends.
        // Rows of 60 and 30 s then start at 0, 60 and 90 s from there.
        qint64 start = airingIsFirstRow ? airingSinceEpochMs : comingStartEpochMs();
        for (int row = 0; row < queue.size(); ++row) {
            const QueuedEntry& entry = queue[row];
            if (row > 0) out += ',';
            out += "{\"category\":";
            appendNumber(out, entry.category);
            out += ",\"duration\":";
            appendNumber(out, entry.seconds);
            out += ",\"file\":";
            appendString(out, entry.file);
            out += ",\"name\":";
            appendString(out, entry.name);
            out += ",\"position\":";
            appendNumber(out, row + 1);
            out += ",\"start\":";
            if (chained) {
                char text[ToldTime::Size];
                const int length = ToldTime::write(start, text);
                out += '"';
                out.append(text, length);
                out += '"';
            } else {
                out += "null";
            }
            out += '}';
            start += entry.seconds * 1000;
        }
        out += ']';
        m_queueJson = std::move(out);
    });
    return m_queueJson;
}

QList<ProgrammeGuide::Programme> ControlSnapshot::programmes(qint64 nowEpochMs) const
{
    QList<ProgrammeGuide::Programme> coming;
    if (!onAir || !airing) return coming;
    const qint64 until = nowEpochMs + ProgrammeGuide::AheadSeconds * 1000;
    auto add = [&](const QueuedEntry& entry, qint64 start, qint64 stop) {
        // Entries whose chained end has passed are left out.
        if (stop > nowEpochMs) coming.append({ ToldTime::at(start), ToldTime::at(stop), entry.name, entry.file });
    };
    // On air until the next entry starts, even past its length (a pause, a late change).
    add(*airing, airingSinceEpochMs, std::max(comingStartEpochMs(), nowEpochMs + 1000));
    qint64 start = comingStartEpochMs();
    for (int row = firstComingRow(); row < queue.size() && start < until; ++row) {
        add(queue[row], start, start + queue[row].seconds * 1000);
        start += queue[row].seconds * 1000;
    }
    return coming;
}
