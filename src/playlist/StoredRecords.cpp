#include "StoredRecords.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr qsizetype Slot = PlaylistEntry::SlotLength;
constexpr qsizetype Fields = PlaylistEntry::FieldBytes;
constexpr qsizetype Tail = Slot - Fields;
}

void StoredRecords::reserve(qsizetype count) { m_fields.reserve(count * Fields); }

void StoredRecords::append(QByteArrayView held)
{
    const qint32 record = qint32(size());
    m_fields.append(held.first(std::min(held.size(), Fields)));
    if (held.size() < Fields) m_fields.append(Fields - held.size(), '\0');
    if (held.size() <= Fields) return;
    const QByteArrayView tail = held.sliced(Fields).first(std::min(held.size(), Slot) - Fields);
    static const char zeros[Tail] {};
    if (std::memcmp(tail.data(), zeros, tail.size()) == 0) return;
    QByteArray kept(Tail, '\0');
    std::copy_n(tail.data(), tail.size(), kept.data());
    m_tails.insert(record, kept);
}

void StoredRecords::clear()
{
    m_fields.clear();
    m_tails.clear();
}

void StoredRecords::appendSlot(qint32 record, QByteArray& out) const
{
    out.append(m_fields.constData() + qsizetype(record) * Fields, Fields);
    const auto tail = m_tails.constFind(record);
    if (tail == m_tails.cend()) out.append(Tail, '\0');
    else out.append(*tail);
}

QByteArray StoredRecords::slot(qint32 record) const
{
    QByteArray bytes;
    bytes.reserve(Slot);
    appendSlot(record, bytes);
    return bytes;
}
