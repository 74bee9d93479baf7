#include "X11PlayerWindow.h"

#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

struct X11PlayerWindow::Display {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t wmPid = 0;

    ~Display()
    {
        if (connection) xcb_disconnect(connection);
    }

    // Errors of requests on a window that has gone (the player ended) and
    // events nobody asked for are dropped, so nothing piles up.
    void drain() const
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            free(event);
    }

    xcb_atom_t atom(const char* name) const
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }

    // The process id a window carries, or -1.
    qint64 pidOf(xcb_window_t window, xcb_atom_t pidAtom) const
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<const quint32*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }

    // A window of `pid` among `window` and its descendants down to `depth`
    // (a window manager puts each client inside a frame of its own).
    xcb_window_t search(xcb_window_t window, qint64 pid, xcb_atom_t pidAtom, int depth) const
    {
        xcb_query_tree_reply_t* tree
            = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        if (!tree) return 0;
        xcb_window_t found = 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        for (int i = 0; i < count && !found; ++i)
            if (pidOf(children[i], pidAtom) == pid) found = children[i];
        for (int i = 0; i < count && !found && depth > 1; ++i)
            found = search(children[i], pid, pidAtom, depth - 1);
        free(tree);
        return found;
    }

    // Asks the window manager to add a state to the window (_NET_WM_STATE).
    void addState(xcb_window_t window, const char* state) const
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("_NET_WM_STATE");
        event.data.data32[0] = 1; // add
        event.data.data32[1] = atom(state);
        event.data.data32[3] = 1; // from an application
        xcb_send_event(connection, 0, root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&event));
    }
};

X11PlayerWindow::X11PlayerWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    auto display = std::make_unique<Display>();
    int screenNumber = 0;
    display->connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display->connection)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display->connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) return;
    display->root = screens.data->root;
    display->wmPid = display->atom("_NET_WM_PID");
    m_display = std::move(display);
}

X11PlayerWindow::~X11PlayerWindow() = default;

bool X11PlayerWindow::available() const { return m_display != nullptr; }

// The window found last is asked first: one round trip where a search takes many.
quint32 X11PlayerWindow::find(qint64 pid) const
{
    if (!m_display || pid <= 0) return 0;
    const xcb_atom_t pidAtom = m_display->wmPid;
    if (!m_found || m_display->pidOf(m_found, pidAtom) != pid)
        m_found = m_display->search(m_display->root, pid, pidAtom, 3);
    m_display->drain();
    return m_found;
}

bool X11PlayerWindow::place(qint64 pid, const QRect& rect)
{
    const xcb_window_t window = find(pid);
    if (!window) return false;
    xcb_connection_t* c = m_display->connection;
    // Motif hints: decorations given, and none of them.
    const std::array<quint32, 5> hints { 2, 0, 0, 0, 0 };
    const xcb_atom_t motif = m_display->atom("_MOTIF_WM_HINTS");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, hints.size(), hints.data());
    xcb_map_window(c, window);
    m_display->addState(window, "_NET_WM_STATE_ABOVE");
    m_display->addState(window, "_NET_WM_STATE_SKIP_TASKBAR");
    const std::array<quint32, 5> values { quint32(rect.x()), quint32(rect.y()), quint32(rect.width()),
        quint32(rect.height()), XCB_STACK_MODE_ABOVE };
    xcb_configure_window(c, window,
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT
            | XCB_CONFIG_WINDOW_STACK_MODE,
        values.data());
    xcb_flush(c);
    m_display->drain();
    return true;
}

std::optional<int> X11PlayerWindow::left(qint64 pid) const
{
    const xcb_window_t window = find(pid);
    if (!window) return std::nullopt;
    xcb_connection_t* c = m_display->connection;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, m_display->root, 0, 0), nullptr);
    if (!reply) return std::nullopt;
    int x = reply->dst_x;
    free(reply);
    // The outer edge, as the window was placed: less its border.
    if (xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
        x -= geometry->border_width;
        free(geometry);
    }
    m_display->drain();
    return x;
}

void X11PlayerWindow::hide(qint64 pid)
{
    const xcb_window_t window = find(pid);
    if (!window) return;
    xcb_unmap_window(m_display->connection, window);
    xcb_flush(m_display->connection);
    m_display->drain();
}
