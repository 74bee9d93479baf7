#pragma once

#include "prefs/ModelessDialog.h"

#include <QList>

class FolderBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The Folders dialog: names of the eight ordinary categories, the ten
// category folders, the spot-ad folder and the switch that hides the scrolls
// during filler videos. The only writer of those settings keys.
class frmCat : public ModelessDialog {
    Q_OBJECT
public:
    frmCat();
    void Form_Load();

    QList<QLineEdit*> TextCat; // 8
    QList<FolderBox*> txtVideoPath; // 10
    FolderBox* txtAdPath;
    QList<QPushButton*> cmdSelPath; // 11, the last for the spot-ad row
    QList<QPushButton*> cmdOpenPath; // 11
    QCheckBox* chkFillerScrolls;
    QPushButton* Command2; // OK
    QPushButton* Command1; // Exit
    QPushButton* Command3; // More Folders
    QLabel* lblSaving;
    QTimer* Timer1;

    void PathSelected();
    // Hides the operator window once, a second from now; the operator
    // window calls it by name when its load finds a video drive unavailable.
    Q_INVOKABLE void HideFrmData();
    void Timer1_Timer();
    void cmdSelPath_Click(int index);
    void cmdOpenPath_Click(int index);
    void Command2_Click();
    void Command3_Click();

    int editedRow() const { return m_row; }

private:
    void showFolder(FolderBox* box, const QString& path);
    void dropOnFolder(int index, const QString& droppedName);

    int m_row = 0;
};
