#include "SequenceLogs.h"

#include "TimeText.h"
#include "core/DataFiles.h"
#include "platform/FileWriteQueue.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"

SequenceLogs::SequenceLogs(const QString& editionName, const QDateTime& now)
    : m_now(now)
{
    const QString rule(58, u'-');
    m_sequence = TextFile::encode({ editionName + " DATA SAVED ON " + TimeText::general(now) + " AT "
        + Vb::timeText(now.time()) });
    m_sequence += Vb::toCp1252(rule);
    m_movies = TextFile::encode({ editionName + " MOVIE DATA", rule });
    m_ads = TextFile::encode({ editionName + " AD DATA", rule });
}

void SequenceLogs::add(QByteArrayView gbars, QByteArrayView time, QByteArrayView file, bool announced, bool spotAd)
{
    m_sequence.append("\r\n").append(gbars).append(" - ").append(time).append(" - ").append(file);
    if (announced) m_movies.append(time).append(" - ").append(file).append("\r\n");
    if (spotAd) m_ads.append(time).append(" - ").append(file).append("\r\n");
}

void SequenceLogs::write(const QString& dataFolder) const
{
    // Written off the UI thread, in order: a save on air never waits for the disk.
    FileWriteQueue::remove(DataFiles::oldSequenceLog(dataFolder));
    const QString stamp = Vb::logDateName(m_now.date()) + u'-' + m_now.time().toString(u"HHmm");
    FileWriteQueue::append(DataFiles::sequenceLog(dataFolder, stamp), m_sequence + "\r\n");
    FileWriteQueue::replace(DataFiles::movieLog(dataFolder), m_movies);
    FileWriteQueue::replace(DataFiles::adLog(dataFolder), m_ads);
}
