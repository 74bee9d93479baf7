/*
 * Shows the program's main menu, a fixed-size window with a button panel for each kind of edition,
 * and runs the start-up behind it. The constructor builds the panels from a table with only the
 * default one showing. Form_Load() then works through the start-up steps, lays the chosen
 * edition's panel over the default one and may start a timer that begins playing without the
 * operator. Panel buttons lead to a small set of shared click methods, which open the other
 * windows through MenuTargets. Exit first asks, and the answer comes back through a reply route to
 * GA1().
 */
#include "frmMain.h"

#include "core/AppGlobals.h"
#include "core/Companion.h"
#include "core/DataFiles.h"
#include "core/DesktopOpener.h"
#include "core/ExtraCategories.h"
#include "core/MenuTargets.h"
#include "core/MissingMedia.h"
#include "core/ProgramEnd.h"
#include "core/Settings.h"
#include "core/SettingsLoader.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "core/SubFolders.h"
#include "core/TimeFormat.h"
#include "core/frmMainPanel.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int TwipsPerPixel = 15;
// Positions are kept in twips, 1440 to the inch, which makes 15 to a pixel at 96 dpi. The division
// drops the remainder: a width of 6700 becomes 446 pixels, not 447.
int px(int twips) { return twips / TwipsPerPixel; }

// Outer size of the menu, fixed whatever the operator does to the frame.
constexpr int WindowWidthTwips = 6700;
constexpr int WindowHeightTwips = 8610;
constexpr int PanelWidthTwips = 6570;
constexpr int PanelHeightTwips = 7365;

const QString supportText = QStringLiteral("For Support Call Your Pellior Dealer");

QString reportNotOpened(const QString& report)
{
    return QStringLiteral("Some playlist entries have no media file. They are listed in ") + report
        + QStringLiteral(", which could not be opened here.");
}

// The opener says so itself when the report cannot be opened.
bool desktopViewer(const QString& path)
{
    DesktopOpener::open(path, reportNotOpened(DataFiles::missingReport(App.DataFolder)));
    // True whatever happened, so that ReportMissingVideos() does not show the same message a
    // second time.
    return true;
}

// The viewer that ReportMissingVideos() calls, held here so that setReportViewer() can replace it.
// It starts as desktopViewer.
std::function<bool(const QString&)>& reportViewer()
{
    static std::function<bool(const QString&)> viewer = desktopViewer;
    return viewer;
}

// Decides in buildPanels() which member array a button is stored in and which action its click
// runs.
enum class Group { B1, B2, B3, B4, B5, B50, KT, Ost, News };

struct ButtonSpec {
    Group group;
    // Position in the group's member array, unique within the group across all the panels and not
    // just in its own. B1, for example, uses 0, 1, 2 and 5, each on a different panel. Two entries
    // with the same group and index would leave only the later button in the array.
    int index;
    const char* caption;
    int left, top, width, height; // twips, relative to the panel
};

struct PanelSpec {
    // Becomes the panel's object name. buildPanels() chooses the member pointer by it, and
    // panelNamed() finds an edition's panel by it, so a changed name must change in those places
    // too.
    const char* name;
    // An initializer_list only refers to its elements. They live as long as panelSpecs because
    // they are written inside its own initialiser; a list assigned later from a braced temporary
    // would be left dangling.
    std::initializer_list<ButtonSpec> buttons;
};

// Columns of the two-row panels; the rows sit near each panel's foot.
constexpr int ColA = 960, ColB = 2640, ColC = 4440;
constexpr int WideW = 1335, NarrowW = 1215, H = 375;

