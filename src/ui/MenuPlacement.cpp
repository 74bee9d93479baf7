/*
 * Watches the whole application's window events and shifts one window out of the way of two
 * others. Events on the watched windows only start a timer; when it runs out, place() measures the
 * frames, asks clearPlace() for a free spot and moves or hides the menu. The first shift records
 * the menu's position, which comeBack() restores once the operator window is hidden.
 */
#include "MenuPlacement.h"

#include "ScreenFrame.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <limits>

namespace MenuPlacement {

namespace {

qint64 areaOf(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

QWidget* topLevelNamed(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name)) return w;
    return nullptr;
}

// The operator window's moves come in runs while it is shown and placed; the
// menu follows once the run is over.
constexpr int SettleMs = 300;

class ClearOfTheOperatorWindow : public QObject {
public:
    explicit ClearOfTheOperatorWindow(QObject* parent)
        : QObject(parent)
    {
        // Each start() on a running timer begins the interval anew, so place() runs 300 ms after
        // the last event of a run.
        m_settle.setSingleShot(true);
        m_settle.setInterval(SettleMs);
        connect(&m_settle, &QTimer::timeout, this, &ClearOfTheOperatorWindow::place);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The filter sits on the application and sees events of every object, so the cheap type
        // test comes first, and the cast is made only for widgets.
        if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize && type != QEvent::Hide)
            || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
            return false;
        // The menu's own moves match neither name, so place() does not set itself off again.
        const QString name = watched->objectName();
        if (name == u"frmMovieData") {
            if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) m_settle.start();
            if (type == QEvent::Hide) comeBack();
        } else if (name == u"frmPlay" && type == QEvent::Show) {
            m_settle.start();
        }
        return false;
    }

private:
    void place()
    {
        QWidget* menu = topLevelNamed("frmMain");
        QWidget* operatorWindow = topLevelNamed("frmMovieData");
        // A menu hidden by place() fails this test too, so it stays aside until comeBack() shows
        // it.
        if (!menu || !operatorWindow || !operatorWindow->isVisible() || !menu->isVisible()) return;
        QWidget* output = topLevelNamed("frmPlay");
        const QRect outputFrame = output && output->isVisible() ? ScreenFrame::shown(*output) : QRect();
        const QRect menuFrame = ScreenFrame::shown(*menu);
        const QRect operatorFrame = ScreenFrame::shown(*operatorWindow);
        // An empty output frame intersects nothing, so a hidden output never causes a move.
        if (!menuFrame.intersects(operatorFrame) && !menuFrame.intersects(outputFrame)) return;
        QScreen* screen = operatorWindow->screen();
        if (!screen) return;
        const QRect place = clearPlace(
            menuFrame.size(), screen->availableGeometry(), operatorFrame, outputFrame, menuFrame.topLeft());
        // Only the first shift of a run records the position; a later one would store a place
        // chosen here instead of the operator's.
        if (!m_moved) m_home = menu->pos();
        m_moved = true;
        if (place.isEmpty()) {
            m_setAside = true;
            menu->hide();
            return;
        }
        // Moves by the difference between wanted and shown frame, so an offset between Qt's
        // position and the frame on screen carries over: position 100, frame at 90 and target 500
        // give 510.
        menu->move(menu->pos() + place.topLeft() - menuFrame.topLeft());
        menu->raise();
    }

    // The operator window gone, the menu is back where the operator had it.
    void comeBack()
    {
        // A pending place() must not run after the menu has been put back.
        m_settle.stop();
        // Clearing the flag lets the next shift record a new home, and a second hide without a
        // shift does nothing.
        if (!std::exchange(m_moved, false)) return;
        QWidget* menu = topLevelNamed("frmMain");
        if (!menu) return;
        menu->move(m_home);
        if (std::exchange(m_setAside, false)) menu->show();
    }

    QTimer m_settle;
    bool m_moved = false;
    bool m_setAside = false;
    QPoint m_home;
};

}

QRect clearPlace(const QSize& menu, const QRect& area, const QRect& operatorFrame, const QRect& outputFrame,
    const QPoint& from)
{
    // The screen's parts clear of the operator window: left, right, above and below it.
    const QRect sides[] = {
        QRect(area.topLeft(), QPoint(operatorFrame.left() - 1, area.bottom())),
        QRect(QPoint(operatorFrame.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), operatorFrame.top() - 1)),
        QRect(QPoint(area.left(), operatorFrame.bottom() + 1), area.bottomRight()),
    };
    QRect best;
    qint64 bestCover = std::numeric_limits<qint64>::max();
    qint64 bestDistance = 0;
    for (const QRect& side : sides) {
        const QRect room = side & area;
        // Besides skipping rooms that are too small, this keeps each lower bound passed to qBound
        // from exceeding its upper bound.
        if (room.width() < menu.width() || room.height() < menu.height()) continue;
        // The corners of the room, and the menu's own place moved into it.
        const QPoint near(qBound(room.left(), from.x(), room.right() - menu.width() + 1),
            qBound(room.top(), from.y(), room.bottom() - menu.height() + 1));
        // QRect's right edge is inclusive, hence the + 1: a room from 0 to 799 and a menu 300 wide
        // give 500, covering 500 to 799.
        const int right = room.right() - menu.width() + 1;
        const int bottom = room.bottom() - menu.height() + 1;
        for (const QPoint at : { near, room.topLeft(), QPoint(right, room.top()), QPoint(room.left(), bottom),
                 QPoint(right, bottom) }) {
            const QRect candidate(at, menu);
            const qint64 cover = areaOf(candidate & outputFrame);
            // Never over the picture on air.
            if (cover > 0) continue;
            const qint64 distance = (at - from).manhattanLength();
            // The first candidate beats the maximum in bestCover; from then on both covers are 0
            // and the shorter distance decides, the earlier candidate staying on a tie.
            if (cover < bestCover || (cover == bestCover && distance < bestDistance)) {
                best = candidate;
                bestCover = cover;
                bestDistance = distance;
            }
        }
    }
    return best;
}

void keepClearOfTheOperatorWindow()
{
    static ClearOfTheOperatorWindow* filter = nullptr;
    // A second call, or one before the application object exists, installs nothing.
    if (filter || !qApp) return;
    filter = new ClearOfTheOperatorWindow(qApp);
    qApp->installEventFilter(filter);
}

}
