#pragma once

#include <QJsonArray>
#include <QJsonObject>

class ControlApi;
struct Alert;

// The output's alerts as the control API gives them: standing in the status,
// and an event as each starts and ends.
namespace ControlAlerts {
QJsonObject fields(const Alert& alert);
QJsonArray standing();
// From now on `api` lists the alerts standing and tells its clients of each change.
void follow(ControlApi& api);
}
