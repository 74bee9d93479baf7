#pragma once

#include "SharedDialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The program's message window: shows the latest text until OK (or Esc).
class frmMsgBox : public SharedDialog {
    Q_OBJECT
public:
    // The open instance, created when there is none.
    static frmMsgBox* instance();
    // The open instance, or nullptr.
    static frmMsgBox* existing();

    // Puts `text` into the window (replacing a message still shown) and shows it.
    static void ShowMessage(const QString& text);

    QFrame* Frame1;
    QLabel* lblMsg;
    QPushButton* cmdOK;

private:
    frmMsgBox();
};
