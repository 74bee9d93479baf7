/*
 * Links the languages of the editor to their fonts, and movie files to their text templates. The
 * language functions all read one table. ApplyTemplateText turns the movie name into a template
 * path, reads that template and sets the movie's variables line by line.
 */
#include "AdTemplates.h"

#include "TemplateRecord.h"
#include "core/AppGlobals.h"
#include "render/FlashMovie.h"
#include "platform/SafeFileName.h"
#include "ui/FontList.h"

#include <QApplication>

namespace AdTemplates {

namespace {

struct Language {
    const char* text;
    const char* font;
};

// Row order is part of the contract: languages() lists the rows in this order and fontName(int)
// indexes them by the same position, so 0 is English.
constexpr Language Table[] = {
    { "English", "Arial" },
    { "Hindi/Marathi", "Kruti Dev 160" },
    { "Gujrati", "GujratiLys 070" },
    { "Kannada", "BRH Kannada RN" },
    { "Bengali", "BhrahmaputraMJ" },
    { "Tamil", "BRH Tamil RN" },
    { "Telugu", "BRH Telugu RN" },
    { "Malayalam", "BRH Malayalam RN" },
};

}

const QStringList& languages()
{
    static const QStringList list = [] {
        QStringList texts;
        for (const Language& l : Table)
            texts << QString::fromLatin1(l.text);
        return texts;
    }();
    return list;
}

// The text must match a table entry exactly, including upper and lower case.
QString fontName(const QString& language)
{
    for (const Language& l : Table)
        if (language == QLatin1String(l.text)) return QString::fromLatin1(l.font);
    return {};
}

QString fontName(int position)
{
    if (position < 0 || position >= int(std::size(Table))) return {};
    return QString::fromLatin1(Table[position].font);
}

QFont displayFont(const QString& fontName)
{
    QFont font = QApplication::font();
    // An empty or uninstalled font name leaves the application font's family in place; its other
    // settings are kept in either case.
    if (!fontName.isEmpty() && SharedHelpers::FontAvailable(fontName)) font.setFamily(fontName);
    return font;
}

// "sale.swf" has 8 characters, so the first 4 stay and give "sale.tpl". The cut is by length and
// does not look for a dot.
QString templateName(const QString& movieFile) { return movieFile.left(movieFile.size() - 4) + ".tpl"; }

QString templatePath(const QString& templateName)
{
    return App.DataFolder + QStringLiteral("\\images\\templates\\") + templateName;
}

QString variableName(int line) { return QStringLiteral("txtline") + QString::number(line); }

void ApplyTemplateText(const QString& movieFile, FlashMovie& movie)
{
    // Only a movie of the images folder has a template.
    if (!SafeFileName::isBare(movieFile)) return;
    const auto tpl = TemplateRecord::read(templatePath(templateName(movieFile)));
    // Without a template the function ends before the first SetVariable, so the movie keeps its
    // own wording.
    if (!tpl) return;
    // Variables count from 1 and Lines from 0: txtline1 takes Lines entry 0.
    for (int n = 1; n <= FlashTextTemplate::LineCount; ++n)
        movie.SetVariable(variableName(n), tpl->Lines.value(n - 1));
}

}
