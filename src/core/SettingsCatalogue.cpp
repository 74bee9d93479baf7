/*
 * Declares which keys a load reads and where each value lands, and joins the groups' tables into
 * one list for the edition's settings file. Nothing is read here: a row carries the address of a
 * field in the global Settings, and the code that walks the rows stores through it. The category,
 * alert and loudness tables are defined here, while the other groups hand theirs over through
 * their own functions. The joined list is put in order by position, so a key's place in the load
 * depends on its number and not on its group.
 */
#include "SettingsCatalogue.h"

#include "Settings.h"

#include <algorithm>
#include <vector>

namespace {

const ReadKind Text = Read::Text;

// Row and array index go together: VideoPath3 fills CategoryFolders[3], and no row fills element
// 0. A name's buffer of 48 leaves room for 47 characters, while the folders are read at full
// length.
const SettingRow categoryRows[] = {
    { 1, "VideoPath1", PathBuffer, Text, &Settings.run.CategoryFolders[1] },
    { 2, "VideoPath2", PathBuffer, Text, &Settings.run.CategoryFolders[2] },
    { 3, "VideoPath3", PathBuffer, Text, &Settings.run.CategoryFolders[3] },
    { 4, "VideoPath4", PathBuffer, Text, &Settings.run.CategoryFolders[4] },
    { 5, "VideoPath5", PathBuffer, Text, &Settings.run.CategoryFolders[5] },
    { 6, "VideoPath6", PathBuffer, Text, &Settings.run.CategoryFolders[6] },
    { 7, "VideoPath7", PathBuffer, Text, &Settings.run.CategoryFolders[7] },
    { 8, "VideoPath8", PathBuffer, Text, &Settings.run.CategoryFolders[8] },
    { 9, "VideoPath9", PathBuffer, Text, &Settings.run.CategoryFolders[9] },
    { 10, "VideoPath10", PathBuffer, Text, &Settings.run.CategoryFolders[10] },
    { 11, "catName1", 48, Text, &Settings.run.CategoryNames[1] },
    { 12, "catName2", 48, Text, &Settings.run.CategoryNames[2] },
    { 13, "catName3", 48, Text, &Settings.run.CategoryNames[3] },
    { 14, "catName4", 48, Text, &Settings.run.CategoryNames[4] },
    { 15, "catName5", 48, Text, &Settings.run.CategoryNames[5] },
    { 16, "catName6", 48, Text, &Settings.run.CategoryNames[6] },
    { 17, "catName7", 48, Text, &Settings.run.CategoryNames[7] },
    { 18, "catName8", 48, Text, &Settings.run.CategoryNames[8] },
    { 19, "catName9", 48, Text, &Settings.run.CategoryNames[9] },
    { 20, "catName10", 48, Text, &Settings.run.CategoryNames[10] },
    { 21, "AdPath", PathBuffer, Text, &Settings.run.AdFolder },
};

// What counts as off air, and where the alerts go; a stored 0 stays 0 (that alert off).
const SettingRow alertRows[] = {
    { 200, "AlertBlackLevel", 16, Read::Number, &Settings.alerts.AlertBlackLevel, Rules::nothingReadTo(20) },
    { 201, "AlertBlackSeconds", 16, Read::Number, &Settings.alerts.AlertBlackSeconds, Rules::nothingReadTo(10) },
    { 202, "AlertFrozenSeconds", 16, Read::Number, &Settings.alerts.AlertFrozenSeconds, Rules::nothingReadTo(15) },
    { 203, "AlertSilenceLevel", 16, Read::Number, &Settings.alerts.AlertSilenceLevel, Rules::nothingReadTo(-60) },
    { 204, "AlertSilenceSeconds", 16, Read::Number, &Settings.alerts.AlertSilenceSeconds, Rules::nothingReadTo(15) },
    { 205, "AlertStallSeconds", 16, Read::Number, &Settings.alerts.AlertStallSeconds, Rules::nothingReadTo(5) },
    { 206, "AlertWebhook", PathBuffer, Text, &Settings.alerts.AlertWebhook },
    { 207, "AlertCommand", PathBuffer, Text, &Settings.alerts.AlertCommand },
};

// The channel's loudness, read after every other key of the edition's settings file.
const SettingRow loudnessRows[] = {
    { 300, "LoudnessTarget", 20, Read::Number, &Settings.loudness.LoudnessTarget, Rules::nothingReadTo(-23) },
    { 301, "LoudnessMaxGain", 20, Read::Number, &Settings.loudness.LoudnessMaxGain, Rules::nothingReadTo(12) },
    { 302, "LoudnessNormalize", 20, Read::Number, &Settings.loudness.LoudnessNormalize, Rules::nothingReadTo(1) },
    { 303, "TruePeakLimit", 20, Read::Number, &Settings.loudness.TruePeakLimit, Rules::nothingReadTo(-1) },
};

}

std::span<const SettingRow> SettingsCatalogue::editionKeys()
{
    // Built on the first call and kept for the rest of the run, so the span returned stays valid.
    // The rows are copies, but their field pointers still lead to the same Settings.
    static const std::vector<SettingRow> all = [] {
        std::vector<SettingRow> rows;
        // The loop's braced list needs elements of one type, so the loudness array is wrapped in a
        // span by hand. A group left out of this list is not part of the edition's load.
        for (std::span<const SettingRow> group : { playoutEditionKeys(), scrollEditionKeys(),
                 nowNextEditionKeys(), newsEditionKeys(), positionsEditionKeys(), feedsEditionKeys(), alertEditionKeys(),
                 std::span<const SettingRow>(loudnessRows), controlEditionKeys(), distributionEditionKeys() })
            rows.insert(rows.end(), group.begin(), group.end());
        // The groups are not joined in load order: the control keys, 188 to 194, are appended
        // after the alert keys, 200 to 207, and move ahead of them here. Positions must be unique
        // across the groups, as std::sort promises no order between equal ones.
        std::sort(rows.begin(), rows.end(),
            [](const SettingRow& a, const SettingRow& b) { return a.position < b.position; });
        return rows;
    }();
    return all;
}

// Kept out of editionKeys, since its positions 1 to 21 are numbered for a separate load and would
// mix with the edition's own.
std::span<const SettingRow> SettingsCatalogue::categoryKeys() { return categoryRows; }

std::span<const SettingRow> SettingsCatalogue::alertEditionKeys() { return alertRows; }

std::span<const SettingRow> SettingsCatalogue::loudnessEditionKeys() { return loudnessRows; }
