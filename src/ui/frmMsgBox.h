#pragma once

#include "SharedDialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The program's message window: shows the latest text until OK (or Esc),
// above every other window of the program.
class frmMsgBox : public SharedDialog, public SingleInstance<frmMsgBox> {
    Q_OBJECT
public:
    // Puts `text` into the window (replacing a message still shown) and shows it.
    static void ShowMessage(const QString& text);

    QFrame* Frame1;
    QLabel* lblMsg;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleInstance<frmMsgBox>;
    frmMsgBox();
};
