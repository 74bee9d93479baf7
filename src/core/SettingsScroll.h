#pragma once

#include <QString>

// The scroll band, banners and vertical ads.
struct ScrollSettings {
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
    // The outside signage player's program (a Windows path, mapped like every other).
    QString SignagePlayerProgram;
};
