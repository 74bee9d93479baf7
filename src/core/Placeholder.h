#pragma once

#include <QWidget>

// Stands in for a window that has not been built yet: a small plain window
// with the window's title and name. Forms makes one for a name that no
// subsystem registered.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    Placeholder(const QString& windowName, const QString& title);
};
