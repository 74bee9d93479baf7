// Session control: starting and stopping what goes on air.
#include "ElapsedEntries.h"
#include "OutputWindow.h"
#include "PlaylistGrid.h"
#include "PlaylistModel.h"
#include "SessionState.h"
#include "TimeText.h"
#include "core/AppGlobals.h"
#include "core/DataFiles.h"
#include "core/DebugCheckpoint.h"
#include "core/Forms.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "frmMovieData.h"
#include "media/Cadmer.h"
#include "platform/FileWriteQueue.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "platform/VbValue.h"
#include "ui/ScreenFrame.h"
#include "ui/WindowPlacement.h"
#include "ui/frmMonitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <utility>

using namespace PlaylistGrid;

namespace {
// The output window's parking place in native-resolution mode, in twips.
constexpr double ParkedLeftTwips = -85000;
// The narrowest the operator window goes beside the output on one display
// (its frame): its controls scroll within it.
constexpr QSize NarrowestBesideOutput(860, 480);

// The once-a-second ticks repaint a box only when its text changes.
template <typename Box>
void showText(Box* box, const QString& text)
{
    if (box->text() != text) box->setText(text);
}
}

void frmMovieData::fillLogoBoxes()
{
    LogoBoxesArmed = 0;
    const qint16 shown[4] { Settings.logos.ShowLogo1, Settings.logos.ShowLogo2, Settings.logos.ShowLogo3, Settings.logos.ShowLogo4 };
    for (int i = 0; i < 4; ++i)
        chkLogo[i]->setChecked(shown[i] == 1);
    LogoBoxesArmed = -1;
}

void frmMovieData::cmdStartPlaylist_Click()
{
    // A queue file that could not be read is not played: the operator
    // learns why, and the file stays for inspection.
    if (m_playlistUnreadable && Settings.playout.TimeBasedPlayout != 1) {
        SharedHelpers::ShowMessage(playlistFormatMessage());
        return;
    }
    cmdStart[0]->setEnabled(true);
    for (int i = 1; i < 4; ++i)
        cmdStart[i]->setEnabled(false);
    // A session whose queue ran out plays the list the grid shows now.
    const bool ranOut = m_output && Settings.playout.TimeBasedPlayout != 1 && queueRanOut();
    if ((Session.OnAirFlag == 1 || ranOut) && m_output) {
        for (int layer = 1; layer <= 10; ++layer)
            m_output->Cadmer1()->SetLayerAlpha(layer, 0);
        EnablePlaylistOnAirButtons();
        Session.LiveSessionActive = 0;
        Session.ClipOverLive = 0;
        if (Settings.playout.TimeBasedPlayout == 1) {
            if (!OutputWindows::TimeBasedStart()) LoadPlayAviTIMEBASED();
        } else {
            if (ranOut) queueTheGrid();
            m_output->PlayTopVideo();
        }
        return;
    }
    Session.SessionStopping = 0;
    Session.LiveSessionRequested = 0;
    Session.OnAirFlag = 0;
    Session.ClipOverLive = 0; // a clip of an earlier session never holds up this queue
    fillLogoBoxes();
    // The on-air buttons of a playlist, whatever the session before (or its Stop) left.
    EnablePlaylistOnAirButtons();
    if (Settings.playout.TimeBasedPlayout == 1) {
        if (!OutputWindows::TimeBasedStart()) {
            HideOrShowCetainButtonsForSession();
            LoadPlayAviTIMEBASED();
        }
    } else {
        LoadNPlay();
    }
    cmdMonitor->setEnabled(true);
}

void frmMovieData::LoadNPlay()
{
    lblCurrentTime->setText(TimeText::full(TimeText::now()));
    if (Rows() >= 2 && Settings.playout.AlwaysCalibrate == 1) {
        try {
            SecondsToProgStart = double(
                TimeText::parse(lblCurrentTime->text()).secsTo(TimeText::parse(lblProgFrom->text())));
        } catch (const RuntimeError&) {
            SecondsToProgStart = 0;
        }
        // A programmed start still ahead starts nothing: the operator presses
        // Start Play again when it is due.
        if (SecondsToProgStart >= 0) return;
        SkipTimeBarred(-SecondsToProgStart);
        QCoreApplication::processEvents();
    }
    HideOrShowCetainButtonsForSession();
    Session.LiveSessionRequested = 0;
    LoadPlayAvi();
}

