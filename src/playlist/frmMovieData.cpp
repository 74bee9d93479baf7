#include "frmMovieData.h"

#include "OperatorLivePanels.h"
#include "OperatorPanels.h"
#include "OutputWindow.h"
#include "PlaylistModel.h"
#include "PlaylistRead.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/Forms.h"
#include "core/MenuTargets.h"
#include "core/OperatorStop.h"
#include "core/Settings.h"
#include "media/Cadmer.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "ui/BackgroundPainter.h"
#include "ui/ClickWatch.h"
#include "ui/ControlColor.h"

#include <QFont>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString WindowName = QStringLiteral("frmMovieData");

using CPICKERmodColor::RGB;

constexpr qint32 WindowColour = RGB(212, 211, 206);

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, QLayout* layout = nullptr)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (layout) layout->addWidget(b);
    return b;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent, QLayout* layout = nullptr)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    if (layout) layout->addWidget(l);
    return l;
}

// Digits, blanks and separators need no text shaping: without it the
// rewrite of a clock every second costs a fraction of the shaped one.
void withoutShaping(QWidget* box)
{
    QFont font = box->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    box->setFont(font);
}

// A box rewritten every second is sized once for its widest text: a new
// text then repaints the box without laying the window out again.
ClockLabel* tickingLabel(const QString& name, const QString& widest, QWidget* parent, QLayout* layout)
{
    auto* l = new ClockLabel(widest, parent);
    l->setObjectName(name);
    if (layout) layout->addWidget(l);
    withoutShaping(l);
    l->setFixedSize(l->sizeHint());
    return l;
}

QWidget* panel(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

}

frmMovieData* frmMovieData::loaded() { return Forms::find<frmMovieData>(WindowName); }

void frmMovieData::registerWindow()
{
    Forms::registerWindow(WindowName, [] {
        auto* window = new frmMovieData();
        window->Form_Load();
        return window;
    });
}

frmMovieData& frmMovieData::load()
{
    if (!Forms::isRegistered(WindowName)) registerWindow();
    return *Forms::load<frmMovieData>(WindowName);
}

void frmMovieData::unload() { Forms::unload(WindowName); }

void frmMovieData::registerAtStartUp()
{
    registerWindow();
    MenuTargets::setStartPlay([] { load().cmdStartPlaylist_Click(); });
    MenuTargets::setStartLive([] { load().cmdStartLive_Click(); });
}

frmMovieData::frmMovieData()
{
    setObjectName("frmMovieData");
    buildControls();
    connectHandlers();
}

namespace {

// Scrolls only when the window is narrowed on purpose (a smaller minimum set
// on it): until then the window takes its controls' own sizes, as it did
// without the scrolling.
class ScrollWhenSmaller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return widget() ? widget()->minimumSizeHint() : QScrollArea::minimumSizeHint();
    }
};

}

