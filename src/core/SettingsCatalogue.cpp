#include "SettingsCatalogue.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

using namespace Rules;

namespace {

SettingsStore& S = Settings;

void scrollTop(RuleContext&)
{
    if (S.SCROLLTOP == 0) S.SCROLLTOP = 450;
    S.DefaultScrollTop = S.SCROLLTOP;
}

// The mask bars are on only when both tops are set.
void magicBarTop(RuleContext& c)
{
    if (*std::get<double*>(c.row.field) == 0) S.ShowMagicBars = 0;
}

void timeBasedPlayout(RuleContext&)
{
    if (App.EditionRadio == 1) S.TimeBasedPlayout = 1;
}

void displayUnitNumber(RuleContext&)
{
    if (S.DisplayUnitNumber == 0) S.DisplayUnitNumber = 1;
    if ((App.EditionHD == 1 || App.EditionNewsPro == 1) && S.DisplayUnitNumber == 4)
        App.NativeResolutionMode = 1;
    if (App.EditionRadio == 1) S.DisplayUnitNumber = 4;
}

// "HHMM" or nothing.
void shutTime(RuleContext& c)
{
    QString* time = std::get<QString*>(c.row.field);
    if (time->size() != 4) time->clear();
}

// The editors store the placeholder "Font" when no font was chosen.
void fontName(RuleContext& c)
{
    QString* font = std::get<QString*>(c.row.field);
    if (font->isEmpty() || *font == QLatin1String("Font")) *font = QStringLiteral("Arial");
}

void breakingNewsTemplate(RuleContext& c)
{
    if (!S.BnewsSWF.isEmpty()) return;
    bool exists = true; // after a failed test the assignment goes ahead, under the new data folder
    try {
        exists = WinPath::fileExists(App.DataFolder + QStringLiteral("\\skins\\breakingnews.swf"));
    } catch (const RuntimeError& e) {
        c.onError(e);
    }
    if (exists) S.BnewsSWF = App.DataFolder + QStringLiteral("\\skins\\breakingnews.swf");
}

void barSkin(RuleContext&)
{
    if (S.BarSkin.isEmpty())
        S.BarSkin = App.DataFolder + QStringLiteral("\\skins\\videobar\\YouAre390-Pink.swf");
}

// The main video never starts out larger than the output.
void movieWidth(RuleContext&)
{
    if (S.MOVIEWIDTH <= 0 || S.MOVIEWIDTH > App.OutputWidth) S.MOVIEWIDTH = qint16(App.OutputWidth);
}

void movieHeight(RuleContext&)
{
    if (S.MOVIEHEIGHT <= 0 || S.MOVIEHEIGHT > App.OutputHeight) S.MOVIEHEIGHT = qint16(App.OutputHeight);
}

const ReadKind Text = Read::Text;
const ReadKind Number = Read::Number;
const ReadKind First1 = Read::first(1);
const ReadKind First2 = Read::first(2);
const ReadKind First4 = Read::first(4);
const ReadKind First5 = Read::first(5);

const SettingRow editionRows[] = {
    { 1, "SCROLLTOP", 8, Number, &S.SCROLLTOP, custom(scrollTop) },
    { 2, "swf640", 8, Number, &S.swf640 },
    { 3, "SWFBANNERWIDTH", 8, Number, &S.SWFBANNERWIDTH, belowOneTo(720) },
    { 4, "SWFBANNEHEIGHT", 8, Number, &S.SWFBANNEHEIGHT, belowOneTo(100) },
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
    { 22, "SCALATOP", 8, Number, &S.SCALATOP, zeroTo(500) },
    { 23, "VANTREOID", 12, Text, &S.VANTREOID },
    { 24, "DebugVersion", 4, Number, &S.DebugVersion },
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
    { 37, "NEWSLINEBOXTOP", 8, Number, &S.NEWSLINEBOXTOP },
    { 38, "NEWSLINEBOXLEFT", 8, Number, &S.NEWSLINEBOXLEFT },
    { 39, "BNEWSTOP", 8, Number, &S.BNEWSTOP },
    { 40, "BNEWSLEFT", 8, Number, &S.BNEWSLEFT },
    { 41, "WEATHERTOP", 8, Number, &S.WEATHERTOP },
    { 42, "WEATHERLEFT", 8, Number, &S.WEATHERLEFT },
    { 43, "WeatherAlpha", 8, Number, &S.WeatherAlpha, zeroTo(255) },
    { 44, "WeatherOnStartup ", 8, First1, &S.WeatherOnStartup },
    { 45, "CAPTIONTOP", 8, Number, &S.CAPTIONTOP },
    { 46, "CAPTIONLEFT", 8, Number, &S.CAPTIONLEFT },
    { 47, "ShowMagicBars", 8, First1, &S.ShowMagicBars },
    { 48, "KeepAspectRatio", 8, First1, &S.KeepAspectRatio },
    { 49, "RenderSoundCard", 8, First1, &S.RenderSoundCard },
    { 50, "MagicBar1Top", 8, Number, &S.MagicBar1Top, custom(magicBarTop) },
    { 51, "MagicBar2Top", 8, Number, &S.MagicBar2Top, custom(magicBarTop) },
    { 52, "RefreshScrolls", 8, First1, &S.RefreshScrolls },
    { 53, "MsgFont1", 62, Text, &S.MsgFont[0] },
    { 54, "MsgFont2", 62, Text, &S.MsgFont[1] },
    { 55, "MsgCol1", 62, Text, &S.MsgCol1, emptyTo("0") },
    { 56, "MsgCol2", 62, Text, &S.MsgCol2, emptyTo("0") },
    { 57, "MsgbgCol1", 62, Text, &S.MsgbgCol1, emptyTo("0") },
    { 58, "MsgbgCol2", 62, Text, &S.MsgbgCol2, emptyTo("0") },
    { 59, "MsgbgCol3", 62, Text, &S.MsgbgCol3, emptyTo("0") },
    { 60, "MsgbgCol4", 62, Text, &S.MsgbgCol4, emptyTo("0") },
    { 61, "MsgbgColto1", 62, Text, &S.MsgbgColto1, emptyTo("0") },
    { 62, "MsgbgColto2", 62, Text, &S.MsgbgColto2, emptyTo("0") },
    { 63, "MsgbgColto3", 62, Text, &S.MsgbgColto3, emptyTo("0") },
    { 64, "MsgbgColto4", 62, Text, &S.MsgbgColto4, emptyTo("0") },
    { 65, "RSSSite1", 200, Text, &S.RSSSite1 },
    { 66, "RSSSite2", 200, Text, &S.RSSSite2 },
    { 67, "RSSSite3", 200, Text, &S.RSSSite3 },
    { 68, "RSSSite4", 200, Text, &S.RSSSite4 },
    { 69, "Emline1Show", 8, First1, &S.Emline1Show },
    { 70, "Emline2Show", 8, First1, &S.Emline2Show },
    { 71, "RTFNEWSCOLOR1", 62, Text, &S.RTFNEWSCOLOR1, emptyTo("0") },
    { 72, "RTFNEWSCOLOR2", 62, Text, &S.RTFNEWSCOLOR2, emptyTo("0") },
    { 73, "RTFNEWSCOLOR3", 62, Text, &S.RTFNEWSCOLOR3, emptyTo("0") },
    { 74, "RTFNEWSCOLOR4", 62, Text, &S.RTFNEWSCOLOR4, emptyTo("0") },
    { 75, "ENDPOINTRTF1", 62, Text, &S.ENDPOINTRTF1, emptyTo("0") },
    { 76, "ENDPOINTRTF2", 62, Text, &S.ENDPOINTRTF2, emptyTo("0") },
    { 77, "ENDPOINTRTF3", 62, Text, &S.ENDPOINTRTF3, emptyTo("0") },
    { 78, "ENDPOINTRTF4", 62, Text, &S.ENDPOINTRTF4, emptyTo("0") },
    { 79, "InfoLine1Top", 8, First5, &S.InfoLine1Top },
    { 80, "InfoLine2Top", 8, First5, &S.InfoLine2Top },
    { 81, "InfoLine3Top", 8, First5, &S.InfoLine3Top },
    { 82, "InfoLine4Top", 8, First5, &S.InfoLine4Top },
    { 83, "InfoLine1show", 8, First1, &S.InfoLine1show },
    { 84, "InfoLine2show", 8, First1, &S.InfoLine2show },
    { 85, "InfoLine3show", 8, First1, &S.InfoLine3show },
    { 86, "InfoLine4show", 8, First1, &S.InfoLine4show },
    { 87, "InfoLine1Height", 8, First4, &S.InfoLine1Height },
    { 88, "InfoLine2Height", 8, First4, &S.InfoLine2Height },
    { 89, "InfoLine3Height", 8, First4, &S.InfoLine3Height },
    { 90, "InfoLine4Height", 8, First4, &S.InfoLine4Height },
    { 91, "InfoLine1Speed", 8, First4, &S.InfoLine1Speed },
    { 92, "InfoLine2Speed", 8, First4, &S.InfoLine2Speed },
    { 93, "InfoLine3Speed", 8, First4, &S.InfoLine3Speed },
    { 94, "InfoLine4Speed", 8, First4, &S.InfoLine4Speed },
    { 95, "InfoLine1Trans", 8, First4, &S.InfoLine1Trans, zeroTo(255) },
    { 96, "InfoLine2Trans", 8, First4, &S.InfoLine2Trans, zeroTo(255) },
    { 97, "InfoLine3Trans", 8, First4, &S.InfoLine3Trans, zeroTo(255) },
    { 98, "InfoLine4Trans", 8, First4, &S.InfoLine4Trans, zeroTo(255) },
    { 99, "BnewsSWF", PathBuffer, Text, &S.BnewsSWF, custom(breakingNewsTemplate) },
    { 100, "FLCBGCOLOR", 62, Text, &S.FLCBGCOLOR, emptyTo("0") },
    { 101, "EmSpeed", 8, First2, &S.EmSpeed, zeroTo(50) },
    { 102, "EmSpeed2", 8, First2, &S.EmSpeed2, zeroTo(50) },
    { 103, "Sep1", 4, Text, &S.Sep1, emptyTo("*") },
    { 104, "Sep2", 8, Text, &S.Sep2, emptyTo("*") },
    { 105, "ShowNewsbar1", 8, First2, &S.ShowNewsbar1 },
    { 106, "ShowNewsbar2", 8, First2, &S.ShowNewsbar2 },
    { 107, "ShowNewsbar3", 8, First2, &S.ShowNewsbar3 },
    { 108, "ShowNewsbar4", 8, First2, &S.ShowNewsbar4 },
    { 109, "DNDTextInBNews", 8, First2, &S.DNDTextInBNews },
    { 110, "DIRECTSTART", 8, First1, &S.DIRECTSTART },
    { 111, "TimeBasedPlayout", 8, First1, &S.TimeBasedPlayout, custom(timeBasedPlayout) },
    { 112, "TBVerticalAds", 8, First1, &S.TBVerticalAds },
    { 113, "EmergencySize1", 4, Number, &S.EmergencySize[0] },
    { 114, "EmergencySize2", 4, Number, &S.EmergencySize[1] },
    { 115, "BNFont", 40, Text, &S.BNFont, custom(fontName) },
    { 116, "BNSize", 4, Number, &S.BNSize, zeroTo(20) },
    { 117, "BNswfHeight", 5, Number, &S.BNswfHeight, atMostZeroTo(45) },
    { 118, "BNswfWidth", 5, Number, &S.BNswfWidth, atMostZeroTo(645) },
    { 119, "BNTextMarginTop", 5, Number, &S.BNTextMarginTop, zeroTo(85) },
    { 120, "BNTextMarginLeft", 5, Number, &S.BNTextMarginLeft, zeroTo(50) },
    { 121, "BNTextIn", 5, Number, &S.BNTextIn },
    { 122, "BNTextOut", 5, Number, &S.BNTextOut },
    { 123, "BnewsAutoStart", 5, Number, &S.BnewsAutoStart },
    { 124, "capFont", 40, Text, &S.capFont, custom(fontName) },
    { 125, "capfontSize", 4, Number, &S.capfontSize, zeroTo(15) },
    { 126, "AudioUnitNo", 8, First1, &S.AudioUnitNo },
    { 127, "DisplayUnitNumber", 8, First1, &S.DisplayUnitNumber, custom(displayUnitNumber) },
    { 128, "CaptionScrollSpeed", 4, Number, &S.CaptionScrollSpeed, zeroTo(10) },
    { 129, "DecklinkVol", 8, Read::Whole, &S.DecklinkVol, zeroTo(100) },
    { 130, "ScrollFileForSession", PathBuffer, Text, &S.ScrollFileForSession },
    { 131, "BarSkin", PathBuffer, Text, &S.BarSkin, custom(barSkin) },
    { 132, "NowBGSkin", PathBuffer, Text, &S.NowBGSkin },
    { 133, "BackInPNGSkin", PathBuffer, Text, &S.BackInPNGSkin },
    { 134, "Polly", 10, Number, &S.PollY, {}, "Poll.ini" },
    { 135, "Polln", 10, Number, &S.PollN, {}, "Poll.ini" },
    { 136, "PollQn", 200, Text, &S.PollQn },
    { 137, "PollFontSize", 10, Number, &S.PollFontSize },
    { 138, "ShowPolls", 10, Number, &S.ShowPolls },
    { 139, "SecretPhoneCode", 10, Number, &S.SecretPhoneCode },
    { 140, "ShutPCTime", 5, Text, &S.ShutPCTime, custom(shutTime) },
    { 141, "ShutSWTime", 5, Text, &S.ShutSWTime, custom(shutTime) },
    { 142, "RefHz", 4, Number, &S.RefHz, zeroTo(50) },
    { 143, "FLCOffSet", 8, Number, &S.FLCOffSet },
    { 144, "ShowCrawlers", 4, First1, &S.ShowCrawlers },
    { 145, "LiveAfterPLEnds", 4, First1, &S.LiveAfterPLEnds },
    { 146, "LoopPlaylist", 4, First1, &S.LoopPlaylist },
    { 147, "ChromaOnVideo", 4, First1, &S.ChromaOnVideo },
    { 148, "DoNotLogPlintor", 4, First1, &S.DoNotLogPlintor },
    { 149, "AlwaysCalibrate", 4, First1, &S.AlwaysCalibrate },
    { 150, "ShowTBOXonGraphic", 4, First1, &S.ShowTBOXonGraphic },
    { 151, "RunTickerWithAnimation", 4, First1, &S.RunTickerWithAnimation },
    { 152, "MakeBlackGraphicsTransparent", 4, First1, &S.MakeBlackGraphicsTransparent },
    { 153, "HideFillerScrolls", 4, First1, &S.HideFillerScrolls },
    { 154, "ShowMovieNameCont", 4, First1, &S.ShowMovieNameCont },
    { 155, "ShowFillerNameCont", 4, First1, &S.ShowFillerNameCont },
    { 156, "PicInPic", 4, First1, &S.PicInPic },
    { 157, "DontLoopSWF", 4, First1, &S.DontLoopSWF },
    { 158, "TimeBasedScrolls", 4, First1, &S.TimeBasedScrolls },
    { 159, "MOVIETOP", 8, Number, &S.MOVIETOP },
    { 160, "MOVIELEFT", 8, Number, &S.MOVIELEFT },
    { 161, "MOVIEWIDTH", 8, Number, &S.MOVIEWIDTH, custom(movieWidth) },
    { 162, "MOVIEHEIGHT", 8, Number, &S.MOVIEHEIGHT, custom(movieHeight) },
    { 163, "WLIVETOP", 8, Number, &S.WLIVETOP },
    { 164, "WLIVELEFT", 8, Number, &S.WLIVELEFT },
    { 165, "WLIVEWIDTH", 8, Number, &S.WLIVEWIDTH, atMostZeroTo(352) },
    { 166, "WLIVEHEIGHT", 8, Number, &S.WLIVEHEIGHT, atMostZeroTo(288) },
    { 167, "SCORETOP", 8, Number, &S.SCORETOP },
    { 168, "SCORELEFT", 8, Number, &S.SCORELEFT },
    { 169, "ComingTOP", 8, Number, &S.ComingTOP },
    { 170, "ComingLEFT", 8, Number, &S.ComingLEFT },
    { 171, "NowBGTop", 8, Number, &S.NowBGTop, zeroTo(328) },
    { 172, "NowBGLeft", 8, Number, &S.NowBGLeft, zeroTo(24) },
    { 173, "BackinBGTop", 8, Number, &S.BackinBGTop, zeroTo(8) },
    { 174, "BackinBGLeft", 8, Number, &S.BackinBGLeft, zeroTo(14) },
    { 175, "PollBoxTop", 8, Number, &S.PollBoxTop, zeroTo(200) },
    { 176, "PollBoxleft", 8, Number, &S.PollBoxleft },
    { 177, "CLOCKLEFT", 8, Number, &S.CLOCKLEFT },
    { 178, "CLOCKTOP", 8, Number, &S.CLOCKTOP },
    { 179, "ShowTimeBox", 8, First1, &S.ShowTimeBox },
};

const SettingRow categoryRows[] = {
    { 1, "VideoPath1", PathBuffer, Text, &S.CategoryFolders[1] },
    { 2, "VideoPath2", PathBuffer, Text, &S.CategoryFolders[2] },
    { 3, "VideoPath3", PathBuffer, Text, &S.CategoryFolders[3] },
    { 4, "VideoPath4", PathBuffer, Text, &S.CategoryFolders[4] },
    { 5, "VideoPath5", PathBuffer, Text, &S.CategoryFolders[5] },
    { 6, "VideoPath6", PathBuffer, Text, &S.CategoryFolders[6] },
    { 7, "VideoPath7", PathBuffer, Text, &S.CategoryFolders[7] },
    { 8, "VideoPath8", PathBuffer, Text, &S.CategoryFolders[8] },
    { 9, "VideoPath9", PathBuffer, Text, &S.CategoryFolders[9] },
    { 10, "VideoPath10", PathBuffer, Text, &S.CategoryFolders[10] },
    { 11, "catName1", 48, Text, &S.CategoryNames[1] },
    { 12, "catName2", 48, Text, &S.CategoryNames[2] },
    { 13, "catName3", 48, Text, &S.CategoryNames[3] },
    { 14, "catName4", 48, Text, &S.CategoryNames[4] },
    { 15, "catName5", 48, Text, &S.CategoryNames[5] },
    { 16, "catName6", 48, Text, &S.CategoryNames[6] },
    { 17, "catName7", 48, Text, &S.CategoryNames[7] },
    { 18, "catName8", 48, Text, &S.CategoryNames[8] },
    { 19, "catName9", 48, Text, &S.CategoryNames[9] },
    { 20, "catName10", 48, Text, &S.CategoryNames[10] },
    { 21, "AdPath", PathBuffer, Text, &S.AdFolder },
};

}

std::span<const SettingRow> SettingsCatalogue::editionKeys() { return editionRows; }
std::span<const SettingRow> SettingsCatalogue::categoryKeys() { return categoryRows; }
