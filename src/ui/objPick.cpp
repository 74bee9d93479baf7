/*
 * Keeps a frame and the control it surrounds in step while the user drags either the frame or a
 * handle. The frame's placement is held in twips, and applyGeometry turns it into pixels and lays
 * out handles and fill; the control's placement is read from its pixel geometry when needed.
 * Presses and moves on the frame lead to MoveByDrag, drags on a handle come through eventFilter to
 * ResizeByHandle, and both change the frame first and the control after it. Dragging needs a bound
 * control and a parent.
 */
#include "objPick.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr double TwipsPerPixel = 15.0;

int toPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }

// Held buttons add up: left and right together give 3, which the tests for 1 do not take as a left
// drag.
int vbButton(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}

// In the order of the handles: top row, the two sides, bottom row, each from left to right.
const Qt::CursorShape handleCursors[8] = { Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
    Qt::SizeHorCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor };
}

objPick::objPick(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeAllCursor);
    Shape1 = new QWidget(this);
    // Mouse events pass through the fill to the frame beneath, or it would block dragging in move
    // mode.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->setAutoFillBackground(true);
    QPalette shapePalette = Shape1->palette();
    shapePalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    Shape1->setPalette(shapePalette);
    Shape1->hide();
    for (int i = 0; i < 8; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setFrameStyle(QFrame::Box | QFrame::Plain);
        Label1[i]->setAutoFillBackground(true);
        QPalette handlePalette = Label1[i]->palette();
        handlePalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
        handlePalette.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        Label1[i]->setPalette(handlePalette);
        Label1[i]->installEventFilter(this);
        Label1[i]->raise();
    }
    applyGeometry();
    BringToFront();
}

void objPick::setLeft(int v)
{
    m_left = v;
    applyGeometry();
}

void objPick::setTop(int v)
{
    m_top = v;
    applyGeometry();
}

void objPick::setWidth(int v)
{
    if (v < 0) return;
    m_width = v;
    applyGeometry();
}

void objPick::setHeight(int v)
{
    if (v < 0) return;
    m_height = v;
    applyGeometry();
}

void objPick::setPlacement(int left, int top, int width, int height)
{
    m_left = left;
    m_top = top;
    if (width >= 0) m_width = width;
    if (height >= 0) m_height = height;
    applyGeometry();
}

void objPick::applyGeometry()
{
    setGeometry(toPixels(m_left), toPixels(m_top), toPixels(m_width), toPixels(m_height));
    Resize();
}

void objPick::Resize()
{
    for (int i = 0; i < 8; ++i)
        PlaceHandle(i);
    Shape1->setGeometry(toPixels(HandleSize), toPixels(HandleSize), toPixels(m_width - 2 * HandleSize),
        toPixels(m_height - 2 * HandleSize));
}

// Places go row by row, leaving out the centre. For a frame 4800 wide the three columns start at
// 0, 2350 and 4700 twips, which are pixels 0, 157 and 313.
void objPick::PlaceHandle(int index)
{
    const double w = HandleSize, h = HandleSize;
    const double middleX = m_width / 2.0 - w / 2, right = m_width - w;
    const double middleY = m_height / 2.0 - h / 2, bottom = m_height - h;
    const QPointF places[8] = { { 0, 0 }, { middleX, 0 }, { right, 0 }, { 0, middleY }, { right, middleY },
        { 0, bottom }, { middleX, bottom }, { right, bottom } };
    Label1[index]->setGeometry(
        toPixels(places[index].x()), toPixels(places[index].y()), toPixels(w), toPixels(h));
    Label1[index]->setCursor(handleCursors[index]);
}

QRect objPick::boundTwips() const
{
    const QRect g = m_bound->geometry();
    return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
}

// Each part of the placement is set on its own; a size below zero is refused.
void objPick::setBoundTwips(int left, int top, int width, int height)
{
    QRect g = m_bound->geometry();
    g.moveTo(toPixels(left), toPixels(top));
    if (width >= 0) g.setWidth(toPixels(width));
    if (height >= 0) g.setHeight(toPixels(height));
    m_bound->setGeometry(g);
}

void objPick::setBoundControl(QWidget* control)
{
    m_bound = control;
    emit PropertyChanged("BoundControl");
    if (!control) return;
    // Joining comes first, because the wrap uses the control's coordinates, which count from its
    // own container.
    JoinBoundContainer();
    WrapBoundControl();
}

void objPick::setMoveMode(bool on)
{
    m_moveMode = on;
    emit PropertyChanged("MoveMode");
}

void objPick::ToggleMoveMode()
{
    m_moveMode = !m_moveMode;
    Shape1->setVisible(m_moveMode);
}

// setParent hides the widget, hence the show; with the right container already there, nothing is
// changed.
void objPick::JoinBoundContainer()
{
    if (!m_bound || parentWidget() == m_bound->parentWidget()) return;
    setParent(m_bound->parentWidget());
    show();
}

