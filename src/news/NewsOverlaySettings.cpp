#include "NewsOverlaySettings.h"

#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/VbValue.h"

#include <cmath>
#include <limits>

namespace {

// The number of a typed text, kept to the range of its field.
template <typename Field> Field typedNumber(const QString& text)
{
    return Field(Vb::wholeWithin(text, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max()));
}

template <typename Field>
void number(SettingsFile::Batch& batch, const char* key, Field& field, const QString& typed)
{
    const QString text = typed.trimmed();
    batch.writeThenSet(
        QLatin1String(key), text, [&field, value = typedNumber<Field>(text)] { field = value; });
}

template <typename Field> void flag(SettingsFile::Batch& batch, const char* key, Field& field, bool on)
{
    batch.writeThenSet(QLatin1String(key), on ? QStringLiteral("1") : QStringLiteral("0"),
        [&field, on] { field = on ? 1 : 0; });
}

void text(SettingsFile::Batch& batch, const char* key, QString& field, const QString& value)
{
    batch.writeThenSet(QLatin1String(key), value, [&field, value] { field = value; });
}

}

bool NewsOverlaySettings::inTimeAfterOutTime(const NewsOverlayEdit& edit)
{
    return Vb::ValWithin(edit.textIn, -HUGE_VAL, HUGE_VAL) > Vb::ValWithin(edit.textOut, -HUGE_VAL, HUGE_VAL);
}

namespace {

qint16& lineShown(int index)
{
    NewsSettings& s = Settings.news;
    qint16* const shows[] = { &s.InfoLine1show, &s.InfoLine2show, &s.InfoLine3show, &s.InfoLine4show };
    return *shows[index];
}

const char* lineShownKey(int index)
{
    const char* const keys[] = { "InfoLine1show", "InfoLine2show", "InfoLine3show", "InfoLine4show" };
    return keys[index];
}

}

bool NewsOverlaySettings::switchLineOn(int line)
{
    SettingsFile::Batch batch;
    flag(batch, lineShownKey(line - 1), lineShown(line - 1), true);
    return batch.commit();
}

bool NewsOverlaySettings::save(const NewsOverlayEdit& edit)
{
    NewsSettings& s = Settings.news;
    SettingsFile::Batch batch;
    for (int i = 0; i < 4; ++i)
        flag(batch, lineShownKey(i), lineShown(i), edit.infoLineShow[size_t(i)]);
    flag(batch, "BnewsAutoStart", s.BnewsAutoStart, edit.breakingNewsAutoStart);
    number(batch, "BNSize", s.BNSize, edit.bnSize);
    number(batch, "CapFontSize", s.capfontSize, edit.capFontSize);
    number(batch, "BNSWFWidth", s.BNswfWidth, edit.swfWidth);
    number(batch, "BNSWFHeight", s.BNswfHeight, edit.swfHeight);
    number(batch, "BNTextMarginTop", s.BNTextMarginTop, edit.textMarginTop);
    number(batch, "BNTextMarginLeft", s.BNTextMarginLeft, edit.textMarginLeft);
    number(batch, "BNTextIn", s.BNTextIn, edit.textIn);
    number(batch, "BNTextOut", s.BNTextOut, edit.textOut);
    text(batch, "BnewsSWF", s.BnewsSWF, edit.breakingNewsSwf);
    flag(batch, "DNDTextInBNews", s.DNDTextInBNews, edit.noTextInBreakingNews);
    text(batch, "BNFont", s.BNFont, edit.bnFont);
    text(batch, "CapFont", s.capFont, edit.capFont);
    number(batch, "WeatherAlpha", s.WeatherAlpha, edit.weatherAlpha);
    flag(batch, "WeatherOnStartup", s.WeatherOnStartup, edit.weatherOnStartup);
    return batch.commit();
}
