#pragma once

#include <QWidget>

class FileListBox;
class QLabel;
class QPushButton;

// "Select JPG": the picture of the ads folder that scrolls in place of the
// ad's text; its name goes into the builder's lblJPGSCROLL. Names longer
// than the layout text's 24 columns are refused.
class frmSelectJPGSCROLL : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxNameLength = 24;

    frmSelectJPGSCROLL();
    void Form_Load();

    QLabel* Label1;
    FileListBox* File1;
    QPushButton* Command1; // "&Ok"
    QPushButton* Command2; // "&Exit"
    QPushButton* Command3; // "Open Folder"
    QPushButton* Command4; // "Refresh Folder"

    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
};
