#pragma once

#include <QString>

// The in-memory copy of every setting, one field per key and named after it.
// Loaded once at start (SettingsLoader); from then on every part reads the
// fields, and every editor writes the key and the field together
// (SettingsFile::writeSetting). Fields start at 0 or empty text.
struct SettingsStore {
    // Output, audio and playout.
    quint8 ShowMagicBars = 0;
    quint8 KeepAspectRatio = 0;
    quint8 RenderSoundCard = 0;
    double MagicBar1Top = 0;
    double MagicBar2Top = 0;
    quint8 DIRECTSTART = 0;
    quint8 TimeBasedPlayout = 0;
    qint16 AudioUnitNo = 0;
    qint16 DisplayUnitNumber = 0;
    quint8 DecklinkVol = 0;
    qint32 SecretPhoneCode = 0;
    QString ShutPCTime;
    QString ShutSWTime;
    qint16 RefHz = 0;
    quint8 LiveAfterPLEnds = 0;
    quint8 LoopPlaylist = 0;
    quint8 ChromaOnVideo = 0;
    quint8 DoNotLogPlintor = 0;
    quint8 AlwaysCalibrate = 0;
    quint8 HideFillerScrolls = 0;
    quint8 PicInPic = 0;
    quint8 ShowTimeBox = 0;

    // Scroll band, banners and vertical ads.
    double SCROLLTOP = 0;
    double DefaultScrollTop = 0; // SCROLLTOP as loaded; the scroll playout moves SCROLLTOP only
    qint32 swf640 = 0;
    qint32 SWFBANNERWIDTH = 0;
    qint32 SWFBANNEHEIGHT = 0;
    QString BannerAdFileName;
    qint32 VVTOP = 0;
    qint32 VVLEFT = 0;
    qint32 VVWIDTH = 0;
    qint32 VVHEIGHT = 0;
    qint32 VATOP = 0;
    qint32 VALEFT = 0;
    qint32 VAWIDTH = 0;
    qint32 VAHEIGHT = 0;
    qint16 CompressInterval = 0;
    qint16 CompressDuration = 0;
    qint16 RunVertForFillers = 0;
    qint16 RefreshScrolls = 0;
    QString FLCBGCOLOR;
    quint8 TBVerticalAds = 0;
    QString ScrollFileForSession;
    qint16 FLCOffSet = 0;
    quint8 ShowCrawlers = 0;
    quint8 ShowTBOXonGraphic = 0;
    quint8 RunTickerWithAnimation = 0;
    quint8 MakeBlackGraphicsTransparent = 0;
    quint8 DontLoopSWF = 0;
    quint8 TimeBasedScrolls = 0;

    // Now/next, back-in and polls.
    qint16 VinfoGap = 0;
    qint32 BackInSecsMargin = 0;
    qint16 NowTextSize = 0;
    qint16 NowTextItalics = 0;
    QString NowNextFont;
    qint16 NowNextMarginTop = 0;
    qint16 NowNextMarginLeft = 0;
    qint16 NowTextIn = 0;
    qint16 NowTextOut = 0;
    qint16 NextTextIn = 0;
    qint16 NextTextOut = 0;
    qint16 BackinMarginTop = 0;
    qint16 OnlyNowLeft = 0;
    qint16 OnlyNowTop = 0;
    qint16 BackinMarginLeft = 0;
    qint16 BackinTextIn = 0;
    qint16 BackinTextOut = 0;
    QString VANTREOID;
    QString BarSkin;
    QString NowBGSkin;
    QString BackInPNGSkin;
    qint16 PollY = 0;
    qint16 PollN = 0;
    QString PollQn;
    qint16 PollFontSize = 0;
    qint16 ShowPolls = 0;
    quint8 ShowMovieNameCont = 0;
    quint8 ShowFillerNameCont = 0;

    // News lines, breaking news, captions and weather.
    qint16 WeatherAlpha = 0;
    qint16 WeatherOnStartup = 0;
    QString MsgbgCol1, MsgbgCol2, MsgbgCol3, MsgbgCol4;
    QString MsgbgColto1, MsgbgColto2, MsgbgColto3, MsgbgColto4;
    QString RSSSite1, RSSSite2, RSSSite3, RSSSite4;
    QString RTFNEWSCOLOR1, RTFNEWSCOLOR2, RTFNEWSCOLOR3, RTFNEWSCOLOR4;
    QString ENDPOINTRTF1, ENDPOINTRTF2, ENDPOINTRTF3, ENDPOINTRTF4;
    qint16 InfoLine1Top = 0, InfoLine2Top = 0, InfoLine3Top = 0, InfoLine4Top = 0;
    qint16 InfoLine1show = 0, InfoLine2show = 0, InfoLine3show = 0, InfoLine4show = 0;
    qint16 InfoLine1Height = 0, InfoLine2Height = 0, InfoLine3Height = 0, InfoLine4Height = 0;
    qint16 InfoLine1Speed = 0, InfoLine2Speed = 0, InfoLine3Speed = 0, InfoLine4Speed = 0;
    quint8 InfoLine1Trans = 0, InfoLine2Trans = 0, InfoLine3Trans = 0, InfoLine4Trans = 0;
    QString BnewsSWF;
    qint16 ShowNewsbar1 = 0, ShowNewsbar2 = 0, ShowNewsbar3 = 0, ShowNewsbar4 = 0;
    qint16 DNDTextInBNews = 0;
    QString BNFont;
    qint16 BNSize = 0;
    qint16 BNswfHeight = 0;
    qint16 BNswfWidth = 0;
    qint16 BNTextMarginTop = 0;
    qint16 BNTextMarginLeft = 0;
    qint16 BNTextIn = 0;
    qint16 BNTextOut = 0;
    quint8 BnewsAutoStart = 0;
    QString capFont;
    qint16 capfontSize = 0;