const PanelSpec panelSpecs[] = {
    { "picPelr",
        { { Group::B1, 0, "Start", ColA, 5640, NarrowW, H },
            { Group::B3, 0, "Scrolls", ColB, 5640, WideW, H },
            { Group::B2, 0, "Folders", ColC, 5640, NarrowW, H },
            { Group::News, 0, "News +", ColA, 6120, NarrowW, H },
            { Group::B4, 0, "Settings", ColB, 6120, WideW, H },
            { Group::B5, 0, "Exit", ColC, 6120, NarrowW, H } } },
    { "picPelrplus",
        { { Group::KT, 0, "Start", ColA, 5640, NarrowW, H },
            { Group::KT, 1, "Scrolls", ColB, 5640, WideW, H },
            { Group::KT, 2, "Folders", ColC, 5640, NarrowW, H },
            { Group::KT, 3, "News +", ColA, 6240, NarrowW, H },
            { Group::KT, 4, "Settings", ColB, 6240, WideW, H },
            { Group::KT, 5, "Exit", ColC, 6240, NarrowW, H } } },
    { "picBrivane",
        { { Group::B1, 2, "Start", ColA, 5520, NarrowW, H },
            { Group::B3, 3, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 3, "Folders", ColC, 5520, NarrowW, H },
            { Group::B50, 1, "Logos", ColA, 6000, NarrowW, H },
            { Group::B4, 3, "Settings", ColB, 6000, WideW, H },
            { Group::B5, 3, "Exit", ColC, 6000, NarrowW, H } } },
    { "picCscore",
        { { Group::B1, 5, "Start", ColA, 5520, NarrowW, H },
            { Group::B3, 5, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 5, "Folders", ColC, 5520, NarrowW, H },
            { Group::B50, 3, "Logos", ColA, 6000, NarrowW, H },
            { Group::B4, 5, "Settings", ColB, 6000, WideW, H },
            { Group::B5, 5, "Exit", ColC, 6000, NarrowW, H } } },
    { "picQuorrel",
        { { Group::B3, 4, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 4, "Folders", ColC, 5520, NarrowW, H },
            { Group::B50, 2, "Logos", ColA, 6000, NarrowW, H },
            { Group::B4, 4, "Settings", ColB, 6000, WideW, H },
            { Group::B5, 4, "Exit", ColC, 6000, NarrowW, H } } },
    { "picWendle",
        { { Group::B3, 2, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 2, "Folders", ColC, 5520, NarrowW, H },
            { Group::B50, 0, "Logos", ColA, 6000, NarrowW, H },
            { Group::B4, 2, "Settings", ColB, 6000, WideW, H },
            { Group::B5, 2, "Exit", ColC, 6000, NarrowW, H } } },
    { "picSBL",
        { { Group::B3, 6, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 6, "Entries", ColC, 5520, NarrowW, H },
            { Group::B50, 4, "Logos", ColA, 6000, NarrowW, H },
            { Group::B4, 6, "Settings", ColB, 6000, WideW, H },
            { Group::B5, 6, "Exit", ColC, 6000, NarrowW, H } } },
    { "picJW",
        { { Group::B3, 1, "Scrolls", ColB, 5520, WideW, H },
            { Group::B2, 1, "Folders", ColC, 5520, NarrowW, H },
            { Group::B4, 1, "Settings", ColB, 6120, WideW, H },
            { Group::B5, 1, "Exit", ColC, 6120, NarrowW, H } } },
    { "picTolvern",
        { { Group::B1, 1, "Start", ColA, 5520, NarrowW, H },
            { Group::B2, 7, "Folders", ColB, 5520, WideW, H },
            { Group::B5, 7, "Exit", ColC, 5520, NarrowW, H } } },
    { "Picture1",
        { { Group::Ost, 0, "Folders", 4440, 720, 1335, 495 },
            { Group::Ost, 1, "Start", 4440, 1440, 1335, 495 },
            { Group::Ost, 2, "Scrolls", 4440, 2160, 1335, 495 },
            { Group::Ost, 3, "Settings", 4440, 2880, 1335, 495 },
            { Group::Ost, 4, "E&xit", 4440, 3600, 1335, 495 } } },
};

QPushButton* styleButton(QWidget* panel, const ButtonSpec& layout)
{
    auto* button = new QPushButton(QString::fromLatin1(layout.caption), panel);
    // The first Start button, at 960, 5640 with size 1215 x 375 twips, lands at 64, 376 with size
    // 81 x 25 pixels inside its panel.
    button->setGeometry(px(layout.left), px(layout.top), px(layout.width), px(layout.height));
    button->setStyleSheet(QStringLiteral("QPushButton { background: #1d3f7a; color: white; border: 1px solid "
                                         "#8fb0e8; border-radius: 4px; font-weight: bold; }"
                                         "QPushButton:hover { background: #2b5aa8; }"
                                         "QPushButton:pressed { background: #0f2247; }"
                                         "QPushButton:focus { border: 2px solid #ffd24a; }"
                                         "QPushButton:disabled { background: #555; color: #aaa; }"));
    return button;
}

}

