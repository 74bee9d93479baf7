#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// "Customised Output": the operator draws a rectangle for each of live inputs
// 1-4 and for a centre block of input 2 on a half-size preview of the output
// frame, ticks what to show and puts the layout on air with Update. The
// rectangles and the background choice last for the run; Save keeps them in
// [CustomLayout] of the edition's settings file. With no output window open
// the window changes only itself.
class frmCustomLayout : public QWidget {
    Q_OBJECT

public:
    static const QString WindowName;
    static constexpr int Slots = 5;

    // A slot's rectangle in preview pixels (one is two output pixels).
    struct Slot {
        qint16 Left = 0, Top = 0, Width = 0, Height = 0;
    };
    // What outlives the window: the slots and FullScreen1 (input 1 behind the layout).
    struct Held {
        std::array<Slot, Slots> rects {};
        quint8 FullScreen1 = 0;
    };
    static Held& held();

    frmCustomLayout();

    void Form_Load();
    void LoadCustomLayout();
    void SaveCustomLayout();
    void cmdDisplay_Click();
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void chkShowInput_Click(int Index);
    void Picture1_MouseDown(int Button, int Shift, double X, double Y);
    void Picture1_MouseUp(int Button, int Shift, double X, double Y);
    void picPicture_Click();
    void Slider1_Scroll();
    void Slider2_Scroll();
    void cmdExit_Click();

    std::array<QRadioButton*, 2> Option1;
    std::array<QCheckBox*, Slots> chkShowInput;
    std::array<QRadioButton*, Slots> Option2;
    QWidget* Picture1;
    QWidget* picPicture;
    QWidget* picSliders;
    QSlider *Slider1, *Slider2;
    QLabel* lblWH;
    QPushButton *cmdDisplay, *cmdSave, *cmdExit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void showMarker(const Slot& slot);
    void sendCentreBlock();
    void setTick(int index, bool ticked);

    int m_selectedSlot = 0;
    bool m_slotChosen = false;
    bool m_loading = false;
    double m_frameScaleX = 0, m_frameScaleY = 0;
};
