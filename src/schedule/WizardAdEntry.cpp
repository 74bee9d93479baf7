#include "WizardAdEntry.h"

#include "SchedulePaths.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

namespace {

struct EntryLayout {
    RecordLayout layout { WizardAdEntry::SlotLength };
    RecordField Sno = layout.int16();
    RecordField AdFile = layout.text(180);
    RecordField FromDate = layout.text(100);
    RecordField ToDate = layout.text(100);
    RecordField Duration = layout.int16();
    RecordField Reserved = layout.text(WizardAdEntry::FieldBytes - 384);
};

const EntryLayout& fields()
{
    static const EntryLayout f;
    Q_ASSERT(f.layout.packedLength() == WizardAdEntry::FieldBytes);
    return f;
}

}

Record WizardAdEntry::toRecord() const
{
    const EntryLayout& f = fields();
    Record r(f.layout);
    r.setInt16(f.Sno, Sno);
    r.setText(f.AdFile, AdFile);
    r.setText(f.FromDate, FromDate);
    r.setText(f.ToDate, ToDate);
    r.setInt16(f.Duration, Duration);
    return r;
}

WizardAdEntry WizardAdEntry::fromRecord(const Record& r)
{
    const EntryLayout& f = fields();
    WizardAdEntry e;
    e.Sno = r.int16(f.Sno);
    e.AdFile = r.text(f.AdFile);
    e.FromDate = r.text(f.FromDate);
    e.ToDate = r.text(f.ToDate);
    e.Duration = r.int16(f.Duration);
    return e;
}

namespace SlotListFile {

int recordCount(qint64 fileLength)
{
    return int(Vb::roundHalfEven(double(fileLength) / WizardAdEntry::SlotLength));
}

QList<WizardAdEntry> read(const QString& path)
{
    QList<WizardAdEntry> entries;
    if (!WinPath::fileExists(path)) return entries;
    RecordFile file(path, WizardAdEntry::SlotLength);
    const int count = file.count(RecordFile::Count::RoundHalfEven);
    entries.reserve(count);
    for (int n = 1; n <= count; ++n)
        entries.append(WizardAdEntry::fromRecord(file.read(n)));
    return entries;
}

void write(const QString& path, const QList<WizardAdEntry>& entries)
{
    if (entries.isEmpty()) {
        SchedulePaths::removeIfPresent(path);
        return;
    }
    QList<Record> records;
    records.reserve(entries.size());
    for (const WizardAdEntry& e : entries)
        records.append(e.toRecord());
    RecordFile::rewrite(path, WizardAdEntry::SlotLength, records);
}

qint64 totalSeconds(const QString& path)
{
    qint64 total = 0;
    for (const WizardAdEntry& e : read(path))
        total += e.Duration;
    return total;
}

}
