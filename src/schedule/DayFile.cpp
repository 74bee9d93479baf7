#include "DayFile.h"

#include "platform/DamagedFile.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>

namespace {

// Whether the file at `path` holds exactly `bytes`: a day shown again
// unchanged is not written (and flushed to disk) again.
bool holds(const QString& path, const QByteArray& bytes)
{
    QFile file(WinPath::toLocal(path));
    return file.size() == bytes.size() && PlainFile::open(file, QIODevice::ReadOnly)
        && file.readAll() == bytes;
}

QByteArray bytesOf(const QList<Record>& encoded)
{
    QByteArray bytes;
    bytes.reserve(encoded.size() * DayScheduleSlot::SlotLength);
    for (const Record& record : encoded)
        bytes += record.bytes();
    return bytes;
}

QList<Record> encode(const QList<DayScheduleSlot>& records)
{
    QList<Record> encoded;
    encoded.reserve(records.size());
    for (const DayScheduleSlot& slot : records)
        encoded.append(slot.toRecord());
    return encoded;
}
}

namespace DayFile {

bool readsWhole(const QString& path)
{
    const qint64 length = QFileInfo(WinPath::toLocal(path)).size();
    if (length % DayScheduleSlot::SlotLength != 0
        || length > qint64(DayFile::RecordsADay) * DayScheduleSlot::SlotLength)
        return false;
    const QList<Record> records
        = RecordFile::readAll(path, DayScheduleSlot::SlotLength, DayFile::RecordsADay);
    return std::all_of(records.cbegin(), records.cend(), &DayScheduleSlot::holdsText);
}

int recordCount(qint64 fileLength)
{
    return int(Vb::roundHalfEven(double(fileLength) / DayScheduleSlot::SlotLength));
}

QList<DayScheduleSlot> read(const QString& path)
{
    QList<DayScheduleSlot> records;
    if (!WinPath::fileExists(path)) return records;
    // The day's records in one read; a last slot shorter than half a slot is no record.
    const QList<Record> all = RecordFile::readAll(path, DayScheduleSlot::SlotLength, RecordsADay);
    const qint64 length = QFileInfo(WinPath::toLocal(path)).size();
    const int count = std::min({ recordCount(length), RecordsADay, int(all.size()) });
    records.reserve(count);
    QStringList damaged;
    for (int n = 0; n < count; ++n) {
        if (DayScheduleSlot::holdsText(all[n])) {
            records.append(DayScheduleSlot::fromRecord(all[n]));
            continue;
        }
        // Random bytes in place of a slot: the slot's time and nothing in it,
        // so that a save over the file leaves no damage in it.
        DayScheduleSlot blank;
        if (n < SlotsADay) blank.SlotTime = QTime(0, 0).addSecs(n * 300).toString(QStringLiteral("HH:mm:ss"));
        records.append(blank);
        damaged << QString::number(n + 1);
    }
    if (!damaged.isEmpty())
        DamagedFile::report(logSchedule(), path,
            QStringLiteral("slots %1 hold no slot's text; read as blank slots")
                .arg(damaged.join(QStringLiteral(", "))));
    return records;
}

bool holdsRecords(const QString& path, const QList<DayScheduleSlot>& records)
{
    return holds(path, bytesOf(encode(records)));
}

void write(const QString& path, const QList<DayScheduleSlot>& records)
{
    const QList<Record> encoded = encode(records);
    if (holds(path, bytesOf(encoded))) return;
    if (WinPath::fileExists(path) && !readsWhole(path)) keepDamagedCopy(path);
    RecordFile::rewrite(path, DayScheduleSlot::SlotLength, encoded);
}

void writeTextCopy(const QString& path, const QList<DayScheduleSlot>& records)
{
    QStringList lines;
    lines.reserve(records.size());
    for (const DayScheduleSlot& slot : records) {
        // The fields as the record holds them: cut at their widths.
        const DayScheduleSlot stored = DayScheduleSlot::fromRecord(slot.toRecord());
        lines << stored.SlotTime + u'\t' + stored.MovieTrack + u'\t' + stored.AdTrack;
    }
    if (!holds(path, Vb::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))))
        TextFile::rewrite(path, lines);
}

QString keepDamagedCopy(const QString& path)
{
    const QString local = WinPath::toLocal(path);
    if (QFileInfo(local).size() == 0) return {};
    const QString copy = DamagedFile::keepCopy(local);
    if (copy.isEmpty()) raiseError(Err::PathFileAccess);
    DamagedFile::report(logSchedule(), path, QStringLiteral("replaced; the damaged file is kept as ") + copy);
    return copy;
}

void writeFirst(const QString& path, const DayScheduleSlot& slot)
{
    RecordFile file(path, DayScheduleSlot::SlotLength);
    file.write(1, slot.toRecord());
}

}
