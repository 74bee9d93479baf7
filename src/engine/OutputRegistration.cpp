#include "OutputRegistration.h"

#include "AlignToClock.h"
#include "BlankLiveSlots.h"
#include "ComingUpList.h"
#include "FillerBlocks.h"
#include "FillersLink.h"
#include "Links.h"
#include "OperatorLink.h"
#include "OverlaysLink.h"
#include "LiveLink.h"
#include "ScheduleLink.h"
#include "ScrollBandLink.h"
#include "frmPlay.h"
#include "media/Cadmer.h"
#include "playlist/OperatorLivePanels.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "platform/ErrorTrap.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The fillers link reaches the filler blocks of the loaded output window.
class WindowFillers : public FillersLink {
public:
    explicit WindowFillers(frmPlay* window) : m_window(window) { }
    void SetFillerPath(int category) override { run([category](FillerBlocks& f) { f.SetFillerPath(category); }); }
    void MakeRandomChart2011() override { run([](FillerBlocks& f) { f.MakeRandomChart2011(); }); }
    void MakeRandomNosList() override { run([](FillerBlocks& f) { f.MakeRandomNosList(); }); }
    void PlayFillers() override { run([](FillerBlocks& f) { f.PlayFillers(); }); }
    bool startMusic() override { return m_window && m_window->blankLiveSlots().startMusic(); }
    void PlayComingUp(const QString& date) override
    {
        if (m_window) m_window->comingUp().PlayComingUp(date);
    }

private:
    template <typename Work> void run(Work work)
    {
        if (m_window) work(m_window->fillers());
    }
    QPointer<frmPlay> m_window;
};

// The operator window's view of a loaded frmPlay: made is loaded, destroyed is unloaded.
class PlayOutputWindow : public OutputWindow {
public:
    PlayOutputWindow()
        : m_window(new frmPlay(std::unique_ptr<Cadmer>(Players::makeOnAir(nullptr)),
              std::unique_ptr<Cadmer>(Players::makeOnAir(nullptr))))
    {
        installWindowFillers(m_window);
    }
    // The window may have gone its own way (the exit timer) before the operator window lets go.
    ~PlayOutputWindow() override
    {
        if (!m_window) return;
        m_window->Form_QueryUnload();
        m_window->Form_Unload();
        delete m_window;
    }

    QWidget* widget() override { return m_window; }
    Cadmer* Cadmer1() override { return &m_window->Cadmer1(); }
    void Form_Load() override { m_window->Form_Load(); }
    void PlayTopVideo() override { m_window->startQueue(); }
    void LiveStart() override { Links::call(&LiveLink::LiveStart); }
    void StopAllTimers() override
    {
        Links::call(&OverlaysLink::stopOverlayTimers);
        Links::call(&ScrollBandLink::StopAllTimers);
    }
    bool ScrollBandRunning() const override { return Links::call(&ScrollBandLink::ScrollAdsActive) == -1; }
    void EndPlayAdForm() override { Links::call(&ScrollBandLink::EndPlayAdForm); }
    void StopSignageTimer() override { Links::call(&ScrollBandLink::StopSignagePlayer); }
    int PIPIsRrunning() const override { return m_window->PIPIsRrunning; }
    void HidePIP() override
    {
        Links::call(&LiveLink::HidePIP);
        if (m_window) m_window->PIPIsRrunning = 0;
    }
    void SetHideLogoForThisSession(int logo, int value) override
    {
        Links::call(&OverlaysLink::SetHideLogoForThisSession, logo, value);
    }
    void EnableLogos() override { Links::call(&OverlaysLink::EnableLogos); }
    void showMagicBarsNow() override { Links::call(&OverlaysLink::showMagicBarsNow); }
    void Form_KeyDown(int keyCode) override
    {
        if (m_window) m_window->Form_KeyDown(keyCode, 0);
    }

private:
    QPointer<frmPlay> m_window;
};

