#pragma once

#include <QWidget>

class QLabel;

// The "Unloading..." notice: a borderless black strip, top-most, centred on
// the screen, outside the taskbar. Nothing of the program opens it; it is
// there, through Forms, for any step that takes long to close.
class frmUnloading : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* WindowName = "frmUnloading";
    static void registerAtStartUp();

    void Form_Load();

    QLabel* Label1;

private:
    frmUnloading();
};
