/*
 * Builds the operator's live controls inside the main window and runs them: starting inputs 1-4,
 * opening their settings, and putting a clip over live. A clip goes through fixed stages:
 * LoadPreviewForLive frees the Load button, Load notes the path and category, Play hands the clip
 * to the output window's player, and Stop or the end of the clip resets the buttons and the
 * progress bar. The output window can be closed at any moment, so handlers ask
 * LiveOutput::current() and ask again after calls that let events run.
 */
#include "LivePanel.h"

#include "ui/ClickWatch.h"
#include "FolderFiles.h"
#include "LiveOutput.h"
#include "LiveState.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "engine/PlayoutQueue.h"
#include "engine/frmPlay.h"
#include "frmTV.h"
#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"
#include "ui/FolderList.h"
#include "ui/frmLoading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// LiveOutput puts its timed ads and picture-in-picture on this same layer, so the number must
// agree with the one used there.
constexpr int ClipLayer = 11;
// The bar's full width in pixels; LoadPreviewForLive divides it by the clip's seconds to get the
// growth for one tick.
constexpr int ProgressFrameWidth = 185;
// Categories are tab positions counted from 1, so this is the tab with index 10.
constexpr int SpotAdCategory = 11;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The 39 x 15 play/stop picture: play on the left, stop from x = 18 on.
QPixmap playStopPicture()
{
    QPixmap picture(39, 15);
    picture.fill(QColor(212, 211, 206));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 120, 0));
    painter.drawPolygon(QPolygon({ QPoint(5, 2), QPoint(14, 7), QPoint(5, 12) }));
    painter.setBrush(QColor(160, 0, 0));
    painter.drawRect(24, 3, 9, 9);
    return picture;
}

int frameWidth() { return Vb::toLong(App.VideoFrameWidth); }
int frameHeight() { return Vb::toLong(App.VideoFrameHeight); }

}

// The controls must exist before connectHandlers ties signals to them, and the progress bar before
// its width is set at the end.
LivePanel::LivePanel(frmMovieData& window)
    : QWidget(window.Picture6)
    , m_window(window)
    , m_preview(Players::make(this))
{
    setObjectName(QStringLiteral("LivePanel"));
    m_preview->setObjectName(QStringLiteral("Cadmer1Live"));
    buildControls();
    connectHandlers();
    // The panel's part of the window's load.
    Live.ControlsHiddenDuringVideoPlayoutDuringLive = 0;
    setProgressWidth(0);
}

// The preview player owns its picture widget, which sits among ours: it goes
// first so that the widget is not deleted twice.
LivePanel::~LivePanel() { delete m_preview; }

// Returns nullptr when the main window is not loaded or holds no panel, so callers have to test
// the result.
LivePanel* LivePanel::hosted()
{
    frmMovieData* window = frmMovieData::loaded();
    return window ? window->findChild<LivePanel*>() : nullptr;
}

