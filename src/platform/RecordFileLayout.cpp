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
    return Vb::fromCp1252(m_bytes.mid(field.offset, field.width));
}

QString Record::text(const RecordField& field) const
{
    // The padding is dropped before the conversion, which so sees only the text.
    const char* from = m_bytes.constData() + field.offset;
    const char* to = from + field.width;
    while (from < to && isBlankByte(*from))
        ++from;
    while (to > from && isBlankByte(to[-1]))
        --to;
    QString text = Vb::fromCp1252(QByteArray(from, to - from));
    text.replace(QChar(0), QChar(u' '));
    return text;
}

quint8 Record::uint8(const RecordField& field) const { return quint8(m_bytes.at(field.offset)); }

qint16 Record::int16(const RecordField& field) const
{
    return qFromLittleEndian<qint16>(m_bytes.constData() + field.offset);
}

qint32 Record::int32(const RecordField& field) const
{
    return qFromLittleEndian<qint32>(m_bytes.constData() + field.offset);
}

double Record::float64(const RecordField& field) const
{
    const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + field.offset);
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
