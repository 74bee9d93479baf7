#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class StyleButton;

// The live views panel: previews of the live inputs, Show Input boxes, the
// chroma key of one input at a time, the montage background, news clips on
// the clip layer, and the 42 layout buttons, whose presses go to the handler
// the montage layouts register. Everything it changes on air goes to the
// output window's player; with no output window open it changes its controls only.
class frmMontages : public QWidget {
    Q_OBJECT

public:
    static const QString WindowName;
    static constexpr int LayoutButtons = 42;

    // What a press of layout button `index` (0-41) does.
    using LayoutPress = std::function<void(frmMontages& panel, int index)>;
    static void setLayoutPress(LayoutPress press);
    // The face of layout button `index` at a size: a picture of its layout.
    using LayoutFace = std::function<QPixmap(int index, QSize size)>;
    static void setLayoutFace(LayoutFace face);

    frmMontages();
    ~frmMontages() override;

    void Form_Load();
    void chkShowInput_Click();
    void cmdSetChroma_Click();
    void cmdClearChroma_Click();
    void cmdSaveChromaSettings_Click();
    void SaveChromaSettings(int i);
    void File1_Click();
    void File3_Click();
    void fileNewsClips_Click();
    void Command8_Click();
    void HScroll1_Change();
    void Picture23_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command9_Click();
    void Command1_Click();
    void StyleButton1_Press(int Index);
    // A click on an input's preview box presses that input's single view.
    void picPreview_Click(int Index);

    qint32 swatchColour() const;
    void setSwatchColour(qint32 colour);
    // The input being edited, N of lblChromaLayer.
    int chromaInput() const;
    // Attaches the previews of inputs 1-4 to their video layers.
    void attachPreviews();

    std::array<QCheckBox*, 4> chkShowInput;
    std::array<QLabel*, 6> picPreview; // 0-3 the inputs, 5 the background picture
    QGroupBox* FrameChroma;
    QLabel* lblChromaLayer;
    QLabel* lblBackImage;
    QLabel* Image1;
    QListWidget* File1;
    QPushButton *Command4, *Command7;
    QScrollBar* HScroll1;
    QLabel* lbltolerance;
    QWidget* Picture23;
    QPushButton *cmdSetChroma, *cmdClearChroma, *cmdSaveChromaSettings;
    QListWidget* fileNewsClips;
    QPushButton *Command8, *Command6, *Command3;
    QListWidget* File3;
    QLabel* lblMontageBGImage;
    QPushButton *Command9, *Command5;
    std::array<QCheckBox*, 5> chkAudio;
    QCheckBox *chkBoxit, *Check2, *chkStretch;
    std::array<StyleButton*, LayoutButtons> StyleButton1;
    QPushButton* Command1;

    // Picture holders: the montage background (picCHRBG1, imgMontageBG) and the
    // background pictures of inputs 1-4.
    QImage picCHRBG1, imgMontageBG;
    std::array<QImage, 4> ImageChroma;

private:
    void buildControls();
    void connectHandlers();
    QString backgrounds() const;
    QString newsClips() const;
    void refill(QListWidget* list, const QString& folder, const QString& pattern);
    void openFolder(const QString& folder);

    QString m_backgroundPattern;
};
