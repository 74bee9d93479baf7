#pragma once

#include "PlaylistModel.h"
#include "media/AudioPreview.h"
#include "ui/ClockLabel.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class Cadmer;
class FlashMovie;
class OperatorLivePanels;
class OutputWindow;
class PlaylistModel;
class PlaylistReadBehind;
struct PlaylistRows;
class QCheckBox;
class QColor;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QToolButton;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

// The operator window: the playlist grid, the media library and the session
// buttons. One instance, held by Forms and reached through load() and loaded().
class frmMovieData : public QWidget {
    Q_OBJECT

public:
    // The loaded window, or nullptr.
    static frmMovieData* loaded();
    // Loads the window (running its load step) unless it is loaded.
    static frmMovieData& load();
    // Unloads it.
    static void unload();
    // Makes the main menu's Start and the auto start reach this window;
    // called once at start-up.
    static void registerAtStartUp();

    ~frmMovieData() override;

    // Grid and store.
    void PutGRIDHeadings();
    void SavePL(const QString& path, qint16 IsThisTheMainone);
    void OpenREF(const QString& path, qint16 IsThisTheMainFile);
    void JustSave();
    // A stop signal keeps what the operator changed in the list and did not
    // save, as the on-air save does (a list opened on air waits for Save).
    void keepUnsavedList();
    // Reloads the grid from the current playlist; when the file is the grid
    // less its first rows (the queue dropped what it played), only those rows go.
    void SHOWPLAYLIST();
    void cmdSave_Click();
    void cmdRestore_Click();

    // Editing.
    void cmdAdd_Click();
    void CmdIns_Click();
    void SelectX(qint32 inSeconds, qint32 outSeconds);
    void cmdMIMO_Click();
    void cmdMultiple_Click();
    void cmdRecalculate_Click();
    void txtStartTime_LostFocus();
    void cmdSetTime_Click();
    void mnuFixTime_Click();

    // Grid selection, clipboard and keys. Rows as the program counts them.
    void FlexG_MouseDown(Qt::MouseButton button, int row, int column, const QPoint& globalPos);
    void FlexG_MouseUp(int row);
    void FlexG_Click(int row);
    void FlexG_EnterCell(int row);
    // True when the key was one of the grid's commands.
    bool FlexG_KeyDown(int keyCode, int shift);
    void CopySelection();
    void PasteAdd();
    void PasteInsert();
    void DeleteRows();
    void EditEntryTag();
    void EditEntryMarks();
    void UpDown4_DownClick();
    void UpDown4_UpClick();
    // List files and list commands.
    void CD7(const QString& path);
    void CD8(const QString& path);
    void CD82(const QString& path);
    void OpenToClipBoard(const QString& path);
    void GAExit8();
    void ClearThisPlayList();
    void cmdClear_Click();
    void cmdExit_Click();
    void cmdNewPL_Click();
    void RenameEntryMediaFile();
    // The answer to the rename question: the new name without extension.
    void RenameEntryMediaFileTo(const QString& answer);
    // Entry marks.
    void MarkComingUp();
    void MarkVideoBar();
    void RemoveMarkings();

    // On-air transport and output tools.
    void cmdPause_Click();
    void cmdNextVideo_Click();
    void cmdRewind1_Click();
    void cmdForward_Click();
    void cmdConnectRemote_Click();
    void cmdMonitor_Click();
    void cmdStream_Click();
    void Command12_Click();
    // Puts the main video into its rectangle on the output.
    void SetAspectRatio();
    // 1 after Pause, 0 while the entry plays.
    qint16 FilmPaused = 0;
    // The output frame's width over its height, as the last SetAspectRatio found it.
    double FrameAspectRatio = 0;

    // Coming-up entry.
    void CmdComingUp_Click();
    void ListCUDates_Click(int row);
    // Magic bars: `which` 1 the upper bar, 2 the lower one; y inside the bar
    // or the preview box.
    void picMagicBar_MouseDown(int which, int y);
    void Picture2_DragDrop(int x, int y);
    void Command14_Click(); // Reset
    void Command6_Click(); // Save
    void ConvertMagicBarValuesToProportionsAndPut();

    // Previews and entry instructions.
    void fileMP3_Click();
    void Command40_Click(); // music: play from the start
    void Command23_Click(); // music: stop
    void cmdPlayViewLoadedFile_Click();
    void Command4_Click();
    void SoundCheck();
    void SetVideoInstru();
    // The mpv options of the music player (tests run it without sound).
    static AudioPreview::Options AudioPreviewOptions;

