#pragma once

#include <QString>

// The control and status API for other programs on this machine or the
// station's network: off unless ControlApi is 1; where it listens; the token
// every request carries, kept sealed as the other secrets are.
struct ControlSettings {
    qint16 ControlApi = 0;
    QString ControlAddress;
    qint32 ControlPort = 0;
    QString ControlToken;
    // The origins (scheme://host[:port], separated by blanks or commas) whose web pages may ask; none when empty.
    QString ControlAllowOrigin;
};
