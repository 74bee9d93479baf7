#pragma once

#include <QString>

// Channel logos 1-4 and the watermark (logo 5), from chlogo.ini.
struct LogoSettings {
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
    // The watermark picture's size: saved with the other logo keys, never loaded.
    qint32 LogoWD5 = 0, LogoHT5 = 0;
    double LogoInterval1 = 0, LogoInterval2 = 0, LogoInterval3 = 0, LogoInterval4 = 0;
};
