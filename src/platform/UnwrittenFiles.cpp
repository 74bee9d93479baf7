/*
 * Stores file content that could not be written, together with a stamp of the file it was meant
 * for, and later decides whether it may go back. keep() writes path, stamp line and content into
 * one side file; all() parses the side files, resolves their paths to local ones and sets aside
 * what does not pass. whyNotBack() then compares the stored stamps with the disk, using the local
 * paths that all() filled in.
 */
#include "UnwrittenFiles.h"

#include "FileBeside.h"
#include "Log.h"
#include "PlainFile.h"
#include "UnwrittenFolder.h"

#include <QCryptographicHash>
#include <QFile>

namespace UnwrittenFiles {

namespace {

// A stamp as the second line holds it: "<size> <hash in hex>", or "absent".
QByteArray textOf(const Stamp& stamp)
{
    if (!stamp.exists) return QByteArrayLiteral("absent");
    return QByteArray::number(stamp.size) + ' ' + stamp.hash.toHex();
}

std::optional<Stamp> stampFrom(QByteArrayView text)
{
    if (text == "absent") return Stamp {};
    const QList<QByteArray> fields = text.toByteArray().split(' ');
    bool sized = false;
    // value() yields an empty field where one is missing, so the checks can follow in one place.
    // fromHex skips characters that are not hex digits, so a garbled hash comes out shorter than
    // the 20 bytes of a SHA-1.
    const Stamp stamp { true, fields.value(0).toLongLong(&sized), QByteArray::fromHex(fields.value(1)) };
    if (fields.size() != 2 || !sized || stamp.size < 0 || stamp.hash.size() != 20) return std::nullopt;
    return stamp;
}

// The second line: the file's stamp, then a tab, the stamp and the path of the file it goes with.
QByteArray stampLineOf(const Stamp& stamp, const std::optional<KeptWith>& with)
{
    // With a companion the line has three tab-separated fields, without one a single field.
    // pathFrom refuses control bytes, so a path holding a tab or line feed would not read back.
    QByteArray line = textOf(stamp);
    if (with) line += '\t' + textOf(with->stamp) + '\t' + with->path.toUtf8();
    return line + '\n';
}

struct Header {
    QString path;
    Stamp stamp;
    std::optional<KeptWith> with;
    // Offset of the first content byte, just past the second line feed.
    qsizetype contentAt = 0;
};

// A path as keep() writes it: UTF-8 text without control bytes.
QString pathFrom(QByteArrayView bytes)
{
    const QString path = QString::fromUtf8(bytes);
    // Invalid UTF-8 decodes to replacement characters, which encode to other bytes than those
    // read, so the comparison rejects it.
    if (path.isEmpty() || path.toUtf8() != bytes) return {};
    for (const QChar c : path)
        if (c.unicode() < 0x20) return {};
    return path;
}

std::optional<Header> headerOf(const QByteArray& bytes)
{
    // Just the first two line feeds count, so the content may hold more. For "C:\a.txt", "absent"
    // and then "hi", the line feeds are at 8 and 15 and the content starts at 16.
    const qsizetype pathEnd = bytes.indexOf('\n');
    const qsizetype stampEnd = pathEnd < 0 ? -1 : bytes.indexOf('\n', pathEnd + 1);
    if (stampEnd < 0) return std::nullopt;
    Header header { pathFrom(QByteArrayView(bytes).first(pathEnd)), {}, {}, stampEnd + 1 };
    const QList<QByteArray> fields = bytes.mid(pathEnd + 1, stampEnd - pathEnd - 1).split('\t');
    // split() returns at least one field even for an empty line, so fields[0] exists; the other
    // two are read only after the count is known to be 3.
    const std::optional<Stamp> stamp = stampFrom(fields[0]);
    if (header.path.isEmpty() || !stamp || (fields.size() != 1 && fields.size() != 3)) return std::nullopt;
    header.stamp = *stamp;
    if (fields.size() == 1) return header;
    const std::optional<Stamp> withStamp = stampFrom(fields[1]);
    const QString withPath = pathFrom(fields[2]);
    if (!withStamp || withPath.isEmpty()) return std::nullopt;
    header.with = KeptWith { withPath, *withStamp };
    return header;
}

// Where the file of a side file and the file it goes with are; nothing, and why, when it may not be written.
bool locate(Kept& side, QString& why)
{
    // The file itself must match the name of its side file. The companion is held only to the
    // drive check, as this side file is not named after it.
    const std::optional<QString> local = UnwrittenFolder::targetOf(side.sideFile, side.path, u".content", why);
    if (!local) return false;
    side.local = *local;
    if (!side.with) return true;
    const std::optional<QString> withLocal = UnwrittenFolder::onMappedDrive(side.with->path, why);
    if (!withLocal) return false;
    side.with->local = *withLocal;
    return true;
}

}

Stamp Stamp::of(const QString& localPath)
{
    QFile file(localPath);
    // A file that cannot be opened gets the same stamp as an absent one.
    if (!PlainFile::open(file, QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return { true, file.size(), hash.result() };
}

Stamp Stamp::ofBytes(QByteArrayView bytes)
{
    return { true, bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1) };
}

QString sideFileOf(const QString& key) { return UnwrittenFolder::sideFileNamed(key, u".content"); }

QString keep(const QString& sideFile, const QString& path, const Stamp& stamp, QByteArrayView content,
    const std::optional<KeptWith>& with)
{
    const QString folderError = UnwrittenFolder::make();
    if (!folderError.isEmpty()) return folderError;
    FileBeside file(sideFile);
    file.setOwnerOnly();
    // The chain stops at the first failure and the rename comes last, so a write that breaks off
    // does not take the place of what was kept before.
    const bool kept = file.write(path.toUtf8() + '\n' + stampLineOf(stamp, with)) && file.write(content)
        && file.finish() && file.renameOver();
    return kept ? QString() : file.error();
}

void forget(const QString& sideFile) { QFile::remove(sideFile); }

QList<Kept> all()
{
    QList<Kept> kept;
    for (const UnwrittenFolder::SideFile& side : UnwrittenFolder::read(u".content")) {
        QString why = side.fault;
        // A fault from reading the side file skips the parsing, and its text is the reason that
        // reaches the log.
        const std::optional<Header> header = why.isEmpty() ? headerOf(side.bytes) : std::nullopt;
        if (why.isEmpty() && !header) why = QStringLiteral("it does not begin with its file's path and stamp");
        if (header) {
            Kept found { side.name, header->path, header->stamp, side.bytes.mid(header->contentAt), header->with };
            if (locate(found, why)) {
                kept.append(found);
                continue;
            }
        }
        const QString aside = UnwrittenFolder::setAside(side.name);
        qCWarning(logPlatform).noquote() << "not a file of unwritten content:" << side.name << "-" << why << "-"
                                         << (aside.isEmpty() ? QStringLiteral("it cannot be moved aside")
                                                             : QStringLiteral("set aside as ") + aside);
    }
    return kept;
}

QStringList whyNotBack(const QList<Kept>& kept)
{
    // One entry for each kept content, at the same index; the pass below relies on that.
    QStringList why;
    for (const Kept& side : kept) {
        if (Stamp::of(side.local) != side.stamp)
            why << QStringLiteral("the file has changed since, so it is newer");
        else if (side.with && Stamp::of(side.with->local) != side.with->stamp)
            why << QStringLiteral("it was kept with ") + side.with->path + QStringLiteral(", which has changed since");
        else
            why << QString();
    }
    // Kept together: the one goes back only with the other.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // Carries a refusal across a pair in both directions. If a resume point has changed on
        // disk but its queue has not, the queue's blank reason is filled in with the resume
        // point's path. A companion that is not in the list has only had its stamp compared above.
        if (!kept[i].with) continue;
        for (qsizetype j = 0; j < kept.size(); ++j) {
            // The local paths are compared without regard to case, in line with side files being
            // keyed by the lower-case path.
            if (kept[j].local.compare(kept[i].with->local, Qt::CaseInsensitive) != 0) continue;
            if (why[i].isEmpty() && !why[j].isEmpty())
                why[i] = QStringLiteral("it was kept with ") + kept[j].path + QStringLiteral(", which does not go back");
            if (why[j].isEmpty() && !why[i].isEmpty())
                why[j] = QStringLiteral("it was kept with ") + kept[i].path + QStringLiteral(", which does not go back");
        }
    }
    return why;
}

}
