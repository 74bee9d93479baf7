#pragma once

#include <QStringList>

class QDateTime;

// The as-run record the output window leaves: the day's play log
// <DataFolder>\PlayLogs\<DDMMMYYYY>.txt and the status files point.txt and
// au.txt. Every line is appended in Windows-1252 with CR LF; the file of a
// log line is chosen by the date of `now`, so a session running past
// midnight goes on in the next day's file. The writes go through the
// FileWriteQueue, off the UI thread and in the order they were asked for: a
// missing folder raises error 76 at once, a write that fails later goes to
// the diagnostic log, and lines that find the drive full wait, with the time
// they were made, until there is room (across a restart too).
namespace PlayLog {

QString logFile(const QString& dataFolder, const QDateTime& now);

void appendSessionHeader(const QString& dataFolder, const QDateTime& now);
// "MVL - " (or "ADL - " for a spot ad) & now & "  -  " & the trimmed file &
// " - " & the entry's Time exactly as stored (30 characters with padding).
void appendMediaLine(const QString& dataFolder, const QDateTime& now, bool spotAd, const QString& file,
    const QString& storedTime);
void appendFillerLine(const QString& dataFolder, const QDateTime& now, const QString& fillerFolder,
    const QString& fillerFile);
void appendSessionFooter(const QString& dataFolder, const QDateTime& now, const QString& editionName);

// "DD/MM/YYYY HH:MM:SS", the form of every time stamp of the log.
QString stamp(const QDateTime& now);

// Appends `lines` to the file at the Windows path `path`, creating it when absent.
void appendLines(const QString& path, const QStringList& lines);

}

namespace StatusFiles {

// A whole number as the program prints it: " 126 " (blank for the sign, one
// trailing blank).
QString printedNumber(qint64 value);

// point.txt: the play position of the entry on air, rounded half to even;
// returns the rounded position.
qint64 writePoint(const QString& dataFolder, double positionSeconds);
// au.txt: 2 x left + 2 x right.
void writeAudioLevel(const QString& dataFolder, int left, int right);
void deletePoint(const QString& dataFolder);

}
