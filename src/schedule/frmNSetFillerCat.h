#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Set Filler Category": fills the filler track of the day grid with one
// filler category for a number of hours from the current row down.
class frmNSetFillerCat : public QWidget {
    Q_OBJECT

public:
    frmNSetFillerCat();

    void Combo1_Click(int index);
    void Command1_Click(); // OK

    // The code of the chosen category; 0 until one is chosen.
    int FillerCatCode = 0;

    QComboBox* Combo1;
    QLineEdit* Text4;
    QPushButton *Command1, *Command2;
};
