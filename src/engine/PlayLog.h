#pragma once

#include <QStringList>

class QDateTime;

// The as-run record the output window leaves: the day's play log
// <DataFolder>\PlayLogs\<DDMMMYYYY>.txt, the status files point.txt and
// au.txt, and the checkpoints of DEBUG.txt. Every line is appended in
// Windows-1252 with CR LF; the file of a log line is chosen by the date of
// `now`, so a session running past midnight goes on in the next day's file.
// A file that cannot be written raises error 75 (76 for a missing folder).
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

// Appends `marker` to <DataFolder>\playLogs\DEBUG.txt when `debugVersion` is
// 1; a checkpoint never fails its caller.
void debugCheckpoint(const QString& dataFolder, int debugVersion, const QString& marker);

}