void objPick::WrapBoundControl()
{
    if (!m_bound || !parentWidget()) return;
    const QRect b = boundTwips();
    // A control at 1500, 1500 of 3000 by 1500 gets a frame at 1400, 1400 of 3200 by 1700.
    setPlacement(
        b.x() - HandleSize, b.y() - HandleSize, b.width() + 2 * HandleSize, b.height() + 2 * HandleSize);
}

void objPick::BringToFront() { raise(); }

// x and y are distances in twips from the handle's top left corner. Dragging the top or left edge
// moves the origin and takes the same amount off the size, so the opposite edge stays: a Y of -150
// moves the top up 150 and adds 150 to the height.
void objPick::ResizeByHandle(int index, double x, double y)
{
    if (!m_bound || !parentWidget()) return;
    const int X = int(std::lround(x)), Y = int(std::lround(y));
    auto top = [&] {
        setTop(m_top + Y);
        setHeight(m_height - Y);
    };
    auto left = [&] {
        setLeft(m_left + X);
        setWidth(m_width - X);
    };
    switch (index) {
    case 0:
        top();
        left();
        break;
    case 1:
        top();
        break;
    case 2:
        top();
        setWidth(m_width + X);
        break;
    case 3:
        left();
        break;
    case 4:
        setWidth(m_width + X);
        break;
    case 5:
        left();
        setHeight(m_height + Y);
        break;
    case 6:
        setHeight(m_height + Y);
        break;
    case 7:
        setHeight(m_height + Y);
        setWidth(m_width + X);
        break;
    default:
        return;
    }
    setBoundTwips(
        m_left + HandleSize, m_top + HandleSize, m_width - 2 * HandleSize, m_height - 2 * HandleSize);
    // The control may stay larger than the frame, through its minimum size or a refused negative
    // one. A frame shrunk to 150 wide asks for -50; the control keeps its width, say 3000, and the
    // frame wraps around it again.
    const QRect b = boundTwips();
    if (m_width < b.width() || m_height < b.height()) WrapBoundControl();
}

void objPick::MoveByDrag(double x, double y)
{
    if (!m_moveMode || !m_bound || !parentWidget()) return;
    // The press point stays the reference, since the frame moves along under the pointer. Pressed
    // at 300 and dragged to 450, it moves by 150, and the pointer is at 300 again.
    const int dx = int(std::lround(x - m_refX)), dy = int(std::lround(y - m_refY));
    setPlacement(m_left + dx, m_top + dy, m_width, m_height);
    const QRect b = boundTwips();
    setBoundTwips(b.x() + dx, b.y() + dy, b.width(), b.height());
}

void objPick::mousePressEvent(QMouseEvent* event)
{
    int button = vbButton(event->button()), shift = vbShift(event->modifiers());
    double x = event->position().x() * TwipsPerPixel, y = event->position().y() * TwipsPerPixel;
    emit MouseDown(button, shift, x, y);
    // Taken after the signal, so a receiver's changed values count; the MoveByDrag that follows a
    // left press then moves by 0.
    m_refX = x;
    m_refY = y;
    if (button == 1)
        MoveByDrag(x, y);
    else if (button == 2)
        ToggleMoveMode();
}

void objPick::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held ones are read.
    int button = vbButton(event->buttons()), shift = vbShift(event->modifiers());
    double x = event->position().x() * TwipsPerPixel, y = event->position().y() * TwipsPerPixel;
    emit MouseMove(button, shift, x, y);
    if (button == 1) MoveByDrag(x, y);
}

void objPick::mouseReleaseEvent(QMouseEvent* event)
{
    int button = vbButton(event->button()), shift = vbShift(event->modifiers());
    double x = event->position().x() * TwipsPerPixel, y = event->position().y() * TwipsPerPixel;
    emit MouseUp(button, shift, x, y);
    if (button == 1) MoveByDrag(x, y);
}

bool objPick::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = std::find(Label1.begin(), Label1.end(), watched);
    if (it == Label1.end()
        || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
        // The press ends here; passed on, it would reach the frame, which would toggle the mode a
        // second time.
        ToggleMoveMode();
        return true;
    }
    if (event->type() == QEvent::MouseMove && vbButton(mouse->buttons()) == 1) {
        ResizeByHandle(int(it - Label1.begin()), mouse->position().x() * TwipsPerPixel,
            mouse->position().y() * TwipsPerPixel);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Between the handles the frame is a dotted outline; the bound control shows through.
void objPick::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    // 7 pixels halved give 3, so the outline runs through the middle of the handles.
    const int inset = toPixels(HandleSize) / 2;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}

QVariantMap objPick::WriteProperties() const
{
    return { { "BoundControl", m_bound ? m_bound->objectName() : QString() }, { "MoveMode", m_moveMode } };
}

void objPick::ReadProperties(const QVariantMap& properties)
{
    const QString name = properties.value("BoundControl").toString();
    // An empty or unknown name leaves no control bound.
    m_bound = name.isEmpty() ? nullptr : window()->findChild<QWidget*>(name);
    m_moveMode = properties.value("MoveMode", false).toBool();
}
