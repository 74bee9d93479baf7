#pragma once

#include <QString>
#include <functional>

class QByteArray;

// Where the memory figure comes from: the bytes the program holds in memory,
// 0 when it cannot be told.
using WorkingSetSource = std::function<double()>;

// This process's resident memory (VmRSS of /proc/self/status); 0 when unreadable.
double OwnWorkingSet();
// The VmRSS line of a /proc status text in bytes; 0 without one.
double WorkingSetFromStatus(const QByteArray& status);

// The memory figure as the monitor shows it: FormatByteSize of the source's
// answer, "0 Bytes" when it has none.
QString GetWorkingSetText(const WorkingSetSource& source);
