#include "SettingsNowNext.h"

#include "AppGlobals.h"
#include "DataFiles.h"
#include "Settings.h"
#include "SettingsCatalogue.h"

using namespace Rules;

namespace {

NowNextSettings& S = Settings.nowNext;

void barSkin(RuleContext&)
{
    if (S.BarSkin.isEmpty())
        S.BarSkin = DataFiles::defaultBarSkin(App.DataFolder);
}

const ReadKind Text = Read::Text;
const ReadKind Number = Read::Number;
const ReadKind First1 = Read::first(1);

// Their keys of the edition's settings file, by load position.
const SettingRow rows[] = {
    { 5, "VinfoGap", 8, Number, &S.VinfoGap },
    { 6, "BackInSecsMargin", 8, Number, &S.BackInSecsMargin },
    { 7, "NowTextSize", 8, Number, &S.NowTextSize, zeroTo(12) },
    { 8, "NowTextItalics", 8, Number, &S.NowTextItalics },
    { 9, "NowNextFont", 256, Text, &S.NowNextFont, emptyTo("Arial") },
    { 10, "NowNextMarginTop", 8, Number, &S.NowNextMarginTop },
    { 11, "NowNextMarginLeft", 8, Number, &S.NowNextMarginLeft },
    { 12, "NowTextIn", 8, Number, &S.NowTextIn },
    { 13, "NowTextOut", 8, Number, &S.NowTextOut },
    { 14, "NextTextIn", 8, Number, &S.NextTextIn },
    { 15, "NextTextOut", 8, Number, &S.NextTextOut },
    { 16, "BackinMarginTop", 8, Number, &S.BackinMarginTop },
    { 17, "OnlyNowLeft", 8, Number, &S.OnlyNowLeft },
    { 18, "OnlyNowTop", 8, Number, &S.OnlyNowTop },
    { 19, "BackinMarginLeft", 8, Number, &S.BackinMarginLeft },
    { 20, "BackinTextIn", 8, Number, &S.BackinTextIn },
    { 21, "BackinTextOut", 8, Number, &S.BackinTextOut },
    { 23, "VANTREOID", 12, Text, &S.VANTREOID },
    { 131, "BarSkin", PathBuffer, Text, &S.BarSkin, custom(barSkin) },
    { 132, "NowBGSkin", PathBuffer, Text, &S.NowBGSkin },
    { 133, "BackInPNGSkin", PathBuffer, Text, &S.BackInPNGSkin },
    { 134, "Polly", 10, Number, &S.PollY, {}, "Poll.ini" },
    { 135, "Polln", 10, Number, &S.PollN, {}, "Poll.ini" },
    { 136, "PollQn", 200, Text, &S.PollQn },
    { 137, "PollFontSize", 10, Number, &S.PollFontSize },
    { 138, "ShowPolls", 10, Number, &S.ShowPolls },
    { 154, "ShowMovieNameCont", 4, First1, &S.ShowMovieNameCont },
    { 155, "ShowFillerNameCont", 4, First1, &S.ShowFillerNameCont },
    { 180, "ChannelName", 256, Text, &S.ChannelName },
    { 182, "PollShortCode", 32, Text, &S.PollShortCode },
};

}

std::span<const SettingRow> SettingsCatalogue::nowNextEditionKeys() { return rows; }
