#include "OutputRegistration.h"

#include "AlignToClock.h"
#include "OutputLinks.h"
#include "frmPlay.h"
#include "platform/Cadmer.h"
#include "platform/CadmerDouble.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"
#include "playlist/frmMovieData.h"
#include "platform/RuntimeError.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The operator window's view of a loaded frmPlay: made is loaded, destroyed is unloaded.
class PlayOutputWindow : public OutputWindow {
public:
    PlayOutputWindow()
        : m_window(new frmPlay(std::unique_ptr<Cadmer>(Players::make(nullptr)),
              std::unique_ptr<Cadmer>(Players::make(nullptr))))
    {
        m_window->Form_Load();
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
    void PlayTopVideo() override { m_window->startQueue(); }
    void LiveStart() override { m_window->LiveStart(); }
    void StopAllTimers() override { callLink(outputLinks().stopOverlayTimers); }
    bool ScrollBandRunning() const override { return false; }
    void EndPlayAdForm() override { callLink(outputLinks().requestScrollStop); }
    void StopSignageTimer() override { }
    int PIPIsRrunning() const override { return m_window->PIPIsRrunning; }
    void HidePIP() override { m_window->PIPIsRrunning = 0; }
    void SetHideLogoForThisSession(int, int) override { }
    void EnableLogos() override { m_window->EnableLogos(); }

private:
    QPointer<frmPlay> m_window;
};

// The operator window's answers to the output window, while it is loaded.
void linkOperatorWindow(OutputLinks& links)
{
    // After every pop the grid shows the queue as it now is, on whichever
    // display the output plays, so that a later save cannot bring back
    // entries that have already played.
    links.SHOWPLAYLIST = [] {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        try {
            operatorWindow->SHOWPLAYLIST();
        } catch (const RuntimeError&) {
            // The grid keeps what it showed; the queue has moved on regardless.
        }
    };
    // A failed load leaves nothing on air: once the start that loads the
    // window has run to its end, Stop takes the operator window back to idle.
    links.loadFailed = [] {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        QTimer::singleShot(0, operatorWindow, [operatorWindow] {
            if (operatorWindow->outputWindow()) operatorWindow->cmdStopSession_Click();
        });
    };
    links.startOnAirTimer = [] {
        frmMovieData* operatorWindow = frmMovieData::loaded();
        if (!operatorWindow) return;
        operatorWindow->Timer1->start();
        operatorWindow->PictureShield_Click();
    };
    links.hidePictureShield = [] {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->PictureShield_Click();
    };
    links.hidePictureCover = [] {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->PictureCover->hide();
    };
    links.showMonitorButton = [] {
        if (frmMovieData* operatorWindow = frmMovieData::loaded()) operatorWindow->cmdMonitor->show();
    };
}

}

void registerOutputWindow()
{
    OutputWindows::setFactory([] { return std::make_unique<PlayOutputWindow>(); });
    OutputWindows::setDeletePowerOffVideos([] {
        // The queue steps without a loaded output window: no player is touched.
        frmPlay idle(std::make_unique<CadmerDouble>(), std::make_unique<CadmerDouble>());
        DeletePowerOffVideos(idle.queue(), TimeText::now());
    });
    OutputLinks& links = outputLinks();
    links.OnAirFlag = [] { return int(Session.OnAirFlag); };
    links.setOnAirFlag = [](int value) { Session.OnAirFlag = qint16(value); };
    links.setOutputWindowActive = [](int value) { Session.OutputWindowActive = qint16(value); };
    links.OperatorWindowLoaded = [] { return int(Session.OperatorWindowLoaded); };
    links.LiveSessionRequested = [] { return int(Session.LiveSessionRequested); };
    links.ClipOverLive = [] { return int(Session.ClipOverLive); };
    linkOperatorWindow(links);
}