void frmMovieData::SkipTimeBarred(double elapsed)
{
    // The walk drops records from the file, so the file must first hold the
    // grid as the operator left it.
    JustSave();
    QList<double> durations;
    durations.reserve(Rows() - 1);
    for (int row = 1; row < Rows(); ++row)
        durations.append(Vb::Val(cell(row, Duration)));
    try {
        const ElapsedEntries::Walk walk = ElapsedEntries::walk(durations, elapsed);
        if (walk.elapsed > 0) {
            PlaylistFile::dropLeading(DataFiles::currentPlaylist(App.DataFolder), walk.elapsed);
            // Through the writer: no position still waiting to be written comes back.
            FileWriteQueue::remove(DataFiles::resumePoint(App.DataFolder));
        }
        Settings.run.PlayPosition = walk.playPosition;
        // Every entry has elapsed: the queue and the grid end up empty.
        if (walk.allElapsed)
            FlexGModel->setRows({});
        else
            SHOWPLAYLIST();
    } catch (const RuntimeError&) {
        // The walk ends quietly; the session starts with the file as it is.
    }
}

void frmMovieData::LoadPlayAvi()
{
    JustSave();
    if (Session.LiveSessionRequested == 0) markOnAir(OnAirText, true);
    chooseOutputDisplay();
    placeOutputWindow();
}

void frmMovieData::LoadPlayAviTIMEBASED()
{
    chooseOutputDisplay();
    Session.OverlaysHidden = 0;
    placeOutputWindow();
    QCoreApplication::processEvents();
    if (m_output) m_output->EnableLogos();
}

void frmMovieData::chooseOutputDisplay()
{
    cmdStopSession->setEnabled(true);
    if (App.EditionStream) cmdStream->setEnabled(true);
    if (Check1->isChecked()) {
        Session.OutputWindowActive = 0;
        Session.OutputOriginX = 0;
    } else {
        // The output starts at the left edge of the second display.
        Session.OutputWindowActive = -1;
        if (Settings.scroll.ShowCrawlers == 1) {
            PictureCover->setGeometry(0, 0, 1024, 768);
            PictureCover->show();
            PictureCover->raise();
        }
        Session.OutputOriginX = QGuiApplication::primaryScreen()->geometry().width();
    }
    Session.SignagePlayerLeft = Session.OutputOriginX;
}

void frmMovieData::placeOutputWindow()
{
    Session.SessionRunning = true;
    if (!m_output) {
        m_loadingOutput = true;
        OutputWindows::loadInto(m_output);
        m_loadingOutput = false;
        if (std::exchange(m_stopAfterLoad, false)) {
            cmdStopSession_Click();
            return;
        }
    }
    QWidget* window = m_output->widget();
    const double left = App.NativeResolutionMode ? ParkedLeftTwips / 15 : Session.OutputOriginX;
    window->move(int(left), 0);
    window->show();
    // On one display the operator keeps working beside the picture on air,
    // leaving the main menu room of its own where the screen has it.
    if (QGuiApplication::screenAt(window->geometry().center()) == screen()) {
        const QWidget* menu = Forms::find(QStringLiteral("frmMain"));
        const QSize menuFrame = menu && menu->isVisible() ? ScreenFrame::shown(*menu).size() : QSize();
        const QRect frame = frameGeometry();
        const QRect beside = WindowPlacement::besidePlace(
            frame, screen()->availableGeometry(), window->frameGeometry(), NarrowestBesideOutput, menuFrame);
        if (!beside.isEmpty() && beside.size() != frame.size()) scrollWhenNarrowed();
        WindowPlacement::placeBeside(*this, window->frameGeometry(), NarrowestBesideOutput, menuFrame);
    }
}

