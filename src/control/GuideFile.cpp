#include "GuideFile.h"

#include "ControlLog.h"
#include "core/AppGlobals.h"
#include "platform/ErrorTrap.h"
#include "platform/FileWriteQueue.h"

#include <QTimer>

GuideFile::GuideFile(QObject* parent)
    : QObject(parent)
    , m_due(new QTimer(this))
{
    m_due->setSingleShot(true);
    ErrorTrap::connect(m_due, &QTimer::timeout, this, QStringLiteral("Error in the guide file CAPG"), [this] { write(); });
}

QString GuideFile::path() { return App.DataFolder + QStringLiteral("\\playlists\\guide.xml"); }

void GuideFile::offer(const QByteArray& xmltv)
{
    {
        std::lock_guard lock(m_mutex);
        if (xmltv == m_offered) return;
        m_offered = xmltv;
    }
    QMetaObject::invokeMethod(this, [this] {
        if (m_due->isActive()) return;
        const qint64 since = m_wroteAt.isValid() ? m_wroteAt.elapsed() : LeastGapMs;
        m_due->start(int(std::max<qint64>(0, LeastGapMs - since)));
    });
}

void GuideFile::write()
{
    QByteArray xml;
    {
        std::lock_guard lock(m_mutex);
        xml = m_offered;
    }
    if (xml == m_written) return;
    m_written = xml;
    m_wroteAt.start();
    ErrorTrap::ignore(QStringLiteral("CAPG"), [&] {
        FileWriteQueue::replace(path(), xml, [](const QString& error) {
            qCWarning(logControl).noquote() << "the guide could not be written:" << error;
        });
    });
}
