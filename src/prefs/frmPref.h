#pragma once

#include "ModelessDialog.h"
#include "news/BarTimingRequest.h"

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class RoomSettingsPage;
namespace PrefFields {
struct Row;
}

// The settings dialog: shows the shared settings on five tabs (General,
// Scrolls, Videos, Vertical Ads, Bars), checks and saves them with "&Save",
// and has a few switches that act on the running output at once. One
// instance, held by Forms; "E&xit" unloads it, so each opening loads anew
// from the settings fields.
class frmPref : public ModelessDialog {
    Q_OBJECT

public:
    frmPref();
    ~frmPref() override;

    // Fills every control from the settings fields, in the load's order.
    void Form_Load();

    // The file browser's replies: the chosen file as folder\name.
    void CD5(const QString& path);
    void CD9(const QString& path);
    void CD11(const QString& path);
    // The animated-bar preview on the file of a mode ("NOWNEXT", "NOWONLY", "BACKIN").
    void ShowBarPreview(const QString& mode);
    // The preview's view of a mode's boxes, and its OK back into them.
    BarTimingRequest barTiming(const QString& mode) const;
    void takeBarTiming(const BarTimingRequest& confirmed);

    // Checks that the media backend decodes what the program plays; nothing
    // in the dialog calls it.
    void RegisterDecoderFilters();

    // Event handlers.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdSupportTicket_Click();
    void Command11_Click();
    void SSTab1_Click(int tab);
    void Check3_Click();
    void Check4_Click();
    void chkContMovName_Click();
    void Check5_Click();
    void Check10_Click();
    void chkRun_Click();
    void OptionDisplay_Click(int index);
    void txtEmSize_Change();
    void File1_Click();
    void fileVbanners_Click();
    void Slider1_Scroll();
    void Slider1_Change();
    void cmdStart_Click();
    void Command6_Click();
    void Command16_Click();
    void Command20_Click();
    void Command7_Click();
    void Command8_Click();
    void Command1_Click();
    void cmdOpenPNG2_Click();
    void cmdOpenPNG_Click();
    void Command13_Click();
    void cmdOpenSWF_Click();
    void picFLCCOLOR_Click();
    void Command21_Click();
    void Command4_Click();
    void Command15_Click();
    void Command2_Click();
    void Command9_Click();
    void Command17_Click();
    void Command18_Click();
    void Command19_Click();

    // False while the load runs; the "now" box switch waits for it.
    bool LoadDone = false;
    // True while the load sets "Run on Startup", which then writes nothing.
    bool SuppressRunClick = false;

    // Form level.
    QPushButton *cmdOK, *cmdCancel, *cmdSupportTicket;
    QTabWidget* SSTab1;
    // The control API, the alerts and the loudness, on a page of their own.
    RoomSettingsPage* pageRooms;
    QFrame* picMsg;
    QLabel* lblmsg;
    QPushButton* Command11;
    QFrame *Picture12, *Picture10, *Picture1, *Picture2;
    QLabel* Label37;

    // General.
    QCheckBox* chkPlintor;
    QFrame* Frame3;
    QGroupBox *Frame13, *Frame7, *Frame8, *Frame5, *Frame9;
    QSlider* Slider1;
    QLabel* lbldecklinkVol;
    QCheckBox* chkRenderSoundCard;
    std::array<QRadioButton*, 3> OptionAudio;
    std::array<QRadioButton*, 4> OptionDisplay;
    QLineEdit* txtHz;
    QPushButton *Command17, *Command18, *Command19, *Command2, *Command9;
    QFrame* Picture6;
    std::array<QRadioButton*, 3> OptionRes;
    QCheckBox* Check7;
    QRadioButton *OptionDSV, *OptionDSL;
    QLineEdit *txtSHUTTime, *txtSwTime, *TextDrive, *txtPhoneCode;
    QCheckBox *chkRun, *Check4;

