#include "TimerCount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

TimerCount::TimerCount() { QCoreApplication::instance()->installEventFilter(this); }

TimerCount::~TimerCount()
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (qEnvironmentVariableIntValue("PELLIOR_BENCH_TRACE") != 1) return;
    for (auto it = m_byOwner.cbegin(); it != m_byOwner.cend(); ++it)
        std::fprintf(stderr, "timer %s: %d\n", qPrintable(it.key()), it.value());
}

bool TimerCount::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Timer) {
        ++m_total;
        QObject* owner = watched->parent() ? watched->parent() : watched;
        const auto* timer = qobject_cast<QTimer*>(watched);
        m_byOwner[QString::fromLatin1(owner->metaObject()->className()) + u'/' + watched->objectName()
            + (timer ? u'@' + QString::number(timer->interval()) : QString())]
            += 1;
    }
    return false;
}