void frmMovieData::cmdStartLive_Click()
{
    if (App.EditionDisplayName == u"Pellior 3") {
        cmdStartLive->setEnabled(false);
        SSTab2->setCurrentIndex(0);
    }
    if (m_output && m_output->PIPIsRrunning() == 1) m_output->HidePIP();
    if (Session.OnAirFlag == 1 && m_output) {
        ShowCertainButtonsOnStopSession();
        SetLiveOnAirButtons();
        Session.PlaylistOnAir = 0;
        m_output->LiveStart();
        Session.LiveSessionRequested = 1;
        Session.ClipOverLive = 0;
        return;
    }
    Session.SessionStopping = 0;
    Session.OnAirFlag = 0;
    Session.ClipOverLive = 0;
    fillLogoBoxes();
    HideOrShowCetainButtonsForSession();
    Session.LiveSessionRequested = 1;
    LoadPlayAvi();
    SetLiveOnAirButtons();
    Session.LiveSessionActive = 1;
}

void frmMovieData::checkpoint(const QString& label)
{
    DebugCheckpoint::write(App.DataFolder, Settings.playout.DebugVersion, label);
}

void frmMovieData::cmdStopSession_Click()
{
    // The window being loaded cannot go from under its own load.
    if (m_loadingOutput) {
        m_stopAfterLoad = true;
        return;
    }
    cmdExit->setEnabled(false);
    Session.SessionStopping = 1;
    if (m_output) blackOutOutput();
    checkpoint("CSS-1");
    if (m_output) m_output->StopAllTimers();
    checkpoint("CSS-2");
    if (m_output) m_output->StopSignageTimer();
    SSTab2->setTabVisible(2, false);
    SSTab2->setTabVisible(3, false);
    cmdMonitor->setEnabled(false);
    checkpoint("CSS-3");
    ShowCertainButtonsOnStopSession();
    checkpoint("CSS-4");
    EnablePlaylistOnAirButtons();
    checkpoint("CSS-5");
    for (QWidget* line : Line)
        line->hide();
    if (Rows() >= 2) {
        try {
            const QDateTime first = TimeText::parse(cell(1, Time)).addSecs(-FirstEntryPlayedSeconds);
            txtStartTime->setText(TimeText::compact(first.time()));
        } catch (const RuntimeError&) {
            // A row 1 without a time keeps the box as it is.
        }
        FirstEntryPlayedSeconds = 0;
        checkpoint("CSS-6");
        // A list the operator put in the grid (opened, edited) stays there:
        // only the queue's own rows follow the queue.
        try {
            if (gridShowsQueue()) SHOWPLAYLIST();
        } catch (const RuntimeError&) {
        }
        checkpoint("CSS-7");
    }
    while (m_output && m_output->ScrollBandRunning())
        m_output->EndPlayAdForm();
    checkpoint("CSS-8");
    markOnAir(Qt::black, false);
    cmdPlayVideoDuringLive->setEnabled(false);
    cmdStopSession->setEnabled(false);
    if (App.EditionStream) cmdStream->setEnabled(false);
    if (Settings.playout.TimeBasedPlayout == 0) CommandLoad->setEnabled(true);
    Command12->setEnabled(false);
    Timer1->stop();
    Session.PlaylistOnAir = 0;
    Session.LiveSessionActive = 0;
    // A clip stopped with the session is over: its flag would hold up the next queue.
    Session.ClipOverLive = 0;
    checkpoint("CSS-9");
    checkpoint("CSS-10");
    // The monitor goes with the player it shows.
    frmMonitor::Unload();
    checkpoint("CSS-10.6");
    m_output.reset();
    Session.OnAirFlag = 0;
    checkpoint("CSS-11");
    Session.OutputWindowActive = 0;
    Session.SessionRunning = false;
    checkpoint("CSS-12");
    cmdExit->setEnabled(true);
}

