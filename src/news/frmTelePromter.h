#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

class FlashMovie;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

// The prompter's output: a borderless window on the prompter's screen whose
// movie shows the script and rolls down by PromptGap twips every 50 ms.
class frmMirror : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmMirror";
    static constexpr int MovieLeft = 0, MovieTop = -27480, MovieWidth = 15360, MovieHeight = 36000; // twips

    frmMirror();
    void Form_Load();
    void Timer1_Timer();

    // The movie in use (0 English, 1 Hindi/Marathi, 2 Gujarati) and its top in twips.
    int shockselect = 0;
    qint16 PromptGap = 0;
    int movieTop(int movie) const { return m_top[size_t(movie)]; }
    void placeMovie(int movie, int topTwips);
    // Puts the window on output screen `screen` (1-3).
    void placeOnScreen(int screen);

    std::array<FlashMovie*, 3> mirrorflash {};
    QTimer* Timer1;

private:
    std::array<int, 3> m_top { MovieTop, MovieTop, MovieTop };
};

// "TelePrompter": the script, its language and output screen, and the roll.
class frmTelePromter : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmTelePromter";
    frmTelePromter();

    void Form_Load();
    void File1_Click();
    void Command1_Click(); // Refresh
    void Combo1_Click();
    void chkOutOption_Click(int index);
    void cmdSend_Click(); // Update
    void cmdStart_Click();
    void cmdStop_Click();
    void cmdUP_Click();
    void cmdDown_Click();
    void Slider1_Scroll();
    void cmdCancel_Click();

    QPlainTextEdit* Text1;
    QListWidget* File1;
    QPushButton* Command1;
    QComboBox* Combo1;
    std::array<QRadioButton*, 3> chkOutOption {};
    QPushButton *cmdStart, *cmdStop, *cmdDown, *cmdUP, *cmdSend, *cmdCancel;
    QSlider* Slider1;
    QLabel* Label3;

protected:
    // The arrow keys move the movie whichever control has the focus, and
    // still reach that control.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmMirror& mirror();
    int outputScreen() const;
};
