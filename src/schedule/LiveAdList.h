#pragma once

#include <QList>
#include <QString>

class Record;

// One spot ad played at a fixed time while live: a 712-byte slot whose first
// 365 bytes hold the time, the file and reserved fields (zero numbers, blank
// texts).
struct LiveAdListEntry {
    QString Time; // 30 characters, "HHMM" as typed
    QString File; // 180 characters, a file of the spot-ad folder

    static constexpr int SlotLength = 712;
    static constexpr int FieldBytes = 365;

    Record toRecord() const;
    // Time trimmed; File as stored, its padding kept.
    static LiveAdListEntry fromRecord(const Record& record);

    bool operator==(const LiveAdListEntry&) const = default;
};

// <DataFolder>\LiveAdList.ref, read every second by the output window while
// live input runs.
namespace LiveAdList {

// One ad for each minute of the day; records past them are not read.
constexpr int MostEntries = 24 * 60;

// Every record in order, up to MostEntries; an absent file has none (and is
// not created).
QList<LiveAdListEntry> read(const QString& path);
// Replaces the file through a temporary file; an empty list deletes it.
void write(const QString& path, const QList<LiveAdListEntry>& entries);

}
