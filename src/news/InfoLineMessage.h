#pragma once

#include <QString>
#include <QStringList>

// The message files of news lines 1-4: a line's folder Info<n> is its
// playlist, one file per message, played in the order of the folder's list
// (by name without regard to case). A message's kind is the last three
// characters of its name in any case; beside it lie its end-point file
// (<name less its extension>.txt) and, for a single-line message, its font
// file (the path with ".UTF", exact case, replaced by ".INI"). Window-free:
// the output window and the news editor both read and write through here.
namespace InfoLineMessage {

enum class Kind { None, RichText, SingleLine, Headline };

// "RTF", "UTF", "RSS" in any case; anything else (".bmp", ".html") is None.
Kind kindOf(const QString& path);

// The file lists of a line's folder.
inline constexpr const char* OutputPattern = "*.rtf;*.bmp;*.rss;*.utf";
inline constexpr const char* EditorPattern = "*.rtf;*.html;*.rss;*.utf";

// <DataFolder>\Info<n>.
QString folderOf(int line);
// The names in `folder` matching the ";"-separated pattern, in play order;
// a missing folder lists nothing.
QStringList namesIn(const QString& folder, const QString& pattern);

// End points: 0 or negative pixels, the message's length on its line.
QString endPointPath(const QString& messagePath);
// The number the end-point file holds; 0 when it is missing or holds none.
qint32 readEndPoint(const QString& messagePath);
// The end points of the messages `names` of `folder`, in their order, the
// folder read once (a line's refresh).
QList<qint32> readEndPoints(const QString& folder, const QStringList& names);
// The file's first value as text, "0" when the file is missing (the editor's reading).
QString readEndPointText(const QString& messagePath);
void writeEndPoint(const QString& messagePath, const QString& endPoint);

// The font of a single-line message.
struct SingleLineFont {
    QString name;
    qint32 colour = 0; // 0x00BBGGRR
    int size = 0; // points
    bool bold = false;
};
QString fontFilePath(const QString& messagePath);
// Sets each property whose key is present and not empty; the others stay.
void readFont(const QString& messagePath, SingleLineFont& font);
// The first line of a single-line message, cut at what a band shows; false
// (text untouched) when the file is missing.
bool readSingleLine(const QString& messagePath, QString& text);
// The text as one line, then the font file's keys IsUTF, UTFFontName,
// UTFFontColor, UTFFontSize, UTFFontBold in that order.
void writeSingleLine(const QString& messagePath, const QString& text, const SingleLineFont& font);

// A headline: UTF-8 after its byte-order mark; the last line is the message.
// False (text untouched) for a file without lines, and for one larger than
// any headline (logged).
bool readHeadline(const QString& messagePath, QString& text);

// The message, then its end-point file; either may be missing. A
// single-line message's font file stays.
void deleteMessage(const QString& messagePath);

}