    // Library.
    void LoadCategories();
    void LoadExtraCategoriesIfAny();
    void RefreshCategories();
    void Combo1_Click(int index);
    void FileForTab_Click(int list);
    void FileForTab_DblClick(int list);
    void CheckClipBeforeAdd();
    void cmdBlank_Click();
    void cmdLive_Click();
    void cmdViewAllFormats_Click();
    void Command16_Click();
    // The wheel over the window while a grid has the focus (the hook's
    // operation): pages the grid the wheel belongs to (WheelGrid).
    void MouseWheel(qint32& MouseKeys, qint32& Rotation, qint32& Xpos, qint32& Ypos);
    // Focus of the playlist grid and of the day grid: the wheel is hooked
    // for this window while either has it.
    void FlexG_GotFocus();
    void FlexG_LostFocus();

    // Session.
    void cmdStartPlaylist_Click();
    void cmdStartLive_Click();
    void cmdStopSession_Click();
    void HideOrShowCetainButtonsForSession();
    void ShowCertainButtonsOnStopSession();
    void GA11();
    void Timer1_Timer();
    void Timer2_Timer();
    // Starts the on-air clock (Timer1) in step with the window's clock (Timer2).
    void startOnAirClock();
    void cmdResetTimer_Click();
    void PictureShield_Click();
    void LoadPlayAviTIMEBASED();
    void Form_Activate();
    void SSTab2_Click(int tab);
    // The cover's "Please Wait... or Click here...": the click takes the cover away.
    void Label19_Click();
    // The output window while a session has it loaded, else nullptr.
    OutputWindow* outputWindow() const { return m_output.get(); }
    // The live and chroma panels the window hosts (a face that does nothing without them).
    OperatorLivePanels& livePanels();

    // Grid rows as the program counts them: row 0 is the heading row.
    int Rows() const;
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    // The chosen library item and the window fields other windows read.
    qint16 hotcat = 0;
    qint16 HotCat4Extra = 0;
    QString lblSelectedfile_Caption;
    QString MoreFFile;
    QStringList ExtraFolderPaths; // element k - 1 is extra category k
    QString ListRunningSeconds = "0";
    qint16 PlaylistModified = 0;
    qint32 FirstEntryPlayedSeconds = 0;
    double SecondsToProgStart = 0;
    qint16 LogoBoxesArmed = 0;
    int PreviewListIndex = -1;
    // The row last clicked or entered (0: none); the mark commands work on it.
    int HOTRECORD = 0;
    // Which grid the mouse wheel scrolls: 0 the playlist grid, 1 the day grid.
    int WheelGrid = 0;
    // The copy buffer: whole rows with their Time and File colours.
    QList<PlaylistModel::Row> GridCopy;

