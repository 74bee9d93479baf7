#pragma once

#include "InfoLineMessage.h"

#include <QTextDocument>

class QImage;

// The hidden rich-text box in which the output window composes one news-line
// message at a time (rtboxInfoline), with the single-line text box whose
// text and font single-line messages leave behind (txtUnicodeInfo). Shared
// by the four lines: what a message does not set stays from the one before.
class InfoLineRenderer {
public:
    InfoLineRenderer();

    // Loads a message by its kind (LoadInfoLineFile); another kind loads
    // nothing. Errors of the file reads are raised to the caller.
    void LoadInfoLineFile(const QString& path);
    // Draws the box's text into `picture` from x = `left` pixels to its right
    // edge, at 15 twips a pixel (the format-range request), over what is there.
    void draw(QImage& picture, int left) const;

    const QTextDocument& box() const { return m_box; }
    const QString& unicodeText() const { return m_unicodeText; }
    const InfoLineMessage::SingleLineFont& unicodeFont() const { return m_unicodeFont; }

private:
    void setWholeText(const QString& text);
    void formatWholeText(const QString& face, double points, qint32 colour, bool bold);

    QTextDocument m_box;
    QString m_unicodeText;
    InfoLineMessage::SingleLineFont m_unicodeFont;
};
