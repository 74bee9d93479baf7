#include "ToldTime.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdlib>
#include <QTimeZone>
#include <limits>
#include <mutex>

namespace {

constexpr qint64 LookEveryMs = 60000;
constexpr qint64 TzLookEveryMs = 1000;

// The zone's offset over the span of time it holds (between two
// transitions), looked up again only outside it, once a minute, and when
// TZ changes: a list of times in a row costs one look or two.
struct Offsets {
    std::mutex mutex;
    QTimeZone zone;
    QByteArray zoneVariable;
    QElapsedTimer lookedAt;
    QElapsedTimer tzLookedAt;
    qint64 fromMs = 0, untilMs = -1;
    int offset = 0;

    int at(qint64 epochMs)
    {
        std::lock_guard lock(mutex);
        if (!tzLookedAt.isValid() || tzLookedAt.elapsed() > TzLookEveryMs) {
            tzLookedAt.start();
            if (qgetenv("TZ") != zoneVariable) lookedAt.invalidate();
        }
        if (!lookedAt.isValid() || lookedAt.elapsed() > LookEveryMs) {
            const QByteArray variable = qgetenv("TZ");
            zone = QTimeZone::systemTimeZone();
            zoneVariable = variable;
            lookedAt.start();
            untilMs = -1;
        }
        if (epochMs >= fromMs && epochMs < untilMs) return offset;
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC);
        offset = zone.offsetFromUtc(moment);
        fromMs = std::numeric_limits<qint64>::min();
        untilMs = std::numeric_limits<qint64>::max();
        if (zone.hasTransitions()) {
            const QTimeZone::OffsetData before = zone.previousTransition(moment.addMSecs(1));
            const QTimeZone::OffsetData after = zone.nextTransition(moment);
            if (before.atUtc.isValid()) fromMs = before.atUtc.toMSecsSinceEpoch();
            if (after.atUtc.isValid()) untilMs = after.atUtc.toMSecsSinceEpoch();
        }
        return offset;
    }
};

Offsets& offsets()
{
    static Offsets kept;
    return kept;
}

}

QDateTime ToldTime::at(qint64 epochMs)
{
    return QDateTime::fromMSecsSinceEpoch(epochMs, Qt::OffsetFromUTC, offsets().at(epochMs));
}

namespace {

char* digits(char* at, int value, int count)
{
    for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
    return at + count;
}

}

int ToldTime::write(qint64 epochMs, char* text)
{
    constexpr qint64 DayMs = 86400000;
    const int offset = offsets().at(epochMs);
    const qint64 there = epochMs + qint64(offset) * 1000;
    const qint64 days = there >= 0 ? there / DayMs : -((-there + DayMs - 1) / DayMs);
    const int second = int((there - days * DayMs) / 1000);
    const QDate date = QDate(1970, 1, 1).addDays(days);
    const int minutes = std::abs(offset) / 60;
    char* at = text;
    at = digits(at, std::clamp(date.year(), 0, 9999), 4);
    *at++ = '-';
    at = digits(at, date.month(), 2);
    *at++ = '-';
    at = digits(at, date.day(), 2);
    *at++ = 'T';
    at = digits(at, second / 3600, 2);
    *at++ = ':';
    at = digits(at, second / 60 % 60, 2);
    *at++ = ':';
    at = digits(at, second % 60, 2);
    *at++ = offset < 0 ? '-' : '+';
    at = digits(at, minutes / 60, 2);
    *at++ = ':';
    at = digits(at, minutes % 60, 2);
    return int(at - text);
}

QString ToldTime::of(qint64 epochMs)
{
    char text[Size];
    const int length = write(epochMs, text);
    return QString::fromLatin1(text, length);
}
