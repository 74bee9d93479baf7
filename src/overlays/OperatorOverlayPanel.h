#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class frmMovieData;

// The operator window's on-air overlay panel on its "Online Changes" page:
// the channel-logo boxes with their fade-out, the logo refresh, the scroll,
// news-line, breaking-news, weather, poll and live-score toggles, picture in
// picture, the continuous title and the remote line. The window's own
// controls of the page (logo boxes, PIP, Movie Name, Remote, Live Score) are
// wired here; the others are this panel's. Laid into the window at its load.
class OperatorOverlayPanel : public QWidget {
    Q_OBJECT

public:
    explicit OperatorOverlayPanel(frmMovieData& window);
    // The panel of the loaded operator window, else nullptr.
    static OperatorOverlayPanel* loaded();
    // Places the panel into every operator window that loads.
    static void registerWithOperatorWindow();

    // The operator's choices, which the hide-all and show-all around breaks
    // read and keep; they live as long as the program.
    struct Choices {
        qint16 CricketButtonPressed = 0; // -1 while the live score is wanted
        qint16 ShockPoll_Visible = 0; // -1 while the poll box is on
        qint16 InfoLinesStoppedByOperator = 0;
        quint8 movieNameOn = 0;
    };
    static Choices& choices();

    static void setWeatherButtonCaption(const QString& caption); // cmdWeatherBox
    static void setStartStopInfoLinesCaption(const QString& caption);
    static void setBreakingNewsButtonCaption(const QString& caption); // cmdStartStopBreakingNews
    static void cmdSMSPoll_Click();
    // 0 hides the live score, 1 shows it; other values do nothing.
    static void ShowHideCricketScores(int show);

    void chkLogo_Click(int logo);
    void HideOverlayLogos(int slot);
    void cmdRefreshLogos_Click();
    void cmdCricketScore_Click();
    void cmdStartStopScrolls_Click();
    void cmdScrollGoto_Click();
    void cmdStartStopInfoLines_Click();
    void cmdStartStopBreakingNews_Click();
    void cmdWeatherBox_Click();
    void cmdPIP_Click();
    void cmdMovieName_Click();
    void cmdComingUpBar_Click();
    void LoadOnlineVars();

    QPushButton *cmdRefreshLogos, *cmdStartStopScrolls, *cmdRefreshScrolls, *cmdNextScroll, *cmdScrollGoto;
    QLineEdit* txtgoto;
    QPushButton *cmdStartStopInfoLines, *cmdRefreshInfoLines, *cmdStartStopBreakingNews, *cmdWeatherBox,
        *cmdSMSPoll;

private:
    void build();
    void wireWindowControls();
    void setLogoBoxesEnabled(bool enabled);
    frmMovieData& m_window;
};
