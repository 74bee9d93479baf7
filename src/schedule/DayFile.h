#pragma once

#include "DayScheduleSlot.h"

#include <QList>

// The day file MV-<DD-MM-YYYY>.ref: record n (1..288) is the slot starting at
// (n - 1) x 5 minutes, record 289 the spill-note row. Paths are Windows paths
// (SchedulePaths). File errors raise their run-time error.
namespace DayFile {

constexpr int SlotsADay = 288;
constexpr int RecordsADay = 289;

// File length / 2384 rounded half to even, so a last slot written short
// still counts once its fields are there.
int recordCount(qint64 fileLength);

// The records in order, at most 289 (nothing past them is read); an absent
// file has none (and is not created). A slot whose texts hold control bytes
// (random bytes, another kind of file) reads as a blank slot at its time,
// and the file is reported.
QList<DayScheduleSlot> read(const QString& path);

// Whether the file holds records as a save leaves them: whole slots, no more
// than a day's, texts of text. A read of any other file is not all it held.
bool readsWhole(const QString& path);

// Whether the file holds exactly `records`, byte for byte as a write leaves them.
bool holdsRecords(const QString& path, const QList<DayScheduleSlot>& records);

// Replaces the file with `records`, through a temporary file beside it, so a
// write that fails leaves the old file whole. A file that already holds them
// is left as it is; a damaged one is kept beside it first (keepDamagedCopy).
void write(const QString& path, const QList<DayScheduleSlot>& records);

// The text copy beside a save: one line per record, the trimmed slot time,
// movie track and ad track separated by TABs (left as it is when unchanged).
void writeTextCopy(const QString& path, const QList<DayScheduleSlot>& records);

// Keeps a copy of a damaged day file beside it, as "<file>.damaged" (then
// ".damaged2", ...), before it is replaced, and logs where; the copy's path,
// or empty when `path` holds nothing to keep.
QString keepDamagedCopy(const QString& path);

// Writes record 1 alone (the spill of the day before), creating the file
// when absent and keeping every other record.
void writeFirst(const QString& path, const DayScheduleSlot& slot);

}
