#pragma once

#include <QString>

class QTextDocument;

// The texts that roll through a band on air (news-line messages, strip-ad
// texts). A band shows a text one picture wide, and the output must not wait
// while a text is read and laid out: a text beyond what a band shows is cut
// there, and a file far larger than any such text is refused, each with a
// line in the diagnostic log naming the file (once a run).
namespace BandText {

// Characters a band lays out, a paragraph end or picture counting as one:
// more than a band's widest picture shows, and laid out within the output's
// frame budget.
constexpr qsizetype MostCharacters = 16384;
// Runs of one format, pictures and paragraphs a band lays out: far more than
// any text on air has, and within the frame budget however they are shaped.
constexpr qsizetype MostRuns = 256;
// The pixels of a band text's pictures together: a band is one line high.
constexpr qint64 MostPicturePixels = qint64(1) << 20;
// Font families a band text names; text in any further one keeps the default font.
constexpr int MostFontFamilies = 16;
// A text file's size beyond which no band text lies (pictures included).
constexpr qint64 MostFileBytes = qint64(1) << 20;

// The rich text of the file named by the Windows path `path` into `document`,
// cut at MostCharacters or MostRuns, its pictures past MostPicturePixels left
// out. Raises the errors of the program's file reads, and
// error 7 naming the file beyond MostFileBytes.
void loadRtf(QTextDocument& document, const QString& path);

// The first line of a text file in Windows-1252, cut at MostCharacters; the
// rest of the file is not read. False (and `line` untouched) for a missing file.
bool readFirstLine(const QString& path, QString& line);

// `text` cut at MostCharacters; the cut is logged for `path`.
QString cut(const QString& text, const QString& path);

}
