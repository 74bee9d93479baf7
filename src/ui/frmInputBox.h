#pragma once

#include "SharedDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace DialogHost {
struct Request;
}

// The shared one-line question. OK hands the text, exactly as typed, to the
// reply of the request's code and closes; a blank text is refused silently.
class frmInputBox : public SharedDialog, public SingleInstance<frmInputBox> {
    Q_OBJECT
public:
    // Sets caption, instruction and code and shows the dialog; text already
    // typed stays in the box.
    static void Ask(const DialogHost::Request& request);

    QLabel* lblInstruction;
    QLineEdit* Text1;
    QLabel* lblCode;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();

private:
    friend class SingleInstance<frmInputBox>;
    frmInputBox();
};
