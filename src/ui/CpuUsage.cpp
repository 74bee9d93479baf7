#include "CpuUsage.h"

#include <QFile>
#include <QList>
#include <cerrno>
#include <cmath>
#include <sys/resource.h>
#include <unistd.h>

QByteArray clsCPUUsage::readProcStat()
{
    QFile file("/proc/stat");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

clsCPUUsage::clsCPUUsage(StatSource source)
    : m_source(std::move(source))
{
    Usage();
}

qint32 clsCPUUsage::Usage()
{
    for (const QByteArray& line : m_source().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) != "cpu0" || fields.size() < 5) continue;
        // user nice system idle iowait irq softirq steal; guest time is inside user.
        quint64 total = 0, idle = 0;
        for (qsizetype i = 1; i < std::min<qsizetype>(fields.size(), 9); ++i) {
            const quint64 ticks = fields[i].toULongLong();
            total += ticks;
            if (i == 4 || i == 5) idle += ticks;
        }
        const quint64 busy = total - idle;
        if (total > m_total && busy >= m_busy) {
            const double percent = 100.0 * double(busy - m_busy) / double(total - m_total);
            m_last = qint32(std::nearbyint(percent));
        }
        m_busy = busy;
        m_total = total;
        return m_last;
    }
    return 0;
}

namespace {
struct ClassNice {
    qint32 priorityClass;
    int nice;
};
constexpr ClassNice classes[] = {
    { PriorityClass::Realtime, -20 },
    { PriorityClass::High, -10 },
    { PriorityClass::AboveNormal, -5 },
    { PriorityClass::Normal, 0 },
    { PriorityClass::BelowNormal, 10 },
    { PriorityClass::Idle, 19 },
};

qint32 classOfNice(int nice)
{
    // The class whose nice value is nearest, the higher class on a tie.
    const ClassNice* best = &classes[0];
    for (const ClassNice& c : classes)
        if (std::abs(c.nice - nice) < std::abs(best->nice - nice)) best = &c;
    return best->priorityClass;
}
}

qint32 SetProcessPriority(qint32 processId, quintptr, qint32 priorityClass)
{
    const id_t pid = processId == 0 ? id_t(getpid()) : id_t(processId);
    if (processId < 0) return 0;
    errno = 0;
    getpriority(PRIO_PROCESS, pid);
    if (errno != 0) return 0;
    for (const ClassNice& c : classes)
        if (c.priorityClass == priorityClass) setpriority(PRIO_PROCESS, pid, c.nice);
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, pid);
    return errno == 0 ? classOfNice(nice) : 0;
}
