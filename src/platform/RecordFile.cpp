#include "RecordFile.h"

#include "DamagedFile.h"
#include "FileBeside.h"
#include "FileLocation.h"
#include "Log.h"
#include "PlainFile.h"
#include "RuntimeError.h"
#include "VbValue.h"

#include <QFile>

namespace {

QByteArray slotBytes(const Record& record, int slotLength)
{
    QByteArray bytes = record.bytes().left(slotLength);
    if (bytes.size() < slotLength) bytes.append(slotLength - bytes.size(), '\0');
    return bytes;
}

void writeAt(QFile& file, qint64 offset, const QByteArray& bytes)
{
    if (!file.seek(offset) || file.write(bytes) != bytes.size()) raiseError(Err::PathFileAccess);
}

}

RecordFile::RecordFile(const QString& path, int slotLength)
    : m_file(std::make_unique<QFile>(FileLocation::forWrite(path)))
    , m_slotLength(slotLength)
{
    if (!PlainFile::open(*m_file, QIODevice::ReadWrite)) raiseError(Err::PathFileAccess);
}

RecordFile::~RecordFile() = default;

int RecordFile::count(Count rule) const
{
    const qint64 length = m_file->size();
    if (rule == Count::Truncate) return int(length / m_slotLength);
    return int(Vb::roundHalfEven(double(length) / m_slotLength));
}

Record RecordFile::read(int number) const
{
    QByteArray bytes(m_slotLength, '\0');
    if (number >= 1 && m_file->seek(qint64(number - 1) * m_slotLength)) {
        const qint64 got = m_file->read(bytes.data(), m_slotLength);
        if (got > 0 && got < m_slotLength) std::fill(bytes.begin() + got, bytes.end(), '\0');
    }
    return Record::fromBytes(bytes);
}

void RecordFile::write(int number, const Record& record)
{
    if (number < 1) raiseError(Err::InvalidCall);
    writeAt(*m_file, qint64(number - 1) * m_slotLength, slotBytes(record, m_slotLength));
}

void RecordFile::append(const Record& record)
{
    const qint64 full = m_file->size() / m_slotLength * m_slotLength;
    writeAt(*m_file, full == m_file->size() ? full : full + m_slotLength, slotBytes(record, m_slotLength));
}

QList<Record> RecordFile::readAll(const QString& path, int slotLength, int mostRecords)
{
    QFile file(FileLocation::forRead(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    const qint64 most = qint64(mostRecords) * slotLength;
    if (file.size() > most)
        DamagedFile::report(logPlatform(), path,
            QStringLiteral("more than the %1 records of its kind; only those are read").arg(mostRecords));
    const QByteArray all = file.read(std::min(file.size(), most));
    QList<Record> records;
    records.reserve(int((all.size() + slotLength - 1) / slotLength));
    for (qsizetype at = 0; at < all.size(); at += slotLength) {
        QByteArray bytes = all.mid(at, slotLength);
        bytes.append(slotLength - bytes.size(), '\0');
        records << Record::fromBytes(bytes);
    }
    return records;
}

void RecordFile::rewrite(const QString& path, int slotLength, const QList<Record>& records)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(records.size()) * slotLength);
    for (const Record& record : records)
        bytes += slotBytes(record, slotLength);
    FileBeside::replaceOrRaise(FileLocation::forWrite(path), bytes, logPlatform());
}
