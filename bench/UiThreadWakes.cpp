#include "UiThreadWakes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <cstdio>

UiThreadWakes::UiThreadWakes()
    : m_trace(qEnvironmentVariableIntValue("PELLIOR_BENCH_TRACE") == 1)
{
    if (m_trace) QCoreApplication::instance()->installEventFilter(this);
}

UiThreadWakes::~UiThreadWakes()
{
    if (!m_trace) return;
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it)
        std::fprintf(stderr, "timer %s: %d\n", qPrintable(it.key()), it.value());
}

qint64 UiThreadWakes::switches()
{
    QFile status("/proc/thread-self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:")) return line.mid(24).trimmed().toLongLong();
    return 0;
}

bool UiThreadWakes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Timer) return false;
    const QObject* owner = watched->parent() ? watched->parent() : watched;
    const QObject* above = owner->parent();
    QString name = QString::fromLatin1(owner->metaObject()->className()) + u'(' + owner->objectName() + u')';
    if (above) name += QStringLiteral(" in ") + QString::fromLatin1(above->metaObject()->className()) + u'(' + above->objectName() + u')';
    if (const auto* timer = qobject_cast<QTimer*>(watched)) name += u'/' + watched->objectName() + u'@' + QString::number(timer->interval());
    ++m_timers[name];
    return false;
}
