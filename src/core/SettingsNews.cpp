#include "SettingsNews.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "SettingsCatalogue.h"
#include "platform/RuntimeError.h"
#include "platform/WinPath.h"

using namespace Rules;

namespace {

NewsSettings& S = Settings.news;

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

const ReadKind Text = Read::Text;
const ReadKind Number = Read::Number;
const ReadKind First1 = Read::first(1);
const ReadKind First2 = Read::first(2);
const ReadKind First4 = Read::first(4);
const ReadKind First5 = Read::first(5);

// Their keys of the edition's settings file, by load position.
const SettingRow rows[] = {
    { 43, "WeatherAlpha", 8, Number, &S.WeatherAlpha, zeroTo(255) },
    { 44, "WeatherOnStartup ", 8, First1, &S.WeatherOnStartup },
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
    { 101, "EmSpeed", 8, First2, &S.EmSpeed, zeroTo(50) },
    { 102, "EmSpeed2", 8, First2, &S.EmSpeed2, zeroTo(50) },
    { 103, "Sep1", 4, Text, &S.Sep1, emptyTo("*") },
    { 104, "Sep2", 8, Text, &S.Sep2, emptyTo("*") },
    { 105, "ShowNewsbar1", 8, First2, &S.ShowNewsbar1 },
    { 106, "ShowNewsbar2", 8, First2, &S.ShowNewsbar2 },
    { 107, "ShowNewsbar3", 8, First2, &S.ShowNewsbar3 },
    { 108, "ShowNewsbar4", 8, First2, &S.ShowNewsbar4 },
    { 109, "DNDTextInBNews", 8, First2, &S.DNDTextInBNews },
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
    { 128, "CaptionScrollSpeed", 4, Number, &S.CaptionScrollSpeed, zeroTo(10) },
    { 187, "RssRelayAddress", PathBuffer, Text, &S.RssRelayAddress },
};

}

std::span<const SettingRow> SettingsCatalogue::newsEditionKeys() { return rows; }