void LivePanel::buildControls()
{
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    auto* settings = new QHBoxLayout;
    top->addLayout(settings);
    cmdLiveSettings = button(QStringLiteral("cmdLiveSettings"), QStringLiteral("Live Settings"), this);
    settings->addWidget(cmdLiveSettings);
    settings->addStretch(1);

    auto* clip = new QGridLayout;
    top->addLayout(clip);
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Dir1 = new FolderList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    FileVideo = new QListWidget(this);
    FileVideo->setObjectName(QStringLiteral("FileVideo"));
    clip->addWidget(Drive1, 0, 0);
    clip->addWidget(Dir1, 1, 0);
    clip->addWidget(FileVideo, 0, 1, 2, 1);

    auto* preview = new QVBoxLayout;
    clip->addLayout(preview, 0, 2, 2, 1);
    // The player made its own picture widget; it is moved in here so that the layout can place it.
    m_preview->widget()->setParent(this);
    m_preview->widget()->setMinimumSize(160, 120);
    preview->addWidget(m_preview->widget());
    picPlayStop = new QLabel(this);
    picPlayStop->setObjectName(QStringLiteral("picPlayStop"));
    picPlayStop->setPixmap(playStopPicture());
    picPlayStop->setFixedSize(39, 15);
    // Stays off until LoadPreviewForLive; picPlayStop_MouseUp checks this state itself.
    picPlayStop->setEnabled(false);
    preview->addWidget(picPlayStop);

    auto* onAir = new QHBoxLayout;
    top->addLayout(onAir);
    chkADPIP = new QCheckBox(QStringLiteral("PIP"), this);
    chkADPIP->setObjectName(QStringLiteral("chkADPIP"));
    cmdLoadVideoDuringLive = button(QStringLiteral("cmdLoadVideoDuringLive"), QStringLiteral("Load"), this);
    cmdStopVideoDuringLive = button(QStringLiteral("cmdStopVideoDuringLive"), QStringLiteral("Stop"), this);
    cmdStopVideoDuringLive->setEnabled(false);
    // The Play button belongs to the main window, not to this panel, yet its enabled state is run
    // from here along with Load and Stop.
    m_window.cmdPlayVideoDuringLive->setEnabled(false);
    onAir->addWidget(chkADPIP);
    onAir->addWidget(cmdLoadVideoDuringLive);
    onAir->addWidget(cmdStopVideoDuringLive);
    picProgbarContainer = new QWidget(this);
    picProgbarContainer->setObjectName(QStringLiteral("picProgbarContainer"));
    picProgbarContainer->setFixedSize(ProgressFrameWidth, 12);
    picProgbarContainer->setAutoFillBackground(true);
    // The bar sits in its container without a layout, since setProgressWidth sizes it by hand and
    // a layout would undo that.
    picProgressBar = new QWidget(picProgbarContainer);
    picProgressBar->setObjectName(QStringLiteral("picProgressBar"));
    // A plain widget paints its palette's window colour only with this on; without it the bar
    // would not show.
    picProgressBar->setAutoFillBackground(true);
    QPalette bar = picProgressBar->palette();
    bar.setColor(QPalette::Window, QColor(0, 120, 215));
    picProgressBar->setPalette(bar);
    onAir->addWidget(picProgbarContainer);
    onAir->addStretch(1);
    // Made stopped; Play starts it for a full-frame clip and clipOff stops it.
    Timer3Ad = new QTimer(this);
    Timer3Ad->setObjectName(QStringLiteral("Timer3Ad"));
    Timer3Ad->setInterval(1000);

    picLiveStatus = new QWidget(this);
    picLiveStatus->setObjectName(QStringLiteral("picLiveStatus"));
    auto* status = new QHBoxLayout(picLiveStatus);
    status->addWidget(new QLabel(QStringLiteral("Live / Blank Duration Left ...."), picLiveStatus));
    LBLTIME = new QLabel(QStringLiteral("000"), picLiveStatus);
    LBLTIME->setObjectName(QStringLiteral("LBLTIME"));
    status->addWidget(LBLTIME);
    status->addWidget(new QLabel(QStringLiteral("Minutes"), picLiveStatus));
    Command38 = button(QStringLiteral("Command38"), QStringLiteral("Extend"), picLiveStatus);
    status->addWidget(Command38);
    picLiveStatus->hide();
    top->addWidget(picLiveStatus);

    // The panel takes a new row below what the grid already holds, across all of its columns.
    // Without a grid layout it stays a plain child of Picture6.
    if (auto* grid = qobject_cast<QGridLayout*>(m_window.Picture6->layout()))
        grid->addWidget(this, grid->rowCount(), 0, 1, grid->columnCount());
    fillDriveBox(Drive1, QStringLiteral(":"));
}

