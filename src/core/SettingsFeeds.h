#pragma once

#include <QString>

// The outside services and devices of the feeds: where the ad-play report,
// the poll and streaming logins and the support page go, where the play-log
// service and the direct stream listen, the telephone modem's serial port
// and the virtual camera the "VIR" recording feeds. An empty endpoint means
// no such service.
struct FeedsSettings {
    QString AdReportEndpoint;
    QString PollServiceEndpoint;
    QString StreamServiceEndpoint;
    QString SupportEndpoint;
    // "address" or "address:port"; empty is 127.0.0.1 on port 1616.
    QString LogServiceAddress;
    // The direct stream's address (its port is the login's); empty is 127.0.0.1.
    QString StreamServerAddress;
    QString TelephoneModemPort;
    QString VirtualCameraDevice;
};
