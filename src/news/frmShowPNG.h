#pragma once

#include <QDialog>

struct BarTimingRequest;
class Cadmer;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Set In Out Time": plays an animated bar (a numbered PNG/TGA sequence) on
// its own player over a checkerboard, lays a sample word at the text
// position, counts the seconds since the animation began, and lets the
// operator nudge the position and take in/out seconds. OK hands the values
// back to the window that owns the mode (breaking news: the news settings;
// now, now/next and back-in bars: the settings dialog). One instance, held by
// Forms; EXIT unloads it.
class frmShowPNG : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmShowPNG";
    frmShowPNG();
    ~frmShowPNG() override;

    void Form_Load();
    // An opener's values: mode, file, position, font and seconds, and the
    // timing rows the mode uses.
    void fill(const BarTimingRequest& request);

    void Timer1_Timer(); // the start step
    void Timer2_Timer(); // the seconds count
    void Command6_Click(); // PLAY
    void Command5_Click(); // CHANGE
    void Command1_Click(); // IN, now
    void Command2_Click(); // OUT, now
    void Command8_Click(); // IN, next
    void Command7_Click(); // OUT, next
    // The cross of position buttons: top or left by the step.
    void moveTop(int step);
    void moveLeft(int step);
    void Command3_Click(); // OK
    void Command4_Click(); // EXIT

    qint16 SecondsCount() const { return m_seconds; }
    Cadmer* Cadmer1 = nullptr;

    QLabel *lblPNGFile, *lblMode, *Label5, *lbltop, *lblLeft, *lblFontName, *lblFontSize;
    QPushButton *Command6, *Command5;
    QFrame* Picture2; // "Now Timing"
    QLabel* Label2;
    QPushButton *Command1, *Command2;
    QLineEdit *txtNowIn, *txtNowOut;
    QFrame* Picture1; // "Next Timing"
    QPushButton *Command8, *Command7;
    QLineEdit *txtNextIn, *txtNextOut;
    QPushButton *cmdMoveUp, *Command9, *cmdMoveDown, *Command11;
    QPushButton *cmdMoveLeft, *Command10, *cmdMoveRight, *cmdMoveRight2;
    QPushButton *Command3, *Command4;
    QTimer *Timer1, *Timer2;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void showModeRows(const QString& mode);
    void takeOwnerPosition();
    void takeOwnerFont();
    void drawSampleText();
    void setSeconds(int seconds);

    qint16 m_seconds = 0;
};
