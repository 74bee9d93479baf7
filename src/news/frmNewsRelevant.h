#pragma once

#include "NewsTextFiles.h"

#include <QDialog>
#include <array>

struct BarTimingRequest;
class FlashMovie;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "News Based Items": the keys that fix how the output shows breaking news,
// captions and the weather box and which news lines start by themselves, on
// five pages (the fifth always hidden). Nothing here reaches the picture
// except the breaking-news Refresh, the news-line switches and Refresh, and
// the flap-logo Show buttons. One instance, held by Forms; E&xit and Esc
// unload it without saving.
class frmNewsRelevant : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmNewsRelevant";
    frmNewsRelevant();

    void Form_Load();

    // File-browser replies: code "4" (a PNG/TGA frame file) and "6" (a Flash movie).
    void CD4(const QString& path);
    void CD6(const QString& path);

    // The animated-bar preview's request for the breaking-news bar as the window shows it.
    BarTimingRequest breakingNewsBarRequest() const;
    // The preview's OK: text place, in/out seconds and the frame file.
    void takeBreakingNewsBar(const BarTimingRequest& confirmed);

    void cmdSave_Click();
    void cmdExit_Click();
    void cmdRefreshBN_Click();
    void cmdTopGraphic_Click();
    void cmdUsePNG_Click();
    void optSample_Click(int index);
    void txtSwfW_Change();
    void txtSwfH_Change();
    void cmdEditBreakingNews_Click();
    void cmdEditCaptions_Click();
    void cmdEditWeather_Click();
    void cmbFlapFont_Change();
    void cmdShowFlap_Click(int index);
    void chkInfoLine_Click(int index);
    void cmdEditLine_Click(int index);
    void cmdRefreshLines_Click();
    // The line's text box put on air in one step: saved with its measured end
    // point, the line switched on and started on it.
    void cmdLineTextOnAir_Click(int index);

    // The captions file's first 11 rows, as the captions opener read them.
    std::array<NewsTextFiles::Caption, 11> CaptionRows {};

    // The news line (1-4) the message editor works on.
    quint8 CurrRTF = 0;
    bool Loaded() const { return m_loaded; }

    QTabWidget* SSTab1;
    // Page 0.
    QPushButton* cmdTopGraphic;
    QPushButton* cmdRefreshBN;
    QFrame* fraSamples;
    std::array<QRadioButton*, 4> optSample {}; // "Selected File", "Sample 1" .. "Sample 3"
    FlashMovie* shockPreview;
    std::array<FlashMovie*, 3> shockSample {};
    QPushButton* cmdUsePNG;
    QCheckBox* chkBnewsAutoStart;
    QLabel* lblSwfName;
    QLineEdit* txtSwfW;
    QLineEdit* txtSwfH;
    QPushButton* cmdEditBreakingNews;
    QCheckBox* chkDNDText;
    // Font boxes: 0, 1 the plain news lines (hidden page), 2 breaking news,
    // 3 captions, 4 flap logos; size boxes alike.
    std::array<QComboBox*, 5> cmbFont {};
    std::array<QLineEdit*, 4> txtEmSize {};
    // Page 1.
    std::array<QCheckBox*, 4> chkInfoLine {};
    std::array<QLabel*, 4> lblInfoLineFile {};
    std::array<QPushButton*, 4> cmdEditLine {};
    QPushButton* cmdRefreshLines;
    std::array<QLineEdit*, 4> txtLineText {};
    std::array<QPushButton*, 4> cmdLineTextOnAir {};
    // Page 2.
    QFrame* fraFlap;
    std::array<QLineEdit*, 4> txtFlap {};
    std::array<QPushButton*, 4> cmdShowFlap {};
    QPushButton* cmdEditCaptions;
    // Page 3.
    QPushButton* cmdEditWeather;
    QCheckBox* chkWeatherOnStartup;
    QLineEdit* txtWeatherAlpha;
    // Page 4: the plain news lines' font samples.
    std::array<QLabel*, 2> lblFontSample {};
    // Hidden fields the animated-bar preview reads and writes.
    QLineEdit* txtBNMarginTop;
    QLineEdit* txtBNMarginLeft;
    QLineEdit* txtTextIn;
    QLineEdit* txtTextOut;
    QString OwnFile;

    QPushButton* cmdSave;
    QPushButton* cmdExit;

protected:
    bool event(QEvent* event) override;

private:
    void build();
    QWidget* buildBreakingNewsPage();
    QWidget* buildInfoLinesPage();
    QWidget* buildCaptionsPage();
    QWidget* buildWeatherPage();
    QWidget* buildNewsLinesPage();
    void applyEditionRules();
    void showAnimation();
    void checkNewsLineFonts();
    void hideFlashControls();
    void fadeOut(int line);
    void ReadCaptionRows();

    bool m_loaded = false;
};
