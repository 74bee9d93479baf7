/*
 * Turns today's day file into a JSON array with one object per usable slot, reading the file
 * afresh at each call. A file that fails to read gives an empty array.
 */
#include "ControlSchedule.h"

#include "platform/Rfc3339.h"
#include "platform/RuntimeError.h"
#include "schedule/DayFile.h"
#include "schedule/SchedulePaths.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>

QJsonArray ControlSchedule::today()
{
    QJsonArray daySlots;
    QList<DayScheduleSlot> day;
    const QDate date = QDate::currentDate();
    try {
        day = DayFile::read(SchedulePaths::dayFile(date));
    } catch (const RuntimeError&) {
        return daySlots;
    }
    for (const DayScheduleSlot& slot : day) {
        // A slot needs a time and at least one of its three tracks to be told.
        if (slot.SlotTime.isEmpty() || (slot.MovieTrack.isEmpty() && slot.AdTrack.isEmpty() && slot.FillerTrack.isEmpty()))
            continue;
        // A time such as "25:00:00" does not parse: "start" is then null, while "time" keeps the
        // text as written.
        const QTime time = QTime::fromString(slot.SlotTime.trimmed(), QStringLiteral("HH:mm:ss"));
        daySlots.append(QJsonObject {
            { "time", slot.SlotTime },
            { "start", time.isValid() ? QJsonValue(rfc3339(QDateTime(date, time))) : QJsonValue() },
            { "movieList", slot.MovieTrack },
            { "movieSeconds", slot.MovDur },
            { "adList", slot.AdTrack },
            { "adSeconds", slot.AdDurn },
            { "filler", slot.FillerTrack },
        });
    }
    return daySlots;
}
