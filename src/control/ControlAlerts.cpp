/*
 * Turns the output's alerts into JSON for the control API. follow() gives the API a function that
 * lists the standing alerts on request, and connects the start and end signals so that each change
 * is published; fields() shapes the alert for both.
 */
#include "ControlAlerts.h"

#include "ControlApi.h"
#include "monitor/StandingAlerts.h"
#include "platform/Rfc3339.h"

QJsonObject ControlAlerts::fields(const Alert& alert)
{
    QJsonObject told {
        { "id", alert.id },
        { "name", alert.name },
        { "severity", alert.severity() },
        { "since", rfc3339(alert.since) },
        { "entry", alert.entry },
        { "file", alert.file },
    };
    // Clients must expect "reason" and "ended" to be absent, while the keys above are present in
    // each alert.
    if (!alert.reason.isEmpty()) told.insert("reason", alert.reason);
    if (alert.ended.isValid()) told.insert("ended", rfc3339(alert.ended));
    return told;
}

QJsonArray ControlAlerts::standing()
{
    QJsonArray alerts;
    for (const Alert& alert : StandingAlerts::instance().standing())
        alerts.append(fields(alert));
    return alerts;
}

void ControlAlerts::follow(ControlApi& api)
{
    api.setAlertsSource(&standing);
    // The alerts are raised on any thread: `api` lives on the UI thread, so they come queued.
    StandingAlerts& alerts = StandingAlerts::instance();
    // Having `api` as the context ends the connection when it is destroyed, which keeps the
    // captured reference valid.
    QObject::connect(&alerts, &StandingAlerts::alertStarted, &api,
        [&api](const Alert& alert) { api.publishAlert(fields(alert), true); });
    QObject::connect(&alerts, &StandingAlerts::alertEnded, &api, [&api](const Alert& alert, double seconds) {
        QJsonObject ended = fields(alert);
        ended.insert("seconds", seconds);
        api.publishAlert(ended, false);
    });
}
