#pragma once

#include <QString>

// Now/next, back-in and polls.
struct NowNextSettings {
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
    // The viewer-poll service ("https://host[:port]"; a bare host is asked
    // over HTTPS) and the SMS short code viewers send their votes to; no
    // host, no score request.
    QString PollServiceHost;
    QString PollShortCode;
    quint8 ShowMovieNameCont = 0;
    quint8 ShowFillerNameCont = 0;
};
