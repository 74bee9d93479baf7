#include "CpuUsage.h"

#include <QList>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// The meter samples three times a second for as long as the program runs:
// the file stays open and is read again from its start, each read a fresh
// picture of the counters. Its first lines (all processors, then processor
// 0) are all the meter needs.
QByteArray clsCPUUsage::readProcStat()
{
    static const int fd = ::open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char start[4096];
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    return got > 0 ? QByteArray(start, got) : QByteArray();
}

clsCPUUsage::clsCPUUsage(StatSource source)
    : m_source(std::move(source))
{
    Usage();
}

qint32 clsCPUUsage::Usage()
{
    const QByteArray text = m_source();
    // Only processor 0's line is read: the file has one per processor and the interrupt counts.
    qsizetype start = text.startsWith("cpu0 ") ? 0 : text.indexOf("\ncpu0 ");
    if (start < 0) return 0;
    if (text[start] == '\n') ++start;
    const qsizetype end = text.indexOf('\n', start);
    const QList<QByteArray> fields = text.mid(start, end < 0 ? -1 : end - start).simplified().split(' ');
    if (fields.size() < 5) return 0;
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
