#pragma once

#include "SharedDialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The program's message window: shows the latest text until OK (or Esc).
class frmMsgBox : public SharedDialog, public SingleInstance<frmMsgBox> {
    Q_OBJECT
public:
    // Puts `text` into the window (replacing a message still shown) and shows it.
    static void ShowMessage(const QString& text);

    QFrame* Frame1;
    QLabel* lblMsg;
    QPushButton* cmdOK;

private:
    friend class SingleInstance<frmMsgBox>;
    frmMsgBox();
};
