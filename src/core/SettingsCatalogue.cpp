#include "SettingsCatalogue.h"

#include "Settings.h"

#include <algorithm>
#include <vector>

namespace {

const ReadKind Text = Read::Text;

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

}

std::span<const SettingRow> SettingsCatalogue::editionKeys()
{
    static const std::vector<SettingRow> all = [] {
        std::vector<SettingRow> rows;
        for (std::span<const SettingRow> group : { playoutEditionKeys(), scrollEditionKeys(),
                 nowNextEditionKeys(), newsEditionKeys(), positionsEditionKeys(), feedsEditionKeys(),
                 controlEditionKeys() })
            rows.insert(rows.end(), group.begin(), group.end());
        std::sort(rows.begin(), rows.end(),
            [](const SettingRow& a, const SettingRow& b) { return a.position < b.position; });
        return rows;
    }();
    return all;
}

std::span<const SettingRow> SettingsCatalogue::categoryKeys() { return categoryRows; }
