/*
 * Registers a start-up step that brings up the control API and wires it to the program. When the
 * step runs, it builds the operator controls, starts the API over them and, once it listens,
 * connects the on-air notices to the snapshot publisher and the events stream. Each published
 * snapshot then tells the API that the guide may have changed.
 */
#include "ControlRegistration.h"

#include "ControlAlerts.h"
#include "ControlApi.h"
#include "EventStream.h"
#include "GuideFile.h"
#include "OperatorControls.h"
#include "SnapshotPublisher.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/OnAirNotices.h"
#include "platform/ErrorTrap.h"

#include <QCoreApplication>

namespace {

// A channel name of nothing but spaces trims to empty, so the edition's display name is told
// instead.
QString stationName()
{
    const QString name = Settings.nowNext.ChannelName.trimmed();
    return name.isEmpty() ? App.EditionDisplayName : name;
}

// What goes on air reaches the snapshot and the events; each snapshot the guide.
void followOnAir(ControlApi& api, SnapshotPublisher& publisher)
{
    publisher.tell = [&api](const QString& type, const QJsonObject& fields) { api.events().publish(type, fields); };
    OnAirNotices& notices = OnAirNotices::instance();
    QObject::connect(&notices, &OnAirNotices::entryStarted, &publisher, &SnapshotPublisher::entryStarted);
    QObject::connect(&notices, &OnAirNotices::sessionStarted, &publisher, &SnapshotPublisher::sessionStarted);
    QObject::connect(&notices, &OnAirNotices::sessionStopped, &publisher, &SnapshotPublisher::sessionStopped);
    QObject::connect(&publisher, &SnapshotPublisher::published, &api, [&api] { api.snapshotChanged(); });
    api.writeGuideTo(new GuideFile(&api));
    // The last entry has aired and nothing follows it.
    QObject::connect(&notices, &OnAirNotices::queueRanOut, &publisher, [&api, &publisher](const QString& lastFile) {
        publisher.queueRanOut();
        api.events().publish(QStringLiteral("queue-end"),
            QJsonObject { { "reason", OnAirNotices::ranOutReason() }, { "lastFile", lastFile } });
    });
}

void startControlApi()
{
    if (Settings.control.ControlApi != 1) return;
    auto* controls = new OperatorControls(qApp);
    auto* api = new ControlApi(*controls, &stationName, qApp);
    // Off, NoToken and Failed all end here: nothing is registered as running and no notices are
    // connected.
    if (api->start(Settings.control) != ControlApi::Start::Listening) {
        // The API goes first, as it was built on a reference to the controls.
        delete api;
        delete controls;
        return;
    }
    ControlApi::setRunning(api);
    ControlAlerts::follow(*api);
    followOnAir(*api, controls->publisher());
}

}

void registerControlAtStartUp()
{
    StartUp::setServiceStart(QStringLiteral("control"), [] {
        ErrorTrap::ignore(QStringLiteral("CAPI"), [] { startControlApi(); });
    });
}