frmMain::frmMain(QWidget* parent)
    : QWidget(parent)
{
    // The artwork lives in this static library's resources.
    Q_INIT_RESOURCE(core);
    setObjectName(QStringLiteral("frmMain"));
    setFixedSize(px(WindowWidthTwips), px(WindowHeightTwips));

    // Created before the panels but not started here: Form_Load() starts it once the settings are
    // loaded. It repeats every 3 seconds until something stops it.
    tmrDirectStart = new QTimer(this);
    tmrDirectStart->setInterval(3000);
    connect(tmrDirectStart, &QTimer::timeout, this, &frmMain::tmrDirectStart_Timer);

    // The shared menu actions live on hidden buttons, as the panels' buttons call them.
    Command2 = new QPushButton(QStringLiteral("Start"), this);
    Command6 = new QPushButton(QStringLiteral("Folders"), this);
    cmdCrw = new QPushButton(QStringLiteral("Scrolls"), this);
    Command4 = new QPushButton(QStringLiteral("Settings"), this);
    Command3 = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* hidden : { Command2, Command6, cmdCrw, Command4, Command3 })
        hidden->hide();
    connect(Command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(Command6, &QPushButton::clicked, this, &frmMain::Command6_Click);
    connect(cmdCrw, &QPushButton::clicked, this, &frmMain::cmdCrw_Click);
    connect(Command4, &QPushButton::clicked, this, &frmMain::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &frmMain::Command3_Click);

    buildPanels();

    // Command3_Click() asks its question under the same "1", which is how the answer finds its way
    // to GA1(). The lambda holds `this`, so the destructor has to clear the route.
    ReplyRoutes::setYesNo(QStringLiteral("1"), [this](qint32& answer) { GA1(answer); });
}

frmMain::~frmMain()
{
    // Form_Load() may have returned before it installed the filter; Qt ignores the removal of a
    // filter that is not there.
    qApp->removeEventFilter(this);
    ReplyRoutes::setYesNo(QStringLiteral("1"), {});
}

