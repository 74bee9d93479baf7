#pragma once

#include "SharedDialog.h"

class QFrame;
class QLabel;
class QPushButton;
namespace DialogHost {
struct Request;
}

// The shared yes/no question. Yes runs the reply of the question's code with
// the answer 6; No runs it with 7 only for the codes whose asker waits for a
// No ("5" and "6"); either way the dialog then closes.
class frmYesNo : public SharedDialog, public SingleInstance<frmYesNo> {
    Q_OBJECT
public:
    // Sets caption, question and code (replacing a question still open) and shows it.
    static void Ask(const DialogHost::Request& request);

    QFrame* Frame1;
    QLabel* lblInstruction;
    QLabel* lblCode;
    QPushButton* cmdYes;
    QPushButton* cmdNo;

    void cmdYes_Click();
    void cmdNo_Click();

protected:
    bool event(QEvent* event) override;

private:
    friend class SingleInstance<frmYesNo>;
    frmYesNo();
};
