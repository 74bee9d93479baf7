#pragma once

#include <QString>

// When the output counts as off air, and where its alerts go besides the
// operator window and the logs. A threshold of 0 seconds switches that alert off.
struct AlertSettings {
    double AlertBlackLevel = 0; // average luma, 0-255
    double AlertBlackSeconds = 0;
    double AlertFrozenSeconds = 0;
    double AlertSilenceLevel = 0; // dBFS
    double AlertSilenceSeconds = 0;
    double AlertStallSeconds = 0;
    QString AlertWebhook; // an http(s) URL that takes each alert as a POST of JSON
    QString AlertCommand; // a program given each alert's JSON on its standard input
};
