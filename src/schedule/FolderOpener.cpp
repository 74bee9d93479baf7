#include "FolderOpener.h"

#include "core/DesktopOpener.h"
#include "platform/WinPath.h"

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
    DesktopOpener::open(local);
}

void setHandler(Handler h) { handler() = std::move(h); }

}
