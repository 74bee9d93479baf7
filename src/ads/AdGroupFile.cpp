#include "AdGroupFile.h"

#include "AdDates.h"
#include "platform/DamagedFile.h"
#include "platform/FileLocation.h"
#include "platform/Log.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFileInfo>
#include <algorithm>

namespace {

struct GroupLayout {
    RecordLayout layout { AdGroupEntry::SlotLength };
    RecordField Sno = layout.int16();
    RecordField AdFile = layout.text(120);
    RecordField FromDate = layout.text(50);
    RecordField ToDate = layout.text(50);
    RecordField FromTime = layout.text(50);
    RecordField PlayTime = layout.text(50);
    RecordField Advertiser = layout.text(90);
    RecordField Billed = layout.int32();
    RecordField Received = layout.int32();
    RecordField Remark = layout.text(120);
};

const GroupLayout& fields()
{
    static const GroupLayout f;
    return f;
}

qint32 amount(const QString& text) { return qint32(Vb::wholeWithin(text, INT32_MIN, INT32_MAX)); }

qint16 serial(const QString& text) { return qint16(Vb::wholeWithin(text, INT16_MIN, INT16_MAX)); }

int fileSlots(const QString& path)
{
    if (!WinPath::fileExists(path)) return 0;
    return AdGroupFile::slotCount(QFileInfo(FileLocation::forRead(path)).size());
}

}

Record AdGroupEntry::toRecord() const
{
    const GroupLayout& f = fields();
    Record r(f.layout);
    r.setInt16(f.Sno, Sno);
    r.setText(f.AdFile, AdFile);
    r.setText(f.FromDate, FromDate);
    r.setText(f.ToDate, ToDate);
    r.setText(f.FromTime, FromTime);
    r.setText(f.PlayTime, PlayTime);
    r.setText(f.Advertiser, Advertiser);
    r.setInt32(f.Billed, Billed);
    r.setInt32(f.Received, Received);
    r.setText(f.Remark, Remark);
    return r;
}

AdGroupEntry AdGroupEntry::fromRecord(const Record& r)
{
    const GroupLayout& f = fields();
    AdGroupEntry e;
    e.Sno = r.int16(f.Sno);
    e.AdFile = r.text(f.AdFile);
    e.FromDate = r.text(f.FromDate);
    e.ToDate = r.text(f.ToDate);
    e.FromTime = r.text(f.FromTime);
    e.PlayTime = r.text(f.PlayTime);
    e.Advertiser = r.text(f.Advertiser);
    e.Billed = r.int32(f.Billed);
    e.Received = r.int32(f.Received);
    e.Remark = r.text(f.Remark);
    return e;
}

bool AdGroupEntry::dueOn(const QDate& day) const
{
    const QDate from = AdDates::parse(FromDate);
    const QDate to = AdDates::parse(ToDate);
    return from.isValid() && to.isValid() && from <= day && day <= to;
}

bool AdGroupEntry::damaged() const
{
    for (const QString* text : { &AdFile, &FromDate, &ToDate, &FromTime, &PlayTime, &Advertiser, &Remark })
        for (const QChar c : *text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

namespace {
void reportDamaged(const QString& path)
{
    DamagedFile::report(logAds(), path, QStringLiteral("holds slots that are no ad group entries; left out"));
}
}

namespace AdGroupFile {

int slotCount(qint64 fileLength)
{
    return int(Vb::roundHalfEven(double(fileLength) / AdGroupEntry::SlotLength));
}

QList<AdGroupEntry> read(const QString& path)
{
    QList<AdGroupEntry> entries;
    for (const AdGroupSlot& slot : readSlots(path))
        if (!slot.damaged) entries << slot.entry;
    return entries;
}

QList<AdGroupSlot> readSlots(const QString& path)
{
    QList<AdGroupSlot> read;
    const int count = std::min(fileSlots(path), MostSlots);
    if (count < 2) return read;
    const QList<Record> all = RecordFile::readAll(path, AdGroupEntry::SlotLength, MostSlots);
    read.reserve(std::min<int>(count, all.size()));
    for (int i = 1; i < std::min<int>(count, all.size()); ++i) {
        AdGroupSlot& slot = read.emplace_back(AdGroupSlot { AdGroupEntry::fromRecord(all[i]), false });
        if (!slot.entry.damaged()) continue;
        reportDamaged(path);
        slot = AdGroupSlot { {}, true };
    }
    return read;
}

namespace {
quint64 writeCount = 0;
}

quint64 writes() { return writeCount; }

void write(const QString& path, const QList<AdGroupEntry>& entries)
{
    ++writeCount;
    QList<Record> records;
    if (!entries.isEmpty()) records << Record(AdGroupEntry::SlotLength);
    for (const AdGroupEntry& e : entries)
        records << e.toRecord();
    RecordFile::rewrite(path, AdGroupEntry::SlotLength, records);
}

QList<AdGroupEntry> fromGrid(const QList<QStringList>& rows)
{
    QList<AdGroupEntry> entries;
    for (const QStringList& row : rows) {
        const auto cell = [&row](int column) { return row.value(column); };
        AdGroupEntry e;
        e.Sno = serial(cell(0));
        e.AdFile = cell(1);
        e.FromDate = cell(2);
        e.FromTime = cell(3);
        e.ToDate = cell(4);
        e.PlayTime = cell(5);
        e.Advertiser = cell(6);
        e.Billed = amount(cell(7));
        e.Received = amount(cell(8));
        e.Remark = cell(9);
        entries << e;
    }
    return entries;
}

QList<AdGroupRow> toGrid(const QList<AdGroupEntry>& entries, const QDate& today)
{
    QList<AdGroupRow> rows;
    for (int i = 0; i < entries.size(); ++i) {
        const AdGroupEntry& e = entries[i];
        AdGroupRow row;
        row.cells = QStringList { QString::number(i + 1), e.AdFile, e.FromDate, e.FromTime, e.ToDate,
            e.PlayTime, e.Advertiser, QString::number(e.Billed), QString::number(e.Received), e.Remark };
        row.notDue = !e.dueOn(today);
        rows << row;
    }
    return rows;
}

}
