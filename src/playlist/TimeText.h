#pragma once

#include <QDateTime>
#include <QString>

// Time texts of the playlist: "HH:MM:SS" play ranges and durations, and the
// date-time texts of start times ("DD/MM/YYYY HH:MM:SS"). Date-times are
// kept in UTC so that adding seconds never meets a clock change; a pure time
// of day sits on day zero, 30/12/1899.
namespace TimeText {

QString SecondsToHMS(qint32 seconds);
// Pieces counted from the end; fewer than six characters raise error 5.
double HMSToSeconds(const QString& text);

QDate dayZero();
QDateTime at(const QDate& date, const QTime& time);
// Today's date and the wall-clock time, as the program's date-times hold them.
QDateTime now();

// "DD/MM/YYYY HH:MM:SS", the date alone at 00:00:00, the time alone on day zero.
QString general(const QDateTime& value);
// "DD/MM/YYYY HH:MM:SS" always.
QString full(const QDateTime& value);
// Reads "DD/MM/YYYY[ HH:MM[:SS]]" or "HH:MM[:SS]"; anything else raises error 13.
QDateTime parse(const QString& text);
// "HHMMSS".
QString compact(const QTime& time);

}
