/*
 * Loads band texts from files, either a whole RTF document or the first line of a plain text file,
 * within fixed limits. For RTF the byte limit comes first and ends the load with an error before
 * any parsing. The later limits only shorten the text or drop pictures, and log it.
 */
#include "BandText.h"

#include "platform/BoundedRead.h"
#include "platform/DamagedFile.h"
#include "platform/FileLocation.h"
#include "platform/Log.h"
#include "RichText.h"
#include "platform/PlainFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QFile>

namespace {
void reportCut(const QString& path)
{
    DamagedFile::report(logPlatform(), path,
        QStringLiteral("text longer than a band shows; cut at %1 characters").arg(BandText::MostCharacters));
}
}

namespace BandText {

void loadRtf(QTextDocument& document, const QString& path)
{
    QFile file(FileLocation::forRead(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    QByteArray bytes;
    try {
        bytes = BoundedRead::readAll(file, path, MostFileBytes);
    } catch (const RuntimeError&) {
        DamagedFile::report(logPlatform(), path, QStringLiteral("larger than any band text; refused"));
        // The document is still untouched here, as parsing starts only after the whole read.
        throw;
    }
    // Bytes above 127 stand for themselves; the reader takes them as Windows-1252.
    const RichText::ReadOutcome read = RichText::fromRtf(document, QString::fromLatin1(bytes),
        { .characters = MostCharacters, .runs = MostRuns, .picturePixels = MostPicturePixels,
            .fontFamilies = MostFontFamilies });
    using Cut = RichText::ReadOutcome::Cut;
    // One outcome holds one cut, so at most one of these two lines is logged; left-out pictures
    // are reported besides.
    if (read.cut == Cut::AtCharacters) reportCut(path);
    if (read.cut == Cut::AtRuns)
        DamagedFile::report(logPlatform(), path,
            QStringLiteral("more format changes, pictures and paragraphs than a band lays out; cut at %1")
                .arg(MostRuns));
    if (read.picturesLeftOut)
        DamagedFile::report(logPlatform(), path, QStringLiteral("pictures larger than a band shows; left out"));
}

bool readFirstLine(const QString& path, QString& line)
{
    if (!WinPath::fileExists(path)) return false;
    QFile file(FileLocation::forRead(path));
    if (!PlainFile::open(file, QIODevice::ReadOnly)) raiseError(Err::PathFileAccess);
    // One byte a character; room to see whether the line goes on past the cut.
    QByteArray bytes = file.readLine(MostCharacters + 2);
    // The line feed must go first, or the carriage return before it is not last. A line of 16384
    // characters plus both fills the 16386 bytes and stays whole; a longer one leaves at least
    // 16385 and is cut.
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    line = cut(Vb::fromCp1252(bytes), path);
    return true;
}

QString cut(const QString& text, const QString& path)
{
    if (text.size() <= MostCharacters) return text;
    reportCut(path);
    return text.left(MostCharacters);
}

}
