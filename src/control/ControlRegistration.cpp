#include "ControlRegistration.h"

#include "ControlAlerts.h"
#include "ControlApi.h"
#include "EventStream.h"
#include "GuideFile.h"
#include "OperatorControls.h"
#include "ProgrammeGuide.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/OnAirNotices.h"
#include "platform/ErrorTrap.h"
#include "playlist/frmMovieData.h"
#include "playlist/PlaylistModel.h"

#include <QCoreApplication>

namespace {

QString stationName()
{
    const QString name = Settings.nowNext.ChannelName.trimmed();
    return name.isEmpty() ? App.EditionDisplayName : name;
}

QJsonObject entryFields(const QString& file, const QString& storedTime, bool spotAd)
{
    return { { "file", file.trimmed() }, { "time", storedTime.trimmed() }, { "spotAd", spotAd } };
}

// The events of what goes on air, and the guide rewritten as the queue moves.
void followOnAir(ControlApi& api, OperatorControls& controls, GuideFile& guide)
{
    OnAirNotices& notices = OnAirNotices::instance();
    auto previous = std::make_shared<QJsonObject>();
    auto endPrevious = [&api, previous] {
        if (previous->isEmpty()) return;
        api.events().publish(QStringLiteral("entry-end"), *previous);
        *previous = {};
    };
    // Until the API's snapshot offers the guide, it is offered as what airs changes.
    auto followGrid = [&api, &guide] { guide.offer(api.guide().xmltv()); };
    QObject::connect(&notices, &OnAirNotices::entryStarted, &api,
        [&api, &controls, previous, endPrevious, followGrid](
            const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at) {
            endPrevious();
            controls.entryStarted(file, at);
            *previous = entryFields(file, storedTime, spotAd);
            QJsonObject started = *previous;
            started.insert("loggedAt", at.toString(Qt::ISODate));
            api.events().publish(QStringLiteral("entry-start"), started);
            followGrid();
        });
    QObject::connect(&notices, &OnAirNotices::sessionStarted, &api, [&api, followGrid] {
        api.events().publish(QStringLiteral("session-start"));
        followGrid();
    });
    QObject::connect(&notices, &OnAirNotices::sessionStopped, &api, [&api, &controls, endPrevious, followGrid] {
        endPrevious();
        controls.sessionStopped();
        api.events().publish(QStringLiteral("session-stop"));
        followGrid();
    });
    // The last entry has aired and nothing follows it.
    QObject::connect(&notices, &OnAirNotices::queueRanOut, &api, [&api, endPrevious, followGrid](const QString& lastFile) {
        endPrevious();
        api.events().publish(QStringLiteral("queue-end"),
            QJsonObject { { "reason", OnAirNotices::ranOutReason() }, { "lastFile", lastFile } });
        followGrid();
    });
    followGrid();
}

void startControlApi()
{
    if (Settings.control.ControlApi != 1) return;
    auto* controls = new OperatorControls(qApp);
    auto* api = new ControlApi(*controls, &stationName, qApp);
    if (api->start(Settings.control) != ControlApi::Start::Listening) {
        delete api;
        delete controls;
        return;
    }
    ControlApi::setRunning(api);
    ControlAlerts::follow(*api);
    followOnAir(*api, *controls, *new GuideFile(api));
}

}

void registerControlAtStartUp()
{
    StartUp::setServiceStart(QStringLiteral("control"), [] {
        ErrorTrap::ignore(QStringLiteral("CAPI"), [] { startControlApi(); });
    });
}
