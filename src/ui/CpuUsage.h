#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <functional>

// The processor load of the first processor in whole percent, from the
// kernel's per-processor statistics. Creating the meter takes the first
// sample, so the holder's first read covers the time since creation.
class clsCPUUsage {
public:
    // Gives the start of /proc/stat, where processor 0's line is; tests give their own.
    using StatSource = std::function<QByteArray()>;
    static QByteArray readProcStat();

    explicit clsCPUUsage(StatSource source = readProcStat);
    // Busy share of the time since the previous read, rounded half to even.
    qint32 Usage();

private:
    StatSource m_source;
    quint64 m_busy = 0;
    quint64 m_total = 0;
    qint32 m_last = 0;
};

// Priority classes as the program names them.
namespace PriorityClass {
constexpr qint32 Idle = 64;
constexpr qint32 BelowNormal = 16384;
constexpr qint32 Normal = 32;
constexpr qint32 AboveNormal = 32768;
constexpr qint32 High = 128;
constexpr qint32 Realtime = 256;
}

// Sets the priority class of a process (0: the program itself; every window
// of the program belongs to it) and returns the class in force afterwards,
// 0 when there is no such process. A raise the system refuses leaves the
// class as it was.
qint32 SetProcessPriority(qint32 processId, quintptr window, qint32 priorityClass);
