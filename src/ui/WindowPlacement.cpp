#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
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

class FitAsShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && !keepsItsPlace(*window)) fitOnScreen(*window);
        }
        return false;
    }
};

}

void fitOnScreen(QWidget& window)
{
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect inner = window.geometry();
    const QRect frame = window.frameGeometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom());
    const QRect place = fitted(frame, margins, screen->availableGeometry());
    if (place == inner) return;
    if (place.size() != inner.size()) {
        window.setMinimumSize(window.minimumSize().boundedTo(place.size()));
        window.resize(place.size());
    }
    // A window's position is that of its frame.
    window.move(place.topLeft() - QPoint(margins.left(), margins.top()));
}

void fitEveryWindowAsShown()
{
    static FitAsShown* filter = nullptr;
    if (filter || !qApp) return;
    filter = new FitAsShown(qApp);
    qApp->installEventFilter(filter);
}

}