// Builds the panels and their buttons, then the labels. The labels must come after the loop,
// because their parents are the panel pointers that the loop fills in. All the panels take the
// same place at the window's top left, so which one the operator sees depends on showing and
// stacking alone.
void frmMain::buildPanels()
{
    for (const PanelSpec& panelLayout : panelSpecs) {
        auto* panel = new frmMainPanel(QString::fromLatin1(panelLayout.name), this);
        panel->setGeometry(0, 0, px(PanelWidthTwips), px(PanelHeightTwips));
        panel->hide();
        for (const ButtonSpec& b : panelLayout.buttons) {
            QPushButton* button = styleButton(panel, b);
            // A copy of the number, which the lambdas below capture by value.
            const int i = b.index;
            switch (b.group) {
            case Group::B1:
                StyleButton1[i] = button;
                connect(button, &QPushButton::clicked, this, [this, i] { StyleButton1_Click(i); });
                break;
            case Group::B2:
                StyleButton2[i] = button;
                connect(button, &QPushButton::clicked, this, [this, i] { StyleButton2_Click(i); });
                break;
            case Group::B3:
                StyleButton3[i] = button;
                // The index is not passed on from here, as this action is the same for each
                // edition; the same holds for Settings and Exit below.
                connect(button, &QPushButton::clicked, this, &frmMain::cmdCrw_Click);
                break;
            case Group::B4:
                StyleButton4[i] = button;
                connect(button, &QPushButton::clicked, this, &frmMain::Command4_Click);
                break;
            case Group::B5:
                StyleButton5[i] = button;
                connect(button, &QPushButton::clicked, this, &frmMain::Command3_Click);
                break;
            case Group::B50:
                StyleButton50[i] = button;
                // Opens the logos directly, without stopping the auto-start timer.
                connect(button, &QPushButton::clicked, this,
                    [] { MenuTargets::open(MenuTargets::Target::ChannelLogos); });
                break;
            case Group::KT:
                StyleButtonKT[i] = button;
                connect(button, &QPushButton::clicked, this, [this, i] { StyleButtonKT_Click(i); });
                break;
            case Group::Ost:
                StyleButtonOst[i] = button;
                connect(button, &QPushButton::clicked, this, [this, i] { StyleButtonOst_Click(i); });
                break;
            case Group::News:
                StyleButtonNews = button;
                connect(button, &QPushButton::clicked, this, &frmMain::NewsAction);
                break;
            }
        }
        // Ties the panel to its member. A table entry whose name has no branch here would still be
        // built, but no member would point to it.
        const QString name = panel->objectName();
        if (name == u"picPelr")
            picPelr = panel;
        else if (name == u"picPelrplus")
            picPelrplus = panel;
        else if (name == u"picBrivane")
            picBrivane = panel;
        else if (name == u"picCscore")
            picCscore = panel;
        else if (name == u"picQuorrel")
            picQuorrel = panel;
        else if (name == u"picWendle")
            picWendle = panel;
        else if (name == u"picSBL")
            picSBL = panel;
        else if (name == u"picJW")
            picJW = panel;
        else if (name == u"picTolvern")
            picTolvern = panel;
        else if (name == u"Picture1")
            Picture1 = panel;
    }
    Picture1->show();

    // A plain label in the banner's place on the default panel. applyEditionChanges() moves or
    // hides it for some editions.
    ShockwaveFlash1 = new QLabel(Picture1);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    ShockwaveFlash1->setGeometry(px(120), px(4320), px(6240), px(1080));

    // A child of the window and not of a panel, so it does not come and go with one. It starts at
    // y 496, just below the panels, which end at y 491.
    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->move(px(120), px(7440));

    Label7 = new QLabel(QStringLiteral("For Support Click Here"), Picture1);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(0, px(7080), px(6495), px(480));
    Label7->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    // QLabel has no clicked signal, so mouse events on the support labels are picked up in
    // eventFilter().
    Label7->installEventFilter(this);

    Label8 = new QLabel(QStringLiteral("For Support Click Here"), picJW);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(0, px(6840), px(6495), px(480));
    Label8->setStyleSheet(QStringLiteral("color: white;"));
    Label8->installEventFilter(this);

    // One year label per panel family that shows it.
    frmMainPanel* const yearHolders[] = { Picture1, picPelr, picPelrplus, picBrivane, picTolvern };
    // yearHolders has five entries and the loop reads one for each label, so lblYear must not grow
    // without it.
    for (size_t i = 0; i < lblYear.size(); ++i) {
        lblYear[i] = new QLabel(yearHolders[i]);
        lblYear[i]->setObjectName(QStringLiteral("lblYear(%1)").arg(i));
        lblYear[i]->setGeometry(px(5400), px(240), px(1000), px(300));
        lblYear[i]->setStyleSheet(QStringLiteral("color: white;"));
    }
}

// Gives null for an empty or unknown name; showEditionPanel() then stays with the default panel.
frmMainPanel* frmMain::panelNamed(const QString& name) const
{
    // An empty name would match the first panel.
    return name.isEmpty() ? nullptr : findChild<frmMainPanel*>(name, Qt::FindDirectChildrenOnly);
}