// Runs once, from the constructor: a second run would make each click act twice. Most handlers go
// through ErrorTrap with the message to show when they fail.
void LivePanel::connectHandlers()
{
    // cmdStart1 also runs the window's Start Live, connected before this.
    ErrorTrap::connect(m_window.cmdStart[0], &QPushButton::clicked, this,
        QStringLiteral("Error when Starting Live Input 1 SLI"), [this] { cmdStart1_Click(); });
    ErrorTrap::connect(m_window.cmdStart[1], &QPushButton::clicked, this,
        QStringLiteral("Error when Starting Live Input 2 SLI"), [this] { cmdStart2_Click(); });
    ErrorTrap::connect(m_window.cmdStart[2], &QPushButton::clicked, this,
        QStringLiteral("Error when Starting Live Input 3 SLI"), [this] { cmdStart3_Click(); });
    ErrorTrap::connect(m_window.cmdStart[3], &QPushButton::clicked, this,
        QStringLiteral("Error when Starting Live Input 4 SLI"), [this] { cmdStart4_Click(); });
    // Buttons count from 0 and inputs from 1, hence i + 1. The index is captured by value because
    // the loop is over when a click comes.
    for (int i = 0; i < 4; ++i)
        ErrorTrap::connect(m_window.cmdInputSet[size_t(i)], &QPushButton::clicked, this,
            QStringLiteral("Error when Opening the Live Settings LSET"),
            [this, i] { cmdInputSet_Click(i + 1); });
    ErrorTrap::connect(cmdLiveSettings, &QPushButton::clicked, this,
        QStringLiteral("Error when Opening the Live Settings LSET"), [this] { cmdLiveSettings_Click(); });
    // This signal comes from the user's choice and not from filling the box in code.
    ErrorTrap::connect(Drive1, &QComboBox::activated, this,
        QStringLiteral("Error when Reading the Drive DRV"), [this] { Drive1_Change(); });
    ErrorTrap::connect(Dir1, &FolderList::pathChanged, this,
        QStringLiteral("Error when Reading the Folder DIR"), [this] { Dir1_Change(); });
    ErrorTrap::connect(FileVideo, &QListWidget::itemDoubleClicked, this,
        QStringLiteral("Error when Choosing the Clip FV"), [this] { FileVideo_DblClick(); });
    // A label has no clicked signal of its own. The x position is passed on because one picture
    // holds both play and stop.
    ClickWatch::onClick(picPlayStop, QStringLiteral("Error when Playing the Preview PPS"),
        [this](QPoint at) { picPlayStop_MouseUp(at.x()); });
    // A preview can finish at the end of its media or at the end of a range; both have to give the
    // library its list back.
    ErrorTrap::connect(m_preview, &Cadmer::MediaEnded, this,
        QStringLiteral("Error when Ending the Preview PME"), [this] { Cadmer1Live_MediaEnded(); });
    ErrorTrap::connect(m_preview, &Cadmer::RangeEnded, this,
        QStringLiteral("Error when Ending the Preview PME"), [this] { Cadmer1Live_MediaEnded(); });
    // Connected without the trap: the handler catches RuntimeError itself and shows its own
    // message.
    connect(cmdLoadVideoDuringLive, &QPushButton::clicked, this, &LivePanel::cmdLoadVideoDuringLive_Click);
    ErrorTrap::connect(m_window.cmdPlayVideoDuringLive, &QPushButton::clicked, this,
        QStringLiteral("Error when Playing the Clip over Live PVDL"),
        [this] { cmdPlayVideoDuringLive_Click(); });
    ErrorTrap::connect(cmdStopVideoDuringLive, &QPushButton::clicked, this,
        QStringLiteral("Error when Stopping the Clip over Live SVDL"),
        [this] { cmdStopVideoDuringLive_Click(); });
    ErrorTrap::connect(Timer3Ad, &QTimer::timeout, this,
        QStringLiteral("Error when Showing the Progress T3A"), [this] { Timer3Ad_Timer(); });
    ErrorTrap::connect(Command38, &QPushButton::clicked, this, QStringLiteral("Error when Extending EX"),
        [this] { Command38_Click(); });
}

// Shows just the input's line; the start itself is done by the main window's handler on the same
// button.
void LivePanel::cmdStart1_Click() { m_window.Line[0]->show(); }

// The buttons work as a chain: starting input 2 frees the button of input 3 and locks its own, so
// the inputs come on in order. Index 2 is input 3, as the array counts from 0.
void LivePanel::cmdStart2_Click()
{
    if (LiveOutput* live = LiveOutput::current()) live->ShowTVNo2();
    m_window.cmdStart[2]->setEnabled(true);
    m_window.cmdStart[1]->setEnabled(false);
    m_window.Line[1]->show();
}

