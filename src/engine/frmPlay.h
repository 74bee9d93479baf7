#pragma once

#include "PlayoutHost.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class AnimatedGif;
class BlankLiveSlots;
class DataFolderWatch;
class ComingUpList;
class Cadmer;
class EventLoopWatchdog;
class FillerBlocks;
class FlashMovie;
class FlcPlayer;
class QKeyEvent;
class NowNextBar;
class NowPlayingName;
class PlayoutQueue;
class QLabel;
class QTimer;

// The full-screen output window: hosts the output player Cadmer1, the hidden
// music player CadmerMP3 and the holder boxes whose contents the overlays
// hand to the player as layers. Its load sets up the player and starts
// playout; its unload stops everything and closes the session's play log.
class frmPlay : public QWidget, public PlayoutHost {
    Q_OBJECT

public:
    frmPlay(std::unique_ptr<Cadmer> player, std::unique_ptr<Cadmer> musicPlayer, QWidget* parent = nullptr);
    // Unloads the window when its load ran.
    ~frmPlay() override;

    // 1 while an output window is loaded.
    static int OutputWindowLoaded;
    // The output window from the start of its load to its unload, else nullptr.
    static frmPlay* loaded();

    void Form_Load();
    void Form_QueryUnload();
    void Form_Unload();
    // The exit path: query-unload, unload, then the window goes.
    void unloadWindow();

    // PlayTopVideo for a caller outside the queue: an error is shown, never raised.
    void startQueue();

    // The operator keys (P, Space, F5, F8, F9, F10, F12, C, D, X, L); `shift` is ignored.
    void Form_KeyDown(int keyCode, int shift);

    void SetMoviePositionS();
    void ArrangeOverlayHolders();
    void ParkMouseCursor();
    // The cursor's new x when it stands right of the primary screen (beyond
    // its width in pixels), or -1 when it stays.
    static int parkedCursorX(int cursorX, int screenWidth);

    Cadmer& Cadmer1() { return *m_player; }
    Cadmer& CadmerMP3() { return *m_music; }
    PlayoutQueue& queue() { return *m_queue; }
    FillerBlocks& fillers() { return *m_fillers; }
    BlankLiveSlots& blankLiveSlots() { return *m_slots; }
    NowPlayingName& nowPlayingName() { return *m_nowPlaying; }
    NowNextBar& nowNextBar() { return *m_nowNextBar; }
    ComingUpList& comingUp() { return *m_comingUp; }
    // The now/next bar (the operator's button and the bar timer) and the watching bar.
    void ShowComingBAR();
    void HideWatchingBar();

    // Timer handlers.
    void tmrPlayPoints_Timer();
    void tmrSeconds_Timer();
    void Timer1_Timer();
    void tmrForExiting_Timer();
    void tmrGapToShowControls_Timer();
    void tmrPOLL_Timer();
    void Timer4_Timer();
    void tmrFillerOver_Timer();
    void tmrBLANKorLIVE_Timer();

    QTimer* tmrPlayPoints;
    QTimer* tmrSeconds;
    QTimer* Timer1;
    QTimer* tmrForExiting;
    QTimer* tmrGapToShowControls;
    QTimer* tmrFillerOver;
    QTimer* tmrBLANKorLIVE;
    QTimer* tmrBannerAds;
    QTimer* tmrTBVertAds;
    QTimer* tmrPOLL;
    QTimer* Timer4;
    QTimer* tmrDCricket; // the typed score bar to its layer, every 100 ms while its panel is open

    QLabel* lblVideo0;
    QLabel* lblTimeCount;
    QWidget* picbanner;
    QWidget* picFLCContainer;
    FlcPlayer* MasFLCPlayer1;
    // The scroll band's graphic boxes: a strip ad's SWF graphic and a Flash ad.
    QWidget* picDeckLinkGraphic;
    FlashMovie* shockwaveDecklink;
    QWidget* picUCNSwf;
    FlashMovie* ShockUCN;
    QWidget* Chanlive;
    QWidget* picMagicBar;
    QWidget* picMagicBar2;
    QWidget* picPollswf;
    FlashMovie* shockPoll;
    QWidget* picCricketScore;
    FlashMovie* shockcricketscore;
    FlashMovie* ShockwaveFlash1; // the coming-up list
    QWidget* picBN;
    QWidget* picCaptionswf;
    FlashMovie* shCaptions; // the caption movie, inside picCaptionswf
    QWidget* PicShockwaveTimeBox;
    FlashMovie* ShockwaveTimeBox;
    QWidget* picYoureDecklink;
    FlashMovie* shockYouAreBar;
    QWidget* PICtapi;
    QWidget* PICControls;
    QWidget* picDirectCricketScore;
    FlashMovie* shockDirectScores;
    QWidget* picDirectFB;
    std::array<AnimatedGif*, 5> AniGIF1 {};
    std::array<QWidget*, 4> picLogoswf {};
    std::array<QWidget*, 4> picInfoLine {};
    std::array<QWidget*, 6> FlashNewsBox {};

    // Output-window marks reset at each load.
    int PIPIsRrunning = 0;
    int ScrollState = 0;
    QString ScrollEngineMode;
    bool F12Used = false;
    // The file lists the load fills (the fillers' and the music's lists are their players' own): info lines 1-4, logos 1-4.
    std::array<QStringList, 4> filInfoRTF, FileLogo;
    QString fillerStopTime;

    // PlayoutHost: the output window's own boxes and timers.
    void showOutputWindow() override;
    void setCurrentTitle(const QString& title) override;
    void setNowPlayingName(const QString& name) override;
    void HideMovieNameContinuous() override;
    void ShowMovieNameContinuous() override;
    void startPlayTimers() override;
    void stopPlayPoints() override;
    void yieldToEvents() override;
    void stopMusic() override;
    void startFillerTimer(const QString& stopTime) override;
    void stopFillerTimer() override;
    void startBlankOrLiveTimer() override;
    void startGapToShowControls() override;
    void setBannerAdsRunning(bool running) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keysHeldBack(int keyCode) const;
    void seekBy(double seconds);
    bool loadSetUp();
    void setPlayerMode();
    void startPollBox();
    void loadClockBox();
    void setClockTexts();
    FlashMovie* flash(const char* name, QWidget* parent);
    void checkpoint(const char* marker);
    QWidget* holder(const char* name, QWidget* parent = nullptr);

    std::unique_ptr<Cadmer> m_player;
    std::unique_ptr<Cadmer> m_music;
    std::unique_ptr<PlayoutQueue> m_queue;
    std::unique_ptr<FillerBlocks> m_fillers;
    std::unique_ptr<BlankLiveSlots> m_slots;
    std::unique_ptr<NowPlayingName> m_nowPlaying;
    std::unique_ptr<NowNextBar> m_nowNextBar;
    std::unique_ptr<ComingUpList> m_comingUp;
    EventLoopWatchdog* m_watchdog;
    // What the play-points tick wrote last, and the data folder it writes in,
    // watched: while neither changes, the tick writes and looks up nothing.
    DataFolderWatch* m_dataFolderWatch;
    std::optional<qint64> m_pointWritten, m_levelWritten;
    bool m_loaded = false;
    bool m_unloaded = false;
};
