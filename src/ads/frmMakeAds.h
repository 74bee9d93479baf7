#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class AdGraphicsGrid;
class AdUpDown;
class AnimatedGif;
class FlashMovie;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTabWidget;
class QTimer;
class RichTextBox;

// "Ad Builder": composes one strip ad (up to three graphics in placement
// boxes, or one Flash movie or PNG/TGA banner, plus a running text or a
// scrolling JPG strip), previews it in a strip laid out as on the output and
// saves its files. Every value the ad holds lives in a control named below;
// the ad library fills them, the pickers write the graphics list and the
// rich text, and Save reads them back.
class frmMakeAds : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmMakeAds";
    frmMakeAds();
    ~frmMakeAds() override;

    void Form_Load();
    // The file browser's reply "1"; the start-up installs it once.
    static void registerReplies();

    // Copy of the text file name taken at load.
    QString FileNameToSaveAs;
    // The type of the graphic last shown ("JPG", "SWF", ...) and whether it
    // was a Flash movie.
    QString LastGraphicType;
    bool FlashShown = false;

    // --- Operations other windows call ---
    void cmdPreview_Click();
    void ShowCurrentGraphic();
    void Timer1_Timer();
    void CopyIMG2RTF();
    void SaveTad();
    QString MakeAStringOfScrollPositionVars();
    void StartTextRoll();
    void RTXScroll();
    void JpgScroll();
    void ResetTextScroll();
    void ResetJpgScroll();
    void ShowPNG(const QString& pngname);
    void Slider1_Scroll();
    void PlaceGraphicBoxes();
    void SetGridHeadings();
    static QString rgbtohex(qint32 r, qint32 g, qint32 b);
    // Raises a type-mismatch error for a pair that is no hexadecimal byte.
    static QString hextorgb(const QString& HexColor, qint32& r, qint32& g, qint32& b);
    // The caret's place in client pixels of the box that holds it.
    int GetTCursX() const;
    int GetTCursY() const;
    // The file browser's reply "1" ("+ Png Tga"): the banner's path.
    void CD1(const QString& path);

    // --- Buttons, boxes and their events ---
    void Command4_Click(); // Save
    void cdmSetDefPos_Click(); // Set Positions as Default
    void cmdAddJPG_Click(); // + Swf Gif Bmp Jpg
    void Command11_Click(); // + Png Tga
    void cmdDel_Click(); // - Remove
    void CmdEdit_Click(); // Edit
    void Command9_Click(); // Painter
    void chkOverlap_Click();
    void chkUnicode_Click();
    void chkUseJPGSCROLL_Click();
    void cmdSelectJPGSCROLL_Click();
    void Command1_Click(); // bold
    void Command2_Click(); // italic
    void Command3_Click(); // underline
    void cmbFont_Click();
    void Command6_Click(); // font colour
    void Command7_Click(); // BG Color
    void Command8_Click(); // Insert Pic
    void Command13_Click(); // Stop
    void Command14_Click(); // Exit
    void cmdPlayScroll_Click(); // Show
    void Command5_Click(); // Refresh
    void cmdSetEndPoint_Click();
    void cmdClearEndPoint_Click();
    void cmdStopScroll_Click();
    void Command10_Click(); // G  E  T
    void P1_Click(int index); // a placement box or its caption
    void Label1_Click();
    void Label4_Click();
    void Label14_DblClick();
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_KeyDown(int keyCode);
    void AniGIF1_Pointer(int index);
    void UpDown1_DownClick();
    void UpDown1_UpClick();
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void UpDown3_DownClick();
    void UpDown3_UpClick();
    void txtScrollSpeed_LostFocus();
    void txtUNICODE_Change();
    void lblutfcolor_Change();
    void lblBackColor_Change();
    void RichTextBox1_KeyDown(int keyCode);
    void tmrCheckEndPoint_Timer();
    void Timer2_Timer();
    void tmrForSWFBanners_Timer();
    // Runs the change events of the colour labels whose captions changed
    // since the last look (the colour picker and the ad library set them).
    void CaptionWatch_Timer();

    // --- Controls ---
    QTabWidget* SSTab1; // "Graphic", "Scroll Text", "Positioning"
    QLabel* lblAdname;
    AdGraphicsGrid* MSFlexGrid1;
    std::array<QCheckBox*, 3> Check1 {}; // hidden "Pic1".."Pic3": box in use
    std::array<QFrame*, 3> P1 {}; // placement boxes
    std::array<QLabel*, 3> lblPlacement {};
    QLabel* Label1; // "Placement Box"
    QLabel* Label4; // "Click positions to Add Image"
    QLabel* Label14; // "Type SampleText"
    QLabel* Label17; // hidden: the picture to insert into the text
    QLabel* picClipboard; // hidden
    AdUpDown* UpDown1; // moves a graphics row
    QPushButton* cmdAddJPG;
    QPushButton* Command11;
    QPushButton* cmdDel;
    QPushButton* CmdEdit;
    QPushButton* Command9; // Painter
    QCheckBox* chkOverlap;

    RichTextBox* RichTextBox1; // the text editor
    QLineEdit* txtUNICODE;
    QCheckBox* chkUnicode;
    QCheckBox* chkUseJPGSCROLL;
    QLabel* lblJPGSCROLL;
    QPushButton* cmdSelectJPGSCROLL;
    QFrame* fraFormat;
    QComboBox* cmbFont;
    QPushButton* Command1; // bold
    QPushButton* Command2; // italic
    QPushButton* Command3; // underline
    QPushButton* Command6; // font colour
    QPushButton* Command7; // BG Color
    QPushButton* Command8; // Insert Pic
    QCheckBox* Check2; // Transparent BG
    QPushButton* Command5; // Refresh
    QPushButton* cmdPlayScroll; // Show
    QPushButton* cmdStopScroll; // Stop
    QFrame* fraEndPoint; // "Set Width - EndPoint"
    QPushButton* Command10; // G  E  T
    AdUpDown* UpDown2; // 100 pixels
    AdUpDown* UpDown3; // 10 pixels
    QPushButton* cmdSetEndPoint;
    QPushButton* cmdClearEndPoint;
    QLabel* lblEndPoint;
    QPushButton* cdmSetDefPos;

    QLineEdit* txtScrollSpeed;
    QPushButton* cmdPreview;
    QPushButton* Command4; // Save
    QPushButton* Command13; // Stop
    QPushButton* Command14; // Exit

    // Sliders and their value labels.
    QSlider* Slider1; // font size
    QLabel* lblFontSize;
    QSlider* Slider2; // text top
    QLabel* Label5;
    QSlider* Slider3; // graphic top
    QLabel* Label6;
    QSlider* Slider4; // graphic height
    QLabel* labelHeight;
    QSlider* Slider5; // strip top
    QLabel* lblScrollLevel;
    QSlider* Slider6; // strip left
    QLabel* lblScLeft;
    QSlider* Slider7; // strip width
    QLabel* lblScWidth;
    QSlider* Slider8; // strip height
    QLabel* lblScrollBoxHeight;
    QSlider* Slider9; // text band height
    QLabel* lblTextBoxHeight;
    QSlider* sldAlphaG;
    QLabel* lblAlphaG;
    QSlider* sldAlphaT;
    QLabel* lblAlphaT;

    QLabel* lblBackColor; // the text band's colour number
    QLabel* lblutfcolor; // the single-line text's colour number

    // The strip preview, in output pixels.
    QFrame* CrwBox2003;
    std::array<QLabel*, 3> xpic4 {};
    std::array<AnimatedGif*, 3> AniGIF1 {};
    FlashMovie* ShockwaveFlash1;
    QLabel* picPng;
    QFrame* RTXContainer; // the text band
    RichTextBox* RichTextBox2; // the preview text; its left is the scroll position
    QLabel* picJPG;

    // Guide lines of the output sizes.
    QFrame *Line4, *Line5, *Line8, *Line10, *Line11;

    QTimer* Timer1; // never runs by itself
    QTimer* Timer2; // the preview 200 ms after load
    QTimer* tmrCheckEndPoint;
    QTimer* tmrForSWFBanners; // stays off
    QTimer* tmrCaptionWatch;

    QMenu* mnuMatter;
    QAction *mnuBold, *mnuItal, *mnuUnd, *mnuFontColor, *mnuBGColor, *mnuRef, *mnuPlay, *mnuStop;

    // One row per placement or look slider: the value label it writes and the
    // preview element it sets (none for the transparencies; the font size
    // slider has its own rule).
    struct SliderRow {
        QSlider* slider;
        QLabel* label;
        std::function<void(int)> element;
    };
    const std::vector<SliderRow>& sliderTable() const { return m_sliders; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildGraphicTab();
    QWidget* buildTextTab();
    QWidget* buildPositionTab();
    void buildPreview();
    void connectHandlers();
    void connectSliders();
    void placeGuideLines();
    // The path of a file in the ads or images folder of the data folder.
    static QString adsPath(const QString& name);
    static QString imagesPath(const QString& name);
    QString jpgStripFile() const;
    bool useUtf() const;
    // The preview box's text becomes the editor's plain text, in the format
    // of its first character.
    void takePlainText(RichTextBox* box, const QString& text);
    // Single-line mode: one font, size, colour and weight for the whole text.
    void formatWholeText(RichTextBox* box);
    void showBand(bool shown);
    void moveBandText(int pixels);
    void saveAdFiles();
    void closeGraphicPicker();
    void editCurrentRow();
    void removeCurrentRow();
    void swapRows(int from, int to);
    void fillSampleAdvert();
    void setEndPointColours(bool unset);

    std::vector<SliderRow> m_sliders;
    // The preview's graphic chain is walking the rows; the next one is due.
    bool m_graphicChainRunning = false;
    bool m_graphicChainNext = false;
    QString m_watchedUtfColour;
    QString m_watchedBackColour;
};
