#pragma once

#include <QWidget>

class FileListBox;
class FlashMovie;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Time Based Vertical Ads": the daily times at which the video squeezes
// back for a vertical banner, kept in VerticalSchedule.ref, and the setting
// that lets the output window run them.
class frmVerticalAdSch : public QWidget {
    Q_OBJECT

public:
    frmVerticalAdSch();

    void File1_Click();
    void Command1_Click(); // Add
    void Command2_Click(); // Remove
    void Command3_Click(); // Save

    FileListBox* File1;
    FlashMovie* ShockwaveFlash1;
    QLabel* Image1;
    QLineEdit *txtTime1, *txtTime2, *txtDuration;
    QPushButton *Command1, *Command2, *Command3, *Command4;
    QTableWidget* MSHFlexGrid1; // entry rows; the header is the table's own
    QCheckBox* Check1;

private:
    void LoadSchedule();
    void SaveSchedule();
};

// The settings dialog's "Time Based" button opens the editor through this.
namespace VerticalAdScheduleEditor {
void open();
}