void LivePanel::cmdStart3_Click()
{
    if (LiveOutput* live = LiveOutput::current()) live->ShowTVNo3();
    m_window.cmdStart[3]->setEnabled(true);
    m_window.cmdStart[2]->setEnabled(false);
    m_window.Line[2]->show();
}

// The last of the chain, so there is no further button to free.
void LivePanel::cmdStart4_Click()
{
    if (LiveOutput* live = LiveOutput::current()) live->ShowTVNo4();
    m_window.cmdStart[3]->setEnabled(false);
    m_window.Line[3]->show();
}

// linksTab: 1 shows the settings window's "Links" tab, 0 hides it, -1 leaves
// it as the window's load set it.
void LivePanel::openSettings(int input, int linksTab)
{
    // Stored before the settings window is loaded, so that the number is in place while its load
    // runs.
    Live.LiveSettingsInput = qint16(input);
    frmLoading::Show();
    // Lets the loading window paint before the load that follows keeps the event loop busy. Other
    // waiting events run here too.
    QCoreApplication::processEvents();
    if (linksTab < 0) {
        Forms::show(frmTV::WindowName);
        return;
    }
    // Loading and showing are separate here because the tab has to be shown or hidden in between,
    // before the window is seen.
    frmTV* settings = Forms::load<frmTV>(frmTV::WindowName);
    if (!settings) return;
    settings->SSTab1->setTabVisible(1, linksTab == 1);
    settings->show();
    settings->raise();
}

// Input 1 alone gets the "Links" tab; inputs 2-4 open without it.
void LivePanel::cmdInputSet_Click(int input) { openSettings(input, input == 1 ? 1 : 0); }

void LivePanel::cmdLiveSettings_Click() { openSettings(1, -1); }

// Takes just the drive letter, so an entry such as "D: [DATA]" still gives "D:\".
void LivePanel::Drive1_Change() { Dir1->setPath(Drive1->currentText().left(1) + QStringLiteral(":\\")); }

// The old names go first, so a folder without .mpg files leaves the list empty.
void LivePanel::Dir1_Change()
{
    FileVideo->clear();
    FileVideo->addItems(FolderFiles::names(Dir1->path(), QStringLiteral("*.mpg")));
}

// Sets the path that a full-frame Play uses. Load overwrites it with MoreFFile, so the choice
// counts when it is made after Load; a clip in the box is taken from MoreFFile in either case.
void LivePanel::FileVideo_DblClick()
{
    if (QListWidgetItem* item = FileVideo->currentItem())
        LiveClipPath = FolderFiles::join(Dir1->path(), item->text());
}

void LivePanel::picPlayStop_MouseUp(int x)
{
    // The check is needed here because the click comes through ClickWatch and not from a button
    // that Qt itself would block.
    if (!picPlayStop->isEnabled()) return;
    if (x < 18) {
        m_preview->Open(m_window.MoreFFile, 0, 0, 0);
        // Muted before Play, so that the preview is silent from its first moment.
        m_preview->setVolume(0);
        m_preview->Play();
    } else {
        // A stopped preview gives the library its list back, as its end would.
        m_preview->Stop();
        Cadmer1Live_MediaEnded();
    }
}

// Serves the end of the preview as well as its stop. An index outside the tabs' lists, such as -1,
// means there is no list to unlock.
void LivePanel::Cadmer1Live_MediaEnded()
{
    const int list = m_window.PreviewListIndex;
    if (list >= 0 && list < int(m_window.FileForTab.size()))
        m_window.FileForTab[size_t(list)]->setEnabled(true);
}

