#pragma once

#include <QEvent>
#include <QObject>

// Counts the times the grid is hidden: each costs a layout of the window.
class HideCounter : public QObject {
public:
    int hidden = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) ++hidden;
        return false;
    }
};
