/*
 * Maps a line number to that line's members of the shared settings and saves the news editor's
 * input through that map. The map holds references, so assigning to one of its fields changes the
 * live settings at once. Text and colour values are written as they are, while typed numbers go
 * through a batch that stores the typed text in the file and the parsed number in the field.
 */
#include "InfoLineSettings.h"

#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <cmath>
#include <limits>

namespace {

QString key(const char* name, int line) { return QLatin1String(name) + QString::number(line); }

// A number typed into a box, kept to the range of its field.
template <typename Field> Field typedNumber(const QString& text)
{
    // The limits come from the field's own type: -32768 to 32767 for qint16, 0 to 255 for the
    // quint8 transparency. Without them the cast could wrap a large number into an unrelated one.
    return Field(Vb::wholeWithin(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

// The key gets the text as typed, the field its number once the key is written.
template <typename Field>
void writeTyped(SettingsFile::Batch& batch, const QString& key, Field& field, const QString& typed)
{
    // The number is parsed now and held by value, so later changes to the typed text do not
    // matter. The captured reference leads to the settings member itself, not to the caller's
    // local InfoLineFields.
    batch.writeThenSet(key, typed, [&field, value = typedNumber<Field>(typed)] { field = value; });
}

}

InfoLineFields infoLineFields(int line)
{
    NewsSettings& s = Settings.news;
    switch (line) {
    case 1:
        // The order must match the members of InfoLineFields. Several neighbours share a type, so
        // two swapped entries would still compile and mix up settings.
        return { s.RTFNEWSCOLOR1, s.ENDPOINTRTF1, s.InfoLine1Top, s.InfoLine1Height, s.InfoLine1Speed,
            s.InfoLine1Trans, s.ShowNewsbar1, s.MsgbgCol1, s.MsgbgColto1, s.RSSSite1, s.InfoLine1show };
    case 2:
        return { s.RTFNEWSCOLOR2, s.ENDPOINTRTF2, s.InfoLine2Top, s.InfoLine2Height, s.InfoLine2Speed,
            s.InfoLine2Trans, s.ShowNewsbar2, s.MsgbgCol2, s.MsgbgColto2, s.RSSSite2, s.InfoLine2show };
    case 3:
        return { s.RTFNEWSCOLOR3, s.ENDPOINTRTF3, s.InfoLine3Top, s.InfoLine3Height, s.InfoLine3Speed,
            s.InfoLine3Trans, s.ShowNewsbar3, s.MsgbgCol3, s.MsgbgColto3, s.RSSSite3, s.InfoLine3show };
    case 4:
        return { s.RTFNEWSCOLOR4, s.ENDPOINTRTF4, s.InfoLine4Top, s.InfoLine4Height, s.InfoLine4Speed,
            s.InfoLine4Trans, s.ShowNewsbar4, s.MsgbgCol4, s.MsgbgColto4, s.RSSSite4, s.InfoLine4show };
    default:
        // Raised rather than returned, since a struct of references has no empty value to give
        // back.
        raiseError(Err::SubscriptOutOfRange);
    }
}

void writeInfoLineSettings(int line, InfoLineEdit& edit)
{
    InfoLineFields f = infoLineFields(line);
    SettingsFile::Batch batch;
    SettingsFile::writeSetting(key("RTFNEWSCOLOR", line), f.RTFNEWSCOLOR, edit.backColour);
    SettingsFile::writeSetting(key("ENDPOINTRTF", line), f.ENDPOINTRTF, edit.endPoint);
    writeTyped(batch, QStringLiteral("InfoLine%1Top").arg(line), f.Top, edit.top);
    writeTyped(batch, QStringLiteral("InfoLine%1Height").arg(line), f.Height, edit.height);
    writeTyped(batch, QStringLiteral("InfoLine%1Speed").arg(line), f.Speed, edit.speed);
    // Parsed without practical bounds so that the test sees the number as typed; clipping to 255
    // first would hide "300". An empty box reads as 0 and so becomes "255", as does "300", while
    // "128" stays.
    const double trans = Vb::ValWithin(edit.trans, -HUGE_VAL, HUGE_VAL);
    if (trans == 0 || trans > 255) edit.trans = QStringLiteral("255");
    // Must follow the correction above, because both the key and the field are taken from
    // edit.trans here.
    writeTyped(batch, QStringLiteral("InfoLine%1Trans").arg(line), f.Trans, edit.trans);
    SettingsFile::writeSetting(key("ShowNewsbar", line), f.ShowNewsbar, qint16(edit.bandKind));
    SettingsFile::writeSetting(key("MsgBGCol", line), f.MsgBGCol, edit.gradientFrom);
    SettingsFile::writeSetting(key("MsgBGColto", line), f.MsgBGColto, edit.gradientTo);
    SettingsFile::writeSetting(key("RSSsite", line), f.RSSsite, edit.rssSite);
    // A failed commit is raised, so the caller does not take the save as done; edit.trans keeps
    // its corrected text even then.
    if (!batch.commit()) raiseError(Err::PathFileAccess);
}
