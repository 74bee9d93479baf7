#include "AppGlobals.h"
#include "Settings.h"
#include "SettingsCatalogue.h"
#include "SettingsFile.h"
#include "SettingsLoader.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

using namespace Rules;

namespace {

SettingsStore& S = Settings;
const ReadKind Number = Read::Number;
const ReadKind Text = Read::Text;

const SettingRow logoRows[] = {
    { 1, "LiveOnlyLogo4", 4, Number, &S.LiveOnlyLogo4 },
    { 2, "ShowLogo1", 4, Number, &S.ShowLogo1, copyTo(&S.LogoIsSet1) },
    { 3, "ShowLogo2", 4, Number, &S.ShowLogo2, copyTo(&S.LogoIsSet2) },
    { 4, "ShowLogo3", 4, Number, &S.ShowLogo3, copyTo(&S.LogoIsSet3) },
    { 5, "ShowLogo4", 4, Number, &S.ShowLogo4, copyTo(&S.LogoIsSet4) },
    { 6, "ShowLogo5", 4, Number, &S.ShowLogo5 },
    { 7, "LogoTB1", 48, Number, &S.LogoTB1 },
    { 8, "LogoTB2", 4, Number, &S.LogoTB2 },
    { 9, "LogoTB3", 4, Number, &S.LogoTB3 },
    { 10, "LogoTB4", 4, Number, &S.LogoTB4 },
    { 11, "LogoHide1ForBreaks", 4, Number, &S.LogoHide1ForBreaks },
    { 12, "LogoHide2ForBreaks", 4, Number, &S.LogoHide2ForBreaks },
    { 13, "LogoHide3ForBreaks", 4, Number, &S.LogoHide3ForBreaks },
    { 14, "LogoHide4ForBreaks", 4, Number, &S.LogoHide4ForBreaks },
    { 15, "LogoHide5ForBreaks", 4, Number, &S.LogoHide5ForBreaks },
    { 16, "LogoTop1", 6, Number, &S.LogoTop1 },
    { 17, "LogoTop2", 6, Number, &S.LogoTop2 },
    { 18, "LogoTop3", 6, Number, &S.LogoTop3 },
    { 19, "LogoTop4", 6, Number, &S.LogoTop4 },
    { 20, "LogoTop5", 6, Number, &S.LogoTop5 },
    { 21, "LogoLeft1", 6, Number, &S.LogoLeft1 },
    { 22, "LogoLeft2", 6, Number, &S.LogoLeft2 },
    { 23, "LogoLeft3", 6, Number, &S.LogoLeft3 },
    { 24, "LogoLeft4", 6, Number, &S.LogoLeft4 },
    { 25, "LogoLeft5", 6, Number, &S.LogoLeft5 },
    { 26, "LogoText1", 48, Text, &S.LogoText1 },
    { 27, "LogoText2", 48, Text, &S.LogoText2 },
    { 28, "LogoText3", 48, Text, &S.LogoText3 },
    { 29, "LogoText4", 48, Text, &S.LogoText4 },
    { 30, "LogoName1", PathBuffer, Text, &S.LogoName1 },
    { 31, "LogoName2", PathBuffer, Text, &S.LogoName2 },
    { 32, "LogoName3", PathBuffer, Text, &S.LogoName3 },
    { 33, "LogoName4", PathBuffer, Text, &S.LogoName4 },
    { 34, "LogoName5", PathBuffer, Text, &S.LogoName5 },
    { 35, "WMARKTRANS", 6, Number, &S.WMARKTRANS, zeroTo(50) },
    { 36, "LogoTrans1", 6, Number, &S.LogoTrans1, zeroTo(250) },
    { 37, "LogoTrans2", 6, Number, &S.LogoTrans2, zeroTo(250) },
    { 38, "LogoTrans3", 6, Number, &S.LogoTrans3, zeroTo(250) },
    { 39, "LogoTrans4", 6, Number, &S.LogoTrans4, zeroTo(250) },
    { 40, "SEETHRUCOLOR5", 6, Number, &S.SEETHRUCOLOR5 },
    { 41, "LogoWD1", 6, Number, &S.LogoWD1, zeroTo(2500) },
    { 42, "LogoWD2", 6, Number, &S.LogoWD2, zeroTo(2500) },
    { 43, "LogoWD3", 6, Number, &S.LogoWD3, zeroTo(2500) },
    { 44, "LogoWD4", 6, Number, &S.LogoWD4, zeroTo(2500) },
    { 45, "LogoHT1", 6, Number, &S.LogoHT1, zeroTo(2500) },
    { 46, "LogoHT2", 6, Number, &S.LogoHT2, zeroTo(2500) },
    { 47, "LogoHT3", 6, Number, &S.LogoHT3, zeroTo(2500) },
    { 48, "LogoHT4", 6, Number, &S.LogoHT4, zeroTo(2500) },
    { 49, "LogoInterval1", 6, Number, &S.LogoInterval1 },
    { 50, "LogoInterval2", 6, Number, &S.LogoInterval2 },
    { 51, "LogoInterval3", 6, Number, &S.LogoInterval3 },
    { 52, "LogoInterval4", 6, Number, &S.LogoInterval4 },
};

}

std::span<const SettingRow> SettingsCatalogue::logoKeys() { return logoRows; }

void SettingsLoader::ReadLogoINI()
{
    CurrentIniPath = App.DataFolder + QStringLiteral("\\chlogo.ini");
    KeyReader reader;
    readRows(logoRows, CurrentIniPath, reader, [](const RuntimeError& e) {
        MessageSink::show(QStringLiteral("Unknown error RLINI") + Vb::Str(e.number()));
    });
    CurrentIniPath = SettingsFile::editionIni();
}
