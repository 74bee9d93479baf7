#pragma once

#include <QString>

// The control and status API for other programs on this machine or the
// station's network: off unless ControlApi is 1; where it listens; the token
// every request carries, kept sealed as the other secrets are; the names a
// request may give as its Host beside the listening address and "localhost",
// and the web origins allowed to call it (lists split by commas or blanks;
// none by default); the guide's channel id (empty: made of the station name).
struct ControlSettings {
    qint16 ControlApi = 0;
    QString ControlAddress;
    qint32 ControlPort = 0;
    QString ControlToken;
    QString ControlHosts;
    QString ControlAllowOrigin;
    QString ControlChannelId;
};
