#pragma once

#include "prefs/ModelessDialog.h"

class QLineEdit;
class QPushButton;

// Asks for the length of a BLANK or LIVE entry and prepares that entry in the
// operator window for its Add and Insert buttons. It writes nothing itself.
class frmBlank : public ModelessDialog {
    Q_OBJECT
public:
    frmBlank();
    void Form_Load();

    QLineEdit* txtHrs;
    QLineEdit* txtMins;
    QLineEdit* txtSecs;
    QLineEdit* txtTotal;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void RecalculateTotal();
    void cmdOK_Click();

private:
    bool blankMode() const;
};
