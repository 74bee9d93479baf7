#pragma once

#include <QWidget>

class FileListBox;
class QPushButton;

// "Select Logo": a picture of the data folder for the asker named by
// LogoPickerMode (AdRequests.h). "VINSTR", an entry instruction's logo
// button, gets the bare file name (nothing chosen: the default logo);
// "GRTF", the ad builder's "Insert Pic", gets the full path and the picture
// pasted into the ad's rich text.
class frmSelectLogo : public QWidget {
    Q_OBJECT
public:
    frmSelectLogo();
    void Form_Load();

    FileListBox* File1;
    QPushButton* Command1; // "&Ok"
    QPushButton* Command2; // "&Exit"

    void Command1_Click();

private:
    void pastePictureIntoAdText();
};
