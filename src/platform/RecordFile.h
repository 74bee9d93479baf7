#pragma once

#include "RecordFileLayout.h"

#include <QList>
#include <climits>
#include <memory>

class QFile;

// A random-access file of fixed-length slots, open for one operation: records
// are numbered from 1, record n at byte (n - 1) x slot length.
class RecordFile {
public:
    // How a file's length becomes its record count; most formats divide and
    // drop the rest, playlists round half to even.
    enum class Count { Truncate, RoundHalfEven };

    // Opens the file, creating it empty when absent; an unmapped drive or a
    // missing folder raises error 76.
    RecordFile(const QString& path, int slotLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    int count(Count rule = Count::Truncate) const;
    // Record `number`; the part of a slot past the end of the file reads as zero bytes.
    Record read(int number) const;
    void write(int number, const Record& record);
    void append(const Record& record);

    // Every whole or partial record, in order, up to the `mostRecords` that
    // the file's kind can hold: the rest of a longer file is not read, and the
    // file is reported as damaged. A missing file raises error 53.
    static QList<Record> readAll(const QString& path, int slotLength, int mostRecords = INT_MAX);
    // Replaces the file with `records`, through a temporary file in its folder.
    static void rewrite(const QString& path, int slotLength, const QList<Record>& records);

private:
    std::unique_ptr<QFile> m_file;
    int m_slotLength;
};
