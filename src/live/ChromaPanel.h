#pragma once

#include <QImage>
#include <QWidget>
#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frmMovieData;

// The chroma key panel of the operator window: a background file, key colour
// and tolerance for a live input, applied to the output at once (input 1's
// layers, or the main video of a playlist item over a picture), cleared, and
// saved as the input's chroma keys. In the news edition it keys nothing and
// only edits the keys the inputs use when they start.
class ChromaPanel : public QWidget {
    Q_OBJECT

public:
    explicit ChromaPanel(frmMovieData& window);

    // The panel of the loaded operator window, or nullptr.
    static ChromaPanel* hosted();

    // Applies the panel to the output with `filenameX` as the background file.
    void SetChromaNow(const QString& filenameX);
    void SaveChromaSettings(int i);
    void set_color() { }
    QString backImage() const;

    void fileBG_Click();
    void Option1_Click(int Index);
    void Picture23_Click();
    void HScroll1_Change();
    void Command56_Click();
    void Command57_Click();
    void cmdSaveChromaSettings_Click();
    void cmdOpenChromaBG_Click();
    void Command13_Click();

    qint32 swatchColour() const;
    void setSwatchColour(qint32 colour);

    int SelectedChromaInput = 0;
    QWidget* Frame1;
    std::array<QRadioButton*, 4> Option1;
    QListWidget* fileBG;
    QLabel* lblBackImage;
    QLabel* Image1;
    QImage Image1Picture;
    QImage imgUsedInPellior;
    QWidget* Picture23;
    QScrollBar* HScroll1;
    QLabel* lbltolerance;
    QPushButton* Command56;
    QPushButton* Command57;
    QPushButton* cmdSaveChromaSettings;
    QPushButton* cmdOpenChromaBG;
    QPushButton* Command13;

private:
    void buildControls(QWidget* page);
    void connectHandlers();
    // The part of the window's load that fills the panel.
    void load();
    QString folder() const;
    void showPreview(const QImage& picture);

    QString m_pattern;
};
