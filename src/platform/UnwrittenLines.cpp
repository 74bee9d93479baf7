/*
 * Keeps refused lines on disk as side files and turns those files back into lines. For one file,
 * replace() comes first and writes the header, add() then appends more, and forget() deletes the
 * result. all() checks each side file's header and target, and takeLines() splits its body into
 * lines to hand back and bytes to leave out. The side files are the only state these calls share.
 */
#include "UnwrittenLines.h"

#include "DamagedFile.h"
#include "FileBeside.h"
#include "Log.h"
#include "UnwrittenFolder.h"
#include "WholeAppend.h"

#include <QFile>

namespace UnwrittenLines {

namespace {

// The first line feed ends the path, and all() and takeLines() split the file there.
QByteArray headerOf(const QString& path) { return path.toUtf8() + '\n'; }

// Text as the program writes its logs: Windows-1252 without control bytes but the tab.
bool isText(QByteArrayView bytes)
{
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        // Bytes from 0x80 up pass, so accented letters are accepted both in Windows-1252 lines and
        // in the UTF-8 header that pathOf() checks.
        if ((code < 0x20 && code != '\t') || code == 0x7F) return false;
    }
    return true;
}

// What follows the header, parted into the whole lines that read as the
// program wrote them (text ending in CR LF) and the rest.
struct Parted {
    QByteArray lines;
    QByteArray rest;
    qint64 restLines = 0;
};

Parted parted(QByteArrayView bytes)
{
    Parted parts;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        // An unfinished last line runs to the end of the bytes and, lacking CR LF, goes to the
        // rest: "ab", CR, LF, "cd" gives one whole line and one rest line, "cd".
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(at, next - at);
        if (line.endsWith("\r\n") && isText(line.chopped(2))) {
            parts.lines += line;
        } else {
            parts.rest += line;
            ++parts.restLines;
        }
        at = next;
    }
    return parts;
}

// The Windows path of a header line as replace() writes it, or nothing.
QString pathOf(QByteArrayView header)
{
    const QString path = QString::fromUtf8(header);
    // Invalid UTF-8 decodes to replacement characters, which encode to other bytes, so the round
    // trip rejects it.
    return isText(header) && path.toUtf8() == header ? path : QString();
}

// Takes the whole lines of a side file that reads; sets the rest aside.
void takeLines(const UnwrittenFolder::SideFile& side, const QString& path, const QString& local, QList<Kept>& kept)
{
    const qsizetype headerEnd = side.bytes.indexOf('\n');
    const Parted parts = parted(QByteArrayView(side.bytes).sliced(headerEnd + 1));
    if (parts.restLines > 0) {
        // Copied first, because the replace() below drops these bytes from the side file.
        const QString copy = DamagedFile::keepCopy(side.name, parts.rest);
        qCWarning(logPlatform).noquote()
            << parts.restLines << "lines kept in" << side.name << "for" << path
            << "do not read as the program writes them and are left out:"
            << (copy.isEmpty() ? QStringLiteral("they could not be set aside") : QStringLiteral("set aside in ") + copy);
    }
    if (parts.lines.isEmpty()) {
        forget(side.name);
        return;
    }
    // The side file keeps the whole lines alone, lest the next start meet the same bytes again.
    const QString error = parts.restLines > 0 ? replace(side.name, path, parts.lines) : QString();
    // The whole lines are already in memory, so they are returned even when the rewrite fails.
    if (!error.isEmpty()) qCWarning(logPlatform).noquote() << "the side file stays as it was:" << error;
    kept.append({ side.name, path, local, parts.lines });
}

}

QString sideFileOf(const QString& key) { return UnwrittenFolder::sideFileNamed(key, u".lines"); }

QString replace(const QString& sideFile, const QString& path, QByteArrayView lines)
{
    const QString folderError = UnwrittenFolder::make();
    if (!folderError.isEmpty()) return folderError;
    FileBeside file(sideFile);
    file.setOwnerOnly();
    // Each step runs only if the one before succeeded, so a write cut short is not renamed over
    // the side file.
    const bool kept = file.write(headerOf(path)) && file.write(lines) && file.finish() && file.renameOver();
    return kept ? QString() : file.error();
}

QString add(const QString& sideFile, QByteArrayView lines)
{
    // A missing file is an error here: one created now would lack the header, and all() would set
    // it aside.
    const WholeAppend appended = WholeAppend::toExisting(sideFile, lines);
    return appended.written ? QString() : sideFile + QStringLiteral(": ") + appended.error;
}

void forget(const QString& sideFile) { QFile::remove(sideFile); }

QList<Kept> all()
{
    QList<Kept> kept;
    for (const UnwrittenFolder::SideFile& side : UnwrittenFolder::read(u".lines")) {
        const qsizetype headerEnd = side.bytes.indexOf('\n');
        const QString path = headerEnd < 0 ? QString() : pathOf(QByteArrayView(side.bytes).first(headerEnd));
        QString why = side.fault;
        if (why.isEmpty() && path.isEmpty()) why = QStringLiteral("it does not begin with the path of its file");
        const std::optional<QString> local
            = why.isEmpty() ? UnwrittenFolder::targetOf(side.name, path, u".lines", why) : std::nullopt;
        if (local) {
            takeLines(side, path, *local, kept);
            continue;
        }
        const QString aside = UnwrittenFolder::setAside(side.name);
        qCWarning(logPlatform).noquote() << "not a file of unwritten lines:" << side.name << "-" << why << "-"
                                         << (aside.isEmpty() ? QStringLiteral("it cannot be moved aside")
                                                             : QStringLiteral("set aside as ") + aside);
    }
    return kept;
}

}
