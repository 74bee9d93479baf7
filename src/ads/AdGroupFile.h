#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

class Record;

// One ad of an ad group: the first 540 bytes of a 1072-byte slot.
struct AdGroupEntry {
    qint16 Sno = 0; // written as the position; readers go by the slot
    QString AdFile; // 120
    QString FromDate; // 50, "dd-mmm-yyyy"
    QString ToDate; // 50
    QString FromTime; // 50, carried unchanged
    QString PlayTime; // 50, "HH:MM:SS" or empty
    QString Advertiser; // 90
    qint32 Billed = 0;
    qint32 Received = 0;
    QString Remark; // 120

    static constexpr int SlotLength = 1072;
    static constexpr int FieldBytes = 540;

    Record toRecord() const;
    // Texts come back trimmed.
    static AdGroupEntry fromRecord(const Record& record);
    // FromDate <= day <= ToDate; a date text that does not convert is never due.
    bool dueOn(const QDate& day) const;
    // Its texts hold control characters, which no editor writes: the slot
    // holds something else (random bytes, a file of another kind).
    bool damaged() const;

    bool operator==(const AdGroupEntry&) const = default;
};

// One slot of an ad group file as it reads.
struct AdGroupSlot {
    AdGroupEntry entry;
    bool damaged = false; // it holds something else: read as an empty entry
};

// One row of the ad group builder's grid: its ten cells (Sno, Ad, From Date,
// From Time, To Date, Play Time, Advertiser, Billed, Recd, Remark) and whether
// the serial cell shows red (the ad is not due today).
struct AdGroupRow {
    QStringList cells;
    bool notDue = false;
};

// The ad group file <DataFolder>\scripts\<group>.sc: slot 1 reserved (zero
// bytes), entry n in slot n + 1.
namespace AdGroupFile {

// File length / 1072, rounded half to even; the entries are that less one.
int slotCount(qint64 fileLength);

// The slots a group is read to: as many as a 16-bit count holds (35 MB), far
// more than any group the builder makes.
constexpr int MostSlots = 32767;

// Every entry in order; a missing file is a group without entries (not
// created). Damaged entries are left out and the file reported (once).
QList<AdGroupEntry> read(const QString& path);
// Every slot from 2 (the first entry) on, in order, to MostSlots; a damaged
// one reads empty and marked, and the file is reported (once).
QList<AdGroupSlot> readSlots(const QString& path);

// Replaces the file whole through a temporary file: slot 1 zero bytes, then
// the entries; no entries gives a 0-byte file. A write that fails raises its
// error and leaves the old file as it was.
void write(const QString& path, const QList<AdGroupEntry>& entries);
// How many group files the program has written: a reader that keeps a group
// in memory reads it again after a write, however fast the two follow.
quint64 writes();

// The file parts of the builder's save and of the chooser's open: grid rows
// to entries (numbers by their leading digits, amounts rounded half to even
// and kept within 32 bits) and entries to rows (serials by position, amounts
// as plain decimals, red when not due on `today`).
QList<AdGroupEntry> fromGrid(const QList<QStringList>& rows);
QList<AdGroupRow> toGrid(const QList<AdGroupEntry>& entries, const QDate& today);

}
