#pragma once

#include <QString>

class QDateTime;

// The day's log of the scroll ads put on air:
// <DataFolder>\playLogs\ScrollAds-<DDMMMYYYY>.txt, one line per ad started.
namespace ScrollAdLog {

QString path(const QString& dataFolder, const QDateTime& at);
// "DD-MM-YYYY HH:MM:SS <ad file>".
QString line(const QDateTime& at, const QString& adFile);
void append(const QString& dataFolder, const QDateTime& at, const QString& adFile);

}
