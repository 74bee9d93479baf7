/*
 * Finds, reads, writes and deletes the files that make up news-line messages. The message path is
 * the key to everything: its ending gives the kind, and the paths of the end-point and font files
 * are derived from it, so no index is kept. Single and bulk end-point reads share one parser and
 * so agree on the number. Most failures are raised as runtime errors, but the bulk read reports a
 * bad file and carries on.
 */
#include "InfoLineMessage.h"

#include "core/AppGlobals.h"
#include "render/BandText.h"
#include "platform/DamagedFile.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/ProfileFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <limits>

namespace InfoLineMessage {

namespace {
const QString General = QStringLiteral("General");

// A profile value as the program reads it: NULs blanked, trimmed; empty when missing.
QString key(const QString& path, const char* name, int buffer)
{
    QString value;
    if (ProfileFile::getString(path, General, QLatin1String(name), buffer, &value) == 0) return {};
    return value.replace(QChar(0), u' ').trimmed();
}

// Messages longer than 32,767 pixels keep their length; a damaged file cannot overflow.
qint32 endPointOf(const QString& line)
{
    // The upper bound of 0 keeps a positive number in the file from becoming an end point, which
    // is 0 or negative by definition.
    return qint32(Vb::wholeWithin(line, std::numeric_limits<qint32>::min(), 0));
}

// The file's first value as the program reads one, up to a comma or the end
// of its line, however long that line is; empty when the file holds none.
// The editor and the output read end points through here alike.
QString firstValue(const QString& path)
{
    try {
        return TextFile::readFirstItem(path);
    } catch (const RuntimeError& e) {
        // Only an empty file counts as "no value"; other errors, such as a failed open, go on to
        // the caller.
        if (e.number() == Err::InputPastEnd) return {};
        throw;
    }
}

void removeIfPresent(const QString& path)
{
    // A file that is already absent is no error, which lets deleteMessage run on a message without
    // an end-point file.
    if (WinPath::fileExists(path) && !QFile::remove(WinPath::toLocal(path))) raiseError(Err::PathFileAccess);
}
}

Kind kindOf(const QString& path)
{
    // Compares three characters without the dot, so ".html" is seen as "TML" and falls through to
    // None.
    const QString end = path.right(3).toUpper();
    if (end == u"RTF") return Kind::RichText;
    if (end == u"UTF") return Kind::SingleLine;
    if (end == u"RSS") return Kind::Headline;
    return Kind::None;
}

QString folderOf(int line) { return App.DataFolder + QStringLiteral("\\Info") + QString::number(line); }

QStringList namesIn(const QString& folder, const QString& pattern)
{
    const QDir dir(WinPath::toLocal(folder));
    // An empty name must be refused here, because QDir takes an empty path as the current
    // directory and would list that.
    if (folder.isEmpty() || !dir.exists()) return {};
    return dir.entryList(pattern.split(u';', Qt::SkipEmptyParts), QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString endPointPath(const QString& messagePath)
{
    // Cuts the dot and a three-letter extension: "a.rtf" becomes "a.txt". qMin covers names under
    // four characters, as chopped() may not remove more than the string holds.
    return messagePath.chopped(qMin(4, int(messagePath.size()))) + QStringLiteral(".txt");
}

qint32 readEndPoint(const QString& messagePath)
{
    const QString path = endPointPath(messagePath);
    if (!WinPath::fileExists(path)) return 0;
    return endPointOf(firstValue(path));
}

// Lists the folder once and looks each message up in that list, instead of asking the file system
// per message. The result has exactly one entry per name, in the same order, so callers can pair
// the two lists by index.
QList<qint32> readEndPoints(const QString& folder, const QStringList& names)
{
    const QString local = WinPath::toLocal(folder);
    QHash<QString, QString> present; // by lower-case name, as the file system spells it
    for (const QString& name : QDir(local).entryList({ QStringLiteral("*.txt") }, QDir::Files))
        present.insert(name.toLower(), name);
    QList<qint32> ends;
    for (const QString& name : names) {
        // Both sides are lower-cased, so "News.RTF" finds "news.TXT" even on a case-sensitive file
        // system; the stored spelling is then used to open it.
        const QString file = present.value(endPointPath(name).toLower());
        qint32 end = 0;
        if (!file.isEmpty()) {
            const QString path = local + u'/' + file;
            try {
                end = endPointOf(firstValue(path));
            } catch (const RuntimeError& e) {
                // Caught per file, so one bad end point costs only its own message, which gets 0,
                // and the rest of the line still loads.
                DamagedFile::report(
                    logNews(), path, QStringLiteral("unreadable end point, read as 0: ") + e.text());
            }
        }
        ends << end;
    }
    return ends;
}

// A missing file gives "0", but a file that exists without a value gives an empty text.
QString readEndPointText(const QString& messagePath)
{
    const QString path = endPointPath(messagePath);
    if (!WinPath::fileExists(path)) return QStringLiteral("0");
    return firstValue(path);
}

void writeEndPoint(const QString& messagePath, const QString& endPoint)
{
    TextFile::rewrite(endPointPath(messagePath), { endPoint });
}

QString fontFilePath(const QString& messagePath)
{
    return QString(messagePath).replace(QStringLiteral(".UTF"), QStringLiteral(".INI"), Qt::CaseSensitive);
}

// Each key is applied on its own, so a missing font file changes nothing and the caller's values
// act as defaults.
void readFont(const QString& messagePath, SingleLineFont& font)
{
    const QString path = fontFilePath(messagePath);
    if (const QString name = key(path, "UTFFontName", 100); !name.isEmpty()) font.name = name;
    if (const QString colour = key(path, "UTFFontColor", 50); !colour.isEmpty())
        font.colour = qint32(Vb::wholeWithin(colour, INT32_MIN, INT32_MAX));
    // Only the first two characters count: "12.5" is read as 12.
    if (const QString size = key(path, "UTFFontSize", 8); !size.isEmpty())
        font.size = int(Vb::roundHalfEven(Vb::Val(size.left(2))));
    if (const QString bold = key(path, "UTFFontBold", 8); !bold.isEmpty())
        font.bold = Vb::Val(bold.left(1)) != 0;
}

bool readSingleLine(const QString& messagePath, QString& text)
{
    return BandText::readFirstLine(messagePath, text);
}

// The text is rewritten before the font file, so an error raised for the font leaves the new text
// in place.
void writeSingleLine(const QString& messagePath, const QString& text, const SingleLineFont& font)
{
    TextFile::rewrite(messagePath, { text });
    const bool written = ProfileFile::writeStrings(fontFilePath(messagePath), General,
        { { QStringLiteral("IsUTF"), QStringLiteral("1") }, { QStringLiteral("UTFFontName"), font.name },
            { QStringLiteral("UTFFontColor"), QString::number(font.colour) },
            { QStringLiteral("UTFFontSize"), QString::number(font.size) },
            { QStringLiteral("UTFFontBold"), font.bold ? QStringLiteral("1") : QStringLiteral("0") } });
    if (!written) raiseError(Err::PathFileAccess);
}

bool readHeadline(const QString& messagePath, QString& text)
{
    QFile file(WinPath::toLocal(messagePath));
    if (!file.exists()) raiseError(Err::FileNotFound);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    // Checked before reading, so an oversized file is never loaded into memory; one of exactly the
    // limit is accepted.
    if (file.size() > BandText::MostFileBytes) {
        DamagedFile::report(logNews(), messagePath, QStringLiteral("larger than any headline; refused"));
        return false;
    }
    QByteArray bytes = file.read(BandText::MostFileBytes);
    // The mark is optional: a file without it is decoded from its first byte.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QStringList lines = TextFile::splitLines(QString::fromUtf8(bytes));
    if (lines.isEmpty()) return false;
    text = lines.last();
    return true;
}

// If the message cannot be removed the error leaves its end-point file in place, so the pair stays
// together.
void deleteMessage(const QString& messagePath)
{
    removeIfPresent(messagePath);
    removeIfPresent(endPointPath(messagePath));
}

}
