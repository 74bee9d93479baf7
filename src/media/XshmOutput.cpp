#include "XshmOutput.h"

#include "media/SharedFrames.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>

namespace {
// More frames than this in the server's hands and the next waits for it:
// a server that falls behind does not take every buffer.
constexpr size_t MostInFlight = 2;

bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

// Something of the window shows over `widget`: a child of its own, or a
// later (so higher) sibling of it or of a parent, where it overlaps.
bool covered(const QWidget& widget)
{
    for (const QObject* child : widget.children()) {
        const auto* shown = qobject_cast<const QWidget*>(child);
        if (shown && shown->isVisible()) return true;
    }
    const QWidget* top = widget.window();
    for (const QWidget* below = &widget; below != top; below = below->parentWidget()) {
        const QWidget* parent = below->parentWidget();
        const QRect area(below->mapTo(parent, QPoint()), below->size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(below)) + 1; i < siblings.size(); ++i) {
            const auto* over = qobject_cast<const QWidget*>(siblings[i]);
            if (over && over->isVisible() && !over->isWindow() && over->geometry().intersects(area)) return true;
        }
        // A part outside its parent is not shown.
        if (!parent->rect().contains(area)) return true;
    }
    return false;
}
}

std::unique_ptr<XshmOutput> XshmOutput::open()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* shown = x11 ? x11->display() : nullptr;
    Display* display = XOpenDisplay(shown ? DisplayString(shown) : nullptr);
    if (!display) return nullptr;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XshmOutput>(new XshmOutput(display));
}

XshmOutput::XshmOutput(Display* display)
    : m_display(display)
    , m_completionEvent(XShmGetEventBase(display) + ShmCompletion)
{
    // A buffer let go detaches from the server too, or the server would keep its memory.
    SharedFrames::listen(this, [this](quint64 serial) {
        QMetaObject::invokeMethod(this, [this, serial] { detach(serial); }, Qt::QueuedConnection);
    });
}

XshmOutput::~XshmOutput()
{
    SharedFrames::stopListening(this);
    dropWindow();
    while (!m_attached.empty())
        detach(m_attached.begin()->first);
    XCloseDisplay(m_display);
}

bool XshmOutput::put(QWidget& widget, const QImage& frame)
{
    QWindow* handle = widget.window()->windowHandle();
    if (frame.size() != widget.size() || frame.format() != QImage::Format_RGB32 || !handle || !handle->isExposed()
        || widget.devicePixelRatio() != 1.0 || covered(widget))
        return false;
    const std::optional<SharedFrames::Segment> segment = SharedFrames::find(frame.constBits());
    if (!segment) return false;
    const Window& target = window(handle->winId());
    if (!target.suits) return false;
    const Attached* attached = attach(frame, segment->serial, segment->id);
    if (!attached) return false;
    takeCompletions();
    const QPoint at = widget.mapTo(widget.window(), QPoint());
    XShmPutImage(m_display, target.id, target.gc, attached->image, 0, 0, at.x(), at.y(), unsigned(frame.width()),
        unsigned(frame.height()), True);
    XFlush(m_display);
    m_inFlight.push_back({ attached->segment, frame });
    return true;
}

// Frames are bytes B, G, R and one unset, which only a 24-bit true-colour
// window of 32-bit pixels in that order shows as they are.
const XshmOutput::Window& XshmOutput::window(unsigned long id)
{
    if (m_window.id == id) return m_window;
    dropWindow();
    m_window.id = id;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, id, &attributes)) return m_window;
    const Visual* visual = attributes.visual;
    int formats = 0;
    XPixmapFormatValues* format = XListPixmapFormats(m_display, &formats);
    bool fourBytes = false;
    for (int i = 0; i < formats; ++i)
        if (format[i].depth == 24 && format[i].bits_per_pixel == 32) fourBytes = true;
    XFree(format);
    m_window.suits = attributes.depth == 24 && fourBytes && visual->c_class == TrueColor
        && visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 && visual->blue_mask == 0xff
        && ImageByteOrder(m_display) == LSBFirst;
    if (!m_window.suits) return m_window;
    m_window.visual = attributes.visual;
    m_window.gc = XCreateGC(m_display, id, 0, nullptr);
    return m_window;
}

void XshmOutput::dropWindow()
{
    if (m_window.gc) XFreeGC(m_display, m_window.gc);
    m_window = {};
}

const XshmOutput::Attached* XshmOutput::attach(const QImage& frame, quint64 serial, int id)
{
    if (const auto it = m_attached.find(serial); it != m_attached.end()) return &it->second;
    auto* info = new XShmSegmentInfo {};
    info->shmid = id;
    info->shmaddr = reinterpret_cast<char*>(const_cast<uchar*>(frame.constBits()));
    info->readOnly = True;
    // The rows' full length is the image's width: a put takes part of each.
    XImage* image = XShmCreateImage(m_display, static_cast<Visual*>(m_window.visual), 24, ZPixmap, info->shmaddr, info,
        unsigned(frame.bytesPerLine() / 4), unsigned(frame.height()));
    if (!image) {
        delete info;
        return nullptr;
    }
    // A server that cannot reach this memory (over a network) says so here.
    attachFailed = false;
    XErrorHandler before = XSetErrorHandler(&noteAttachError);
    XShmAttach(m_display, info);
    XSync(m_display, False);
    XSetErrorHandler(before);
    if (attachFailed) {
        XDestroyImage(image);
        delete info;
        return nullptr;
    }
    return &(m_attached[serial] = { info->shmseg, image });
}

void XshmOutput::detach(quint64 serial)
{
    const auto it = m_attached.find(serial);
    if (it == m_attached.end()) return;
    auto* info = reinterpret_cast<XShmSegmentInfo*>(it->second.image->obdata);
    XShmDetach(m_display, info);
    XFlush(m_display);
    XDestroyImage(it->second.image);
    delete info;
    m_attached.erase(it);
}

void XshmOutput::takeCompletions()
{
    for (bool synced = false;; synced = true) {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != m_completionEvent) continue;
            const auto done = reinterpret_cast<const XShmCompletionEvent&>(event).shmseg;
            const auto it = std::find_if(
                m_inFlight.begin(), m_inFlight.end(), [done](const InFlight& put) { return put.segment == done; });
            if (it != m_inFlight.end()) m_inFlight.erase(it);
        }
        if (synced || m_inFlight.size() < MostInFlight) return;
        XSync(m_display, False);
    }
}
