#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The plain text files of the data folder that feed breaking news, captions
// and the two flash news lines: BreakingNews.txt, captions.txt, news1.txt and
// news2.txt (Windows-1252, CR LF). Window-free: the output window reads them
// and the text list editor writes them through here.
namespace NewsTextFiles {

QString breakingNewsPath();
QString captionsPath();
// news1.txt (which 0) or news2.txt (which 1).
QString newsLinePath(int which);

// The line a missing breaking-news file is created with.
QString defaultBreakingNewsLine();
// Appends the default line to a missing breaking-news file.
void createBreakingNewsIfMissing();
// The shown lines in file order: every line not beginning with "*", empty ones included.
QStringList shownBreakingNewsLines(const QStringList& fileLines);

// captions.txt, read as sequential input: fields separated by commas or line
// ends, blanks around an unquoted field dropped, a field in double quotes
// keeping its commas (a doubled quote inside it is one quote). Lines that
// end the file empty hold no field.
QStringList sequentialFields(const QStringList& lines);

struct Caption {
    QString label; // shown only in the editor
    QString name;
    QString designation;
};
// One line of the file as a caption; missing fields are empty.
Caption parseCaptionLine(const QString& line);
// The line the editor writes: the three fields joined by commas, a field
// holding a comma, a quote or surrounding blanks in quotes, inner quotes doubled.
QString captionLine(const Caption& caption);
// Rewrites the file with `captions` as its first lines, keeping the lines
// the file holds after them.
void saveCaptions(const QList<Caption>& captions);

// Writes `text` whole, then CR LF (a text ending in an empty line ends CR LF
// CR LF); an empty text leaves the file empty.
void writeWhole(const QString& path, const QString& text);

}
