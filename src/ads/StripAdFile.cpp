/*
 * Turns a strip ad's file of fixed-length slots into records and back. Reading converts no more
 * slots than both the loaded list and the count taken from the file length allow; writing puts the
 * layout record first and gives its background colour to each graphic record after it.
 */
#include "StripAdFile.h"

#include "platform/FileLocation.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFileInfo>

namespace StripAdFile {

int recordCount(qint64 fileLength)
{
    // 660 bytes are 2.5 slots and count as 2, while 924 bytes are 3.5 slots and count as 4.
    return int(Vb::roundHalfEven(double(fileLength) / AdRecord::SlotLength));
}

QList<AdRecord> read(const QString& path)
{
    QList<AdRecord> records;
    if (!WinPath::fileExists(path)) return records;
    const QList<Record> stored = RecordFile::readAll(path, AdRecord::SlotLength, MostRecords);
    // A last slot written short still counts when it passes half a slot.
    const int count
        = std::min<int>(stored.size(), recordCount(QFileInfo(FileLocation::forRead(path)).size()));
    for (int i = 0; i < count; ++i)
        records << AdRecord::fromRecord(stored[i]);
    return records;
}

AdRecord noGraphicRecord(double backColour)
{
    return AdRecord { 1, QStringLiteral("None"), 1.0, 1, backColour };
}

void write(const QString& path, const AdRecord& layoutRecord, const QList<AdGraphicRow>& graphics)
{
    QList<Record> records { layoutRecord.toRecord() };
    // Keeps a record 2 in the file even when the list is empty.
    if (graphics.isEmpty()) records << noGraphicRecord(layoutRecord.BackColour).toRecord();
    for (const AdGraphicRow& g : graphics)
        records << AdRecord { g.Position, g.File, g.Effect, g.Duration, layoutRecord.BackColour }.toRecord();
    RecordFile::rewrite(path, AdRecord::SlotLength, records);
}

}
