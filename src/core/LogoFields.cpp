#include "LogoFields.h"

#include "core/Settings.h"

LogoFields logoFields(int n)
{
    LogoSettings& s = Settings.logos;
    switch (n) {
    case 1:
        return { &s.ShowLogo1, &s.LogoTB1, &s.LogoName1, &s.LogoHT1, &s.LogoWD1, &s.LogoHide1ForBreaks,
            &s.LogoTop1, &s.LogoLeft1, &s.LogoInterval1, &s.LogoTrans1, &s.LogoText1 };
    case 2:
        return { &s.ShowLogo2, &s.LogoTB2, &s.LogoName2, &s.LogoHT2, &s.LogoWD2, &s.LogoHide2ForBreaks,
            &s.LogoTop2, &s.LogoLeft2, &s.LogoInterval2, &s.LogoTrans2, &s.LogoText2 };
    case 3:
        return { &s.ShowLogo3, &s.LogoTB3, &s.LogoName3, &s.LogoHT3, &s.LogoWD3, &s.LogoHide3ForBreaks,
            &s.LogoTop3, &s.LogoLeft3, &s.LogoInterval3, &s.LogoTrans3, &s.LogoText3 };
    case 4:
        return { &s.ShowLogo4, &s.LogoTB4, &s.LogoName4, &s.LogoHT4, &s.LogoWD4, &s.LogoHide4ForBreaks,
            &s.LogoTop4, &s.LogoLeft4, &s.LogoInterval4, &s.LogoTrans4, &s.LogoText4 };
    default:
        return { &s.ShowLogo5, nullptr, &s.LogoName5, &s.LogoHT5, &s.LogoWD5, &s.LogoHide5ForBreaks,
            &s.LogoTop5, &s.LogoLeft5, nullptr, nullptr, nullptr };
    }
}
