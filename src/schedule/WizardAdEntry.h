#pragma once

#include <QList>
#include <QString>

class Record;

// One spot ad of a fixed-time wizard slot list: a 2364-byte slot whose first
// 1204 bytes hold the fields below and reserved ones written as zero bytes.
struct WizardAdEntry {
    qint16 Sno = 0; // place in the list, from 1
    QString AdFile; // 180 characters, a file of the spot-ad folder
    QString FromDate; // 100 characters, "DD-MM-YYYY"
    QString ToDate; // 100 characters, "DD-MM-YYYY"
    qint16 Duration = 0; // whole seconds

    static constexpr int SlotLength = 2364;
    static constexpr int FieldBytes = 1204;

    Record toRecord() const;
    static WizardAdEntry fromRecord(const Record& record);

    bool operator==(const WizardAdEntry&) const = default;
};

// The slot list files AD-<HHMM><dd>.ref of the wizard. Paths are Windows paths.
namespace SlotListFile {

// File length / 2364, rounded half to even.
int recordCount(qint64 fileLength);
// Every record; an absent file has none (and is not created).
QList<WizardAdEntry> read(const QString& path);
// Replaces the file with `entries` through a temporary file; an empty list
// deletes the file, since an empty slot list means no wizard ads there.
void write(const QString& path, const QList<WizardAdEntry>& entries);
// The summed Duration of every record, whatever its dates; 0 without records.
qint64 totalSeconds(const QString& path);

}
