#pragma once

#include "prefs/ModelessDialog.h"

class FolderBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "More Folders": adds extra category folders to extracats.ref and rewrites
// them in place. Record k is extra category k for good, so nothing is ever
// deleted or moved.
class frmMoreCats : public ModelessDialog {
    Q_OBJECT
public:
    frmMoreCats();
    void Form_Load();

    FolderBox* txtPath;
    QLineEdit* txtCatname;
    QPushButton* cmdSelPath;
    QPushButton* cmdOpenPath;
    QTableWidget* FlexGrid1;
    QPushButton* cmdAdd;
    QPushButton* cmdSave;
    QPushButton* cmdExit;

    void RefreshData();
    void Pathseldone();
    void cmdAdd_Click();
    void cmdSave_Click();
    void FlexGrid1_Click(int row);
    void cmdSelPath_Click();
    void cmdOpenPath_Click();
    void cmdExit_Click();

    int count() const { return m_count; }
    int currentRecord() const { return m_current; }

private:
    void takeFolder(const QString& path);

    int m_count = 0;
    int m_current = 0;
};
