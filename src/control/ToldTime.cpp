#include "ToldTime.h"

#include <QElapsedTimer>
#include <cstdio>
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

int ToldTime::write(qint64 epochMs, char* text)
{
    constexpr qint64 DayMs = 86400000;
    const int offset = offsets().at(epochMs);
    const qint64 there = epochMs + qint64(offset) * 1000;
    const qint64 days = there >= 0 ? there / DayMs : -((-there + DayMs - 1) / DayMs);
    const qint64 second = (there - days * DayMs) / 1000;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    const int minutes = std::abs(offset) / 60;
    return std::snprintf(text, Size, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(), date.month(), date.day(),
        int(second / 3600), int(second / 60 % 60), int(second % 60), offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

QString ToldTime::of(qint64 epochMs)
{
    char text[Size];
    const int length = write(epochMs, text);
    return QString::fromLatin1(text, length);
}
