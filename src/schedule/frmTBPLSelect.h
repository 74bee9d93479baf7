#pragma once

#include <QWidget>

class FileListBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Select List": chooses a saved movie or ad list, or a LIVE period, for the
// day grid's current slot and hands it to the day-schedule panel; it can
// also delete a list.
class frmTBPLSelect : public QWidget {
    Q_OBJECT

public:
    frmTBPLSelect();
    ~frmTBPLSelect() override;

    // 1 while a chosen list is being placed into the grid; the grid ignores
    // double clicks meanwhile.
    static inline qint16 ListSelectBusy = 0;

    // Shows the lists of `folder` under `heading` for a slot of `kind` ("M"
    // movie track, "A" ad track; an ad slot offers no LIVE period).
    void chooseFrom(const QString& folder, const QString& heading, const QString& kind);

    void File1_Click();
    void File1_DblClick();
    void Check1_Click();
    void text1_LostFocus();
    void Text2_LostFocus();
    void Command2_Click(); // Select
    void Command4_Click(); // Delete
    void Command1_Click(); // Make New
    void Command5_Click(); // Refresh
    // The Yes answer to "Delete this playlist?".
    static void GA12();

    FileListBox* File1;
    QLabel *Label1, *lblFTYPE, *Label4;
    QWidget* Picture1;
    QCheckBox* Check1;
    QLineEdit *text1, *Text2;
    QPushButton *Command2, *Command4, *Command1, *Command5, *Command3;
};
