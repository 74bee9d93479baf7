#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The loudness log: one CSV file a day beside the play logs,
// PlayLogs\loudness-<YYYY-MM-DD>.csv, one line an aired entry, for the
// compliance reports. Appended through the file writer as the play log is.
namespace LoudnessDayLog {

struct Entry {
    QDateTime start;
    QString title;
    std::optional<double> clipLoudness; // LUFS, as measured ahead; none: not measured
    double gain = 0; // dB
    std::optional<double> airLoudness; // LUFS, integrated on air; -inf: silence
    std::optional<double> airTruePeak; // dBTP, on air; -inf: silence
    // Measured only as it played: the second of the entry from which it was at its gain (none: from its start).
    std::optional<double> atTargetFrom;
};

QString fileOf(const QString& dataFolder, const QDate& day);
QString header();
QString line(const Entry& entry);
// Appends the entry's line to its start day's file, which starts with the header.
void append(const QString& dataFolder, const Entry& entry);

}
