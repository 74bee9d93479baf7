#include "MouseWheel.h"

#include "platform/VbValue.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace MouseWheel {

namespace {

// The key and button flags of a wheel message.
enum : qint32 {
    LeftButton = 0x1,
    RightButton = 0x2,
    Shift = 0x4,
    Control = 0x8,
    MiddleButton = 0x10,
    XButton1 = 0x20,
    XButton2 = 0x40
};

qint32 keyFlags(const QWheelEvent& event)
{
    qint32 flags = 0;
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons & Qt::LeftButton) flags |= LeftButton;
    if (buttons & Qt::RightButton) flags |= RightButton;
    if (buttons & Qt::MiddleButton) flags |= MiddleButton;
    if (buttons & Qt::XButton1) flags |= XButton1;
    if (buttons & Qt::XButton2) flags |= XButton2;
    if (event.modifiers() & Qt::ShiftModifier) flags |= Shift;
    if (event.modifiers() & Qt::ControlModifier) flags |= Control;
    return flags;
}

class WheelFilter : public QObject {
public:
    QPointer<QWidget> form;
    Handler handler;

    // Hands a wheel turn over `widget` to the hooked window when the window holds it.
    void pass(const QWidget* widget, const QWheelEvent& wheel)
    {
        if (!form || !handler || (widget != form && !form->isAncestorOf(widget))) return;
        const QPoint at = wheel.globalPosition().toPoint();
        Arguments args = argumentsFor(keyFlags(wheel), wheel.angleDelta().y(), at.x(), at.y());
        // The handler may unhook: it runs on its own copy.
        const Handler call = handler;
        call(args.MouseKeys, args.Rotation, args.Xpos, args.Ypos);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form && event->type() == QEvent::Wheel)
            pass(form, *static_cast<QWheelEvent*>(event));
        // The window goes on handling every wheel event as before.
        return false;
    }
};

WheelFilter& filter()
{
    static WheelFilter f;
    return f;
}

// The wheel over a control that passes it up: the control never sees it.
class PassUpFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel) return false;
        filter().pass(static_cast<QWidget*>(watched), *static_cast<QWheelEvent*>(event));
        return true;
    }
};

qint32 packed(qint32 low, qint32 high) { return qint32((quint32(high) << 16) | (quint32(low) & 0xFFFF)); }

}

void HookWheel(QWidget* form, Handler handler)
{
    UnhookWheel();
    filter().form = form;
    filter().handler = std::move(handler);
    if (form) form->installEventFilter(&filter());
}

void UnhookWheel()
{
    if (filter().form) filter().form->removeEventFilter(&filter());
    filter().form = nullptr;
    filter().handler = nullptr;
}

QWidget* hookedWindow() { return filter().form; }

void PassWheelUp(QWidget* control)
{
    auto* passUp = new PassUpFilter(control);
    control->installEventFilter(passUp);
    // A scrolling control takes the wheel on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(passUp);
}

Arguments argumentsFor(qint32 keys, qint32 distance, int x, int y)
{
    const qint32 wParam = packed(keys, distance);
    const qint32 lParam = packed(x, y);
    return {
        wParam & 0xFFFF,
        qint32(Vb::roundHalfEven(wParam / 65536.0)),
        lParam & 0xFFFF,
        qint32(Vb::roundHalfEven(lParam / 65536.0)),
    };
}

}
