/*
 * Lists the keys for the HLS output, captions and pushes with their defaults, for the catalogue to
 * merge into the edition's load by position.
 */
#include "SettingsDistribution.h"

#include "Settings.h"
#include "SettingsCatalogue.h"

namespace {

DistributionSettings& S = Settings.distribution;

using namespace Rules;

// The segment length and list size can't stay below 1: a stored 0 becomes 4 or 10.
// AlertStreamSeconds takes its 10 only when the key gave nothing, so a stored 0 is kept.
const SettingRow rows[] = {
    { 400, "HlsOutput", 4, Read::first(1), &S.HlsOutput },
    { 401, "HlsFolder", PathBuffer, Read::Text, &S.HlsFolder },
    { 402, "HlsSegmentSeconds", 8, Read::Number, &S.HlsSegmentSeconds, belowOneTo(4) },
    { 403, "HlsListSize", 8, Read::Number, &S.HlsListSize, belowOneTo(10) },
    { 404, "HlsRenditions", 200, Read::Text, &S.HlsRenditions, emptyTo("1080p:5000,540p:1500") },
    { 405, "HlsUpload", PathBuffer, Read::Text, &S.HlsUpload },
    { 406, "CaptionsBurnIn", 4, Read::first(1), &S.CaptionsBurnIn },
    { 407, "PushTargets", PathBuffer, Read::Text, &S.PushTargets },
    { 408, "AlertStreamSeconds", 16, Read::Number, &S.AlertStreamSeconds, nothingReadTo(10) },
};

}

std::span<const SettingRow> SettingsCatalogue::distributionEditionKeys() { return rows; }
