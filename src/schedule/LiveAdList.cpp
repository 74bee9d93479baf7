#include "LiveAdList.h"

#include "SchedulePaths.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFileInfo>

namespace {

struct EntryLayout {
    RecordLayout layout { LiveAdListEntry::SlotLength };
    RecordField Time = layout.text(30);
    RecordField File = layout.text(180);
    RecordField Number1 = layout.int16();
    RecordField Number2 = layout.int16();
    RecordField Byte = layout.uint8();
    RecordField Double1 = layout.float64();
    RecordField Double2 = layout.float64();
    RecordField Text1 = layout.text(124);
    RecordField Text2 = layout.text(10);
};

const EntryLayout& fields()
{
    static const EntryLayout f;
    Q_ASSERT(f.layout.packedLength() == LiveAdListEntry::FieldBytes);
    return f;
}

}

Record LiveAdListEntry::toRecord() const
{
    const EntryLayout& f = fields();
    Record r(f.layout);
    r.setText(f.Time, Time);
    r.setText(f.File, File);
    r.setText(f.Text1, QString());
    r.setText(f.Text2, QString());
    return r;
}

LiveAdListEntry LiveAdListEntry::fromRecord(const Record& r)
{
    const EntryLayout& f = fields();
    return { r.text(f.Time), r.rawText(f.File) };
}

namespace LiveAdList {

QList<LiveAdListEntry> read(const QString& path)
{
    QList<LiveAdListEntry> entries;
    if (!WinPath::fileExists(path)) return entries;
    // In one read, and no more than a list holds: the output's timed-ad timer
    // reads the list every second.
    const QList<Record> records = RecordFile::readAll(path, LiveAdListEntry::SlotLength, MostEntries);
    const qint64 length = QFileInfo(WinPath::toLocal(path)).size();
    const int count = int(Vb::roundHalfEven(double(length) / LiveAdListEntry::SlotLength));
    for (int n = 0; n < count && n < records.size(); ++n)
        entries.append(LiveAdListEntry::fromRecord(records[n]));
    return entries;
}

void write(const QString& path, const QList<LiveAdListEntry>& entries)
{
    if (entries.isEmpty()) {
        SchedulePaths::removeIfPresent(path);
        return;
    }
    QList<Record> records;
    for (const LiveAdListEntry& e : entries)
        records.append(e.toRecord());
    RecordFile::rewrite(path, LiveAdListEntry::SlotLength, records);
}

}