    // Controls.
    QTabWidget* SSTab2 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QWidget *Picture6 = nullptr, *Picture7 = nullptr, *picOnlineChanges = nullptr, *Picture19 = nullptr;
    QTableView* FlexG = nullptr;
    PlaylistModel* FlexGModel = nullptr; // the rows FlexG shows
    // The selected row range: the row last clicked or entered, and the row the
    // mouse was released on.
    QLabel *LabelFrom = nullptr, *LabelTo = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction *mnuCopy = nullptr, *mnuPasteAdd = nullptr, *mnuPasteInsert = nullptr, *mnuCopy2File = nullptr,
            *mnuAddFromFile = nullptr, *mnuInsertFromFile = nullptr, *mnuFixTime = nullptr,
            *mnuShowComing = nullptr, *mnuvdoBar = nullptr, *mnuRemov = nullptr, *mnuInstruction = nullptr;
    QPushButton* Command9 = nullptr; // "Delete"
    QToolButton *UpDown4Up = nullptr, *UpDown4Down = nullptr;
    std::array<QListWidget*, 13> FileForTab {};
    QComboBox* Combo1 = nullptr;
    QLabel* LabelMessage = nullptr;
    QWidget* Picture11 = nullptr;
    QWidget *Picture1 = nullptr, *Picture2 = nullptr, *PicSwf = nullptr, *Picture9 = nullptr, *Picture12 = nullptr;
    QWidget* Picture16 = nullptr;
    QWidget* Picture10 = nullptr;
    QWidget* PictureCover = nullptr;
    QWidget* PictureShield = nullptr;
    QWidget* PictureMP3 = nullptr;
    QLabel *Label1 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label19 = nullptr;
    QLabel *Label31 = nullptr, *lblExtension = nullptr, *lblMovDurn = nullptr, *lblAMfrom = nullptr,
           *lblAMto = nullptr;
    QLabel *lblProgFrom = nullptr, *lblProgTo = nullptr, *lblTotalDurn = nullptr;
    ClockLabel* lblUnplayedDurn = nullptr;
    ClockLabel* lblCurrentTime = nullptr;
    QLabel* lblTBTime = nullptr;
    // "Alerts": opens today's alerts; its caption counts those that stand.
    QPushButton* cmdAlerts = nullptr;
    std::array<QWidget*, 4> Line {};
    QLineEdit* txtStartTime = nullptr;
    QLineEdit* txtalbum = nullptr;
    QCheckBox* Check1 = nullptr;
    std::array<QCheckBox*, 4> chkLogo {};
    QPushButton *cmdStartPlaylist = nullptr, *cmdStartLive = nullptr, *cmdStopSession = nullptr,
                *cmdExit = nullptr, *cmdMonitor = nullptr, *cmdStream = nullptr;
    QPushButton *cmdAdd = nullptr, *CmdIns = nullptr, *cmdMIMO = nullptr, *cmdMultiple = nullptr,
                *cmdBlank = nullptr, *cmdLive = nullptr;
    QPushButton *cmdSave = nullptr, *cmdRestore = nullptr, *cmdNewPL = nullptr, *cmdRecalculate = nullptr,
                *cmdSetTime = nullptr, *cmdResetTimer = nullptr, *CommandLoad = nullptr, *cmdClear = nullptr,
                *Command37 = nullptr;
    QPushButton *cmdRefresh = nullptr, *cmdViewAllFormats = nullptr, *Command16 = nullptr,
                *cmdPlayViewLoadedFile = nullptr;
    QPushButton *Command12 = nullptr, *Command20 = nullptr, *Command21 = nullptr, *Command22 = nullptr,
                *Command29 = nullptr, *Command43 = nullptr, *cmdFineTune = nullptr, *cmdFootBall = nullptr,
                *cmdCricketScore = nullptr, *cmdCricketScores2 = nullptr, *cmdPlayVideoDuringLive = nullptr;
    QPushButton *cmdPause = nullptr, *cmdMovieName = nullptr, *cmdPIP = nullptr, *cmdRandomFillers = nullptr,
                *cmdNextVideo = nullptr, *cmdRewind1 = nullptr, *cmdComingUpBar = nullptr,
                *cmdConnectRemote = nullptr, *cmdForward = nullptr;
    std::array<QPushButton*, 4> cmdStart {};
    std::array<QPushButton*, 4> cmdInputSet {};
    QTimer *Timer1 = nullptr, *Timer2 = nullptr;
    QPushButton* CmdComingUp = nullptr;
    FlashMovie* ShockwaveFlash1 = nullptr; // the coming-up animation
    QListWidget* ListCUDates = nullptr;
    QWidget *picMagicBar = nullptr, *picMagicBar2 = nullptr;
    QPushButton *Command14 = nullptr, *Command6 = nullptr;
    QPushButton *Command5 = nullptr, *cmdSetInfoLines = nullptr, *cmdSetBNEws = nullptr, *Command7 = nullptr,
                *cmdSetWeather = nullptr, *cmdSetLogos = nullptr, *cmdSetPositions = nullptr,
                *cmdShortCuts = nullptr, *Command2 = nullptr;
    QListWidget* fileMP3 = nullptr;
    AudioPreview* ActiveMovieMP3 = nullptr; // made at the first choice of a file
    QPushButton *Command40 = nullptr, *Command23 = nullptr, *Command4 = nullptr;
    QCheckBox* chkPlayWithVolume = nullptr;
    Cadmer* CadmerLoad = nullptr;

private:
    frmMovieData();
    // Tells Forms how to load this window.
    static void registerWindow();
    void buildControls();
    // From the first time the window is narrowed beside the output, its controls scroll within it.
    void scrollWhenNarrowed();
    void buildLibrary(QWidget* page);
    void buildSessionPanel();
    void connectHandlers();
    void buildGridCommands(QWidget* page);
    void connectGrid();
    void connectListCommands();
    void connectTransport();
    void buildComingUp();
    void buildMagicBars();
    void placeMagicBars();
    void buildPreviews();
    void buildEditorButtons();
    void arrangeOnlineChanges();
    void keepTheOutputOnTheOnlyDisplay();
    void connectEditorButtons();
    void fillMusicList();
    void pressOutputKey(int keyCode);
    // The selection labels in order; false when it starts at the heading row.
    bool orderedSelection(int& first, int& last);
    int currentRow() const;
    void setMarks(const char* vdot, const char* comt, const QColor& colour);
    void SaveFromClipBoard(const QString& path);
    // Hides the window, and unloads it unless a session needs it; then the main menu.
    void leave();
    void Form_Load();
    void applyEditionLayout();
    void reportLoadError(int number, const QString& text);
    QString playlistFormatMessage() const;