// The operator window's answers to the output window: its session flags, and
// its boxes and buttons while it is loaded.
class OperatorSession : public OperatorLink {
public:
    int OnAirFlag() override { return Session.OnAirFlag; }
    void setOnAirFlag(int value) override { Session.OnAirFlag = qint16(value); }
    void setOutputWindowActive(int value) override { Session.OutputWindowActive = qint16(value); }
    int OperatorWindowLoaded() override { return Session.OperatorWindowLoaded; }
    // The on-air overlay panel is the overlays' own.
    void cmdSMSPoll_Click() override { Links::call(&OverlaysLink::cmdSMSPoll_Click); }
    int ShockPoll_Visible() override { return Links::call(&OverlaysLink::ShockPoll_Visible); }
    void setShockPoll_Visible(int value) override { Links::call(&OverlaysLink::setShockPoll_Visible, value); }
    int CricketButtonPressed() override { return Links::call(&OverlaysLink::CricketButtonPressed); }
    void ShowHideCricketScores(int show) override { Links::call(&OverlaysLink::ShowHideCricketScores, show); }
    void LoadOnlineVars() override { Links::call(&OverlaysLink::LoadOnlineVars); }
    void cmdStartStopInfoLines_Click() override { Links::call(&OverlaysLink::cmdStartStopInfoLines_Click); }
    void setStartStopInfoLinesCaption(const QString& caption) override
    {
        Links::call(&OverlaysLink::setStartStopInfoLinesCaption, caption);
    }
    int InfoLinesStoppedByOperator() override
    {
        return Links::call(&OverlaysLink::InfoLinesStoppedByOperator);
    }
    // The output window's unload: the next session's first press starts the lines.
    void resetInfoLinesButton() override { setStartStopInfoLinesCaption(QStringLiteral("Start")); }
    int LiveSessionRequested() override { return Session.LiveSessionRequested; }
    int ClipOverLive() override { return Session.ClipOverLive; }

    // After every pop the grid shows the queue as it now is, on whichever
    // display the output plays, so that a later save cannot bring back
    // entries that have already played.
    void SHOWPLAYLIST() override
    {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        // A grid that cannot be read keeps what it showed; the queue has moved on regardless.
        ErrorTrap::ignore(QStringLiteral("SHOWPLAYLIST"), [operatorWindow] { operatorWindow->SHOWPLAYLIST(); });
    }
    // The day schedule decides what follows the end of a time-based playlist,
    // and runs the back-in counter of a spot-ad break.
    void ContinueWhatever() override { Links::call(&ScheduleLink::ContinueWhatever); }
    void armBackIn(qint32 countdown, qint32 remaining) override
    {
        Links::call(&ScheduleLink::armBackIn, countdown, remaining);
    }
    // A failed load leaves nothing on air: once the start that loads the
    // window has run to its end, Stop takes the operator window back to idle.
    void loadFailed() override
    {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        QTimer::singleShot(0, operatorWindow, [operatorWindow] {
            if (operatorWindow->outputWindow()) operatorWindow->cmdStopSession_Click();
        });
    }
    void startOnAirTimer() override
    {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        operatorWindow->startOnAirClock();
        operatorWindow->PictureShield_Click();
    }
    void hidePictureShield() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->PictureShield_Click();
    }
    void hidePictureCover() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->PictureCover->hide();
    }
    void showMonitorButton() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->cmdMonitor->show();
    }
    // The live panel's LBLTIME and picLiveStatus, and its Stop at the end of a clip over live.
    void setMinutesLeft(const QString& minutes) override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded())
            operatorWindow->livePanels().setMinutesLeft(minutes);
    }
    void showLiveStatus() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded())
            operatorWindow->livePanels().setLiveStatusVisible(true);
    }
    QString minutesLeft() override
    {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        return operatorWindow ? operatorWindow->livePanels().minutesLeft() : QString();
    }
    void hideLiveStatus() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded())
            operatorWindow->livePanels().setLiveStatusVisible(false);
    }
    void SetAspectRatio() override
    {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->SetAspectRatio();
    }
    // The end of a clip over live arrives inside the player's event for that
    // clip; Stop, which empties the clip's layer, runs right after the event.
    void stopVideoDuringLive() override
    {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        QTimer::singleShot(0, operatorWindow, [operatorWindow] {
            ErrorTrap::show(QStringLiteral("Error when Stopping the Clip over Live SVDL"),
                [operatorWindow] { operatorWindow->livePanels().cmdStopVideoDuringLive_Click(); });
        });
    }
};

}

void installWindowFillers(frmPlay* window) { Links::install<FillersLink>(std::make_unique<WindowFillers>(window)); }

void registerOutputWindow()
{
    OutputWindows::setFactory([] { return std::make_unique<PlayOutputWindow>(); });
    OutputWindows::setDeletePowerOffVideos([] { DeletePowerOffVideos(TimeText::now()); });
    Links::install<OperatorLink>(std::make_unique<OperatorSession>());
    installWindowFillers(nullptr); // until an output window loads
}
