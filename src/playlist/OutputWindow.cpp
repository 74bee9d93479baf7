#include "OutputWindow.h"

#include "media/Cadmer.h"

#include <QVBoxLayout>
#include <memory>
#include <QWidget>

OutputWindow::~OutputWindow() = default;

namespace {

// Stands in for the output window until the engine registers its own: a
// bare frame that shows the player and plays record 1 when asked.
class PlaceholderOutput : public OutputWindow {
public:
    PlaceholderOutput()
        : m_player(Players::make(nullptr))
    {
        m_window.setWindowTitle("frmPlay");
        m_window.setObjectName("frmPlay");
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_player->widget());
    }

    QWidget* widget() override { return &m_window; }
    Cadmer* Cadmer1() override { return m_player.get(); }
    void Form_Load() override { }
    void PlayTopVideo() override {}
    void LiveStart() override {}
    void StopAllTimers() override {}
    bool ScrollBandRunning() const override { return false; }
    void EndPlayAdForm() override {}
    void StopSignageTimer() override {}
    int PIPIsRrunning() const override { return 0; }
    void HidePIP() override {}
    void SetHideLogoForThisSession(int, int) override {}
    void EnableLogos() override {}

private:
    QWidget m_window;
    // Declared after the window: goes first and takes its picture widget along.
    std::unique_ptr<Cadmer> m_player;
};

OutputWindows::Factory& outputFactory()
{
    static OutputWindows::Factory f;
    return f;
}

}

void OutputWindows::setFactory(Factory factory) { outputFactory() = std::move(factory); }

OutputWindow& OutputWindows::loadInto(std::unique_ptr<OutputWindow>& slot)
{
    if (outputFactory())
        slot = outputFactory()();
    else
        slot = std::make_unique<PlaceholderOutput>();
    OutputWindow& window = *slot;
    window.Form_Load();
    return window;
}

std::unique_ptr<OutputWindow> OutputWindows::load()
{
    std::unique_ptr<OutputWindow> window;
    loadInto(window);
    return window;
}

namespace {
OutputWindows::Step& powerOffStep()
{
    static OutputWindows::Step step;
    return step;
}
OutputWindows::Step& timeBasedStep()
{
    static OutputWindows::Step step;
    return step;
}
}

void OutputWindows::setDeletePowerOffVideos(Step step) { powerOffStep() = std::move(step); }

void OutputWindows::DeletePowerOffVideos()
{
    if (powerOffStep()) powerOffStep()();
}

void OutputWindows::setTimeBasedStart(Step step) { timeBasedStep() = std::move(step); }

bool OutputWindows::TimeBasedStart()
{
    if (!timeBasedStep()) return false;
    timeBasedStep()();
    return true;
}
