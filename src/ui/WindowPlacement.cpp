#include "WindowPlacement.h"

#include "ScreenFrame.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace WindowPlacement {

QRect fitted(const QRect& frame, const QMargins& margins, const QRect& area)
{
    if (area.isEmpty()) return frame - margins;
    QRect outer(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (outer.right() > area.right()) outer.moveRight(area.right());
    if (outer.bottom() > area.bottom()) outer.moveBottom(area.bottom());
    if (outer.left() < area.left()) outer.moveLeft(area.left());
    if (outer.top() < area.top()) outer.moveTop(area.top());
    return outer - margins;
}

namespace {

QScreen* screenOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    if (QScreen* at = QGuiApplication::screenAt(frame.center())) return at;
    if (QScreen* at = QGuiApplication::screenAt(frame.topLeft())) return at;
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

bool keepsItsPlace(const QWidget& window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    const Qt::WindowType type = window.windowType();
    return flags.testFlag(Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip
        || type == Qt::SplashScreen || type == Qt::Desktop || window.isFullScreen() || window.isMaximized();
}

QMargins frameMargins(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
}

// The window's frame; until the window manager has framed it, the frame
// that the windows before it were given.
QMargins expectedFrame(const QWidget& window)
{
    static QMargins lastFrame;
    const QMargins margins = frameMargins(window);
    if (margins.isNull()) return lastFrame;
    lastFrame = margins;
    return margins;
}

// The frame the window was last fitted with, and when it was shown, kept on the window.
constexpr char FittedFrame[] = "pellior.fittedFrame";
constexpr char ShownAt[] = "pellior.shownAt";
// How long after a window is shown its placement is the program's and the
// window manager's, not yet the operator's: moves in it are fitted again.
constexpr qint64 PlacingMs = 1000;

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

QRect asRect(const QMargins& m) { return QRect(m.left(), m.top(), m.right(), m.bottom()); }

// A window manager frames a window some time after it is shown, and Qt may
// learn the frame's extents later still or take a stale frame: until the
// window has stood framed and whole on its screen for a while, the frame the
// screen shows (the X server's) is watched, and a frame off the screen is
// moved onto it. Slow window managers frame late, so the watch lasts well
// past the placing time.
constexpr int FrameWatchTickMs = 100;
constexpr int FrameWatchTicks = 100;
constexpr int FramedAndWholeTicks = 5;
constexpr char FrameWatched[] = "pellior.frameWatched";

void watchFrame(QWidget& window)
{
    if (ScreenFrame::of(window).isEmpty() || window.property(FrameWatched).toBool()) return;
    window.setProperty(FrameWatched, true);
    auto* timer = new QTimer(&window);
    timer->setInterval(FrameWatchTickMs);
    QObject::connect(timer, &QTimer::timeout, &window,
        [timer, &window, ticks = 0, whole = 0]() mutable {
            const QRect frame = ScreenFrame::of(window);
            QScreen* screen = screenOf(window);
            const bool framed = !frame.isEmpty() && frame != window.geometry();
            if (screen && !frame.isEmpty()) {
                const QRect area = screen->availableGeometry();
                const QRect place = fitted(frame, QMargins(), area);
                if (place.topLeft() != frame.topLeft()) {
                    whole = 0;
                    window.move(window.pos() + place.topLeft() - frame.topLeft());
                } else if (framed) {
                    ++whole;
                }
            }
            if (whole >= FramedAndWholeTicks || ++ticks >= FrameWatchTicks || !window.isVisible()) {
                window.setProperty(FrameWatched, false);
                timer->deleteLater();
            }
        });
    timer->start();
}

class FitAsShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Paint)
            || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || keepsItsPlace(*window)) return false;
        if (type == QEvent::Show) {
            window->setProperty(ShownAt, now());
            fitOnScreen(*window);
            watchFrame(*window);
            return false;
        }
        // A window manager frames and places a window only after it is
        // shown, and its moves may cross the program's own: once framed,
        // while it is being placed and whenever its frame changes, the window
        // is fitted again, frame and all. (Before it is framed its place is
        // the one asked for at the show.) Later moves are the operator's.
        if (!window->isVisible()) return false;
        const QMargins frame = frameMargins(*window);
        const bool placing = now() - window->property(ShownAt).toLongLong() < PlacingMs;
        if ((placing && !frame.isNull()) || window->property(FittedFrame).toRect() != asRect(frame))
            fitOnScreen(*window);
        return false;
    }
};

}

void fitOnScreen(QWidget& window)
{
    QScreen* screen = screenOf(window);
    if (!screen) return;
    window.setProperty(FittedFrame, asRect(frameMargins(window)));
    const QMargins margins = expectedFrame(window);
    const QRect inner = window.geometry();
    const QRect frame = inner + margins;
    const QRect place = fitted(frame, margins, screen->availableGeometry());
    if (place == inner) return;
    if (place.size() != inner.size()) {
        window.setMinimumSize(window.minimumSize().boundedTo(place.size()));
        window.resize(place.size());
    }
    // A window's position is that of its frame.
    window.move(place.topLeft() - QPoint(margins.left(), margins.top()));
}

QRect besidePlace(const QRect& frame, const QRect& area, const QRect& taken, const QSize& narrowest,
    const QSize& keepRoomFor)
{
    const QRect right = QRect(QPoint(taken.right() + 1, area.top()), area.bottomRight()) & area;
    const QRect below = QRect(QPoint(area.left(), taken.bottom() + 1), area.bottomRight()) & area;
    for (QRect room : { right, below }) {
        if (room.width() < narrowest.width() || room.height() < narrowest.height()) continue;
        // Room for the other window at the right, else at the bottom, where the window keeps its narrowest.
        if (!keepRoomFor.isEmpty()) {
            if (room.width() - keepRoomFor.width() >= narrowest.width() && room.height() >= keepRoomFor.height())
                room.setWidth(room.width() - keepRoomFor.width());
            else if (room.height() - keepRoomFor.height() >= narrowest.height() && room.width() >= keepRoomFor.width())
                room.setHeight(room.height() - keepRoomFor.height());
        }
        return QRect(room.topLeft(), frame.size().boundedTo(room.size()));
    }
    return {};
}

void placeBeside(QWidget& window, const QRect& taken, const QSize& narrowest, const QSize& keepRoomFor)
{
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect frame = window.frameGeometry();
    if (!frame.intersects(taken)) return;
    const QRect area = screen->availableGeometry();
    const QMargins margins = expectedFrame(window);
    QRect place = besidePlace(frame, area, taken, narrowest, keepRoomFor);
    if (place.isEmpty()) {
        // No room beside: as far from the output as the screen allows.
        place = fitted(QRect(QPoint(taken.right() + 1, frame.top()), frame.size()), QMargins(), area);
    }
    const QRect inner = place - margins;
    if (inner.size() != window.size()) {
        window.setMinimumSize(window.minimumSize().boundedTo(inner.size()));
        window.resize(inner.size());
    }
    // A window's position is that of its frame.
    window.move(place.topLeft());
}

void fitEveryWindowAsShown()
{
    static FitAsShown* filter = nullptr;
    if (filter || !qApp) return;
    filter = new FitAsShown(qApp);
    qApp->installEventFilter(filter);
}

}
