#pragma once

#include <QByteArray>
#include <QDate>
#include <QSet>
#include <QString>

// The alerts of a day the operator has acknowledged, kept in the file
// alerts-<date>.ack beside the day file, one alert's key a line: an
// acknowledgement marks an alert for the day and takes nothing from the log.
namespace AlertAcknowledged {

// The file of `date` in `dataFolder` (a Windows path).
QString fileOf(const QString& dataFolder, const QDate& date);
// The keys of `bytes`, one a line.
QSet<QString> keysOf(const QByteArray& bytes);
// Adds `key` to the file (through the ordered file writer).
void add(const QString& file, const QString& key);

// A day file or its acknowledgements as they will be once their pending
// writes are done; at most the last few MB of it, nothing for a missing file.
QByteArray read(const QString& file);

}
