#pragma once

#include <QString>
#include <array>

// The news overlay keys of the edition's settings file as the operator typed
// them in the news settings window: numbers stay the text of their boxes,
// the fields take the text's leading number.
struct NewsOverlayEdit {
    std::array<bool, 4> infoLineShow {};
    bool breakingNewsAutoStart = false;
    QString bnSize, capFontSize, swfWidth, swfHeight;
    QString textMarginTop, textMarginLeft, textIn, textOut;
    QString breakingNewsSwf;
    bool noTextInBreakingNews = false;
    QString bnFont, capFont;
    QString weatherAlpha;
    bool weatherOnStartup = false;
};

namespace NewsOverlaySettings {

// True when the text-in second comes after the text-out second (equal passes).
bool inTimeAfterOutTime(const NewsOverlayEdit& edit);

// Writes the keys in the window's order, each field taking its value once its
// key is in the file. False when the file could not be written; the old file
// is then kept whole and no field changes.
bool save(const NewsOverlayEdit& edit);
// Switches news line 1-4 on (its InfoLine<n>show), as its box and Save do.
bool switchLineOn(int line);

}
