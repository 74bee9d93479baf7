/*
 * Appends time-stamped CP1252 lines to the day's alert file through FileWriteQueue, under
 * ErrorTrap::ignore.
 */
#include "AlertDayFile.h"

#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"
#include "platform/Rfc3339.h"
#include "platform/VbValue.h"

#include <QDateTime>

QString AlertDayFile::of(const QString& dataFolder, const QDate& date)
{
    return dataFolder + QStringLiteral("\\alerts-") + date.toString(Qt::ISODate) + QStringLiteral(".log");
}

void AlertDayFile::append(const QString& dataFolder, const QString& line)
{
    if (dataFolder.isEmpty()) return;
    // One reading of the clock gives both the file's date and the line's time, so the two agree at
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    ErrorTrap::ignore(QStringLiteral("ALERTLOG"), [&] {
        FileWriteQueue::append(of(dataFolder, now.date()), Vb::toCp1252(rfc3339(now) + u' ' + line) + "\r\n");
    });
}
