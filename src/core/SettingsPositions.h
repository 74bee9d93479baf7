#pragma once

#include <QString>

// Overlay positions, in output-video pixels.
struct PositionSettings {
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
    qint16 NEWSLINEBOXTOP = 0, NEWSLINEBOXLEFT = 0;
};
