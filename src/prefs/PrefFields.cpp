#include "PrefFields.h"

#include "core/AppGlobals.h"
#include "core/Settings.h"

namespace PrefFields {

namespace {

PlayoutSettings& P = Settings.playout;
ScrollSettings& S = Settings.scroll;
NowNextSettings& N = Settings.nowNext;

constexpr File E = File::Edition;

const Row table[] = {
    { 1, "txtPhoneCode", "SecretPhoneCode", E, &P.SecretPhoneCode, Load::Custom, Save::Custom },
    { 2, "Check640480", "swf640", E, &S.swf640, Load::TickAsIs, Save::Tick1 },
    { 3, "txtSHUTTime", "ShutPCTime", E, &P.ShutPCTime, Load::Text, Save::Text },
    { 4, "txtSwTime", "ShutSWTime", E, &P.ShutSWTime, Load::Text, Save::Text },
    { 5, "txtHz", "RefHz", E, &P.RefHz, Load::NumberBox, Save::Strict, "Refresh Rate" },
    { 6, "txtPollServiceId", "VANTREOID", E, &N.VANTREOID, Load::Text, Save::Trimmed },
    { 7, "txtFLCOffset", "FLCOffSet", E, &S.FLCOffSet, Load::NumberBox, Save::NumberBox,
        "FLC Offset in Pixels" },
    { 8, "TextDrive", "NetworkDrivename", File::Drive, &App.DataDrive, Load::Text, Save::Text },
    { 9, "Check19", "LiveAfterPLEnds", E, &P.LiveAfterPLEnds, Load::Tick1, Save::Tick1 },
    { 10, "Check1", "ShowCrawlers", E, &S.ShowCrawlers, Load::Tick1, Save::Tick1 },
    { 11, "chkLoopPL", "LoopPlaylist", E, &P.LoopPlaylist, Load::Tick1, Save::Tick1 },
    { 12, "chkVideoChroma", "ChromaOnVideo", E, &P.ChromaOnVideo, Load::Tick1, Save::Tick1 },
    { 13, "chkPlintor", "DoNotLogPlintor", E, &P.DoNotLogPlintor, Load::Tick1, Save::Tick1 },
    { 14, "Check2", "AlwaysCalibrate", E, &P.AlwaysCalibrate, Load::Tick1, Save::Tick1 },
    { 15, "chkScrollTextBox", "ShowTBOXonGraphic", E, &S.ShowTBOXonGraphic, Load::Tick1, Save::Tick1 },
    { 16, "chkRunTickerWithAnimation", "RunTickerWithAnimation", E, &S.RunTickerWithAnimation, Load::Tick1,
        Save::Tick1 },
    { 17, "chkMakeGraphicsTransparent", "MakeBlackGraphicsTransparent", E, &S.MakeBlackGraphicsTransparent,
        Load::Tick1, Save::Tick1 },
    { 18, "chkContMovName", "ShowMovieNameCont", E, &N.ShowMovieNameCont, Load::Tick1, Save::Tick1 },
    { 19, "chkFillerNames", "ShowFillerNameCont", E, &N.ShowFillerNameCont, Load::Tick1, Save::Tick1 },
    { 20, "Check9", "PicInPic", E, &P.PicInPic, Load::Tick1, Save::Tick1 },
    { 21, "Check3", "ShowMagicBars", E, &P.ShowMagicBars, Load::Tick1, Save::Tick1 },
    { 22, "chkAspectRatio", "KeepAspectRatio", E, &P.KeepAspectRatio, Load::Tick1, Save::Tick1 },
    { 23, "chkRenderSoundCard", "RenderSoundCard", E, &P.RenderSoundCard, Load::Tick1, Save::Tick1 },
    { 24, "OptionDisplay", "DisplayUnitNumber", E, &P.DisplayUnitNumber, Load::Custom, Save::Custom },
    { 25, "OptionAudio", "AudioUnitNo", E, &P.AudioUnitNo, Load::Custom, Save::Custom },
    { 26, "Check7", "DIRECTStart", E, &P.DIRECTSTART, Load::Custom, Save::Custom },
    { 27, "Check5", "TimeBasedPlayout", E, &P.TimeBasedPlayout, Load::TickAsIs, Save::Tick1 },
    { 28, "Check4", "ShowTimeBox", E, &P.ShowTimeBox, Load::Tick1, Save::Tick1 },
    { 29, "Check6", "DontLoopSWF", E, &S.DontLoopSWF, Load::Tick1, Save::Tick1 },
    { 30, "chkTBScrolls", "TimeBasedScrolls", E, &S.TimeBasedScrolls, Load::Tick1, Save::Tick1 },
    { 31, "Label4", "FLCBGCOLOR", E, &S.FLCBGCOLOR, Load::Text, Save::Text },
    { 32, "txtScrollTop", "SCROLLTOP", E, &S.SCROLLTOP, Load::NumberBox, Save::NumberBox,
        "Default Scroll Top" },
    { 33, "txtBannerSWFWidth", "SWFBANNERWIDTH", E, &S.SWFBANNERWIDTH, Load::NumberBox, Save::NumberBox,
        "SWF Banner WD" },
    { 34, "txtBannerSWFHeight", "SWFBANNEHEIGHT", E, &S.SWFBANNEHEIGHT, Load::NumberBox, Save::NumberBox,
        "SWF Banner HT" },
    { 35, "txtVideoBarGap", "VinfoGap", E, &N.VinfoGap, Load::Custom, Save::NumberBox, "Show every Minutes" },
    { 36, "txtBackInCountDown", "BackInSecsMargin", E, &N.BackInSecsMargin, Load::NumberBox, Save::NumberBox,
        "Countdown Seconds" },
    { 37, "cmbNowfont", "NowNextFont", E, &N.NowNextFont, Load::Text, Save::Text },
    { 38, "txtNowTextSize", "NowTextSize", E, &N.NowTextSize, Load::NumberBox, Save::NumberBox, "Font Size" },
    { 39, "chkNowItalics", "NowTextItalics", E, &N.NowTextItalics, Load::TickAsIs, Save::Ticked },
    { 40, "txtNNMarginTop", "NowNextMarginTop", E, &N.NowNextMarginTop, Load::NumberBox, Save::NumberBox,
        "Now Next Margin Top" },
    { 41, "txtNNMarginLeft", "NowNextMarginLeft", E, &N.NowNextMarginLeft, Load::NumberBox, Save::NumberBox,
        "Now Next Margin Left" },
    { 42, "txtNowIn", "NowTextIn", E, &N.NowTextIn, Load::NumberBox, Save::NumberBox, "Now In" },
    { 43, "txtNowOut", "NowTextOut", E, &N.NowTextOut, Load::NumberBox, Save::NumberBox, "Now Out" },
    { 44, "txtNextIn", "NextTextIn", E, &N.NextTextIn, Load::NumberBox, Save::NumberBox, "Next In" },
    { 45, "txtNextOut", "NextTextOut", E, &N.NextTextOut, Load::NumberBox, Save::NumberBox, "Next Out" },
    { 46, "txtBackInMarginTop", "BackinMarginTop", E, &N.BackinMarginTop, Load::NumberBox, Save::NumberBox,
        "Back In Margin Top" },
    { 47, "txtOnlyNowLeft", "OnlyNowLeft", E, &N.OnlyNowLeft, Load::NumberBox, Save::NumberBox,
        "Now Box Left" },
    { 48, "txtOnlyNowTop", "OnlyNowTop", E, &N.OnlyNowTop, Load::NumberBox, Save::NumberBox, "Now Box Top" },
    { 49, "txtBackInMarginLeft", "BackinMarginLeft", E, &N.BackinMarginLeft, Load::NumberBox, Save::NumberBox,
        "Back In Margin Left" },
    { 50, "txtBackinIn", "BackinTextIn", E, &N.BackinTextIn, Load::NumberBox, Save::NumberBox, "Back In In" },
    { 51, "txtBackinOut", "BackinTextOut", E, &N.BackinTextOut, Load::NumberBox, Save::NumberBox,
        "Back In Out" },
    { 52, "Label9", "ScrollFileForSession", E, &S.ScrollFileForSession, Load::Text, Save::Text },
    { 53, "lbldecklinkVol", "DecklinkVol", E, &P.DecklinkVol, Load::Custom, Save::NumberBox,
        "Decklink Volume" },
    { 54, "lblSkinName", "BarSkin", E, &N.BarSkin, Load::Text, Save::Text },
    { 55, "lblPNGBG", "NowBGSkin", E, &N.NowBGSkin, Load::Text, Save::Text },
    { 56, "lblBackInPNG", "BackInPNGSkin", E, &N.BackInPNGSkin, Load::Text, Save::Text },
    { 57, "lblAdFileName", "BannerAdFileName", E, &S.BannerAdFileName, Load::Custom, Save::Text },
    { 58, "txtVTop", "VVTOP", E, &S.VVTOP, Load::NumberBox, Save::NumberBox, "Video/Live Top" },
    { 59, "txtVLeft", "VVLEFT", E, &S.VVLEFT, Load::NumberBox, Save::NumberBox, "Video/Live Left" },
    { 60, "txtVWidth", "VVWIDTH", E, &S.VVWIDTH, Load::NumberBox, Save::NumberBox, "Video/Live Width" },
    { 61, "txtVHeight", "VVHEIGHT", E, &S.VVHEIGHT, Load::NumberBox, Save::NumberBox, "Video/Live Height" },
    { 62, "txtAdTop", "VATOP", E, &S.VATOP, Load::NumberBox, Save::NumberBox, "Back Ad Top" },
    { 63, "txtAdLeft", "VALEFT", E, &S.VALEFT, Load::NumberBox, Save::NumberBox, "Back Ad Left" },
    { 64, "txtAdWidth", "VAWIDTH", E, &S.VAWIDTH, Load::NumberBox, Save::NumberBox, "Back Ad Width" },
    { 65, "txtAdHeight", "VAHEIGHT", E, &S.VAHEIGHT, Load::NumberBox, Save::NumberBox, "Back Ad Height" },
    { 66, "txtCompressInterval", "CompressInterval", E, &S.CompressInterval, Load::NumberBox, Save::NumberBox,
        "Compress every Seconds" },
    { 67, "txtCompressDurn", "CompressDuration", E, &S.CompressDuration, Load::NumberBox, Save::NumberBox,
        "Compress For Seconds" },
    { 68, "chkVertFillers", "RunVertForFillers", E, &S.RunVertForFillers, Load::TickAsIs, Save::Tick1 },
    { 69, "txtPollQn", "PollQn", E, &N.PollQn, Load::Text, Save::Text },
    { 70, "txtEmSize", "PollFontSize", E, &N.PollFontSize, Load::NumberBox, Save::NumberBox,
        "Poll Font Size" },
    { 71, "chkPoll", "ShowPolls", E, &N.ShowPolls, Load::TickAsIs, Save::Tick1 },
    { 72, "txtPollY", "PollY", File::Poll, &N.PollY, Load::NumberBox, Save::Custom },
    { 73, "txtPollN", "PollN", File::Poll, &N.PollN, Load::NumberBox, Save::Custom },
    { 74, "OptionRes", "Resolution", File::Resolution, &App.Resolution, Load::Custom, Save::Custom },
};

}

std::span<const Row> rows() { return table; }

const Row* row(const QString& control)
{
    for (const Row& r : table)
        if (control == QLatin1String(r.control)) return &r;
    return nullptr;
}

}
