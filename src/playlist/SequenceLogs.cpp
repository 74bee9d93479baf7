#include "SequenceLogs.h"

#include "TimeText.h"
#include "core/DataFiles.h"
#include "platform/FileWriteQueue.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"

namespace SequenceLogs {

void write(
    const QString& dataFolder, const QString& editionName, const QDateTime& now, const QList<Row>& rows)
{
    const QString rule(58, u'-');
    QString sequence = editionName + " DATA SAVED ON " + TimeText::general(now) + " AT "
        + Vb::timeText(now.time()) + "\r\n" + rule;
    QStringList movies { editionName + " MOVIE DATA", rule };
    QStringList ads { editionName + " AD DATA", rule };
    sequence.reserve(sequence.size() + rows.size() * 64);
    for (const Row& r : rows) {
        sequence.append(u"\r\n").append(r.gbars).append(u" - ").append(r.time).append(u" - ").append(r.file);
        if (r.announced) movies << r.time + " - " + r.file;
        if (r.spotAd) ads << r.time + " - " + r.file;
    }
    // Written off the UI thread, in order: a save on air never waits for the disk.
    FileWriteQueue::remove(DataFiles::oldSequenceLog(dataFolder));
    const QString stamp = Vb::logDateName(now.date()) + u'-' + now.time().toString(u"HHmm");
    FileWriteQueue::append(DataFiles::sequenceLog(dataFolder, stamp), TextFile::encode({ sequence }));
    FileWriteQueue::replace(DataFiles::movieLog(dataFolder), TextFile::encode(movies));
    FileWriteQueue::replace(DataFiles::adLog(dataFolder), TextFile::encode(ads));
}

}
