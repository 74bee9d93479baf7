#include "RecordFileLayout.h"

#include "VbValue.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

RecordField RecordLayout::add(RecordField::Kind kind, int width)
{
    const RecordField field { kind, m_packed, width };
    m_packed += width;
    Q_ASSERT(m_packed <= m_slotLength);
    return field;
}

Record Record::fromBytes(const QByteArray& bytes)
{
    Record record;
    record.m_bytes = bytes;
    return record;
}

QString Record::rawText(const RecordField& field) const
{
    return Vb::fromCp1252(QByteArrayView(m_bytes).sliced(field.offset, field.width));
}

QByteArrayView Record::trimmed(const char* from, const char* to)
{
    // Padding comes in long runs of one byte: skip them a word at a time.
    constexpr quint64 blanks = 0x2020202020202020ull;
    quint64 word;
    while (to - from >= 8 && (std::memcpy(&word, to - 8, 8), word == blanks || word == 0))
        to -= 8;
    while (to > from && isBlankByte(to[-1]))
        --to;
    while (from < to && isBlankByte(*from))
        ++from;
    return QByteArrayView(from, to - from);
}

QByteArrayView RecordView::trimmedText(const RecordField& field) const
{
    const char* from = m_slot + field.offset;
    return Record::trimmed(from, from + field.width);
}

QString RecordView::text(const RecordField& field) const
{
    // The padding is dropped before the conversion, which so sees only the text.
    QString text = Vb::fromCp1252(trimmedText(field));
    if (text.contains(QChar(0))) text.replace(QChar(0), QChar(u' '));
    return text;
}

quint8 RecordView::uint8(const RecordField& field) const { return quint8(m_slot[field.offset]); }

qint16 RecordView::int16(const RecordField& field) const { return qFromLittleEndian<qint16>(m_slot + field.offset); }

qint32 RecordView::int32(const RecordField& field) const { return qFromLittleEndian<qint32>(m_slot + field.offset); }

double RecordView::float64(const RecordField& field) const
{
    const quint64 bits = qFromLittleEndian<quint64>(m_slot + field.offset);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void Record::setText(const RecordField& field, const QString& text) { writeText(m_bytes.data(), field, text); }

void Record::writeText(char* slot, const RecordField& field, const QString& text)
{
    const QByteArray bytes = Vb::toCp1252(text);
    const qsizetype kept = std::min<qsizetype>(bytes.size(), field.width);
    std::memcpy(slot + field.offset, bytes.constData(), kept);
    std::memset(slot + field.offset + kept, ' ', field.width - kept);
}

void Record::setUInt8(const RecordField& field, quint8 value) { m_bytes[field.offset] = char(value); }

void Record::setInt16(const RecordField& field, qint16 value)
{
    qToLittleEndian(value, m_bytes.data() + field.offset);
}

void Record::setInt32(const RecordField& field, qint32 value)
{
    qToLittleEndian(value, m_bytes.data() + field.offset);
}

void Record::setFloat64(const RecordField& field, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, m_bytes.data() + field.offset);
}
