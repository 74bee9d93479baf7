#include "FolderOpener.h"

#include "platform/Log.h"
#include "platform/WinPath.h"

#include <QDesktopServices>
#include <QUrl>

namespace FolderOpener {

namespace {
Handler& handler()
{
    static Handler h;
    return h;
}
}

void open(const QString& folder)
{
    const QString local = WinPath::toLocal(folder);
    if (handler()) {
        handler()(local);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(local)))
        qCInfo(logSchedule) << "the desktop could not open" << local;
}

void setHandler(Handler h) { handler() = std::move(h); }

}
