#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class ColorSurface;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// How a window asks for a colour: it sets the target (and, for "FCOLORRTF"
// and "BGCOLOR", the label), the mode word, then shows the picker. Every
// "&OK" applies the shown colour to the request as it stands then; the
// fields are never cleared.
namespace ColorPickRequest {
extern QPointer<QObject> PickerTarget;
extern QPointer<QLabel> PickerLabel;
extern QString PickerMode;

// The operation of the asking window that a mode calls after the colour is
// set ("BGCOLOR": the news-line editor's samples; "CL1", "CL2", "CL3": the
// painter). Windows register theirs at start-up; an empty one removes it.
void setModeCall(const QString& mode, std::function<void()> call);
}

// The program's one colour chooser: modeless, topmost, one window for every
// request. Colours are 0x00BBGGRR.
class frmColorPicker : public QWidget {
    Q_OBJECT

public:
    // The loaded picker, or nullptr.
    static frmColorPicker* instance();
    // Loads the picker when it is not loaded, and shows it.
    static frmColorPicker* showPicker();
    // Reads the screen's colour at a global position for "&Pick from screen"
    // (-1 when the screen cannot be read); tests put their own here.
    static std::function<qint32(QPoint)> ScreenColorAt;

    qint32 CurrentColor = 16777215;
    bool Dragging = false;

    void ShowColors(qint32 color);
    void SetColors(int index);
    static QString Condense(const QString& text);
    void SelectAll(int index);
    void GetSlots();
    void SaveSlots();
    void ShowGradientPalette(qint32 color);
    void ShowGradient(qint32 a, qint32 b);
    void ArrangeSmall();

    // Controls, by their names.
    QLabel* lbGetColor;
    ColorSurface* lbColor;
    std::array<ColorSurface*, 4> pcSmall;
    QFrame* Frame1;
    std::array<QLabel*, 3> lbRGB;
    std::array<QScrollBar*, 3> scColor;
    QPushButton* Command2;
    std::array<QRadioButton*, 3> opPal;
    QPushButton* Command1;
    QPushButton* btExit;
    ColorSurface* pcMain;
    ColorSurface* pcVertical;
    QFrame* Frame2;
    std::array<QLabel*, 3> lbCol;
    std::array<QLineEdit*, 3> txCol;
    std::array<QPushButton*, 3> btCopy;
    QLabel* Label2;
    QComboBox* cbWeb;
    std::array<QRadioButton*, 3> opModify;
    QLabel* Label1;
    std::array<ColorSurface*, 11> lbSlot;
    QPushButton* btPick;

    // Event handlers.
    void Command1_Click();
    void Command2_Click();
    void btExit_Click();
    void btPick_Click();
    void scColor_Change(int index);
    void opPal_Click(int index);
    void opModify_Click(int index);
    void cbWeb_Click();
    void btCopy_Click(int index);
    void pcMain_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at);
    void pcMain_MouseMove(QPoint at);
    void pcMain_MouseUp();
    void pcVertical_MouseUp(Qt::KeyboardModifiers shift, QPoint at);
    void lbColor_MouseDown(QPoint at);
    void pcSmall_MouseDown(int index, Qt::KeyboardModifiers shift);
    void lbSlot_MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    // A key typed into txCol(index); false when the key is dropped.
    bool txCol_KeyPress(int index, QChar key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    frmColorPicker();
    void Form_Load();
    void buildControls();
    void connectHandlers();
    void ShowPalette(qint32 highlight);
    void ShowWebPalette(qint32 highlight);
    void applyToRequest(qint32 color);

    bool m_pickingScreen = false;
};
