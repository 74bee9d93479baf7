#pragma once

// What the fuzz targets that read a file in a world of their own share: the
// world (a private folder, laid out once), a quiet log (the reader names each
// damaged input there; the fuzzer's own output is what counts), and a stop
// at the first broken promise.
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>

namespace FaultFinding {

inline int quietLog()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

// A world of drive C alone, the drives root in the private folder.
inline void layDriveC(const QString& dir)
{
    qputenv("PELLIOR_DRIVES", (dir + "/drives").toUtf8());
    QDir().mkpath(dir + "/drives/C");
}

// Reads one input with `faultOf`, in the world `lay` made in a private folder
// on the first input; a fault it names stops the run.
template <class Lay, class FaultOf>
int check(const std::uint8_t* data, std::size_t size, Lay lay, FaultOf faultOf)
{
    static const QTemporaryDir world;
    static const bool laid = (lay(world.path()), true);
    Q_UNUSED(laid);
    const QString fault = faultOf(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(fault));
        __builtin_trap();
    }
    return 0;
}

}
