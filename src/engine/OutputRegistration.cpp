#include "OutputRegistration.h"

#include "AlignToClock.h"
#include "OutputLinks.h"
#include "frmPlay.h"
#include "platform/Cadmer.h"
#include "platform/CadmerDouble.h"
#include "playlist/OutputWindow.h"
#include "playlist/SessionState.h"
#include "playlist/TimeText.h"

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
    ~PlayOutputWindow() override
    {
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
    frmPlay* m_window;
};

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
    links.OutputWindowActive = [] { return int(Session.OutputWindowActive); };
    links.setOutputWindowActive = [](int value) { Session.OutputWindowActive = qint16(value); };
    links.OperatorWindowLoaded = [] { return int(Session.OperatorWindowLoaded); };
    links.LiveSessionRequested = [] { return int(Session.LiveSessionRequested); };
    links.ClipOverLive = [] { return int(Session.ClipOverLive); };
}
