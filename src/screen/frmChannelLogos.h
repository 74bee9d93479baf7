#pragma once

#include "core/LogoFields.h"

#include <QWidget>
#include <array>

class AnimatedGif;
class FlashMovie;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// "Channel Logos": the operator's editor of the four channel logos and the
// watermark. A working copy of the logo settings until Save writes them;
// only the watermark reaches the output at once, while a session is on air.
// Arrays are indexed by tab: 0-3 logos 1-4, 4 the watermark.
class frmChannelLogos : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmChannelLogos";
    // Registers the window with Forms and the file browser's reply code 2.
    static void registerAtStartUp();

    void Form_Load();

    // The file browser's answer to "Use PNG/TGA Sequence" (reply code 2).
    void CD2(const QString& path);

    // Handlers.
    void FileListLogos_Click(int index);
    void cmdOpenPNG_Click(int index);
    void txtHeight_Change(int index);
    void txtWidth_Change(int index);
    void cmdMoveUp_Click(int index);
    void cmdMoveDown_Click(int index);
    void cmdMoveLeft_Click(int index);
    void cmdMoveRight_Click(int index);
    void cmdReset_Click(int index);
    void chkTimebased_Click(int index);
    void cmdOpen_Click(int index);
    void fileTimeLogos_Click(int index);
    void Command1_Click(int index);
    void cmdResetSwf_Click(int index);
    void txtLogoText_Change(int index);
    void chkShowLogo_Click(int index);
    void cmdSave_Click();
    void cmdExit_Click();

    // The position block's place in output pixels (ten per preview pixel).
    qint32 blockTop(int index) const { return m_blockTop[index]; }
    qint32 blockLeft(int index) const { return m_blockLeft[index]; }

    QTabWidget* SSTab1;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    std::array<QCheckBox*, LogoCount> chkShowLogo {};
    std::array<QGroupBox*, LogoCount> FrameBox {};
    std::array<QListWidget*, LogoCount> FileListLogos {};
    std::array<QLabel*, LogoCount> lblLogoFileName {};
    std::array<QPushButton*, 4> cmdOpenPNG {};
    std::array<QWidget*, LogoCount> picContainer {};
    std::array<QLabel*, LogoCount> DisplayBMP {};
    std::array<AnimatedGif*, LogoCount> DisplayAniGif {};
    std::array<FlashMovie*, LogoCount> DisplaySWF {};
    std::array<QLineEdit*, LogoCount> txtHeight {}, txtWidth {};
    std::array<QWidget*, LogoCount> PreviewScreen {}, RedBlock {};
    std::array<QPushButton*, LogoCount> cmdMoveUp {}, cmdMoveDown {}, cmdMoveLeft {}, cmdMoveRight {};
    std::array<QLabel*, LogoCount> lblTop {}, lblLeft {};
    std::array<QPushButton*, LogoCount> cmdReset {};
    std::array<QLineEdit*, LogoCount> txtTransLogo {};
    std::array<QCheckBox*, LogoCount> chkHideLogoForAds {};
    std::array<QCheckBox*, 4> chkTimebased {};
    std::array<QLabel*, 4> lblLogoPath {};
    std::array<QLineEdit*, 4> txtLogoInterval {};
    std::array<QPushButton*, 4> cmdOpen {};
    std::array<QGroupBox*, 4> frameSWFSize {};
    std::array<QListWidget*, 4> fileTimeLogos {}, FileMulti {};
    std::array<FlashMovie*, 4> shockSWFPreview {};
    std::array<QLineEdit*, 4> txtSWFHeight {}, txtSWFWidth {};
    std::array<QPushButton*, 4> Command1 {}, cmdResetSwf {};
    std::array<QLineEdit*, 4> txtLogoText {};
    QCheckBox* chkLiveLogo;
    QRadioButton* optionSeetColor;
    QRadioButton* optionSeetColor2;

    // The tab whose "Use PNG/TGA Sequence" was pressed last.
    qint16 SequenceTabIndex = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmChannelLogos();
    void buildTab(int index);
    QWidget* buildFileFrame(int index);
    QWidget* buildPositionBlock(int index);
    QWidget* buildTimeBasedFrame(int index);
    void connectHandlers(int index);
    void LoadLogoControls();
    void PreviewLogo(const QString& file, int index);
    void ReadSwfSizeFile(int index);
    void placeBlock(int index, qint32 top, qint32 left);
    QString timeBasedFile(int index) const;

    std::array<qint32, LogoCount> m_blockTop {}, m_blockLeft {};
};
