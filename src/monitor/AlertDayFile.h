#pragma once

#include <QDate>
#include <QString>

// The data folder's day file of alerts, alerts-<YYYY-MM-DD>.log: one line
// an alert's start or end, "<RFC 3339 time> <AlertNotice::line>", appended
// through the ordered file writer. Callable from any thread.
namespace AlertDayFile {

// The day file of `date` in `dataFolder` (a Windows path).
QString of(const QString& dataFolder, const QDate& date);
// Appends `line` to today's file; nothing without a data folder.
void append(const QString& dataFolder, const QString& line);

}
