#pragma once

#include "prefs/ModelessDialog.h"

class Cadmer;
class QLabel;
class QPushButton;
class QSlider;
class frmMovieData;

// Cuts one media item to a play range in whole seconds. It has no player of
// its own: it drives the operator window's library preview and shows that
// player's picture in its own preview box. Library mode prepares the
// selected item for Add and Insert; row mode writes the range back into the
// grid's current row.
class frmMark : public ModelessDialog {
    Q_OBJECT
public:
    frmMark();
    void Form_Load();

    // At load the window opens for the grid entry the operator window asked
    // for (Session.EntryMarks, key M), else for the library item.
    void openForLibrary();
    void openForEntry(const QString& from, const QString& to, qint32 durationSeconds);

    QSlider* Slider1;
    int SelStart = 0;
    int SelLength = 0;
    QLabel* lblPos;
    QLabel* lblTotal;
    QLabel* lblMarkIn;
    QLabel* LblMarkOut;
    QLabel* lblDurn;
    QWidget* PicMIMOPreview;
    QPushButton *Command7, *Command8, *Command6, *Command4, *Command3, *Command5;
    QPushButton *Command1, *Command2, *cmdAdd, *cmdins, *cmdOK, *Command9;

    void SeekPreview(double seconds);
    void Slider1_Change();
    void Slider1_Scroll();
    void Step(int seconds);
    void Command1_Click();
    void Command2_Click();
    void Command7_Click();
    void Command8_Click();
    void cmdOK_Click();
    void Command9_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Cadmer* preview() const;
    void showSpan(int value);
};
