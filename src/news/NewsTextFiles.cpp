#include "NewsTextFiles.h"

#include "core/AppGlobals.h"
#include "platform/TextFile.h"
#include "platform/WinPath.h"

namespace NewsTextFiles {

namespace {
QString inData(const char* name) { return App.DataFolder + u'\\' + QLatin1String(name); }

bool needsQuotes(const QString& field)
{
    return field.contains(u',') || field.contains(u'"') || field != field.trimmed();
}

// Reads one field of `line` from `at`; `at` ends past its comma, or at the line's end.
QString nextField(const QString& line, qsizetype& at)
{
    while (at < line.size() && line[at] == u' ')
        ++at;
    QString field;
    if (at < line.size() && line[at] == u'"') {
        for (++at; at < line.size(); ++at) {
            if (line[at] != u'"') {
                field += line[at];
            } else if (at + 1 < line.size() && line[at + 1] == u'"') {
                field += u'"';
                ++at;
            } else {
                ++at;
                break;
            }
        }
        const qsizetype comma = line.indexOf(u',', at);
        at = comma < 0 ? line.size() + 1 : comma + 1;
        return field;
    }
    const qsizetype comma = line.indexOf(u',', at);
    field = line.mid(at, comma < 0 ? -1 : comma - at).trimmed();
    at = comma < 0 ? line.size() + 1 : comma + 1;
    return field;
}

QStringList fieldsOf(const QString& line)
{
    QStringList fields;
    qsizetype at = 0;
    do
        fields << nextField(line, at);
    while (at <= line.size());
    return fields;
}
}

QString breakingNewsPath() { return inData("BreakingNews.txt"); }
QString captionsPath() { return inData("captions.txt"); }
QString newsLinePath(int which) { return inData(which == 0 ? "news1.txt" : "news2.txt"); }

QString defaultBreakingNewsLine() { return QStringLiteral("Get the best from Corvane Softwares Now!"); }

void createBreakingNewsIfMissing()
{
    if (!WinPath::fileExists(breakingNewsPath()))
        TextFile::appendLine(breakingNewsPath(), defaultBreakingNewsLine());
}

QStringList shownBreakingNewsLines(const QStringList& fileLines)
{
    QStringList shown;
    for (const QString& line : fileLines)
        if (!line.startsWith(u'*')) shown << line;
    return shown;
}

QStringList sequentialFields(const QStringList& lines)
{
    qsizetype last = lines.size();
    while (last > 0 && lines[last - 1].trimmed().isEmpty())
        --last;
    QStringList fields;
    for (qsizetype i = 0; i < last; ++i)
        fields << fieldsOf(lines[i]);
    return fields;
}

Caption parseCaptionLine(const QString& line)
{
    const QStringList f = fieldsOf(line);
    return { f.value(0), f.value(1), f.value(2) };
}

QString captionLine(const Caption& caption)
{
    QStringList fields;
    for (const QString& field : { caption.label, caption.name, caption.designation })
        fields << (needsQuotes(field)
                ? u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"'
                : field);
    return fields.join(u',');
}

void saveCaptions(const QList<Caption>& captions)
{
    QStringList lines;
    for (const Caption& caption : captions)
        lines << captionLine(caption);
    if (WinPath::fileExists(captionsPath()))
        lines << TextFile::readLines(captionsPath()).mid(captions.size());
    TextFile::rewrite(captionsPath(), lines);
}

void writeWhole(const QString& path, const QString& text)
{
    // An empty text is an empty file, not one empty line: saved again as read, it stays the same.
    TextFile::rewrite(path, text.isEmpty() ? QStringList() : QString(text).remove(u'\r').split(u'\n'));
}

}
