#pragma once

#include <QString>
#include <QtGlobal>

class RichTextBox;

namespace SharedHelpers {
// Highlights the box's selection in `color` (0x00BBGGRR), raised by one
// half-point; the caret goes back to the selection start.
void HighlightRtfSelection(RichTextBox& box, qint32 color);
// The colour table entry number of `color` in `rtf`, adding the entry (and
// the table after the font table, when there is none) to the text.
qint16 RtfColorIndex(QString& rtf, qint32 color);
// Turns the highlight markers (characters 157 and 129, written "\'9d" and
// "\'81") in `rtf` into highlight words of `color`.
void RewriteHighlightMarkers(QString& rtf, qint32 color);
}