// Runs the start-up once, after the constructor. The order matters: the edition must be chosen
// before its layout, panel and port are used, the data folder set before its sub-folders are made,
// and the settings read before the auto start is decided. It ends early with a message in two
// cases: another copy is running, or the time text has the wrong form. An empty productName falls
// back to Edition::productName().
frmMain::LoadResult frmMain::Form_Load(const QString& productName)
{
    // 1. Another copy of this program.
    if (SingleInstance::anotherCopyRuns()) return { true, QStringLiteral("Software is Already running...") };
    // 2. Window icon, for this window and the windows it owns.
    if (StartUp::uiSteps().setIcon) StartUp::uiSteps().setIcon(this);
    // 3-4. Companion program and the helpers' folder.
    Companion::LaunchKestrun();
    Startup.WindowsFolder = TimeFormat::GetSystemFolders();
    // 5. Edition and its immediate changes.
    StartUp::chooseEdition(productName.isEmpty() ? Edition::productName() : productName);
    applyEditionChanges();
    // 6-8. Output geometry, media pattern, developer folder.
    StartUp::readOutputGeometry();
    StartUp::checkDeveloperFolder();
    // 9. The splash paints before the long steps.
    StartUp::run(StartUp::uiSteps().showSplash);
    // Paint events wait in the queue until they are handled, and the steps below do not return to
    // the event loop, so without this call the splash could stay blank.
    QCoreApplication::processEvents();
    // 10-11. Default panel, font list, edition panel.
    Picture1->move(0, 0);
    StartUp::run(StartUp::uiSteps().loadFontList);
    showEditionPanel();
    // 12.
    Settings.playout.DisplayUnitNumber = 1;
    // 13. Process priority.
    StartUp::run(StartUp::uiSteps().raisePriority);
    // 14-16. Data drive and folder.
    StartUp::setDataFolder(StartUp::readDataDrive());
    // 17. Every key typed in the menu reaches the window first.
    if (!m_keyPreview) qApp->installEventFilter(this);
    // Keeps a second call from installing the filter again, and switches on the key test in
    // eventFilter().
    m_keyPreview = true;
    // 18-19.
    Startup.BuildYear = QStringLiteral("2024");
    for (QLabel* year : lblYear)
        year->setText(Startup.BuildYear);
    StartUp::setDisplayName();
    // 20. The program's time texts: its own runtime renders them, so this holds.
    if (!TimeFormat::CheckTimeFormat()) {
        return { true,
            QStringLiteral(
                "Regional Setting Change Failed\nPlease Enter Regional Settings for Time as HH:mm:ss "
                "manually") };
    }
    // 21-23. Settings, sub-folders, live inputs.
    SettingsLoader::Readini();
    SubFolders::makeSubFolders(App.DataFolder, App.EditionRadio == 1);
    SettingsLoader::ReadLiveInputSettings();
    // 24. The single-instance port. This copy holds the user's lock, so what
    // holds the port is some other program: the operator hears of it, and
    // the start goes on.
    if (SingleInstance::holdPort(StartUp::edition().guardPort) == SingleInstance::Guard::PortInUse)
        SharedHelpers::ShowMessage(
            SingleInstance::portHeldElsewhereMessage(App.EditionDisplayName, StartUp::edition().guardPort));
    // The services that read the settings start once they have loaded.
    StartUp::startServices();
    // 25.
    if (App.EditionMoviePlus == 1) Picture1->setPicture(QStringLiteral("picost5plus"));
    // 26. Auto start: the 3-second count starts here.
    DirectStartDone = 0;
    // 0 leaves the menu waiting for the operator. Other values start the count, and
    // tmrDirectStart_Timer() tells them apart.
    if (Settings.playout.DIRECTSTART != 0) tmrDirectStart->start();
    // 27-28.
    StartUp::run(StartUp::uiSteps().unloadSplash);
    StartUp::defaultFillerFallback();
    // 29. No Close and no Maximize on the frame.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    // Qt hides a widget when its window flags change, so the window has to be shown after this
    // method returns.
    return {};
}

// Adjusts the default panel and the window to the edition. It runs before showEditionPanel(),
// which clears the default panel's picture again when the edition has a panel of its own, so a
// picture set here lasts only for editions that stay on the default panel.
void frmMain::applyEditionChanges()
{
    const Edition::Profile& e = StartUp::edition();
    // Moves the banner from x 8 to x 20 pixels and keeps its height on the panel.
    if (e.bannerMoved) ShockwaveFlash1->move(px(300), ShockwaveFlash1->y());
    if (e.bannerHidden) ShockwaveFlash1->hide();
    if (!e.defaultPanelPicture.isEmpty()) Picture1->setPicture(e.defaultPanelPicture);
    // Shrinks the window from 574 to 491 pixels, which cuts off the strip below the panels where
    // Label6 lies.
    if (e.heightToDefaultPanel) setFixedHeight(Picture1->height());
    // Replaces the icon that the setIcon step of Form_Load() may have given this window earlier.
    if (e.bannerHidden) setWindowIcon(QIcon(QStringLiteral(":/core/Picture5.svg")));
}