// Narrowed beside the output on one display, the window keeps every control
// within reach: its controls scroll within it rather than being cut off.
void frmMovieData::scrollWhenNarrowed()
{
    if (findChild<QScrollArea*>(QStringLiteral("operatorScroll"), Qt::FindDirectChildrenOnly)) return;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("operatorControls"));
    const QList<QWidget*> loose = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The layout moves with every control it lays out; the panels laid over
    // them by hand follow, in their stacking order and as they were shown.
    // The margins a window's layout has, not a child's.
    const QMargins margins = layout()->contentsMargins();
    content->setLayout(layout());
    content->layout()->setContentsMargins(margins);
    for (QWidget* child : loose) {
        if (child->parentWidget() != this) continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(content);
        child->setGeometry(place);
        child->setHidden(hidden);
    }
    auto* scroll = new ScrollWhenSmaller(this);
    scroll->setObjectName(QStringLiteral("operatorScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    // The window's own fill shows through, as the boxes that paint it expect.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(scroll);
}

frmMovieData::~frmMovieData()
{
    Session.OperatorWindowLoaded = 0;
    // The start time box loses the focus while the window is taken down: its
    // handler must not run on a window that is half gone.
    txtStartTime->disconnect(this);
    // A list still being read is waited for; the word that it is there goes with the window.
    m_playlistRead.reset();
    // The grid's events stop reaching handlers of a window being taken down.
    delete m_gridEvents;
    // The preview player owns its picture widget, which sits among ours:
    // it goes first so that the widget is not deleted twice.
    delete CadmerLoad;
}

void frmMovieData::buildControls()
{
    auto* top = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    top->addLayout(header);
    Label1 = label("Label1", "Select the video files and add them to the playlist", this, header);
    Label5 = label("Label5", "800x600", this, header);
    Label5->hide();
    lblCurrentTime = tickingLabel("lblCurrentTime", "00/00/0000 00:00:00", this, header);
    lblCurrentTime->clear();
    // Over the window's own plain fill the clock paints that fill itself,
    // and its ticks leave the window behind it alone.
    lblCurrentTime->setAttribute(Qt::WA_OpaquePaintEvent);
    lblTBTime = label("lblTBTime", "", this, header);
    // Today's alerts, at the top right, clear of the grid and of the alert banner.
    cmdAlerts = button("cmdAlerts", "Alerts", this, header);
    cmdAlerts->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cmdAlerts->setToolTip(
        QStringLiteral("Today's alerts: when the picture or the sound went off air, and for how long"));
    connect(cmdAlerts, &QPushButton::clicked, this, [] { Forms::show(QStringLiteral("frmAlertList")); });

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName("SSTab2");
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    body->addWidget(SSTab1, 2);
    body->addWidget(SSTab2, 5);

    Picture6 = panel("Picture6", SSTab2);
    Picture7 = panel("Picture7", SSTab2);
    picOnlineChanges = panel("picOnlineChanges", SSTab2);
    Picture19 = panel("Picture19", SSTab2);
    SSTab2->addTab(Picture6, " Live Video ");
    SSTab2->addTab(Picture7, " Play List ");
    SSTab2->addTab(picOnlineChanges, " Online Changes ");
    SSTab2->addTab(Picture19, " Chroma Keying ");

    // Live Video page: the input buttons.
    auto* live = new QGridLayout(Picture6);
    for (int i = 0; i < 4; ++i) {
        cmdInputSet[i] = button(QString("cmdInputSet%1").arg(i + 1), "", Picture6);
        cmdStart[i] = button(QString("cmdStart%1").arg(i + 1), QString("INPUT %1").arg(i + 1), Picture6);
        live->addWidget(cmdStart[i], i, 0);
        live->addWidget(cmdInputSet[i], i, 1);
    }
    cmdPlayVideoDuringLive = button("cmdPlayVideoDuringLive", "Play", Picture6);
    live->addWidget(cmdPlayVideoDuringLive, 4, 0);

    // Play List page.
    auto* pl = new QVBoxLayout(Picture7);
    auto* times = new QHBoxLayout;
    pl->addLayout(times);
    label("lblStartCaption", "Start Time", Picture7, times);
    txtStartTime = new QLineEdit("060000", Picture7);
    txtStartTime->setObjectName("txtStartTime");
    withoutShaping(txtStartTime);
    // The row is full: without a width of its own the box would show a digit or two of the time.
    txtStartTime->setMinimumWidth(
        txtStartTime->minimumSizeHint().width() + txtStartTime->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    times->addWidget(txtStartTime);
    cmdSetTime = button("cmdSetTime", "Now", Picture7, times);
    cmdResetTimer = button("cmdResetTimer", "Reset", Picture7, times);
    cmdRecalculate = button("cmdRecalculate", "Recal", Picture7, times);
    QLabel* fromCaption = label("lblProgFromCaption", "Programmed From", Picture7, times);
    lblProgFrom = label("lblProgFrom", "0000", Picture7, times);
    QLabel* toCaption = label("lblProgToCaption", "Programmed Till", Picture7, times);
    lblProgTo = label("lblProgTo", "", Picture7, times);
    // On a small screen the row is squeezed: the captions and the programme's
    // date and time keep room for their whole text.
    for (QLabel* caption : { fromCaption, toCaption })
        caption->setMinimumWidth(caption->sizeHint().width());
    for (QLabel* time : { lblProgFrom, lblProgTo })
        time->setMinimumWidth(time->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")));
    lblTotalDurn = label("lblTotalDurn", "0", Picture7, times);
    lblUnplayedDurn = tickingLabel("lblUnplayedDurn", "-000000000", Picture7, times);
    lblUnplayedDurn->setText("0");

    FlexG = new QTableView(Picture7);
    FlexG->setObjectName("FlexG");
    FlexGModel = new PlaylistModel(FlexG);
    FlexG->setModel(FlexGModel);
    FlexG->setSelectionBehavior(QAbstractItemView::SelectRows);
    FlexG->setSelectionMode(QAbstractItemView::ContiguousSelection);
    FlexG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The column widths are the grid's own, made for a small sans-serif face:
    // with the desktop's larger default the start times would be cut.
    FlexG->setFont(QFont(QStringLiteral("Arial"), 8));
    FlexG->verticalHeader()->hide();
    FlexG->verticalHeader()->setDefaultSectionSize(20);
    auto* gridRow = new QHBoxLayout;
    pl->addLayout(gridRow, 1);
    gridRow->addWidget(FlexG, 1);
    buildGridCommands(Picture7);
    auto* arrows = new QVBoxLayout;
    gridRow->addLayout(arrows);
    arrows->addWidget(UpDown4Up);
    arrows->addWidget(UpDown4Down);
    arrows->addStretch();

    auto* preview = new QHBoxLayout;
    pl->addLayout(preview);
    Picture2 = panel("Picture2", Picture7);
    auto* previewBox = new QVBoxLayout(Picture2);
    CadmerLoad = Players::make(this);
    CadmerLoad->setObjectName("CadmerLoad");
    previewBox->addWidget(CadmerLoad->widget());
    CadmerLoad->widget()->setMinimumSize(160, 120);
    preview->addWidget(Picture2);
    Picture1 = panel("Picture1", Picture7);
    auto* blankBox = new QVBoxLayout(Picture1);
    Label6 = label("Label6", "", Picture1, blankBox);
    Label7 = label("Label7", "", Picture1, blankBox);
    Picture1->hide();
    preview->addWidget(Picture1);
    PicSwf = panel("PicSwf", Picture7);
    PicSwf->hide();
    preview->addWidget(PicSwf);
    buildMagicBars();
    auto* bars = new QVBoxLayout;
    preview->addLayout(bars);
    bars->addWidget(Command14);
    bars->addWidget(Command6);
    bars->addStretch();

    auto* item = new QVBoxLayout;
    preview->addLayout(item, 1);
    Label31 = label("Label31", "", Picture7, item);
    lblExtension = label("lblExtension", "", Picture7, item);
    lblMovDurn = label("lblMovDurn", "0", Picture7, item);
    lblAMfrom = label("lblAMfrom", "0", Picture7, item);
    lblAMto = label("lblAMto", "0", Picture7, item);
    txtalbum = new QLineEdit(Picture7);
    txtalbum->setObjectName("txtalbum");
    txtalbum->hide();
    item->addWidget(txtalbum);

    auto* edit = new QHBoxLayout;
    pl->addLayout(edit);
    cmdAdd = button("cmdAdd", "Add", Picture7, edit);
    CmdIns = button("CmdIns", "Insert", Picture7, edit);
    cmdMIMO = button("cmdMIMO", "Mark In/Out", Picture7, edit);
    cmdMultiple = button("cmdMultiple", "Multiple", Picture7, edit);
    cmdBlank = button("cmdBlank", "Blank", Picture7, edit);
    cmdLive = button("cmdLive", "Live", Picture7, edit);
    cmdPlayViewLoadedFile = button("cmdPlayViewLoadedFile", "Play", Picture7, edit);
    // The playlist's file and timing commands on a row of their own, so that
    // every caption shows whole on a small screen.
    auto* store = new QHBoxLayout;
    pl->addLayout(store);
    cmdSave = button("cmdSave", "Save", Picture7, store);
    cmdRestore = button("cmdRestore", "Restore", Picture7, store);
    cmdNewPL = button("cmdNewPL", "Offline", Picture7, store);
    Command37 = button("Command37", "Save As", Picture7, store);
    CommandLoad = button("CommandLoad", "Open", Picture7, store);
    cmdClear = button("cmdClear", "Clear", Picture7, store);
    Command9 = button("Command9", "Delete", Picture7, store);
    CmdComingUp = button("CmdComingUp", "Coming Up", Picture7, store);
    buildComingUp();
    Command29 = button("Command29", "Align to System Time", Picture7, store);
    Command43 = button("Command43", "Time based", Picture7, store);
    Command43->hide();
    for (QPushButton* b : { cmdAdd, CmdIns, cmdMIMO, cmdPlayViewLoadedFile })
        b->setEnabled(false);
    Picture16 = panel("Picture16", Picture7);
    // Laid over the page: the page's own controls must not show through it.
    Picture16->setAutoFillBackground(true);
    Picture16->hide();

    // Online Changes page: the on-air buttons the session enables.
    auto* online = new QGridLayout(picOnlineChanges);
    int n = 0;
    for (auto [slot, name, caption] : std::initializer_list<std::tuple<QPushButton**, const char*, const char*>> {
             { &cmdPause, "cmdPause", "Pause" }, { &cmdMovieName, "cmdMovieName", "Movie Name" },
             { &cmdPIP, "cmdPIP", "PIP" }, { &cmdRandomFillers, "cmdRandomFillers", "Random" },
             { &cmdNextVideo, "cmdNextVideo", "Next" }, { &cmdRewind1, "cmdRewind1", "Rewind" },
             { &cmdComingUpBar, "cmdComingUpBar", "Coming Up" },
             { &cmdConnectRemote, "cmdConnectRemote", "Connect" }, { &cmdForward, "cmdForward", "Forward" },
             { &Command12, "Command12", "Live Views" } }) {
        *slot = button(name, caption, picOnlineChanges);
        online->addWidget(*slot, n / 5, n % 5);
        ++n;
    }
    for (int i = 0; i < 4; ++i) {
        chkLogo[i] = new QCheckBox(QString("Logo %1").arg(i + 1), picOnlineChanges);
        chkLogo[i]->setObjectName(QString("chkLogo%1").arg(i + 1));
        online->addWidget(chkLogo[i], 2, i);
    }
    PictureMP3 = panel("PictureMP3", picOnlineChanges);
    online->addWidget(PictureMP3, 3, 0);
    buildPreviews();
    edit->addWidget(Command4);
    edit->addWidget(chkPlayWithVolume);
    for (int i = 0; i < 4; ++i) {
        Line[i] = panel(QString("Line%1").arg(i + 1), this);
        Line[i]->hide();
    }

    buildLibrary(SSTab1);
    buildSessionPanel();
    buildEditorButtons();
    top->addWidget(Picture10);

    PictureShield = panel("PictureShield", this);
    PictureShield->hide();
    PictureCover = panel("PictureCover", this);
    Label19 = label("Label19", "Please Wait... or Click here...", PictureCover);
    PictureCover->hide();

    for (auto [slot, name, caption] : std::initializer_list<std::tuple<QPushButton**, const char*, const char*>> {
             { &Command20, "Command20", "Ad Wizard" }, { &Command21, "Command21", "Movie Wiz" },
             { &Command22, "Command22", "Cricket" }, { &cmdFineTune, "cmdFineTune", "Fine Tune" },
             { &cmdFootBall, "cmdFootBall", "FootBall" }, { &cmdCricketScore, "cmdCricketScore", "Live Score" },
             { &cmdCricketScores2, "cmdCricketScores2", "Cricket" } })
        *slot = button(name, caption, Picture10, Picture10->layout());
    cmdFootBall->hide();
    cmdCricketScores2->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1000);
    m_livePanels = OperatorLivePanels::build(*this);
}

OperatorLivePanels& frmMovieData::livePanels()
{
    static OperatorLivePanels none;
    return m_livePanels ? *m_livePanels : none;
}

void frmMovieData::buildSessionPanel()
{
    Picture10 = panel("Picture10", this);
    auto* row = new QHBoxLayout(Picture10);
    cmdStartPlaylist = button("cmdStartPlaylist", "Start Play", Picture10, row);
    cmdStartLive = button("cmdStartLive", "Start Live", Picture10, row);
    cmdStopSession = button("cmdStopSession", "Stop", Picture10, row);
    cmdExit = button("cmdExit", "Exit", Picture10, row);
    cmdMonitor = button("cmdMonitor", "Monitor", Picture10, row);
    cmdStream = button("cmdStream", "Stream", Picture10, row);
    Check1 = new QCheckBox("Play in First Output", Picture10);
    Check1->setObjectName("Check1");
    row->addWidget(Check1);
    cmdStopSession->setEnabled(false);
    cmdMonitor->setEnabled(false);
    cmdStream->setEnabled(false);
}

void frmMovieData::SSTab2_Click(int tab)
{
    Picture16->setVisible(tab == 1 && Settings.playout.TimeBasedPlayout == 1);
    Picture16->raise();
    SSTab1->setVisible((tab == 0 || tab == 1) && !(tab == 1 && Picture16->isVisible()));
    if (tab == 0 && (App.EditionNews || App.EditionNewsPro)) {
        Picture9->show();
        Picture12->hide();
    }
}

void frmMovieData::Label19_Click() { PictureCover->hide(); }

void frmMovieData::Form_Activate()
{
    move(0, y());
    cmdMonitor->setText("Monitor");
    if (Settings.playout.TimeBasedPlayout == 1) {
        Picture16->hide();
        Picture16->setVisible(SSTab2->currentIndex() == 1);
        Picture16->raise();
    }
    if (Session.OutputWindowActive == -1 && (Session.PlaylistOnAir == 1 || Session.LiveSessionActive == 1))
        cmdStopSession->setEnabled(true);
}

void frmMovieData::Form_Load()
{
    // 1. The radio edition keeps no live controls.
    if (App.EditionRadio) {
        for (QWidget* w : std::initializer_list<QWidget*> {
                 Check1, Command20, Command21, cmdFineTune, cmdStartLive, cmdMonitor, cmdStream })
            w->hide();
        SSTab2->setTabVisible(0, false);
    }
    // 2. The output resolution.
    static const QHash<int, QString> resolutions { { 1920, "1920x1080" }, { 720, "720x576" }, { 1280, "1280x720" },
        { 1024, "1024x768" }, { 800, "800x600" }, { 576, "720x576" } };
    if (resolutions.contains(App.Resolution)) {
        Label5->setText(resolutions.value(App.Resolution));
        Label5->show();
    }
    for (QPushButton* b : cmdInputSet)
        b->setText("");
    if (App.EditionNewsPro) cmdCricketScores2->show();
    // 5. The window's colour; both tab strips, pages and all, are painted
    // solid in it by the control-background painter.
    QPalette own = palette();
    own.setColor(QPalette::Window, CPICKERmodColor::toQColor(WindowColour));
    setPalette(own);
    setAutoFillBackground(true);
    for (QTabWidget* strip : { SSTab1, SSTab2 }) {
        SubClassControl::SetStyle(strip, 0);
        SubClassControl::SetSolidColor(strip, WindowColour);
        SubClassControl::HookControl(strip);
    }

    // 6. Time-based playout hides the start-time controls; otherwise the
    // offline-list button goes.
    if (Settings.playout.TimeBasedPlayout == 1) {
        Label1->setText("Select and add the video files and save as Movie/Ad Playlist...");
        for (QWidget* w : std::initializer_list<QWidget*> { txtStartTime, cmdSetTime, cmdResetTimer, cmdRecalculate })
            w->hide();
    } else {
        cmdNewPL->hide();
    }
    Picture2->show();
    cmdFootBall->setVisible(App.EditionSports || App.EditionMoviePlus);

    // 12. The live and sports editions play by the list, whatever the file says.
    if (App.EditionLive || App.EditionSports) Settings.playout.TimeBasedPlayout = 0;
    if (Settings.playout.TimeBasedPlayout == 1) {
        lblTBTime->setText(Vb::dateText(QDate::currentDate()));
        SSTab1->hide();
        Picture16->show();
        Command43->show();
        cmdSave->hide();
        Command29->hide();
    }
    const QString names[4] { Settings.live.FriendlyName1, Settings.live.FriendlyName2, Settings.live.FriendlyName3,
        Settings.live.FriendlyName4 };
    // An input not named yet keeps the design caption, so that its button says which input it sets.
    for (int i = 0; i < 4; ++i)
        cmdInputSet[i]->setText(names[i].isEmpty() ? QString("Live %1").arg(i + 1) : names[i]);
    setWindowTitle(QString("Corvane %1 VER: %2.%3.%4")
                       .arg(App.EditionDisplayName)
                       .arg(PELLIOR_VERSION_MAJOR)
                       .arg(PELLIOR_VERSION_MINOR)
                       .arg(PELLIOR_VERSION_REVISION));
    if (App.NativeResolutionMode) Check1->hide();

    applyEditionLayout();
    keepTheOutputOnTheOnlyDisplay();
    LoadCategories();
    LoadExtraCategoriesIfAny();
    OperatorPanels::buildAll(*this);
    arrangeOnlineChanges();
    connectDayGrid();

    Session.OperatorWindowLoaded = -1;
    placeMagicBars();
    fillMusicList();
    txtStartTime->setText(Settings.run.FirstItemPlayTime.isEmpty() ? TimeText::compact(QTime::currentTime())
                                                               : Settings.run.FirstItemPlayTime);
    lblProgTo->setText(Settings.playout.TimeBasedPlayout == 1 ? "00:00:00" : TimeText::full(TimeText::now()));
    m_chromaExtension = Settings.live.ChromaImage[0].right(3).toUpper();
    PlaylistModified = 0;
    PutGRIDHeadings();

    try {
        // On air, the window shows at once and the list follows when it is
        // read: a long one read here would hold the output.
        const bool behind
            = Settings.playout.TimeBasedPlayout != 1 && Session.SessionRunning && showPlaylistBehind();
        if (!behind) {
            if (Settings.playout.TimeBasedPlayout != 1) SHOWPLAYLIST();
            showListLoaded();
        }
        // f. The shortcut bar loads unseen, at its place; its "Short Cuts"
        // button shows it.
        QWidget* shortcuts = Forms::load("frmToolsGoto", "Short Cuts");
        shortcuts->move(5500 / 15, shortcuts->y());
        SSTab2->setTabVisible(2, false);
        SSTab2->setTabVisible(3, false);
        show();
    } catch (const RuntimeError& e) {
        reportLoadError(e.number(), e.text());
    }
    Timer2->start();
}

void frmMovieData::showListLoaded()
{
    if (lblProgFrom->text().startsWith("0000"))
        lblProgFrom->setText(Settings.playout.TimeBasedPlayout == 1 ? "00:00:00" : TimeText::full(TimeText::now()));
    if (Rows() >= 2 && Session.SessionRunning) {
        markOnAir(PlaylistGrid::OnAirText, FlexGModel->row(0).fileBold);
        FlexG->setCurrentIndex({});
    }
}

void frmMovieData::applyEditionLayout()
{
    const bool news = App.EditionNews || App.EditionNewsPro;
    if (news) {
        Command21->setText("News Wiz");
        Picture9->show();
        Picture12->hide();
        constexpr qint32 panelColour = RGB(40, 50, 170), buttonColour = RGB(0, 175, 240);
        ControlColor::setBackColor(Picture10, panelColour);
        ControlColor::setBackColor(Check1, panelColour);
        ControlColor::setForeColor(Check1, RGB(255, 255, 255));
        for (QWidget* b : std::initializer_list<QWidget*> { cmdStartLive, cmdStopSession, cmdExit, cmdStartPlaylist })
            ControlColor::setBackColor(b, buttonColour);
        cmdStartPlaylist->show();
        SSTab2->setCurrentIndex(1);
        SSTab1->setCurrentIndex(0);
        cmdStartLive->hide();
    }
    if (App.EditionMoviePlus) Command22->show();
    if (App.EditionSports) {
        cmdCricketScore->hide();
        cmdFootBall->show();
    }
    if (App.EditionLive || App.EditionSports) {
        ControlColor::setBackColor(Picture10, RGB(160, 50, 60));
        ControlColor::setBackColor(Check1, RGB(160, 50, 60));
        ControlColor::setForeColor(Check1, RGB(255, 255, 255));
        for (QWidget* b : std::initializer_list<QWidget*> { cmdStartLive, cmdStopSession, cmdExit })
            ControlColor::setBackColor(b, RGB(230, 190, 190));
        Settings.playout.TimeBasedPlayout = 1;
        SSTab2->setTabVisible(1, false);
        SSTab2->setTabVisible(3, false);
        cmdStartPlaylist->hide();
        SSTab2->setCurrentIndex(0);
        SSTab1->setCurrentIndex(0);
    }
    if (App.EditionMovie || App.EditionHD || App.EditionInfo || App.EditionVideo || news)
        cmdStartPlaylist->show();
    if (App.EditionGame) {
        cmdStartLive->hide();
        Settings.playout.TimeBasedPlayout = 1;
        cmdStartPlaylist->show();
        SSTab2->hide();
        PictureCover->resize(1024, 600);
        PictureCover->show();
        Label19->hide();
        Check1->hide();
    }
    if (App.EditionVideo2) cmdStream->hide();
    if (App.EditionMovie || App.EditionHD || App.EditionInfo || App.EditionVideo) {
        SSTab2->setCurrentIndex(1);
        SSTab1->setCurrentIndex(0);
    }
    if (App.EditionStream) {
        cmdStream->show();
        Check1->hide();
        cmdStartPlaylist->show();
        SSTab2->setCurrentIndex(1);
        SSTab1->setCurrentIndex(0);
    }
    if (App.NativeResolutionMode) {
        cmdStartPlaylist->show();
        SSTab2->setCurrentIndex(1);
        SSTab1->setCurrentIndex(0);
    }
    if (App.EditionRadio) cmdStartPlaylist->show();
}

void frmMovieData::reportLoadError(int number, const QString& text)
{
    // The program never ends by itself on air: the fault is shown and logged,
    // and the window waits for the operator without the list it could not load.
    qCWarning(logPlaylist).noquote() << "operator window load failed:"
                                     << DataFiles::currentPlaylist(App.DataFolder) + u':' << number << text;
    switch (number) {
    case Err::PathNotFound:
        SharedHelpers::ShowMessage("Please correct the Categories Entries and try again...");
        break;
    case Err::TypeMismatch:
        SharedHelpers::ShowMessage(playlistFormatMessage());
        break;
    case Err::DeviceUnavailable: {
        SharedHelpers::ShowMessage("Videos Path Error... Please correct the Video Paths set in Folders Option");
        // The folders window opens for the correction and, a second later,
        // puts this window out of its way once.
        QWidget* folders = Forms::show(MenuTargets::windowName(MenuTargets::Target::CategoryFolders), "Folders");
        QMetaObject::invokeMethod(folders, "HideFrmData");
        return;
    }
    default:
        SharedHelpers::ShowMessage("Error when loading : " + QString::number(number) + " - " + text);
        break;
    }
    SSTab2->setTabVisible(2, false);
    SSTab2->setTabVisible(3, false);
    show();
}

QString frmMovieData::playlistFormatMessage() const
{
    return "Error when loading Playlist... \rPossible reason is that the Current Playlist is made in an "
           "older version of "
        + App.EditionDisplayName + "....\rPlease delete the PLAYLIST .REF file from " + App.DataFolder
        + " folder and try again...";
}

// Without a second display the output has nowhere to go but this one: "Play
// in First Output" stays ticked, and unticking it says why, once.
void frmMovieData::keepTheOutputOnTheOnlyDisplay()
{
    if (Check1->isHidden()) return; // the editions that park the output off screen
    const auto onlyOne = [] { return QGuiApplication::screens().size() < 2; };
    if (onlyOne()) Check1->setChecked(true);
    connect(Check1, &QCheckBox::toggled, this, [this, onlyOne](bool ticked) {
        if (ticked || !onlyOne()) return;
        Check1->setChecked(true);
        if (m_toldOfOneDisplay) return;
        m_toldOfOneDisplay = true;
        SharedHelpers::ShowMessage("There is no second display: the output plays on this screen.");
    });
}

void frmMovieData::connectHandlers()
{
    connect(SSTab2, &QTabWidget::currentChanged, this, &frmMovieData::SSTab2_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmMovieData::cmdSave_Click);
    connect(cmdRestore, &QPushButton::clicked, this, &frmMovieData::cmdRestore_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmMovieData::cmdAdd_Click);
    connect(CmdIns, &QPushButton::clicked, this, &frmMovieData::CmdIns_Click);
    connect(cmdMIMO, &QPushButton::clicked, this, &frmMovieData::cmdMIMO_Click);
    connect(cmdMultiple, &QPushButton::clicked, this, &frmMovieData::cmdMultiple_Click);
    connect(cmdRecalculate, &QPushButton::clicked, this, &frmMovieData::cmdRecalculate_Click);
    connect(cmdSetTime, &QPushButton::clicked, this, &frmMovieData::cmdSetTime_Click);
    connect(txtStartTime, &QLineEdit::editingFinished, this, &frmMovieData::txtStartTime_LostFocus);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmMovieData::RefreshCategories);
    connect(Combo1, &QComboBox::activated, this, &frmMovieData::Combo1_Click);
    for (int i = 0; i < int(FileForTab.size()); ++i) {
        connect(FileForTab[i], &QListWidget::itemClicked, this, [this, i] { FileForTab_Click(i); });
        connect(FileForTab[i], &QListWidget::itemDoubleClicked, this, [this, i] { FileForTab_DblClick(i); });
    }
    connect(cmdBlank, &QPushButton::clicked, this, &frmMovieData::cmdBlank_Click);
    connect(cmdLive, &QPushButton::clicked, this, &frmMovieData::cmdLive_Click);
    connect(cmdViewAllFormats, &QPushButton::clicked, this, &frmMovieData::cmdViewAllFormats_Click);
    connect(Command16, &QPushButton::clicked, this, &frmMovieData::Command16_Click);
    connect(cmdStartPlaylist, &QPushButton::clicked, this, &frmMovieData::cmdStartPlaylist_Click);
    connect(cmdStartLive, &QPushButton::clicked, this, &frmMovieData::cmdStartLive_Click);
    connect(cmdStart[0], &QPushButton::clicked, this, &frmMovieData::cmdStartLive_Click);
    connect(cmdStopSession, &QPushButton::clicked, this, &frmMovieData::cmdStopSession_Click);
    // The operator's Stop (a click, or the control API's) stays a stop across a restart.
    connect(cmdStopSession, &QPushButton::clicked, this, [] { OperatorStop::save(); });
    connect(cmdResetTimer, &QPushButton::clicked, this, &frmMovieData::cmdResetTimer_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMovieData::Timer1_Timer);
    connect(Timer2, &QTimer::timeout, this, &frmMovieData::Timer2_Timer);
    connect(CadmerLoad, &Cadmer::MediaEnded, this, [this] {
        if (PreviewListIndex >= 0) FileForTab[PreviewListIndex]->setEnabled(true);
    });
    connect(CadmerLoad, &Cadmer::RangeEnded, this, [this] {
        CadmerLoad->Stop();
        CadmerLoad->setPosition(1);
        if (PreviewListIndex >= 0) FileForTab[PreviewListIndex]->setEnabled(true);
    });
    connectGrid();
    connectListCommands();
    connectTransport();
    connectEditorButtons();
    ClickWatch::onClick(Label19, "Error in the Operator Window OPW", [this](QPoint) { Label19_Click(); });
    ReplyRoutes::setYesNo("11", [](qint32&) {
        if (frmMovieData* w = loaded()) w->GA11();
    });
}
