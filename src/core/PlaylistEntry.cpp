#include "PlaylistEntry.h"

#include "platform/RecordFileLayout.h"

namespace {

struct EntryLayout {
    RecordLayout layout { PlaylistEntry::SlotLength };
    RecordField Time = layout.text(30);
    RecordField File = layout.text(180);
    RecordField Duration = layout.int16();
    RecordField CAT = layout.int16();
    RecordField VDOT = layout.uint8();
    RecordField COMT = layout.uint8();
    RecordField BLNK = layout.uint8();
    RecordField From = layout.float64();
    RecordField To = layout.float64();
    RecordField Inst = layout.text(124);
    RecordField GBARS = layout.text(10);
};

const EntryLayout& fields()
{
    static const EntryLayout f;
    return f;
}

}

Record PlaylistEntry::toRecord() const
{
    const EntryLayout& f = fields();
    Record r(f.layout);
    r.setText(f.Time, Time);
    r.setText(f.File, File);
    r.setInt16(f.Duration, Duration);
    r.setInt16(f.CAT, CAT);
    r.setUInt8(f.VDOT, VDOT);
    r.setUInt8(f.COMT, COMT);
    r.setUInt8(f.BLNK, BLNK);
    r.setFloat64(f.From, From);
    r.setFloat64(f.To, To);
    r.setText(f.Inst, Inst);
    r.setText(f.GBARS, GBARS);
    return r;
}

PlaylistEntry PlaylistEntry::fromRecord(const Record& r)
{
    const EntryLayout& f = fields();
    PlaylistEntry e;
    e.Time = r.text(f.Time);
    e.File = r.text(f.File);
    e.Duration = r.int16(f.Duration);
    e.CAT = r.int16(f.CAT);
    e.VDOT = r.uint8(f.VDOT);
    e.COMT = r.uint8(f.COMT);
    e.BLNK = r.uint8(f.BLNK);
    e.From = r.float64(f.From);
    e.To = r.float64(f.To);
    e.Inst = r.text(f.Inst);
    e.GBARS = r.text(f.GBARS);
    return e;
}

QByteArray PlaylistEntry::encode() const { return toRecord().bytes(); }

PlaylistEntry PlaylistEntry::decode(const QByteArray& slot)
{
    if (slot.size() == SlotLength) return fromRecord(Record::fromBytes(slot));
    QByteArray bytes = slot.left(SlotLength);
    bytes.append(SlotLength - bytes.size(), '\0');
    return fromRecord(Record::fromBytes(bytes));
}

QString PlaylistEntry::storedTime(const QByteArray& slot)
{
    QByteArray bytes = slot.left(FieldBytes);
    bytes.append(FieldBytes - bytes.size(), '\0');
    return Record::fromBytes(bytes).rawText(fields().Time);
}

void PlaylistEntry::setTime(QByteArray& slot, const QString& time)
{
    Record record = Record::fromBytes(slot);
    record.setText(fields().Time, time);
    slot = record.bytes();
}

namespace CategoryCode {
bool looksBlank(const QString& file) { return file.trimmed().startsWith(u"BLAN"); }
bool looksLive(const QString& file) { return file.trimmed().startsWith(u"LIVE"); }
bool isFiller(const QString& file) { return file.trimmed().startsWith(u"FILLER"); }
bool isComingUp(const QString& file) { return file.trimmed().startsWith(u"COMING UP"); }
}
