#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// One field of a fixed-length record: where it starts in the slot and how it
// is stored.
struct RecordField {
    enum class Kind { Text, UInt8, Int16, Int32, Float64 };
    Kind kind;
    int offset;
    int width;
};

// The layout of a record type, declared field by field in storage order:
// fields are packed with no gaps from the start of the slot, and the rest of
// the slot holds no field.
//
//     struct EntryLayout {
//         RecordLayout layout { 712 };
//         RecordField Time = layout.text(30);
//         RecordField Duration = layout.int16();
//     };
class RecordLayout {
public:
    explicit RecordLayout(int slotLength)
        : m_slotLength(slotLength)
    {
    }

    RecordField text(int width) { return add(RecordField::Kind::Text, width); }
    RecordField uint8() { return add(RecordField::Kind::UInt8, 1); }
    RecordField int16() { return add(RecordField::Kind::Int16, 2); }
    RecordField int32() { return add(RecordField::Kind::Int32, 4); }
    RecordField float64() { return add(RecordField::Kind::Float64, 8); }

    int slotLength() const { return m_slotLength; }
    // Bytes the fields take; at most the slot length.
    int packedLength() const { return m_packed; }

private:
    RecordField add(RecordField::Kind kind, int width);

    int m_slotLength;
    int m_packed = 0;
};

// A slot's bytes read in place, field by field, as Record reads them; the
// bytes must outlive the view.
class RecordView {
public:
    explicit RecordView(const char* slot)
        : m_slot(slot)
    {
    }

    QString text(const RecordField& field) const;
    // The text's bytes without the blanks around them.
    QByteArrayView trimmedText(const RecordField& field) const;
    quint8 uint8(const RecordField& field) const;
    qint16 int16(const RecordField& field) const;
    qint32 int32(const RecordField& field) const;
    double float64(const RecordField& field) const;

private:
    const char* m_slot;
};

// The bytes of one slot with typed access to its fields: text in Windows-1252
// padded with blanks, integers and doubles little-endian.
class Record {
public:
    explicit Record(int slotLength)
        : m_bytes(slotLength, '\0')
    {
    }
    explicit Record(const RecordLayout& layout)
        : Record(layout.slotLength())
    {
    }
    static Record fromBytes(const QByteArray& bytes);

    // The text without surrounding blanks (a never-written text reads empty).
    QString text(const RecordField& field) const { return view().text(field); }
    // The text as stored, padding included.
    QString rawText(const RecordField& field) const;
    quint8 uint8(const RecordField& field) const { return view().uint8(field); }
    qint16 int16(const RecordField& field) const { return view().int16(field); }
    qint32 int32(const RecordField& field) const { return view().int32(field); }
    double float64(const RecordField& field) const { return view().float64(field); }
    RecordView view() const { return RecordView(m_bytes.constData()); }

    // A longer text is cut at the field's width, a shorter one padded with blanks.
    void setText(const RecordField& field, const QString& text);
    // The same, into the slot at `slot`.
    static void writeText(char* slot, const RecordField& field, const QString& text);
    // The bytes from `from` to `to` without the blank bytes around them.
    static QByteArrayView trimmed(const char* from, const char* to);
    // NUL and the Windows-1252 white space: what text() drops around a text.
    static bool isBlankByte(char b) { return b == 0 || b == ' ' || (b >= '\t' && b <= '\r') || b == char(0xA0); }
    void setUInt8(const RecordField& field, quint8 value);
    void setInt16(const RecordField& field, qint16 value);
    void setInt32(const RecordField& field, qint32 value);
    void setFloat64(const RecordField& field, double value);

    const QByteArray& bytes() const { return m_bytes; }

private:
    Record() = default;
    QByteArray m_bytes;
};
