#include "ToldTime.h"

#include "platform/Rfc3339.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <mutex>

namespace {

constexpr qint64 LookEveryMs = 60000;

QTimeZone systemZone()
{
    static std::mutex mutex;
    static QTimeZone zone;
    static QByteArray zoneVariable;
    static QElapsedTimer lookedAt;
    std::lock_guard lock(mutex);
    const QByteArray variable = qgetenv("TZ");
    if (!lookedAt.isValid() || lookedAt.elapsed() > LookEveryMs || variable != zoneVariable) {
        zone = QTimeZone::systemTimeZone();
        zoneVariable = variable;
        lookedAt.start();
    }
    return zone;
}

}

QDateTime ToldTime::at(qint64 epochMs) { return QDateTime::fromMSecsSinceEpoch(epochMs, systemZone()); }

QString ToldTime::of(qint64 epochMs) { return rfc3339(at(epochMs)); }
