/*
 * Asks the X server for the window manager's list of client windows and looks up a title and a
 * frame for each. It borrows Qt's own X connection, so it needs a running QGuiApplication on X11
 * and returns an empty list otherwise. Each request waits for its reply before the next is sent.
 */
#include "ScreenWindows.h"

#include "ui/ScreenFrame.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace ScreenWindows {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they are released with free.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* x, const char* name)
{
    Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length limit counts four-byte units, so up to 256 KiB is read. A property that is
    // missing or of another type gives an empty value.
    Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 1 << 16), nullptr), &std::free);
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

}

QList<Shown> stacking()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* x = x11 ? x11->connection() : nullptr;
    if (!x) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const QByteArray list = property(x, root, atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const xcb_atom_t name = atom(x, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(x, "UTF8_STRING");
    QList<Shown> shown;
    // The property holds 32-bit window ids back to back, so its byte length divided by four is the
    // number of windows.
    const auto* windows = reinterpret_cast<const xcb_window_t*>(list.constData());
    for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        QByteArray title = property(x, windows[i], name, utf8);
        // Older programs set only the plain WM_NAME, so it stands in when the UTF-8 title is
        // empty.
        if (title.isEmpty()) title = property(x, windows[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        shown.append({ QString::fromUtf8(title), ScreenFrame::ofWindow(windows[i]) });
    }
    return shown;
}

}
