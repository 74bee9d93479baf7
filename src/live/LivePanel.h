#pragma once

#include "playlist/OperatorLivePanels.h"

#include <QWidget>

class Cadmer;
class FolderList;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class frmMovieData;

// The live panel of the operator window: the start and settings buttons of
// live inputs 1-4, the clip over live (full frame on the clip layer, or in
// the picture-in-picture box) with its preview and progress bar, and Extend
// of a running LIVE or BLANK entry. The input buttons, their on-air marks and
// Play are the window's own; the panel drives them. With no output window
// open its buttons change the panel only.
class LivePanel : public QWidget, public OperatorLivePanels {
    Q_OBJECT

public:
    explicit LivePanel(frmMovieData& window);
    ~LivePanel() override;

    // The panel of the loaded operator window, or nullptr.
    static LivePanel* hosted();

    // Start and settings buttons.
    void cmdStart1_Click();
    void cmdStart2_Click();
    void cmdStart3_Click();
    void cmdStart4_Click();
    void cmdInputSet_Click(int input);
    void cmdLiveSettings_Click();

    // Clip browser and preview.
    void Drive1_Change();
    void Dir1_Change();
    void FileVideo_DblClick();
    void picPlayStop_MouseUp(int x);
    void Cadmer1Live_MediaEnded();

    // Clip over live.
    void cmdLoadVideoDuringLive_Click();
    void cmdPlayVideoDuringLive_Click();
    void Timer3Ad_Timer();
    // The end of a clip or ad over live as the output window takes it: Stop
    // disabled, progress timer off, bar empty.
    void clipOff();

    // Extend.
    void Command38_Click();
    void GoaheadEX(const QString& extmin);

    // OperatorLivePanels.
    void cmdStopVideoDuringLive_Click() override;
    void LoadPreviewForLive() override;
    Cadmer* Cadmer1Live() override { return m_preview; }
    void setMinutesLeft(const QString& minutes) override;
    QString minutesLeft() override;
    void setLiveStatusVisible(bool visible) override;

    QString LiveClipPath;
    qint16 LiveClipCategory = 0;
    double ProgressStep = 0;

    QPushButton* cmdLiveSettings;
    QComboBox* Drive1;
    FolderList* Dir1;
    QListWidget* FileVideo;
    QLabel* picPlayStop;
    QCheckBox* chkADPIP;
    QPushButton* cmdLoadVideoDuringLive;
    QPushButton* cmdStopVideoDuringLive;
    QWidget* picProgbarContainer;
    QWidget* picProgressBar;
    QTimer* Timer3Ad;
    QWidget* picLiveStatus;
    QPushButton* Command38;
    QLabel* LBLTIME;

private:
    void buildControls();
    void connectHandlers();
    void openSettings(int input, int linksTab);
    void setProgressWidth(double width);

    frmMovieData& m_window;
    Cadmer* m_preview;
    double m_progressWidth = 0;
    // The clip on air was put in the picture-in-picture box by Play.
    bool m_clipInPip = false;
};
