#include "MonitorRegistration.h"

#include "AlertBanner.h"
#include "AlertSayer.h"
#include "LastWords.h"
#include "OperatorAlerts.h"
#include "OutputPeakMeter.h"
#include "OutputWatch.h"
#include "ServiceNotify.h"
#include "StallWatch.h"
#include "StandingAlerts.h"
#include "UiHoldHook.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/EventLoopWatchdog.h"
#include "engine/Links.h"
#include "engine/MonitorLink.h"
#include "engine/OnAirNotices.h"
#include "engine/PlayoutQueue.h"
#include "platform/DiagnosticLog.h"
#include "playlist/frmMovieData.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Without an auto start the program is ready at its menu; with one, once on
// air, or after this long at the latest, so that a start that never goes on
// air is not taken for a hang.
constexpr int ReadyAnywayMs = 60000;

class Monitor : public MonitorLink {
public:
    Monitor()
        : m_sayer(DiagnosticLog::folder())
        , m_stall([] { return EventLoopWatchdog::heldMs(); })
        , m_watch([this] { return meter().takePeakDb(); })
    {
        QObject::connect(&StandingAlerts::instance(), &StandingAlerts::alertStarted, &m_service,
            [] { AlertBanner::showOn(frmMovieData::loaded()); });
        QObject::connect(&StandingAlerts::instance(), &StandingAlerts::alertEnded, &m_service,
            [] { AlertBanner::showOn(frmMovieData::loaded()); });
        m_watch.looking = [this](bool looking) { meter().setWanted(looking); };
        m_watch.entryChanged = [this](const QString& entry, const QString& file) {
            m_stall.setEntry(entry, file);
            StandingAlerts::instance().setEntry(entry, file);
            armLastWords(entry, file);
            m_holdHook.entryStarted();
            m_service.status(entry.isEmpty() ? QStringLiteral("On air") : QStringLiteral("On air: ") + entry);
        };
        // The queue ran out with nothing to follow: someone must fill it.
        QObject::connect(&OnAirNotices::instance(), &OnAirNotices::queueRanOut, &m_service, [this](const QString& lastFile) {
            StandingAlerts::instance().start(QStringLiteral("queue-end"), PlayoutQueue::titleOf(lastFile), lastFile);
            m_service.status(QStringLiteral("Off air: ") + OnAirNotices::ranOutReason());
        });
        QObject::connect(&OnAirNotices::instance(), &OnAirNotices::queueRunOutEnded, &m_service,
            [] { StandingAlerts::instance().end(QStringLiteral("queue-end")); });
        // The program's stop, after the session's (a stop signal, the scheduled end, the menu's exit).
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &m_service, [this] {
            LastWords::disarm();
            m_service.stopping();
        });
        // Once the settings have loaded: what the last run left standing ends, what it left waiting goes out.
        StartUp::setServiceStart(QStringLiteral("alerts"),
            [this] { m_sayer.closeLastRun(Settings.alerts.AlertWebhook, Settings.alerts.AlertCommand); });
        QTimer::singleShot(0, &m_service, [this] {
            if (Settings.playout.DIRECTSTART == 0) m_service.ready();
            else QTimer::singleShot(ReadyAnywayMs, &m_service, [this] { m_service.ready(); });
        });
    }

    void watchOutputWindow(frmPlay& window) override
    {
        const AlertSettings& s = Settings.alerts;
        m_sayer.setPlaces({ App.DataFolder, Settings.nowNext.ChannelName, s.AlertWebhook, s.AlertCommand });
        m_stall.setLimit(s.AlertStallSeconds);
        m_watch.watch(window);
        armLastWords({}, {});
        m_service.ready();
    }

    void outputWindowUnloading() override
    {
        m_watch.stop();
        LastWords::disarm();
        m_service.status(QStringLiteral("Off air"));
    }

private:
    // What the program says if it dies on air now.
    static void armLastWords(const QString& entry, const QString& file)
    {
        const AlertSettings& s = Settings.alerts;
        LastWords::arm({ App.DataFolder, DiagnosticLog::folder(), DiagnosticLog::filePath(), Settings.nowNext.ChannelName,
            s.AlertWebhook, s.AlertCommand, entry, file });
    }

    // The meter opens its stream once a session first needs it.
    OutputPeakMeter& meter()
    {
        if (!m_meter) m_meter = std::make_unique<OutputPeakMeter>();
        return *m_meter;
    }

    ServiceNotify m_service;
    AlertSayer m_sayer;
    StallWatch m_stall;
    std::unique_ptr<OutputPeakMeter> m_meter;
    OutputWatch m_watch;
    UiHoldHook m_holdHook;
};

}

void registerMonitorAtStartUp()
{
    qRegisterMetaType<Alert>();
    Links::install<MonitorLink>(std::make_unique<Monitor>());
    registerOperatorAlertsAtStartUp();
    // The threads end before the application does.
    qAddPostRoutine([] { Links::install<MonitorLink>(nullptr); });
}
