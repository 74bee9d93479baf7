#include "RtfHighlight.h"

#include "render/RichTextBox.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {
const QChar OpenMarker(157);
const QChar CloseMarker(129);

QString colorEntry(qint32 color)
{
    return QString("\\red%1\\green%2\\blue%3").arg(color & 255).arg((color / 256) & 255).arg(color / 65536);
}

// Replaces the open markers by the highlight words. A control word swallows
// the digits and the one blank that follow it, so a delimiting blank goes in
// where the highlighted text starts with either.
QString openHighlights(const QString& rtf, qint16 index)
{
    static const QString marker = QStringLiteral("\\'9d");
    const QString words = QString("\\up1\\highlight%1").arg(index);
    QString out;
    qsizetype from = 0;
    for (qsizetype at = rtf.indexOf(marker); at >= 0; at = rtf.indexOf(marker, from)) {
        out += rtf.mid(from, at - from) + words;
        from = at + marker.size();
        if (from < rtf.size() && (rtf[from].isDigit() || rtf[from] == ' ')) out += ' ';
    }
    return out + rtf.mid(from);
}
}

qint16 SharedHelpers::RtfColorIndex(QString& rtf, qint32 color)
{
    const QString entry = colorEntry(color);
    const qsizetype p = rtf.indexOf("{\\colortbl");
    if (p >= 0) {
        const qsizetype e = rtf.indexOf(";}", p);
        if (e < 0) return 0;
        const qsizetype first = p + 12;
        const QStringList entries = e > first ? rtf.mid(first, e - first).split(';') : QStringList();
        const qsizetype found = entries.indexOf(entry);
        if (found >= 0) return qint16(found + 1);
        rtf.insert(e + 1, entry + ';');
        return qint16(entries.size() + 1);
    }
    const QString table = "{\\colortbl ;" + entry + ";}";
    const qsizetype f = rtf.indexOf("{\\fonttbl");
    const qsizetype g = f >= 0 ? rtf.indexOf(";}}", f) : -1;
    if (g >= 0) {
        rtf.insert(g + 3, table);
        return 1;
    }
    // Without a font table the colour table goes right after the header word.
    const qsizetype header = rtf.indexOf("{\\rtf");
    if (header < 0) return 0;
    qsizetype at = header + 5;
    while (at < rtf.size() && rtf[at].isDigit())
        ++at;
    rtf.insert(at, table);
    return 1;
}

void SharedHelpers::RewriteHighlightMarkers(QString& rtf, qint32 color)
{
    const qint16 index = RtfColorIndex(rtf, color);
    rtf = openHighlights(rtf, index);
    rtf.replace("\\'81", "\\highlight0\\up0 ");
}

void SharedHelpers::HighlightRtfSelection(RichTextBox& box, qint32 color)
{
    // The markers go around the selection rather than replacing it, so a
    // picture inside the selection stays in the text.
    const QTextCursor selection = box.textCursor();
    const int start = selection.selectionStart();
    QTextCursor at(box.document());
    at.setPosition(selection.selectionEnd());
    at.insertText(CloseMarker, selection.charFormat());
    at.setPosition(start);
    at.insertText(OpenMarker, selection.charFormat());
    QString rtf = box.TextRTF();
    RewriteHighlightMarkers(rtf, color);
    box.setTextRTF(rtf);
    box.setSelStart(start);
}
