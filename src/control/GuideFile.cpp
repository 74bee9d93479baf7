/*
 * Writes the newest offered guide to disk, holding back bursts. offer() stores the bytes under the
 * lock and posts schedule() to this object's thread, whose single-shot timer runs write(); that
 * thread therefore needs an event loop.
 */
#include "GuideFile.h"

#include "ControlLog.h"
#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"

#include <QTimer>
#include <algorithm>

GuideFile::GuideFile(QObject* parent)
    : GuideFile(path(), parent)
{
}

GuideFile::GuideFile(const QString& path, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_due(new QTimer(this))
{
    m_due->setSingleShot(true);
    ErrorTrap::connect(
        m_due, &QTimer::timeout, this, QStringLiteral("Error in the guide file CAPG"), [this] { write(); });
}

QString GuideFile::path() { return App.DataFolder + QStringLiteral("\\playlists\\guide.xml"); }

void GuideFile::offer(const QByteArray& xmltv)
{
    QMutexLocker locked(&m_offerLock);
    m_offered = xmltv;
    if (std::exchange(m_scheduled, true)) return;
    QMetaObject::invokeMethod(this, &GuideFile::schedule, Qt::QueuedConnection);
}

void GuideFile::schedule()
{
    if (m_due->isActive()) return;
    // A write 300 ms ago leaves 700 ms to wait; one 5 s ago, or none yet, leaves 0.
    const qint64 since = m_everWritten ? m_sinceWrite.elapsed() : MostOftenMs;
    m_due->start(int(std::clamp<qint64>(MostOftenMs - since, 0, MostOftenMs)));
}

void GuideFile::write()
{
    QByteArray xml;
    {
        // Bytes and flag change under one lock, so an offer arriving after this posts a new
        // schedule().
        QMutexLocker locked(&m_offerLock);
        xml = m_offered;
        m_scheduled = false;
    }
    if (m_everWritten && xml == m_written) return;
    m_written = xml;
    m_everWritten = true;
    m_sinceWrite.start();
    ++m_writes;
    ErrorTrap::ignore(QStringLiteral("CAPG"), [&] {
        FileWriteQueue::replace(m_path, xml, [](const QString& error) {
            qCWarning(logControl).noquote() << "the guide could not be written:" << error;
        });
    });
}
