#pragma once

#include "core/PlaylistEntry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

// A loaded playlist's records as the grid reads them: the fields of each (the
// first bytes of its slot) side by side, and the rest of a slot only where it
// is not the zeros a save writes there. A long list so holds about half its
// file.
class StoredRecords {
public:
    StoredRecords() = default;

    // Room for `count` records, and no more: a long list's records stay
    // without room to grow.
    void reserve(qsizetype count);
    // Adds the next record from what the file holds of its slot (fewer
    // bytes for a last slot cut short, which reads as padded with zeros).
    void append(QByteArrayView held);

    qsizetype size() const { return m_fields.size() / PlaylistEntry::FieldBytes; }
    void clear();

    // The fields of record `record`, read in place; valid until the records change.
    PlaylistSlot fields(qint32 record) const
    {
        return PlaylistSlot(m_fields.constData() + qsizetype(record) * PlaylistEntry::FieldBytes);
    }
    // The record's whole slot, as the file held it.
    void appendSlot(qint32 record, QByteArray& out) const;
    QByteArray slot(qint32 record) const;

private:
    QByteArray m_fields;
    QHash<qint32, QByteArray> m_tails; // the bytes past the fields, where any is not zero
};
