#include "ui/objPick.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {
// Pixel geometry of a widget in twips.
QRect twipsOf(const QWidget* w)
{
    const QRect g = w->geometry();
    return QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15);
}

void sendMouse(
    QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct Form {
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QWidget* bound = new QWidget(panel);
    objPick* pick = new objPick(&window);
    Form()
    {
        window.resize(800, 600);
        panel->setGeometry(0, 0, 800, 600);
        bound->setGeometry(100, 100, 200, 150);
        bound->setObjectName("txtTitle");
    }
};
}

TEST(objPick, NewInstanceLayout)
{
    objPick pick;
    EXPECT_EQ(pick.Width(), 4800);
    EXPECT_EQ(pick.Height(), 3600);
    EXPECT_EQ(pick.Offset(), 100);
    EXPECT_FALSE(pick.MoveMode());
    EXPECT_TRUE(pick.Shape1->isHidden());
    EXPECT_EQ(twipsOf(pick.Shape1), QRect(105, 105, 4605, 3405));
    EXPECT_EQ(pick.Label1[1]->x() * 15, 2355); // 2350 twips on the pixel grid
    EXPECT_EQ(pick.Label1[7]->geometry().topLeft(), QPoint(313, 233));
    EXPECT_EQ(pick.Label1[4]->geometry().topLeft(), QPoint(313, 117));
    EXPECT_EQ(pick.Label1[5]->geometry().topLeft(), QPoint(0, 233));
}

TEST(objPick, BindingJoinsTheContainerAndWraps)
{
    Form f;
    int changes = 0;
    QObject::connect(
        f.pick, &objPick::PropertyChanged, [&](const QString& name) { changes += name == "BoundControl"; });
    f.pick->setBoundControl(f.bound);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(f.pick->parentWidget(), f.panel);
    EXPECT_EQ(QRect(f.pick->Left(), f.pick->Top(), f.pick->Width(), f.pick->Height()),
        QRect(1400, 1400, 3200, 2450));

    const QVariantMap saved = f.pick->WriteProperties();
    EXPECT_EQ(saved.value("BoundControl").toString(), "txtTitle");
    f.pick->setBoundControl(nullptr);
    EXPECT_EQ(f.pick->Left(), 1400);
    f.pick->ReadProperties(saved);
    EXPECT_EQ(f.pick->BoundControl(), f.bound);
}

TEST(objPick, HandleResizeRules)
{
    Form f;
    f.pick->setBoundControl(f.bound);
    // Handle 7 at (300, 195): wider and higher, left and top stay.
    f.pick->ResizeByHandle(7, 300, 195);
    EXPECT_EQ(QRect(f.pick->Left(), f.pick->Top(), f.pick->Width(), f.pick->Height()),
        QRect(1400, 1400, 3500, 2645));
    EXPECT_EQ(twipsOf(f.bound), QRect(1500, 1500, 3300, 2445));

    // Too narrow for the bound control: it keeps its size and the frame wraps it again.
    f.pick->ResizeByHandle(7, -3400, 0);
    EXPECT_EQ(twipsOf(f.bound), QRect(1500, 1500, 3300, 2445));
    EXPECT_EQ(f.pick->Width(), 3500);

    // Handle 0 past the right edge: the left edge moves, the negative width is refused.
    f.pick->ResizeByHandle(0, 3900, 0);
    EXPECT_EQ(f.pick->Left(), 5300);
    EXPECT_EQ(f.pick->Width(), 3500);
    EXPECT_EQ(twipsOf(f.bound), QRect(5400, 1500, 3300, 2445));

    // Handle 3 by mouse: the pointer's offset from the handle's corner moves the left edge.
    const QRect before = twipsOf(f.bound);
    sendMouse(f.pick->Label1[3], QEvent::MouseMove, QPointF(-10, 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(twipsOf(f.bound), before.adjusted(-150, 0, 0, 0));

    objPick unbound;
    unbound.ResizeByHandle(7, 300, 200);
    EXPECT_EQ(unbound.Width(), 4800);
}

TEST(objPick, MoveModeAndDragging)
{
    Form f;
    f.pick->setBoundControl(f.bound);
    // Move mode off: a drag moves nothing.
    sendMouse(f.pick, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.pick, QEvent::MouseMove, QPointF(70, 60), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(f.bound->pos(), QPoint(100, 100));

    sendMouse(f.pick, QEvent::MouseButtonPress, QPointF(50, 50), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(f.pick->MoveMode());
    EXPECT_TRUE(f.pick->Shape1->isVisibleTo(f.pick));
    int downs = 0;
    QObject::connect(f.pick, &objPick::MouseDown, [&](int& button, int&, double&, double&) {
        ++downs;
        EXPECT_EQ(button, 1);
    });
    sendMouse(f.pick, QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton);
    sendMouse(f.pick, QEvent::MouseMove, QPointF(70, 60), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(f.bound->pos(), QPoint(120, 110));
    EXPECT_EQ(f.pick->Left(), 1700);
    // The pointer keeps its place on the frame, so the next move is relative to it.
    sendMouse(f.pick, QEvent::MouseButtonRelease, QPointF(50, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.bound->pos(), QPoint(120, 110));

    // A right press on a handle toggles too.
    sendMouse(f.pick->Label1[0], QEvent::MouseButtonPress, QPointF(1, 1), Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(f.pick->MoveMode());
    EXPECT_TRUE(f.pick->Shape1->isHidden());

    // Writing the property shows no rectangle; the next right press turns it off.
    f.pick->setMoveMode(true);
    EXPECT_TRUE(f.pick->Shape1->isHidden());
    f.pick->ToggleMoveMode();
    EXPECT_FALSE(f.pick->MoveMode());
}