// Lays the edition's own panel over the default one and sets up what is seen around it. Without a
// panel of its own, the edition keeps the default panel, and neither the application title nor the
// support label is touched here.
void frmMain::showEditionPanel()
{
    const Edition::Profile& e = StartUp::edition();
    frmMainPanel* panel = panelNamed(e.panel);
    if (!panel || panel == Picture1) {
        // Labels 0 to 3 are hidden. The fifth belongs to picTolvern, which is itself still hidden
        // on this path.
        if (e.yearLabelsHidden)
            for (int i = 0; i <= 3; ++i)
                lblYear[i]->hide();
        return;
    }
    panel->move(0, 0);
    panel->show();
    // Edition panels lie over the default panel, which keeps its place beneath.
    panel->raise();
    Startup.ApplicationTitle = e.applicationTitle;
    Picture1->setPicture(QString());
    // Hiding the panel hides its children too: the banner, the support link Label7 and the first
    // year label.
    if (e.hideDefaultPanel) Picture1->hide();
    switch (e.supportLabel) {
    case Edition::SupportLabel::Hidden:
        Label6->hide();
        break;
    case Edition::SupportLabel::NewsPlace:
        Label6->move(px(120), Label6->y());
        Label6->setAlignment(Qt::AlignLeft);
        Label6->setText(supportText);
        // The label was created without text, so it has to grow to fit the text it is given now.
        Label6->adjustSize();
        break;
    case Edition::SupportLabel::Default:
        break;
    }
    // The last raise wins: the support label comes to lie above the panel, unless panelToFront
    // lifts the panel over it again.
    Label6->raise();
    if (e.panelToFront) panel->raise();
}

// Called from event() each time the window is shown or activated. The title is built anew each
// time, so a changed DisplayUnitNumber appears when the operator next comes back to the menu. A
// Label6 hidden by the edition stays hidden, since only its text and size are set.
void frmMain::Form_Activate()
{
    Label6->setAlignment(Qt::AlignLeft);
    Label6->setText(supportText);
    Label6->adjustSize();
    setWindowTitle(Edition::caption(StartUp::edition(), PELLIOR_VERSION_MAJOR, PELLIOR_VERSION_MINOR,
        PELLIOR_VERSION_REVISION, Settings.playout.DisplayUnitNumber));
}

bool frmMain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
    // The event still goes to QWidget, so its normal handling of showing and activation is kept.
    return QWidget::event(e);
}

bool frmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && m_keyPreview) {
        // The application-wide filter also sees objects that are not widgets, and widgets of other
        // windows. Only a key sent to a widget of this window stops the auto start; typing in a
        // dialog with its own window does not.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) tmrDirectStart->stop();
    }
    if (watched == Label7) {
        if (e->type() == QEvent::MouseButtonPress)
            Label7->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        if (e->type() == QEvent::MouseButtonRelease) {
            Label7->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
            MenuTargets::open(MenuTargets::Target::SupportPage);
        }
    }
    if (watched == Label8 && e->type() == QEvent::MouseButtonRelease)
        StartUp::run(StartUp::uiSteps().showSplashPanel);
    return QWidget::eventFilter(watched, e);
}

// The menu stays open: it closes only through the confirmed Exit.
void frmMain::closeEvent(QCloseEvent* e) { e->ignore(); }

// The first tick presses a start button and the second, 3 seconds later, only stops the timer.
// With DIRECTSTART 1 the start is a normal play, except in an edition with EditionLive 1, which
// starts live. Any other value, such as 3, presses nothing outside such an edition.
void frmMain::tmrDirectStart_Timer()
{
    if (DirectStartDone) {
        tmrDirectStart->stop();
        return;
    }
    // Set before the press, so that a tick arriving while the press is still at work finds the
    // flag and does not press again.
    DirectStartDone = 1;
    // "Live" (2) chosen in the settings starts live in every edition.
    if (App.EditionLive == 1 || Settings.playout.DIRECTSTART == 2)
        MenuTargets::pressStartLive();
    else if (Settings.playout.DIRECTSTART == 1)
        MenuTargets::pressStartPlay();
}

void frmMain::Command2_Click()
{
    // Must come before the report, which searches the ExtraFolders loaded here.
    LoadExtraCategories();
    if (Settings.playout.TimeBasedPlayout == 0) ReportMissingVideos();
    tmrDirectStart->stop();
    MenuTargets::open(MenuTargets::Target::OperatorWindow);
    MenuTargets::moveOperatorWindowLeft(0);
}

void frmMain::Command6_Click()
{
    // Stops the auto start, unlike StyleButton2_Click(), which opens the same folders and lets the
    // count go on.
    tmrDirectStart->stop();
    MenuTargets::open(MenuTargets::Target::CategoryFolders);
}

void frmMain::cmdCrw_Click()
{
    tmrDirectStart->stop();
    MenuTargets::open(MenuTargets::Target::AdGroups);
}

void frmMain::Command4_Click()
{
    tmrDirectStart->stop();
    MenuTargets::open(MenuTargets::Target::Settings);
}

