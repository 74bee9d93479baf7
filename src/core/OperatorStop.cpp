#include "OperatorStop.h"

#include "core/AppGlobals.h"
#include "platform/FileWriteQueue.h"
#include "platform/Log.h"
#include "platform/Rfc3339.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

#include <QDateTime>

namespace OperatorStop {

QString path() { return App.DataFolder + QStringLiteral("\\StoppedByOperator.txt"); }

void save()
{
    if (App.DataFolder.isEmpty()) return;
    try {
        FileWriteQueue::replace(path(), rfc3339(QDateTime::currentDateTime()).toLatin1() + "\r\n");
    } catch (const RuntimeError& e) {
        qCWarning(logCore).noquote() << "the operator's stop cannot be kept in" << path() << ":" << e.text();
    }
}

void clear()
{
    if (App.DataFolder.isEmpty()) return;
    FileWriteQueue::remove(path());
}

bool stands()
{
    if (App.DataFolder.isEmpty()) return false;
    // Read at the start, before any write of this run is asked for.
    try {
        return WinPath::fileExists(path());
    } catch (const RuntimeError&) {
        return false; // a data drive that is not there holds no stop
    }
}

}