    // Scrolls.
    QGroupBox* Frame1;
    QCheckBox *Check1, *chkTBScrolls;
    QListWidget* File1;
    QLabel* Label9;
    QFrame* Picture8;
    QCheckBox* Check640480;
    QLineEdit *txtBannerSWFHeight, *txtBannerSWFWidth, *txtScrollTop;
    QCheckBox *chkRunTickerWithAnimation, *chkScrollTextBox, *Check6, *chkMakeGraphicsTransparent;
    QFrame* Picture7;
    QLabel *Label4, *picFLCCOLOR;
    QLineEdit* txtFLCOffset;
    QPushButton *Command21, *Command4;

    // Videos.
    QGroupBox *Frame2, *Frame10;
    QCheckBox *chkAspectRatio, *chkVideoChroma, *chkLoopPL, *Check19, *Check5, *Check2, *Check9, *Check3;
    QLabel* lblCounter;
    QPushButton *Command7, *Command8, *Command1, *cmdcodecSettings;

    // Vertical Ads.
    QFrame* Picture11;
    QLabel* lblAdFileName;
    QGroupBox* Frame4;
    QLineEdit *txtVTop, *txtVLeft, *txtVWidth, *txtVHeight;
    QLineEdit *txtAdTop, *txtAdLeft, *txtAdWidth, *txtAdHeight;
    QFrame *PicScreen, *picVideo;
    QLabel *Label19, *Label20;
    QLineEdit *txtCompressInterval, *txtCompressDurn;
    QListWidget* fileVbanners;
    QPushButton *cmdStart, *Command6, *Command10, *Command16, *Command20;
    QCheckBox* chkVertFillers;

    // Bars.
    QGroupBox *Frame11, *Frame6, *fraNowBox, *fraBackIn;
    QCheckBox* Check10;
    QLineEdit* txtVideoBarGap;
    QLabel *Label3, *lblSkinName;
    QPushButton *cmdOpenPNG2, *cmdOpenSWF;
    QComboBox* cmbNowfont;
    QLineEdit* txtNowTextSize;
    QCheckBox *chkNowItalics, *chkFillerNames, *chkContMovName;
    QLabel* lblPNGBG;
    QPushButton* cmdOpenPNG;
    QLineEdit* txtBackInCountDown;
    QLabel* lblBackInPNG;
    QPushButton* Command13;

    // Bar timing (no tab).
    QLineEdit *txtNNMarginTop, *txtNNMarginLeft, *txtNowIn, *txtNowOut, *txtNextIn, *txtNextOut;
    QLineEdit *txtBackInMarginTop, *txtBackInMarginLeft, *txtBackinIn, *txtBackinOut, *txtOnlyNowLeft,
        *txtOnlyNowTop;

    // Polls (no tab).
    QLineEdit *txtPollQn, *txtPollServiceId, *txtEmSize;
    QCheckBox* chkPoll;
    QPushButton *Command15, *Command14;
    std::array<QComboBox*, 1> cmbFont;
    QLabel *txtPollY, *txtPollN;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildGeneralTab();
    QWidget* buildScrollsTab();
    QWidget* buildVideosTab();
    QWidget* buildVerticalAdsTab();
    QWidget* buildBarsTab();
    void buildHiddenPanels();
    void connectHandlers();

    // Load.
    void WriteLoadStep(const QString& step);
    // Runs one step of the load; false when the load must stop there. With
    // `skinPathsTold`, a skin path that cannot be examined is told and both
    // skins are cleared instead.
    bool runLoadStep(const std::function<void()>& step, bool skinPathsTold);
    void applyHdEditions();
    void applyGameAndVideoEditions();
    void selectResolution();
    void selectOption(QButtonGroup* group, int index);
    void failLoad(int number, const QString& text);
    void fillRows(std::initializer_list<const char*> controls);
    void fillRow(const PrefFields::Row& row);
    void showCounter();

    // Save.
    bool passesChecks();
    void refuse(const QString& message, QWidget* focus);
    void writeRows();
    void saveRow(const PrefFields::Row& row);
    void afterWrite(const PrefFields::Row& row);
    int selectedIndex(const QRadioButton* const* options, int count) const;

    void openBarPreviewOrBrowser(QLabel* file, bool pngOnly, const QString& code, const QString& mode);

    bool m_loadFailed = false;
    QButtonGroup *m_audio, *m_display, *m_resolution, *m_directStart;
};