    // Grid helpers.
    // The day schedule's grid, when its panel is laid in.
    QTableView* dayGrid() const;
    void connectDayGrid();
    void scrollGridTo(int topRow);
    void markOnAir(const QColor& colour, bool bold);
    // Puts the rows `read` gives into the grid as a load of playlist `path`,
    // with their colours and the totals.
    void showRows(const QString& path, const std::function<PlaylistRows()>& read);
    // Shows and logs, once for the same damage, the damaged records a load found.
    void reportDamagedRows(const QString& path, const QList<int>& rows);
    // The current playlist goes into the grid behind the UI thread; false
    // when it must be read here.
    bool showPlaylistBehind();
    void takePlaylistRead();
    // The load step's part after the list is in the grid.
    void showListLoaded();
    void showFirstStart();
    // The totals of the rows; without `recalculateMarkedTimes` a last row
    // marked COPIED or MULTI leaves the start times (and the file) as they are.
    void showTotals(bool recalculateMarkedTimes = true);
    bool dropPlayedRows();
    // SHOWPLAYLIST whatever the grid holds.
    void showQueue();
    // An entry of the queue is on air in a session of the queue.
    bool queueOnAir() const;
    // Puts `entry` before the rows, as the entry on air.
    void putFirst(const PlaylistEntry& entry);
    // Row 1 loses the on-air look.
    void unmarkFirst();
    // The queue moved on while the grid holds a list of the operator's own:
    // the row of the entry that left goes, the next entry on air becomes row 1.
    void followQueue();
    // Restore's copy of the backup over the queue; on air after the entry on air.
    void restoreBackup();
    void addRow(int beforeRow, const QStringList& cells);

    // Session steps.
    void fillLogoBoxes();
    void LoadNPlay();
    void SkipTimeBarred(double elapsed);
    void LoadPlayAvi();
    void chooseOutputDisplay();
    void placeOutputWindow();
    void EnablePlaylistOnAirButtons();
    void SetLiveOnAirButtons();
    void checkpoint(const QString& label);
    void setAddInsertEnabled(bool enabled);
    // The output shows black from the start of a Stop until its window goes.
    void blackOutOutput();

    // The resume point: 0, and point.txt gone.
    void forgetResumePoint();
    // Another entry became row 1: its resume point is 0, unless the queue
    // has an entry on air, whose point it stays.
    void firstEntryReplaced();
    // The session's queue has no entry left (its last one ended).
    bool queueRanOut() const;
    // The grid's rows are the queue file as last loaded or saved, unchanged.
    bool gridShowsQueue() const;
    // The grid's list becomes the queue, from its first entry's start.
    void queueTheGrid();

    QString MagicBarTopText[2]; // the upper and lower bar's top as text
    int MagicBarGrabY = 0;
    int MagicBarDragged = 0;
    QObject* m_gridEvents = nullptr; // the grid's key and mouse filter
    std::unique_ptr<OutputWindow> m_output;
    // The output window's load lets events run; a Stop pressed then waits for its end.
    bool m_loadingOutput = false;
    bool m_stopAfterLoad = false;
    OperatorLivePanels* m_livePanels = nullptr; // a child widget of the window's pages
    QString m_chromaExtension;
    // The entry the rename question is about: its row, old name and folder.
    struct RenameRequest {
        int row = 0;
        int cat = 0;
        QString oldName, folder;
    } m_rename;
    // The current playlist failed to load: it is left as it is, and no
    // playlist session starts from it.
    bool m_playlistUnreadable = false;
    // Row 1 stands for the queue's record 1, the entry on air: the grid shows
    // the queue, or the operator's list put after that entry.
    bool m_rowOneIsQueueTop = false;
    // The rows after row 1 are a list opened on air and not saved yet: they
    // follow whatever entry is on air, and go on air only when saved.
    bool m_listOpenedOnAir = false;
    bool m_toldOfOneDisplay = false;
    size_t m_damageTold = 0; // the damage told last (see reportDamagedRows)
    // The current playlist being read behind the UI thread at the window's opening.
    std::unique_ptr<PlaylistReadBehind> m_playlistRead;
};