void frmMain::Command3_Click()
{
    // Only asks the question. Nothing ends here: the reply travels along route "1" to GA1().
    SharedHelpers::ShowYesNo(
        QStringLiteral("Exit"), QStringLiteral("Are you sure you want to leave?"), QStringLiteral("1"));
}

void frmMain::GA1(qint32& answer)
{
    // 6 is the Windows message box value for Yes. Any other answer leaves the program running.
    if (answer != 6) return;
    // The companion this program started is closed by its process.
    Companion::CloseKestrun();
    ProgramEnd::end();
}

// Opening the news settings is slow: the splash shows meanwhile.
void frmMain::NewsAction()
{
    StartUp::run(StartUp::uiSteps().showSplash);
    // Lets the splash paint before the opening of the news settings holds up the event loop.
    QCoreApplication::processEvents();
    MenuTargets::open(MenuTargets::Target::NewsSettings);
    StartUp::run(StartUp::uiSteps().unloadSplash);
}

// The number of the edition's button is ignored, as Start does the same in each panel that has it.
void frmMain::StyleButton1_Click(int) { Command2_Click(); }

// The edition panels' Folders and Entries open the dialog directly: the auto start goes on.
void frmMain::StyleButton2_Click(int) { MenuTargets::open(MenuTargets::Target::CategoryFolders); }

// The case numbers follow the KT entries in panelSpecs: 0 Start, 1 Scrolls, 2 Folders, 3 News, 4
// Settings, 5 Exit. An index changed there must be changed here too. Folders opens directly and
// leaves the auto start running, as on the other edition panels.
void frmMain::StyleButtonKT_Click(int index)
{
    switch (index) {
    case 0:
        Command2_Click();
        break;
    case 1:
        cmdCrw_Click();
        break;
    case 2:
        MenuTargets::open(MenuTargets::Target::CategoryFolders);
        break;
    case 3:
        NewsAction();
        break;
    case 4:
        Command4_Click();
        break;
    case 5:
        Command3_Click();
        break;
    default:
        break;
    }
}

// The default panel has an order of its own, with 0 for Folders and 1 for Start, so these numbers
// do not match those of the KT buttons. Folders goes through Command6_Click() here and therefore
// stops the auto start.
void frmMain::StyleButtonOst_Click(int index)
{
    switch (index) {
    case 0:
        Command6_Click();
        break;
    case 1:
        Command2_Click();
        break;
    case 2:
        cmdCrw_Click();
        break;
    case 3:
        Command4_Click();
        break;
    case 4:
        Command3_Click();
        break;
    default:
        break;
    }
}

void frmMain::LoadExtraCategories()
{
    try {
        // A run-time error is shown with its number and goes no further, so Command2_Click()
        // carries on to open the operator window.
        ExtraCategories::load(App.DataFolder, ExtraFolders);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(
            QStringLiteral("Error when Loading More Categories.. Check More Cetgories LEC")
            + Vb::Str(e.number()));
    }
}

// Gathers the folders in which media may lie (categories, ads and the extra categories), has the
// playlist checked against them and shows the resulting report. Command2_Click() calls it only
// when TimeBasedPlayout is 0.
void frmMain::ReportMissingVideos()
{
    MissingMedia::Folders folders;
    folders.dataFolder = App.DataFolder;
    folders.categoryFolders
        = QStringList(std::begin(Settings.run.CategoryFolders), std::end(Settings.run.CategoryFolders));
    folders.adFolder = Settings.run.AdFolder;
    folders.extraFolders = ExtraFolders;
    const QString report = DataFiles::missingReport(App.DataFolder);
    // The report only informs: whatever fails here, the program and its queue go on.
    try {
        // The viewer runs only when writeReport() returns true, and the message appears only when
        // the viewer then returns false. The viewer gets the path in local form, while the message
        // names the report by its path in the data folder.
        if (MissingMedia::writeReport(folders) && !reportViewer()(WinPath::toLocal(report)))
            SharedHelpers::ShowMessage(reportNotOpened(report));
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QStringLiteral("Error when Checking the Playlist for Missing Media RMV")
            + Vb::Str(e.number()));
    }
}

void frmMain::setReportViewer(std::function<bool(const QString&)> viewer)
{
    // An empty function brings back desktopViewer, so the stored viewer is never empty; calling an
    // empty std::function would throw.
    reportViewer() = viewer ? std::move(viewer) : desktopViewer;
}
