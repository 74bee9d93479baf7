#include "SettingsFeeds.h"

#include "Settings.h"
#include "SettingsCatalogue.h"

namespace {

FeedsSettings& S = Settings.feeds;

const ReadKind Text = Read::Text;

// Keys of our own, read after every key the edition's settings file held before.
const SettingRow rows[] = {
    { 180, "AdReportEndpoint", 200, Text, &S.AdReportEndpoint },
    { 181, "PollServiceEndpoint", 200, Text, &S.PollServiceEndpoint },
    { 182, "StreamServiceEndpoint", 200, Text, &S.StreamServiceEndpoint },
    { 183, "SupportEndpoint", 200, Text, &S.SupportEndpoint },
    { 184, "LogServiceAddress", 64, Text, &S.LogServiceAddress },
    { 185, "TelephoneModemPort", PathBuffer, Text, &S.TelephoneModemPort },
    { 186, "VirtualCameraDevice", PathBuffer, Text, &S.VirtualCameraDevice },
    { 188, "StreamServerAddress", 64, Text, &S.StreamServerAddress },
};

}

std::span<const SettingRow> SettingsCatalogue::feedsEditionKeys() { return rows; }
