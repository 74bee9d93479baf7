/*
 * Produces the memory figure as text from whatever source the caller passes in; OwnWorkingSet is
 * such a source, reading the process status and leaving the parsing to WorkingSetFromStatus.
 */
#include "ui/GetWorkingSetText.h"

#include "ui/FormatByteSize.h"

#include <QByteArray>
#include <QFile>

double WorkingSetFromStatus(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        // "VmRSS:     12345 kB": the kernel counts in units of 1024 bytes.
        const QList<QByteArray> fields = line.mid(6).simplified().split(' ');
        bool ok = false;
        const double kilobytes = fields.value(0).toDouble(&ok);
        // A missing or unreadable number leaves ok false and gives 0; "12345 kB" gives 12641280.
        return ok && kilobytes > 0 ? kilobytes * 1024 : 0;
    }
    return 0;
}

double OwnWorkingSet()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    return WorkingSetFromStatus(status.readAll());
}

QString GetWorkingSetText(const WorkingSetSource& source)
{
    const double bytes = source ? source() : 0;
    return bytes > 0 ? FormatByteSize(bytes) : QStringLiteral("0 Bytes");
}
