/*
 * Turns mouse releases on a widget into calls of a handler, through an event filter that the
 * widget owns.
 */
#include "ClickWatch.h"

#include "platform/ErrorTrap.h"

#include <QMouseEvent>
#include <QWidget>

namespace {
class ReleaseFilter : public QObject {
public:
    ReleaseFilter(QWidget* widget, QString message, std::function<void(QPoint)> handler)
        : QObject(widget)
        , m_message(std::move(message))
        , m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The button is not checked, so a right click counts too.
        if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            ErrorTrap::show(m_message, [&] { m_handler(at); });
        }
        // The base class returns false, so the widget still gets the event afterwards.
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_message;
    std::function<void(QPoint)> m_handler;
};
}

void ClickWatch::onClick(QWidget* widget, const QString& message, std::function<void(QPoint)> handler)
{
    // The widget, as parent, deletes the filter. A second call adds a second filter, and both
    // handlers then run.
    new ReleaseFilter(widget, message, std::move(handler));
}
