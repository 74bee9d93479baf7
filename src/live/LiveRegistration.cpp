/*
 * Hooks the live inputs into the rest of the program by registering callbacks and factories. The
 * installed LiveLink looks up the current output side or chroma panel at the moment of a call, so
 * it keeps no pointer to a window that may since have closed. The operator panels and the two
 * windows are built when their factories run, not here.
 */
#include "LiveRegistration.h"

#include "ChromaPanel.h"
#include "LiveOutput.h"
#include "LivePanel.h"
#include "LiveState.h"
#include "core/Forms.h"
#include "engine/Links.h"
#include "engine/LiveLink.h"
#include "frmMontages.h"
#include "frmTV.h"
#include "platform/SharedHelpers.h"
#include "playlist/frmMovieData.h"

namespace {

// The output window's view of the live inputs: each call goes to the live
// side of the loaded output window, and does nothing without one.
class LiveInputsLink : public LiveLink {
public:
    void attachOutputWindow(frmPlay& window) override { LiveOutput::attach(window); }
    void LiveStart() override { each(&LiveOutput::LiveStart); }
    void StartTV() override { each(&LiveOutput::StartTV); }
    void StopLive() override { each(&LiveOutput::StopLive); }
    void StopChroma() override
    {
        if (LiveOutput* live = LiveOutput::current()) live->StopChroma(0);
    }
    void markStreamLost() override { each(&LiveOutput::markStreamLost); }
    // The pending flag is raised before SetChromaNow, and only once a panel is found, so a missing
    // panel leaves no flag behind.
    void chromaOnVideo() override
    {
        ChromaPanel* chroma = ChromaPanel::hosted();
        if (!chroma) return;
        Live.ChromaOnVideoPending = 1;
        chroma->SetChromaNow(chroma->backImage());
    }
    void StartPIP() override { each(&LiveOutput::StartPIP); }
    void HidePIP() override { each(&LiveOutput::HidePIP); }
    void StartVideo4LivePIP(const QString& file) override
    {
        if (LiveOutput* live = LiveOutput::current()) live->StartVideo4LivePIP(file);
    }
    void cadmost2_MovieOver() override { each(&LiveOutput::cadmost2_MovieOver); }

private:
    // Takes operations without arguments only; StopChroma and StartVideo4LivePIP pass one and so
    // do the lookup themselves.
    static void each(void (LiveOutput::*operation)())
    {
        if (LiveOutput* live = LiveOutput::current()) (live->*operation)();
    }
};

}

void registerLiveAtStartUp()
{
    Links::install<LiveLink>(std::make_unique<LiveInputsLink>());
    OperatorLivePanels::setBuilder([](frmMovieData& window) -> OperatorLivePanels* {
        // The chroma panel is not returned; chromaOnVideo reaches it later through
        // ChromaPanel::hosted().
        new ChromaPanel(window);
        return new LivePanel(window);
    });
    Forms::registerWindow(frmTV::WindowName, [] {
        auto* window = new frmTV;
        // Form_Load runs before the window is handed out, so the receiver gets it already filled.
        window->Form_Load();
        return window;
    });
    Forms::registerWindow(frmMontages::WindowName, [] {
        auto* window = new frmMontages;
        window->Form_Load();
        return window;
    });
    ReplyRoutes::setInput(QStringLiteral("EX"), [](QString& minutes) {
        if (LivePanel* panel = LivePanel::hosted()) panel->GoaheadEX(minutes);
    });
}
