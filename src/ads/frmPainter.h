#pragma once

#include "PainterCanvas.h"

#include <QWidget>
#include <array>

class PainterArea;
class PainterSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;

// The banner painter: a gradient or pattern background and nine text layers
// painted into a picture, saved as <name>.bmp with its project <name>.raw in
// the images folder, and opened again from there for more editing.
class frmPainter : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* WindowName = "frmPainter";
    static constexpr int Layers = 9;

    frmPainter();
    void Form_Load();
    // The yes/no replies 14, 15, 16 and the colour picker's "CL1" to "CL3";
    // the start-up installs them once.
    static void registerReplies();

    // Operations the shared dialogs call.
    void GA14();
    void GA15();
    void SaveItAll();
    void CL2();
    void CL3();
    void WriteAgain();

    void FillFontLists();
    void ClearLayers();
    // False when <name>.raw holds no project.
    bool LoadPainterProject(const QString& name);
    void DrawTopBottomGradient();
    void DrawLeftRightGradient();
    static PainterCanvas::Rgb SplitColour(qint32 colour);

    // The picture as the painting area holds it.
    const QImage& picture() const;
    // The layer selector, the layer panels and the background panel are shown.
    bool editorShown() const;

    // Controls, by their names.
    PainterArea* Picture1;
    QWidget* fraEditor; // holds the editor panels, shown and hidden together
    std::array<QRadioButton*, Layers> OptLine;
    QStackedWidget* stackLayers;
    std::array<QWidget*, Layers> picStack;
    std::array<QLineEdit*, Layers> CaptionText;
    std::array<QComboBox*, Layers> FontNm;
    std::array<QLineEdit*, Layers> FontSz;
    std::array<QCheckBox*, Layers> FontBl;
    std::array<QCheckBox*, Layers> FontIt;
    std::array<PainterSwatch*, Layers> picFontColor;
    std::array<QScrollBar*, Layers> XAxis;
    std::array<QScrollBar*, Layers> YAxis;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QRadioButton* Option3;
    QComboBox* Combo2;
    QLabel* lblBGNO;
    PainterSwatch* Picture2;
    PainterSwatch* Picture3;
    QLineEdit* Text1; // height
    QLineEdit* Text2; // width
    QPushButton* Command2;
    QComboBox* Combo1;
    QListWidget* File1;
    QLineEdit* txtSaveFileName;
    QPushButton* cmdSave;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QPushButton* Command3;
    QLabel* Label1; // the last clicked file
    QProgressBar* PictureBar;
    QLabel* lblLoading;

    int CurrentLayer = 1;
    PainterCanvas::Rgb GradientFrom;
    PainterCanvas::Rgb GradientTo;

    // Event handlers.
    void CaptionText_Change(int index);
    void FontSz_Change(int index);
    void FontNm_Click(int index);
    void OptLine_Click(int index);
    void picFontColor_Click(int index);
    void Picture2_Click();
    void Picture3_Click();
    void Combo1_Click();
    void Combo2_Click();
    void Command2_Click();
    void File1_Click();
    void cmdSave_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void Command3_Click();
    void Picture1_MouseUp(QPointF at);

private:
    void buildControls();
    void buildLayerPanel(int index);
    void connectHandlers();
    void refreshFileList();
    void centrePicture();
    void setRanges(int width, int height);
    void showEditor(bool shown);
    void askColour(QWidget* swatch, const char* mode);
    // The options, pattern and colours as the project's record 1 keeps them.
    qint16 backgroundMode() const;
    QString imagesFolder() const;

    int m_quiet = 0; // while above 0, control changes paint nothing
};
