#pragma once

#include <QWidget>

class QLabel;

// Stands in for a window that has not been built yet: a small plain window
// with the window's title and name, one per name, shown again when asked.
class Placeholder : public QWidget {
    Q_OBJECT
public:
    // The placeholder of `windowName`, created on first use and shown.
    static Placeholder* showFor(const QString& windowName, const QString& title);
    // The placeholder of `windowName` when one was shown, else nullptr.
    static Placeholder* find(const QString& windowName);

private:
    Placeholder(const QString& windowName, const QString& title);
};
