#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class frmMainPanel;

// The main window: the program's first window, whose load is the start-up
// sequence, and then the main menu of the running edition.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // What the load leaves: go on, or end the program after a message the
    // operator closes first.
    struct LoadResult {
        bool endProgram = false;
        QString message;
    };

    // The start-up sequence, in its fixed order, for the build's product name
    // unless another is given.
    LoadResult Form_Load(const QString& productName = {});
    // The caption and the support label, on every activation.
    void Form_Activate();

    // Menu actions (the hidden buttons' handlers).
    void Command2_Click(); // Start
    void Command6_Click(); // Folders
    void cmdCrw_Click(); // Scrolls
    void Command4_Click(); // Settings
    void Command3_Click(); // Exit
    // Reply of the Exit question (reply code "1"): 6 is Yes.
    void GA1(qint32& answer);

    void LoadExtraCategories();
    // Missing.txt, shown when it lists an entry; a failure is told, never fatal.
    void ReportMissingVideos();

    void tmrDirectStart_Timer();

    // How the missing-media report is shown; the desktop's text viewer unless
    // replaced (an empty viewer puts it back).
    static void setReportViewer(std::function<bool(const QString& localPath)> viewer);

    QTimer* tmrDirectStart = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* ShockwaveFlash1 = nullptr;
    std::array<QLabel*, 5> lblYear {};

    frmMainPanel* picPelr = nullptr;
    frmMainPanel* picPelrplus = nullptr;
    frmMainPanel* picBrivane = nullptr;
    frmMainPanel* picCscore = nullptr;
    frmMainPanel* picQuorrel = nullptr;
    frmMainPanel* picWendle = nullptr;
    frmMainPanel* picSBL = nullptr;
    frmMainPanel* picJW = nullptr;
    frmMainPanel* picTolvern = nullptr;
    frmMainPanel* Picture1 = nullptr;

    // The style buttons of the panels, by control array and index.
    std::array<QPushButton*, 6> StyleButton1 {};
    std::array<QPushButton*, 8> StyleButton2 {};
    std::array<QPushButton*, 7> StyleButton3 {};
    std::array<QPushButton*, 7> StyleButton4 {};
    std::array<QPushButton*, 8> StyleButton5 {};
    std::array<QPushButton*, 5> StyleButton50 {};
    std::array<QPushButton*, 6> StyleButtonKT {};
    std::array<QPushButton*, 5> StyleButtonOst {};
    QPushButton* StyleButtonNews = nullptr;

    // Hidden buttons whose handlers are the shared menu actions.
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* cmdCrw = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;

    QStringList ExtraFolders;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPanels();
    void applyEditionChanges();
    void showEditionPanel();
    void NewsAction();
    void StyleButton1_Click(int index);
    void StyleButton2_Click(int index);
    void StyleButtonKT_Click(int index);
    void StyleButtonOst_Click(int index);
    frmMainPanel* panelNamed(const QString& name) const;

    qint16 DirectStartDone = 0;
    bool m_keyPreview = false;
};
