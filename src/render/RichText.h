#pragma once

#include <QString>
#include <limits>

class QPainter;
class QRect;
class QTextDocument;

// Rich text as the program keeps it: Rich Text Format, read into and written
// from a QTextDocument. Understood: the font and colour tables, bold, italic,
// underline, strike, sizes (\fs, half-points), text and highlight colours,
// raise (\up, kept for writing back), paragraphs and their alignment, tabs
// and line breaks, \'hh Windows-1252 characters and \uN with its fallback,
// and pictures ({\pict} with PNG, JPEG, DIB or device-bitmap data, also in
// Word's {\*\shppict}), which become images whose pixels the document holds
// as resources; a picture that cannot be read is left out. Other
// destinations, and \binN data in them, are skipped.
namespace RichText {
// Replaces the document's content with the RTF text. Groups nested deeper
// than any real document nests them are left out.
void fromRtf(QTextDocument& document, const QString& rtf);
// What a read may put into a document, for texts that must be read and laid
// out in a bounded time whatever the file holds.
struct Bounds {
    // Characters of text; a paragraph end and a picture count as one.
    qsizetype characters = std::numeric_limits<qsizetype>::max();
    // Runs of text in one format, pictures and paragraphs, each of which
    // costs layout time of its own.
    qsizetype runs = std::numeric_limits<qsizetype>::max();
    // The pixels of all pictures together, as their headers give them.
    qint64 picturePixels = std::numeric_limits<qint64>::max();
    // Font families named; runs in further families keep the default font.
    int fontFamilies = std::numeric_limits<int>::max();
};
struct ReadOutcome {
    enum class Cut { None, AtCharacters, AtRuns };
    Cut cut = Cut::None; // text past the bounds was left out
    bool picturesLeftOut = false; // pictures past the pixel bound
};
// The same within `bounds`.
ReadOutcome fromRtf(QTextDocument& document, const QString& rtf, const Bounds& bounds);
// The RTF text of a rich-text file (.mt, .rtf) named by a Windows path, with
// the errors of the program's file reads (76, 53); a file of more than 32 MB
// raises error 7 naming the file.
QString readFile(const QString& path);
// The document as RTF, in the form the Windows rich-edit control writes:
// "{\fonttbl{\f0\fnil\fcharset0 Name;}...}" then, when any colour is used,
// "{\colortbl ;\redR\greenG\blueB;...}", then the paragraphs, each ended by \par.
// Each image of the document is written as a PNG picture group at the size
// it shows at.
QString toRtf(const QTextDocument& document);

// Draws rich text into `twips`, a rectangle in twips (15 to a pixel) of the
// painter's surface, wrapped to its width and cut at its edges.
void render(const QTextDocument& document, QPainter& painter, const QRect& twips);
void render(const QString& rtf, QPainter& painter, const QRect& twips);

// Property of a character format holding the \up raise in half-points.
constexpr int RaiseProperty = 0x100000 + 1;
}
