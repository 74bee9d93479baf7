/*
 * Builds the file path and text line for a started scroll ad and queues the line for writing.
 * append uses one moment for both, so a line's date matches its file's name.
 */
#include "ScrollAdLog.h"

#include "platform/FileWriteQueue.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"

#include <QDateTime>

namespace ScrollAdLog {

QString path(const QString& dataFolder, const QDateTime& at)
{
    return dataFolder + QStringLiteral("\\playLogs\\ScrollAds-") + Vb::logDateName(at.date())
        + QStringLiteral(".txt");
}

QString line(const QDateTime& at, const QString& adFile)
{
    const QDate d = at.date();
    // Day and month are padded with zeros, so day 5 of month 3 starts the line with 05-03.
    return QStringLiteral("%1-%2-%3 ")
               .arg(d.day(), 2, 10, QLatin1Char('0'))
               .arg(d.month(), 2, 10, QLatin1Char('0'))
               .arg(d.year(), 4, 10, QLatin1Char('0'))
        + Vb::timeText(at.time()) + u' ' + adFile.trimmed();
}

void append(const QString& dataFolder, const QDateTime& at, const QString& adFile)
{
    // Behind the UI thread, and kept until there is room when the drive is full.
    FileWriteQueue::append(path(dataFolder, at), TextFile::encode({ line(at, adFile) }));
}

}
