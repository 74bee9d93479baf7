/*
 * Stores one live input's settings under its own key names and in its own fields of Settings.live.
 * write() picks the fields through fields(), then writes the keys one after another. Height and
 * width go through writeSize(), which keeps the typed text in the file and a 16-bit number in
 * memory, so callers need sizeFits() beforehand.
 */
#include "LiveInputKeys.h"

#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/VbValue.h"

#include <limits>

namespace {

// Pointers straight into Settings.live, so writing through them changes the running settings.
struct Fields {
    qint16 *card, *connector, *height, *width, *interlace;
    QString* name;
    QString* address;
    quint8* useStream;
    qint16* audioCard;
};

Fields fields(int input)
{
    LiveSettings& s = Settings.live;
    switch (input) {
    case 1:
        return { &s.InCardNo, &s.InputNo, &s.InHeight, &s.InWidth, &s.InInterlace, &s.FriendlyName1,
            &s.IPAddress1, &s.UseIPLive, &s.AudioCardNo };
    case 2:
        return { &s.InCardNo2, &s.InputNo2, &s.InHeight2, &s.InWidth2, &s.InInterlace2, &s.FriendlyName2,
            &s.IPAddress2, &s.UseIPLive2, &s.AudioCardNo2 };
    case 3:
        return { &s.InCardNo3, &s.InputNo3, &s.InHeight3, &s.InWidth3, &s.InInterlace3, &s.FriendlyName3,
            &s.IPAddress3, &s.UseIPLive3, &s.AudioCardNo3 };
    default:
        // Stands for input 4; write() turns away other numbers before it gets here.
        return { &s.InCardNo4, &s.InputNo4, &s.InHeight4, &s.InWidth4, &s.InInterlace4, &s.FriendlyName4,
            &s.IPAddress4, &s.UseIPLive4, &s.AudioCardNo4 };
    }
}

// A size key: the text as typed, the field its whole number.
void writeSize(const QString& key, qint16& field, const QString& text)
{
    // Only receives the text that writeSetting stores in its field argument. A typed "720p" stays
    // "720p" in the file, while the field becomes 720.
    QString stored;
    SettingsFile::writeSetting(key, stored, text);
    field = Vb::toInteger(Vb::Val(text));
}

}

bool LiveInputKeys::sizeFits(const QString& text)
{
    // Rounded before the comparison, as the stored number is: "32767.4" becomes 32767 and fits,
    // "32767.5" becomes 32768 and does not.
    const double value = Vb::roundHalfEven(Vb::Val(text));
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

void LiveInputKeys::write(int input, const Values& v)
{
    if (input < 1 || input > 4) return;
    const Fields f = fields(input);
    // Input 1 has no number in most keys, so InCardNo stands beside InCardNo2. FriendlyName and
    // IPAddress are numbered for input 1 too, and so do not use n.
    const QString n = input == 1 ? QString() : QString::number(input);
    SettingsFile::writeSetting(QStringLiteral("InCardNo") + n, *f.card, v.card);
    SettingsFile::writeSetting(QStringLiteral("InputNo") + n, *f.connector, v.connector);
    writeSize(QStringLiteral("InHeight") + n, *f.height, v.height);
    writeSize(QStringLiteral("InWidth") + n, *f.width, v.width);
    SettingsFile::writeSetting(QStringLiteral("InInterlace") + n, *f.interlace, v.interlace);
    SettingsFile::writeSetting(QStringLiteral("FriendlyName") + QString::number(input), *f.name, v.name);
    SettingsFile::writeSetting(QStringLiteral("IPAddress") + QString::number(input), *f.address, v.address);
    // The resolved link has a key and a field for input 1 only; for the others v.resolvedLink is
    // ignored.
    if (input == 1)
        SettingsFile::writeSetting(QStringLiteral("YTAddress1"), Settings.live.YTAddress1, v.resolvedLink);
    SettingsFile::writeSetting(QStringLiteral("UseIPLive") + n, *f.useStream, v.useStream);
    SettingsFile::writeSetting(QStringLiteral("AudioCardNo") + n, *f.audioCard, v.audioCard);
}
