#include "SettingsScroll.h"

#include "Settings.h"
#include "SettingsCatalogue.h"

using namespace Rules;

namespace {

ScrollSettings& S = Settings.scroll;

void scrollTop(RuleContext&)
{
    if (S.SCROLLTOP == 0) S.SCROLLTOP = 450;
    S.DefaultScrollTop = S.SCROLLTOP;
}

const ReadKind Text = Read::Text;
const ReadKind Number = Read::Number;
const ReadKind First1 = Read::first(1);

// Their keys of the edition's settings file, by load position.
const SettingRow rows[] = {
    { 1, "SCROLLTOP", 8, Number, &S.SCROLLTOP, custom(scrollTop) },
    { 2, "swf640", 8, Number, &S.swf640 },
    { 3, "SWFBANNERWIDTH", 8, Number, &S.SWFBANNERWIDTH, belowOneTo(720) },
    { 4, "SWFBANNEHEIGHT", 8, Number, &S.SWFBANNEHEIGHT, belowOneTo(100) },
    { 25, "BannerAdFileName", PathBuffer, Text, &S.BannerAdFileName },
    { 26, "VVTOP", 8, Number, &S.VVTOP },
    { 27, "VVLEFT", 8, Number, &S.VVLEFT },
    { 28, "VVWIDTH", 8, Number, &S.VVWIDTH, atMostZeroTo(600) },
    { 29, "VVHEIGHT", 8, Number, &S.VVHEIGHT, atMostZeroTo(450) },
    { 30, "VATOP", 8, Number, &S.VATOP },
    { 31, "VALEFT", 8, Number, &S.VALEFT },
    { 32, "VAWIDTH", 8, Number, &S.VAWIDTH, atMostZeroTo(200) },
    { 33, "VAHEIGHT", 8, Number, &S.VAHEIGHT, atMostZeroTo(450) },
    { 34, "CompressInterval", 8, Number, &S.CompressInterval },
    { 35, "CompressDuration", 8, Number, &S.CompressDuration, zeroTo(5) },
    { 36, "RunVertForFillers", 8, Number, &S.RunVertForFillers },
    { 52, "RefreshScrolls", 8, First1, &S.RefreshScrolls },
    { 100, "FLCBGCOLOR", 62, Text, &S.FLCBGCOLOR, emptyTo("0") },
    { 112, "TBVerticalAds", 8, First1, &S.TBVerticalAds },
    { 130, "ScrollFileForSession", PathBuffer, Text, &S.ScrollFileForSession },
    { 143, "FLCOffSet", 8, Number, &S.FLCOffSet },
    { 144, "ShowCrawlers", 4, First1, &S.ShowCrawlers },
    { 150, "ShowTBOXonGraphic", 4, First1, &S.ShowTBOXonGraphic },
    { 151, "RunTickerWithAnimation", 4, First1, &S.RunTickerWithAnimation },
    { 152, "MakeBlackGraphicsTransparent", 4, First1, &S.MakeBlackGraphicsTransparent },
    { 157, "DontLoopSWF", 4, First1, &S.DontLoopSWF },
    { 158, "TimeBasedScrolls", 4, First1, &S.TimeBasedScrolls },
    { 180, "SignagePlayerProgram", PathBuffer, Text, &S.SignagePlayerProgram,
        emptyTo("C:\\Program Files\\Scala\\iplay\\iplay.exe") },
};

}

std::span<const SettingRow> SettingsCatalogue::scrollEditionKeys() { return rows; }
