#include "SettingsPositions.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "SettingsCatalogue.h"

using namespace Rules;

namespace {

PositionSettings& S = Settings.positions;

void movieWidth(RuleContext&)
{
    if (S.MOVIEWIDTH <= 0 || S.MOVIEWIDTH > App.OutputWidth) S.MOVIEWIDTH = qint16(App.OutputWidth);
}

void movieHeight(RuleContext&)
{
    if (S.MOVIEHEIGHT <= 0 || S.MOVIEHEIGHT > App.OutputHeight) S.MOVIEHEIGHT = qint16(App.OutputHeight);
}

const ReadKind Number = Read::Number;

// Their keys of the edition's settings file, by load position.
const SettingRow rows[] = {
    { 22, "SCALATOP", 8, Number, &S.SCALATOP, zeroTo(500) },
    { 37, "NEWSLINEBOXTOP", 8, Number, &S.NEWSLINEBOXTOP },
    { 38, "NEWSLINEBOXLEFT", 8, Number, &S.NEWSLINEBOXLEFT },
    { 39, "BNEWSTOP", 8, Number, &S.BNEWSTOP },
    { 40, "BNEWSLEFT", 8, Number, &S.BNEWSLEFT },
    { 41, "WEATHERTOP", 8, Number, &S.WEATHERTOP },
    { 42, "WEATHERLEFT", 8, Number, &S.WEATHERLEFT },
    { 45, "CAPTIONTOP", 8, Number, &S.CAPTIONTOP },
    { 46, "CAPTIONLEFT", 8, Number, &S.CAPTIONLEFT },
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
};

}

std::span<const SettingRow> SettingsCatalogue::positionsEditionKeys() { return rows; }
