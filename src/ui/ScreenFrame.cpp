/*
 * Finds a window's outer frame by asking the X server directly over Qt's own connection. shown()
 * calls of(), which passes the window's id to ofWindow(); an empty rectangle stands for failure
 * along the way and makes shown() fall back to Qt's geometry.
 */
#include "ScreenFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace ScreenFrame {

namespace {

// xcb replies are allocated with malloc and belong to the caller, so they are released with free.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

}

QRect ofWindow(quint32 window)
{
    xcb_connection_t* x = connection();
    if (!x) return {};
    // The frame is the ancestor that is a child of the root.
    xcb_window_t outer = window;
    for (;;) {
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, outer), nullptr), &std::free);
        if (!tree) return {};
        // Without the XCB_NONE test, passing the root itself, which has no parent, would query
        // window 0 next.
        if (tree->parent == tree->root || tree->parent == XCB_NONE) break;
        outer = tree->parent;
    }
    Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, outer), nullptr), &std::free);
    if (!geometry) return {};
    const int border = geometry->border_width;
    // X reports the size without the border: width 800 with border 2 gives 804.
    return QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
}

QRect of(const QWidget& window)
{
    if (!connection() || !window.isVisible()) return {};
    return ofWindow(quint32(window.winId()));
}

QRect shown(const QWidget& window)
{
    const QRect onX = of(window);
    return onX.isEmpty() ? window.frameGeometry() : onX;
}

}
