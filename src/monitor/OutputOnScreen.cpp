/*
 * Finds out whether the output window can be seen, asking Qt's own state first and then the X
 * server about mapping and stacking. whyNot() gathers the areas of the program's other visible
 * windows, and whyNotOnX() takes them out of what covers the output. Without an X connection or a
 * created native window, Qt's answer stands alone.
 */
#include "OutputOnScreen.h"

#include "ui/ScreenFrame.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// XCB hands over replies allocated with malloc; this frees them on every way out.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool viewable(xcb_connection_t* x, xcb_window_t window)
{
    // A window may vanish between two requests; its reply is then null and it counts as not
    // viewable.
    Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
    // Viewable means that the ancestors are mapped too. An input-only window draws nothing, so it
    // cannot cover anything.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
        && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

QRect rootRect(xcb_connection_t* x, xcb_window_t window)
{
    // The position is relative to the parent, so this is right only for children of the root. The
    // width leaves out the border: 100 wide with a border of 2 takes up 104.
    Owned<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    if (!g) return {};
    return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

qint64 areaOf(const QRegion& region)
{
    // The rectangles of a QRegion do not overlap, so their areas simply add up.
    qint64 area = 0;
    for (const QRect& r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

// What the X server says of `window`: empty when it is seen. The program's
// own windows (`ours`) do not count as covering it: on one display the
// operator brings them over the output on purpose.
QString whyNotOnX(xcb_connection_t* x, xcb_window_t window, const QRegion& ours)
{
    if (!viewable(x, window)) return QStringLiteral("output window not mapped");
    // The window manager's frame is the ancestor that is a child of the root;
    // the root's children come in their stacking order, lowest first.
    xcb_window_t outer = window;
    xcb_window_t root = XCB_NONE;
    for (;;) {
        Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, outer), nullptr), &std::free);
        if (!tree) return {};
        root = tree->root;
        if (tree->parent == tree->root || tree->parent == XCB_NONE) break;
        outer = tree->parent;
    }
    // The window's own geometry would give its place inside the window manager's frame, so the
    // server translates its corner to the root.
    Owned<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr), &std::free);
    Owned<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), &std::free);
    Owned<xcb_query_tree_reply_t> stack(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr), &std::free);
    if (!at || !size || !stack) return {};
    const QRect shown(at->dst_x, at->dst_y, size->width, size->height);
    // Points into the reply's memory, so `stack` must outlive the loop.
    const xcb_window_t* children = xcb_query_tree_children(stack.get());
    const int count = xcb_query_tree_children_length(stack.get());
    QRegion covered;
    bool above = false;
    for (int i = 0; i < count; ++i) {
        if (children[i] == outer) {
            above = true;
            continue;
        }
        if (!above || !viewable(x, children[i])) continue;
        // Adding to a region counts a spot under several windows once.
        covered += rootRect(x, children[i]).intersected(shown);
    }
    covered -= ours;
    const qint64 area = qint64(shown.width()) * shown.height();
    // A window of 1920 x 1080 has 2073600 pixels and counts as covered from 1036800 on.
    if (area > 0 && double(areaOf(covered)) >= OutputOnScreen::CoveredShare * double(area))
        return QStringLiteral("output window covered");
    return {};
}

}

QString OutputOnScreen::whyNot(const QWidget& window)
{
    if (!window.isVisible()) return QStringLiteral("output window not shown");
    if (window.isMinimized()) return QStringLiteral("output window minimised");
    xcb_connection_t* x = connection();
    // winId() would create a native window where there is none yet, so that is ruled out first.
    if (!x || !window.testAttribute(Qt::WA_WState_Created)) return {};
    QRegion ours;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible()) ours += ScreenFrame::shown(*other);
    return whyNotOnX(x, xcb_window_t(window.winId()), ours);
}