// Puts the clip buttons back to the first stage, with Load on and Play and Stop off. The duration
// is the one of whatever the preview player has open.
void LivePanel::LoadPreviewForLive()
{
    try {
        picPlayStop->setEnabled(true);
        // cadmost2_MovieStarted reads this text: with "ADVT" it hides the controls when the clip
        // starts. It is settled here, at preview time, while the category is noted by Load.
        Live.LiveClipKind
            = m_window.SSTab1->currentIndex() + 1 == SpotAdCategory ? QStringLiteral("ADVT") : QString();
        cmdLoadVideoDuringLive->setEnabled(true);
        m_window.cmdPlayVideoDuringLive->setEnabled(false);
        cmdStopVideoDuringLive->setEnabled(false);
        const qint64 seconds = qint64(m_preview->Duration());
        // A clip of 37 seconds gives 185 / 37 = 5 pixels a tick. Fractions of a second were cut
        // off above, so a clip under one second counts as 0; the check then avoids a division by
        // zero and the former step stays.
        if (seconds > 0) ProgressStep = double(ProgressFrameWidth) / double(seconds);
    } catch (const RuntimeError& e) {
        if (e.number() == Err::InvalidProperty)
            SharedHelpers::ShowMessage(QStringLiteral("This video cannot be loaded..."));
        else
            SharedHelpers::ShowMessage(QStringLiteral("Error...") + Vb::Str(e.number()));
    }
}

// Nothing goes on air here; the clip is only noted and the Play button freed.
void LivePanel::cmdLoadVideoDuringLive_Click()
{
    setProgressWidth(0);
    m_window.cmdPlayVideoDuringLive->setEnabled(true);
    cmdStopVideoDuringLive->setEnabled(false);
    LiveClipPath = m_window.MoreFFile;
    try {
        // Cleared so that the end of the clip brings the logos back only if something hides them
        // again after this.
        Live.ControlsHiddenDuringVideoPlayoutDuringLive = 0;
        // Noted now, so that changing tabs between Load and Play does not turn an ad into an
        // ordinary clip or the other way round.
        LiveClipCategory = qint16(m_window.SSTab1->currentIndex() + 1);
    } catch (const RuntimeError&) {
        SharedHelpers::ShowMessage(
            QStringLiteral("This Video Cannot be played .... Please check the Format or Codec Setting"));
    }
}

// The "PIP" box decides between two ways: a clip in the small box leaves the overlays and the
// progress bar alone, a full-frame clip runs the bar and, if it is a spot ad, hides the overlays
// first.
void LivePanel::cmdPlayVideoDuringLive_Click()
{
    LiveOutput* live = LiveOutput::current();
    if (chkADPIP->isChecked()) {
        if (live) live->StartVideo4LivePIP(m_window.MoreFFile);
        // Stop goes by this and not by the check box, which may have been changed while the clip
        // played.
        m_clipInPip = true;
        cmdLoadVideoDuringLive->setEnabled(false);
        m_window.cmdPlayVideoDuringLive->setEnabled(false);
        cmdStopVideoDuringLive->setEnabled(true);
        return;
    }
    m_clipInPip = false;
    if (live && LiveClipCategory == SpotAdCategory) {
        // Set before the overlays are hidden: HidePIP then empties the clip layer at once, where
        // it would otherwise start a fade on the layer the clip is about to take.
        live->window().queue().AdsOverLive = true;
        Links::call(&OverlaysLink::HideChannelLogozForAds);
        Links::call(&OverlaysLink::HideCONTROLS);
        // Tells cadmost2_MovieOver to bring the logos and controls back at the end. For other
        // categories it stays as Load left it.
        Live.ControlsHiddenDuringVideoPlayoutDuringLive = 1;
    }
    cmdStopVideoDuringLive->setEnabled(true);
    live = LiveOutput::current(); // hiding the overlays lets events run
    if (!live) return;
    Cadmer& player = live->player();
    player.SetMediaLayer(ClipLayer, LiveClipPath, 0, 0, -1, 255, 0);
    player.SetLayerRect(
        ClipLayer, 0, 0, frameWidth(), frameHeight(), Vb::toLong(frameWidth() / 2.0), frameHeight());
    // Started only once the clip is on its layer; with no output window the bar does not move.
    Timer3Ad->start();
    live->cadmost2_MovieStarted();
    // cadmost2_MovieStarted lets events run for an "ADVT" clip, and the output window may close in
    // them, so it is looked up once more. The volume set to 0 here comes back in Stop.
    if (LiveOutput* still = LiveOutput::current()) still->player().setVolume(0);
}

