#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// "Direct Cricket Scores": the operator keeps a match's score by hand and
// every change goes at once into the score bar of the output window, which
// the player composes as the score layer with pure green keyed out. The panel
// holds no file; it keeps nothing after it closes. While there is no output
// window its buttons and arrows change only the panel.
class frmDirectCricketScores : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmDirectCricketScores";
    // Registers the window and the yes/no reply code 13 that closes it.
    static void registerAtStartUp();
    ~frmDirectCricketScores() override;

    // 1 while the panel is open.
    static int DirectCricketActive;
    // The bar is open and not hidden by "Hide / Show": what showing every
    // overlay again may bring back.
    static bool barWanted();

    void Form_Load();
    void Form_Unload();

    void UpdateRunRate();
    // The six variables of the bar, with status line `line` (1-3).
    void PushBar(int line);

    // Arrows: each has an up and a down.
    void UpDown1_Change(bool up); // runs
    void UpDown2_Change(bool up); // wickets
    void UpDown3_Change(bool up); // balls
    void UpDownP1_Change(bool up); // runs and batsman 1
    void UpDownP2_Change(bool up); // runs and batsman 2

    void Command6_Click(); // Show Target Score
    void Command7_Click(); // To Win Equation
    void Command4_Click(); // Batsman and Runs
    void Command11_Click(); // Hide / Show
    void Command1_Click(); // Update line 1
    void Command9_Click(); // Update line 2
    void Command10_Click(); // Update line 3
    void Command8_Click(); // Exit
    // The score layer refreshed from the score box (the output window's 100 ms timer).
    void tmrDCricket_Timer();

    int ScoreHidden = 0;

    QLineEdit *Text8, *Text15, *Text3, *Text4, *Text5, *Text14, *Text6, *Text7;
    QLineEdit *Text9, *Text10, *Text11, *Text12, *Text13, *Text16, *Text17;
    QLabel* Label11;
    QPushButton *Command6, *Command7, *Command4, *Command11, *Command1, *Command9, *Command10, *Command8;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void ReAnimate();
    bool targetSet();
    void setVariable(const QString& name, const QString& value);

    bool m_unloaded = false;
};
