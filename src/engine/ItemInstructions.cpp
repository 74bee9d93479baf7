#include "ItemInstructions.h"

#include "Links.h"
#include "OverlaysLink.h"
#include "ScrollBandLink.h"
#include "core/AppGlobals.h"
#include "core/Settings.h"
#include "platform/ProfileFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>

namespace {

struct LogoPlace {
    int left, top, height, width;
};

LogoPlace logoPlace(int logo)
{
    switch (logo) {
    case 1: return { Settings.logos.LogoLeft1, Settings.logos.LogoTop1, Settings.logos.LogoHT1, Settings.logos.LogoWD1 };
    case 2: return { Settings.logos.LogoLeft2, Settings.logos.LogoTop2, Settings.logos.LogoHT2, Settings.logos.LogoWD2 };
    case 3: return { Settings.logos.LogoLeft3, Settings.logos.LogoTop3, Settings.logos.LogoHT3, Settings.logos.LogoWD3 };
    default: return { Settings.logos.LogoLeft4, Settings.logos.LogoTop4, Settings.logos.LogoHT4, Settings.logos.LogoWD4 };
    }
}

}

QString instructionValue(const ProfileFile& file, const QString& key)
{
    constexpr int BufferSize = 180;
    QString value;
    if (file.getString(QStringLiteral("General"), key, BufferSize, &value) == 0) return {};
    return value.replace(QChar(0), u' ').trimmed();
}

void ApplyItemInstructions(const QString& path, InstructionMarks& marks)
{
    const ProfileFile file = ProfileFile::load(path);
    const QString code = instructionValue(file, QStringLiteral("IC"));
    if (code.isEmpty()) return;
    std::array<int, 6> digit {};
    for (int k = 0; k < 6; ++k)
        digit[k] = int(Vb::Val(code.mid(k, 1)));

    for (int logo = 1; logo <= 4; ++logo) {
        const QString name = instructionValue(file, QStringLiteral("LOGO%1").arg(logo));
        if (digit[logo - 1] != 1) {
            Links::call(&OverlaysLink::OverlayLogo, logo - 1, {}, 0, 0, 0, 0);
        } else if (!name.isEmpty()) {
            const LogoPlace place = logoPlace(logo);
            Links::call(&OverlaysLink::OverlayLogo, logo - 1, App.DataFolder + u'\\' + name, place.left, place.top, place.height, place.width);
        } else {
            // "Keep blank for the default file": the logo shows as its settings have it.
            Links::call(&OverlaysLink::reloadChannelLogo, logo);
        }
        marks.logoOverridden[logo - 1] = true;
    }
    Links::call(&OverlaysLink::stopLogoRotation);
    if (digit[4] == 0) {
        Links::call(&ScrollBandLink::HideScrollsOnly);
        marks.scrollsHidden = true;
    }
    if (digit[5] == 0) QFile::remove(WinPath::toLocal(path));
}

void RestoreAfterInstructions(InstructionMarks& marks)
{
    for (int logo = 1; logo <= 4; ++logo) {
        if (!marks.logoOverridden[logo - 1]) continue;
        marks.logoOverridden[logo - 1] = false;
        Links::call(&OverlaysLink::reloadChannelLogo, logo);
    }
    if (marks.scrollsHidden) {
        marks.scrollsHidden = false;
        Links::call(&ScrollBandLink::ShowScrollsOnly);
    }
}