// The picture-in-picture branch serves only a clip that Play put in the box;
// the end of a timed ad, and of every other clip, goes on with the break or
// back to live whatever the "PIP" box says now.
void LivePanel::cmdStopVideoDuringLive_Click()
{
    LiveOutput* live = LiveOutput::current();
    // While queued ads play, the flag of an earlier clip in the box must not end the break, so the
    // break takes precedence.
    const bool pipClip = m_clipInPip && !(live && live->LiveAdBreakActive() == 1);
    m_clipInPip = false;
    if (pipClip) {
        if (live) live->player().SetMediaLayer(ClipLayer, QString(), 0, 0, 0, 0, 0);
    } else if (live) {
        if (Settings.scroll.CompressInterval > 0) live->window().setBannerAdsRunning(true);
        // In an ad break with ads left this opens the next one on the main source and returns.
        // Emptying the clip layer below therefore does not cut that ad off.
        live->cadmost2_MovieOver();
        // Ending the clip can let events run, so the earlier pointer may no longer hold.
        live = LiveOutput::current();
        if (live) {
            Cadmer& player = live->player();
            // Undoes the 0 set by Play: DecklinkVol in native-resolution mode 1, otherwise 100.
            player.setVolume(App.NativeResolutionMode == 1 ? Settings.playout.DecklinkVol : 100);
            player.SetMediaLayer(ClipLayer, QString(), 0, 0, 0, 0, 0);
            player.SetLayerRect(ClipLayer, 0, 0, frameWidth(), frameHeight(), 0, 0);
        }
    }
    // Done after both branches, so that the clip layer is unseen whichever way the clip was
    // played.
    if (live) live->player().SetLayerAlpha(ClipLayer, 0);
    // Back to the stage before Load: a clip has to be loaded again before Play can be pressed.
    m_window.cmdPlayVideoDuringLive->setEnabled(false);
    cmdStopVideoDuringLive->setEnabled(false);
    cmdLoadVideoDuringLive->setEnabled(true);
}

// Called by cadmost2_MovieOver once no queued ad follows. It must not call back into LiveOutput's
// end of clip, which would come round to here again.
void LivePanel::clipOff()
{
    cmdStopVideoDuringLive->setEnabled(false);
    Timer3Ad->stop();
    setProgressWidth(0);
}

void LivePanel::Timer3Ad_Timer() { setProgressWidth(m_progressWidth + ProgressStep); }

// The exact width is kept apart from the drawn one. At 60 seconds a step is about 3.08, so three
// ticks give 9.25, drawn as 9; adding whole pixels would end at 180 instead of 185. Past the full
// width the container clips the bar.
void LivePanel::setProgressWidth(double width)
{
    m_progressWidth = width;
    picProgressBar->setGeometry(0, 0, int(width), picProgbarContainer->height());
}

// Only asks for the minutes; adding them is the work of GoaheadEX.
void LivePanel::Command38_Click()
{
    SharedHelpers::ShowInputBox(QStringLiteral("Extend Time"),
        QStringLiteral("Enter Time in Minutes to Extend Live or Blank By"), QStringLiteral("EX"));
}

// Text without a number reads as 0 and, like a negative one, changes nothing. From "000" an entry
// of 30 gives "30": the sum is written without leading zeros, and trimmed because Str puts a space
// before a positive number.
void LivePanel::GoaheadEX(const QString& extmin)
{
    const double minutes = Vb::Val(extmin);
    if (minutes <= 0) return;
    LBLTIME->setText(Vb::Str(Vb::Val(LBLTIME->text()) + minutes).trimmed());
}

// The label's text is itself the store of the minutes left: minutesLeft reads it back and
// GoaheadEX adds to it, so it should hold a plain number.
void LivePanel::setMinutesLeft(const QString& minutes) { LBLTIME->setText(minutes); }

QString LivePanel::minutesLeft() { return LBLTIME->text(); }

void LivePanel::setLiveStatusVisible(bool visible) { picLiveStatus->setVisible(visible); }
