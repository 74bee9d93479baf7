#pragma once

#include "prefs/ModelessDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// Fixes one playlist entry's start at a typed date and time by filling the
// gap in front of it with filler time: the FILLER row before it is
// lengthened, or a FILLER row is inserted, and the start times recomputed.
class frmNewPlayTime : public ModelessDialog {
    Q_OBJECT
public:
    frmNewPlayTime();
    void Form_Load();

    QLineEdit* Text4; // day
    QLineEdit* Text5; // month
    QLineEdit* Text6; // year
    QLineEdit* text1; // hours
    QLineEdit* Text2; // minutes
    QComboBox* Combo1;
    QPushButton* Command1;
    QPushButton* Command2;

    // The filler folder code of the chosen list item (10 when none is chosen).
    int fillerCode() const;
    void Command1_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passesChecks();
    void fixRow(int row);

    int m_row = 0;
};
