#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

// Lets pending events run, deferred deletes of closed dialogs included.
inline void settle()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Closes every top-level window a test left open.
inline void closeAllWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    settle();
}

template <typename Window> int openCount()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Window*>(w) && w->isVisible()) ++n;
    return n;
}
