#pragma once

#include <QString>

// News lines, flash news, breaking news, captions and weather.
struct NewsSettings {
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
    QString MsgFont[3];
    QString MsgCol1, MsgCol2;
    qint16 Emline1Show = 0, Emline2Show = 0;
    qint16 EmSpeed = 0, EmSpeed2 = 0;
    QString Sep1, Sep2;
    qint16 EmergencySize[3] = {};
    qint16 CaptionScrollSpeed = 0;
    QString RssRelayAddress; // scheme and host of the feed relay; empty: none set
};
