#pragma once

#include <QWidget>

class FileListBox;
class QLabel;
class QPushButton;

// "Open List": loads a saved movie list or ad list into the operator
// window's playlist grid.
class frmTBPLOpen : public QWidget {
    Q_OBJECT

public:
    frmTBPLOpen();

    void File1_Click();
    void File2_Click();
    void Command1_Click(); // Open

    FileListBox *File1, *File2;
    QLabel* lblfilename;
    QPushButton *Command1, *Command2;
};