    // Overlay positions, in output-video pixels.
    double SCALATOP = 0;
    qint16 BNEWSTOP = 0, BNEWSLEFT = 0;
    qint16 WEATHERTOP = 0, WEATHERLEFT = 0;
    qint16 CAPTIONTOP = 0, CAPTIONLEFT = 0;
    qint16 MOVIETOP = 0, MOVIELEFT = 0, MOVIEWIDTH = 0, MOVIEHEIGHT = 0;
    qint16 WLIVETOP = 0, WLIVELEFT = 0, WLIVEWIDTH = 0, WLIVEHEIGHT = 0;
    qint16 SCORETOP = 0, SCORELEFT = 0;
    qint16 ComingTOP = 0, ComingLEFT = 0;
    qint16 NowBGTop = 0, NowBGLeft = 0;
    qint16 BackinBGTop = 0, BackinBGLeft = 0;
    qint16 PollBoxTop = 0, PollBoxleft = 0;
    qint16 CLOCKLEFT = 0, CLOCKTOP = 0;

    // Keys only hand-edited files hold.
    qint16 DebugVersion = 0;
    qint16 NEWSLINEBOXTOP = 0, NEWSLINEBOXLEFT = 0;
    QString MsgFont[3];
    QString MsgCol1, MsgCol2;
    qint16 Emline1Show = 0, Emline2Show = 0;
    qint16 EmSpeed = 0, EmSpeed2 = 0;
    QString Sep1, Sep2;
    qint16 EmergencySize[3] = {};
    qint16 CaptionScrollSpeed = 0;

    // Start-of-run values.
    QString FirstItemPlayTime; // "HHMMSS" of the first playlist entry
    qint32 PlayPosition = 0; // resume position, whole seconds
    QString CategoryFolders[12];
    QString CategoryNames[13];
    QString AdFolder;

    // Channel logos 1-4 and the watermark (logo 5), from chlogo.ini.
    qint16 LiveOnlyLogo4 = 0;
    qint16 ShowLogo1 = 0, ShowLogo2 = 0, ShowLogo3 = 0, ShowLogo4 = 0, ShowLogo5 = 0;
    quint8 LogoIsSet1 = 0, LogoIsSet2 = 0, LogoIsSet3 = 0, LogoIsSet4 = 0;
    qint16 LogoTB1 = 0, LogoTB2 = 0, LogoTB3 = 0, LogoTB4 = 0;
    qint16 LogoHide1ForBreaks = 0, LogoHide2ForBreaks = 0, LogoHide3ForBreaks = 0, LogoHide4ForBreaks = 0,
           LogoHide5ForBreaks = 0;
    qint32 LogoTop1 = 0, LogoTop2 = 0, LogoTop3 = 0, LogoTop4 = 0, LogoTop5 = 0;
    qint32 LogoLeft1 = 0, LogoLeft2 = 0, LogoLeft3 = 0, LogoLeft4 = 0, LogoLeft5 = 0;
    QString LogoText1, LogoText2, LogoText3, LogoText4;
    QString LogoName1, LogoName2, LogoName3, LogoName4, LogoName5;
    qint16 WMARKTRANS = 0;
    quint8 LogoTrans1 = 0, LogoTrans2 = 0, LogoTrans3 = 0, LogoTrans4 = 0;
    quint8 SEETHRUCOLOR5 = 0;
    qint32 LogoWD1 = 0, LogoWD2 = 0, LogoWD3 = 0, LogoWD4 = 0;
    qint32 LogoHT1 = 0, LogoHT2 = 0, LogoHT3 = 0, LogoHT4 = 0;
    double LogoInterval1 = 0, LogoInterval2 = 0, LogoInterval3 = 0, LogoInterval4 = 0;

    // Live inputs 1-4; the chroma arrays hold input n at element n - 1.
    QString FriendlyName1, FriendlyName2, FriendlyName3, FriendlyName4;
    qint16 InCardNo = 0, InCardNo2 = 0, InCardNo3 = 0, InCardNo4 = 0;
    qint16 InputNo = 0, InputNo2 = 0, InputNo3 = 0, InputNo4 = 0;
    qint16 AudioCardNo = 0, AudioCardNo2 = 0, AudioCardNo3 = 0, AudioCardNo4 = 0;
    QString MontageBG;
    QString ChromaImage[4];
    QString ChromaColor[4];
    qint16 ChromaTolerance[4] = {};
    qint16 InHeight = 0, InHeight2 = 0, InHeight3 = 0, InHeight4 = 0;
    qint16 InWidth = 0, InWidth2 = 0, InWidth3 = 0, InWidth4 = 0;
    qint16 InInterlace = 0, InInterlace2 = 0, InInterlace3 = 0, InInterlace4 = 0;
    QString IPAddress1, IPAddress2, IPAddress3, IPAddress4;
    QString YTAddress1;
    quint8 UseIPLive = 0, UseIPLive2 = 0, UseIPLive3 = 0, UseIPLive4 = 0;
};

extern SettingsStore Settings;
