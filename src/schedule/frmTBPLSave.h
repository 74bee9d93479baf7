#pragma once

#include <QWidget>

class FileListBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Save List": saves the operator window's playlist grid as a named movie
// list or ad list ("Full Screen Ads").
class frmTBPLSave : public QWidget {
    Q_OBJECT

public:
    frmTBPLSave();

    // The full path OK built; kept after the window closes for the answer
    // to the overwrite question.
    static inline QString SaveListPath;

    void File1_Click();
    void File2_Click();
    void Command1_Click(); // OK
    // The Yes answer to the overwrite question.
    static void GA18();

    QLineEdit* Text1;
    QRadioButton *Option1, *Option2;
    FileListBox *File1, *File2;
    QPushButton *Command1, *Command2;
};
