#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTextCharFormat;
class QTimer;
class RichTextBox;
class RssFetch;

// "Edit RTF Info Line": the messages of one news line (rich text, single
// line or headline), each saved with its end point and the line's look and
// place. The news settings window opens it on a line with openForLine().
class frmEditRTFNews : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmEditRTFNews";
    frmEditRTFNews();

    void Form_Load();
    // Fills every control of line `line` (1-4) from its settings and loads
    // the folder's first message.
    void openForLine(int line);
    int currentLine() const { return m_line; }

    // Replies: the input box's "FN" (Save As) and the browser's "3" (Insert Pic).
    void SaveFilex(const QString& name);
    void CD3(const QString& path);
    // Renders the rich text into a picture box from its left edge.
    void RTF_TO_PIC();
    void RefreshSamples();

    void File1_Click();
    void Command1_Click(); // Save
    void Command11_Click(); // Save As
    void cmdDelete_Click();
    void Command12_Click(); // Refresh
    void Command14_Click(); // Show Folder
    void Command15_Click(); // Make New
    void Command5_Click(); // bold
    void Command4_Click(); // italic
    void Command3_Click(); // underline
    void Command6_Click(); // colour
    void Command9_Click(); // highlight
    void Command8_Click(); // Insert Pic
    void cmbFont_Click();
    void Slider1_Change();
    void chkUnicode_Click();
    void txtUNICODE_Change();
    void cmdClearEndPoint_Click();
    void cmdSetEndPoint_Click();
    void nudge(int pixels);
    void Option_Click(int kind); // 0 gradient, 1 newsbar picture, 2 PNG sequence
    void cmdBGCol_Click();
    void cmdBGColTo_Click();
    void txtHeight_Change();
    void Command13_Click(); // Update: the feed's headlines

    QString FileNameToSaveAs;
    QListWidget* File1;
    QLabel* lblPath;
    QLabel* Label9;
    RichTextBox* RichTextBox1;
    QLineEdit* txtUNICODE;
    QCheckBox* chkUnicode;
    QLabel* lblutfcolor;
    QComboBox* cmbFont;
    QSlider* Slider1;
    QLabel* lblFontSize;
    QLineEdit *txtTop, *txtHeight, *txtSpeed, *txtTransInfo, *txtURL;
    QLabel* lblBackColor;
    QLabel* lblEndPoint;
    QLabel* lblStatus;
    QFrame* fraFormat;
    QPushButton *Command15, *Command1, *Command11, *Command2, *cmdDelete, *Command12, *Command14;
    QPushButton *Command5, *Command4, *Command3, *Command6, *Command9, *Command8, *Command13;
    QCheckBox* Check2; // "Transparent Background", shown by no edition
    // End-point preview.
    QFrame* Picture1;
    QLabel* picRTFPreview;
    QImage previewPicture;
    QPushButton *cmdClearEndPoint, *cmdSetEndPoint;
    std::array<QPushButton*, 6> UpDown {}; // left and right by 600, 100, 10
    // Background.
    std::array<QRadioButton*, 3> optBackground {}; // "Color Gradient", "Use  Newsbar.jpg", "Use InfoBarPNG"
    QLabel *Picture0001, *Picture0002, *lblBGCol, *lblBGColTo;
    QPushButton *cmdBGCol, *cmdBGColTo, *cmdRefreshGradient;
    QLabel* PictureSave;
    QImage savePicture;

private:
    void build();
    void connectHandlers();
    void refreshList();
    void loadMessage(const QString& name);
    void formatWholeText();
    bool wholeSelectionHas(const std::function<bool(const QTextCharFormat&)>& has) const;
    void save();
    QString folder() const;
    QString messagePath(const QString& name) const;
    bool isHeadline(const QString& name) const;
    void showSavePicture();

    RssFetch* m_fetch;
    int m_line = 1;
    int m_previewLeft = 0;
    QTimer* m_previewRedraw = nullptr;
    int m_backgroundKind = 0;
    bool m_headlineLoaded = false;
};

// "Make New InfoLine": names a new message of the editor's line.
class frmMakeInfoLine : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmMakeInfoLine";
    frmMakeInfoLine();
    void Form_Load() { }
    void Command1_Click(); // OK
    QLineEdit* txtName;
    QCheckBox* chkUnicode; // hidden "Use UTF"
    QPushButton *Command1, *Command2;
};