// The output is black while the session goes: its frames reach the display
// past the window's store, so a picture the store kept from before (the
// entry's first frame) would show again wherever the window is drawn anew.
void frmMovieData::blackOutOutput()
{
    Cadmer* player = m_output->Cadmer1();
    player->Stop();
    if (QWidget* view = player->widget()) view->hide();
    QWidget* window = m_output->widget();
    if (!window) return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->repaint();
}

void frmMovieData::HideOrShowCetainButtonsForSession()
{
    SSTab2->setTabVisible(2, true);
    SSTab2->setTabVisible(3, !(App.EditionNews || App.EditionNewsPro));
    if (App.EditionRadio) {
        for (int tab : { 0, 2, 3 })
            SSTab2->setTabVisible(tab, false);
    }
    Command29->setEnabled(false);
    cmdStopSession->setEnabled(true);
}

void frmMovieData::ShowCertainButtonsOnStopSession()
{
    Command29->setEnabled(true);
    if (App.EditionStream) cmdStream->setEnabled(false);
    if (Settings.playout.TimeBasedPlayout == 0) {
        cmdClear->setEnabled(true);
        CommandLoad->setEnabled(true);
    }
}

void frmMovieData::EnablePlaylistOnAirButtons()
{
    for (QWidget* b : std::initializer_list<QWidget*> { Command12, cmdPause, cmdMovieName, cmdPIP, cmdRandomFillers,
             cmdNextVideo, cmdRewind1, cmdComingUpBar, cmdConnectRemote, cmdForward })
        b->setEnabled(true);
    PictureMP3->setEnabled(false);
}

void frmMovieData::SetLiveOnAirButtons()
{
    for (QWidget* b : std::initializer_list<QWidget*> { cmdPause, cmdRandomFillers, cmdNextVideo, cmdRewind1,
             cmdComingUpBar, cmdMovieName, cmdPIP, cmdConnectRemote, cmdForward })
        b->setEnabled(false);
    for (QWidget* b : std::initializer_list<QWidget*> { cmdStart[0], Command12, cmdMonitor, cmdStart[1], PictureMP3 })
        b->setEnabled(true);
}

void frmMovieData::Timer1_Timer()
{
    Session.PlaylistOnAir = 1;
    if (Check1->isChecked()) return;
    // The clock's own reading: the C library's local time looks up the zone's file each time.
    showText(txtStartTime, TimeText::compact(TimeText::now().time()));
    const qint64 unplayed = qint64(Vb::Val(lblTotalDurn->text())) - Settings.run.PlayPosition;
    showText(lblUnplayedDurn, QString::number(unplayed));
    if (unplayed == 5) {
        // A list opened on air waits for the operator's Save.
        if (!m_listOpenedOnAir) JustSave();
        PictureShield->resize(120, PictureShield->height());
        PictureShield->show();
    }
}

// Two clocks a second apart in phase wake the program and repaint the window
// twice a second; in step, one wakeup and one paint serve both.
void frmMovieData::startOnAirClock()
{
    Timer1->start();
    if (!Timer2->isActive()) return;
    Timer2->start();
    Timer2_Timer();
}

void frmMovieData::Timer2_Timer()
{
    showText(lblCurrentTime, TimeText::full(TimeText::now()));
    // At the time-based clock's midnight the day schedule's Save rests.
    if (lblTBTime->text().right(8) == u"00:00:00") {
        if (auto* save = findChild<QPushButton*>(QStringLiteral("Command41"))) save->setEnabled(false);
    }
}

void frmMovieData::PictureShield_Click()
{
    PictureShield->resize(1, PictureShield->height());
    PictureShield->hide();
}

void frmMovieData::GA11()
{
    Settings.run.PlayPosition = 0;
    OutputWindows::DeletePowerOffVideos();
    try {
        SHOWPLAYLIST();
    } catch (const RuntimeError&) {
    }
}

void frmMovieData::cmdResetTimer_Click()
{
    forgetResumePoint();
    lblUnplayedDurn->setText(lblTotalDurn->text());
}
