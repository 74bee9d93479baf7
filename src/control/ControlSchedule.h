#pragma once

#include <QJsonArray>

// Today's slots of the day schedule as the control API tells them, read from
// today's day file when asked (on the API's thread); an unreadable file is none.
namespace ControlSchedule {
QJsonArray today();
}
