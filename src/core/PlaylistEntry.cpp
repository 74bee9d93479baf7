#include "PlaylistEntry.h"

#include "platform/RecordFileLayout.h"

#include <algorithm>
#include <cstring>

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
    const PlaylistSlot s(r.bytes().constData());
    PlaylistEntry e;
    e.Time = s.Time();
    e.File = s.File();
    e.Duration = s.Duration();
    e.CAT = s.CAT();
    e.VDOT = s.VDOT();
    e.COMT = s.COMT();
    e.BLNK = s.BLNK();
    e.From = s.From();
    e.To = s.To();
    e.Inst = s.Inst();
    e.GBARS = s.GBARS();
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

void PlaylistEntry::setTime(char* slot, const QString& time) { Record::writeText(slot, fields().Time, time); }

namespace {
// Whether every byte from `from` to `to` is a blank; a word at a time, as
// padding is long.
bool allBlanks(const char* from, const char* to)
{
    constexpr quint64 blanks = 0x2020202020202020ull;
    quint64 word;
    for (; to - from >= 8; from += 8)
        if (std::memcpy(&word, from, 8), word != blanks) return false;
    return std::all_of(from, to, [](char b) { return b == ' '; });
}

// A text field as encode() writes it: the text from the first byte on, then
// blanks only, and no NUL (decode() turns NULs into blanks).
bool textEncodesAsRead(const char* slot, const RecordField& field)
{
    const char* from = slot + field.offset;
    const char* to = from + field.width;
    const QByteArrayView text = Record::trimmed(from, to);
    // What follows the text must be blanks (no NULs), and nothing may precede it.
    if (text.isEmpty()) return allBlanks(from, to);
    if (text.data() != from || std::memchr(from, 0, text.size())) return false;
    return allBlanks(text.end(), to);
}
}

PlaylistSlot::PlaylistSlot(const char* slot)
    : m_slot(slot)
{
}

QString PlaylistSlot::Time() const { return RecordView(m_slot).text(fields().Time); }
QString PlaylistSlot::File() const { return RecordView(m_slot).text(fields().File); }
qint16 PlaylistSlot::Duration() const { return RecordView(m_slot).int16(fields().Duration); }
qint16 PlaylistSlot::CAT() const { return RecordView(m_slot).int16(fields().CAT); }
quint8 PlaylistSlot::VDOT() const { return RecordView(m_slot).uint8(fields().VDOT); }
quint8 PlaylistSlot::COMT() const { return RecordView(m_slot).uint8(fields().COMT); }
quint8 PlaylistSlot::BLNK() const { return RecordView(m_slot).uint8(fields().BLNK); }
double PlaylistSlot::From() const { return RecordView(m_slot).float64(fields().From); }
double PlaylistSlot::To() const { return RecordView(m_slot).float64(fields().To); }
QString PlaylistSlot::Inst() const { return RecordView(m_slot).text(fields().Inst); }
QString PlaylistSlot::GBARS() const { return RecordView(m_slot).text(fields().GBARS); }

QByteArrayView PlaylistSlot::trimmed(Text text) const
{
    const EntryLayout& f = fields();
    const RecordField& field = text == Text::Time ? f.Time
        : text == Text::File                      ? f.File
        : text == Text::Inst                      ? f.Inst
                                                  : f.GBARS;
    return RecordView(m_slot).trimmedText(field);
}

bool PlaylistSlot::encodesAsRead() const
{
    const EntryLayout& f = fields();
    for (const RecordField* text : { &f.Time, &f.File, &f.Inst, &f.GBARS })
        if (!textEncodesAsRead(m_slot, *text)) return false;
    static const char zeros[PlaylistEntry::SlotLength - PlaylistEntry::FieldBytes] {};
    return std::memcmp(m_slot + PlaylistEntry::FieldBytes, zeros, sizeof zeros) == 0;
}

namespace CategoryCode {
bool looksBlank(const QString& file) { return QStringView(file).trimmed().startsWith(u"BLAN"); }
bool looksLive(const QString& file) { return QStringView(file).trimmed().startsWith(u"LIVE"); }
bool isFiller(const QString& file) { return QStringView(file).trimmed().startsWith(u"FILLER"); }
bool isComingUp(const QString& file) { return QStringView(file).trimmed().startsWith(u"COMING UP"); }
}
