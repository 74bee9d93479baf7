#include "ToldTime.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <QTimeZone>
#include <limits>
#include <mutex>

namespace {

constexpr qint64 LookEveryMs = 60000;

// The zone's offset over the span of time it holds (between two
// transitions), looked up again only outside it, once a minute, and when
// TZ changes: a list of times in a row costs one look or two.
struct Offsets {
    std::mutex mutex;
    QTimeZone zone;
    QByteArray zoneVariable;
    QElapsedTimer lookedAt;
    qint64 fromMs = 0, untilMs = -1;
    int offset = 0;

    int at(qint64 epochMs)
    {
        std::lock_guard lock(mutex);
        const QByteArray variable = qgetenv("TZ");
        if (!lookedAt.isValid() || lookedAt.elapsed() > LookEveryMs || variable != zoneVariable) {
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

QString ToldTime::of(qint64 epochMs)
{
    const int offset = offsets().at(epochMs);
    const QDateTime there = QDateTime::fromMSecsSinceEpoch(epochMs + qint64(offset) * 1000, Qt::UTC);
    const QDate date = there.date();
    const QTime time = there.time();
    const int minutes = std::abs(offset) / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(), date.month(), date.day(),
        time.hour(), time.minute(), time.second(), offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return QString::fromLatin1(text);
}
