#pragma once

#include "prefs/ModelessDialog.h"

#include <QStringList>
#include <array>

class Cadmer;
class FileListBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// "Multiple Video Selector": puts several files of one category folder into
// the playlist at once, appended or inserted at the grid's current row. Its
// own player measures one file a second; closing it recomputes the start
// times of the new "MULTI" rows.
class frmMultiFileSelector : public ModelessDialog {
    Q_OBJECT
public:
    frmMultiFileSelector();
    void Form_Load();

    QComboBox* Combo1;
    QLabel* Label2;
    QLabel* lblMultiCat;
    FileListBox* File1;
    QListWidget* List1;
    QPushButton *Command1, *Command5, *Command2, *Command3;
    std::array<QPushButton*, 2> cmdDone {};
    QLabel* lblStatus;
    Cadmer* Cadmer1;
    QTimer* Timer1;
    QStringList ExtraFolderPaths; // element i - 1 is record i's Path

    void LoadExtraFolderPaths();
    void Combo1_Click(int index);
    void Command1_Click();
    void Command5_Click();
    void Command2_Click();
    void cmdDone_Click(int index);
    void Timer1_Timer();
    void AddSelectedToPlaylist();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void listChanged();

    QString m_mode;
    int m_counter = 0;
};
