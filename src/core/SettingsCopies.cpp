#include "SettingsCopies.h"

#include "SettingsSecrets.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/ProfileText.h"

#include <QFile>
#include <functional>
#include <sys/stat.h>

namespace {

// A damaged file is sealed in chunks of whole lines of up to this size. One
// of more than SealLimit, or one that is mostly holes (a sparse file reads as
// its full size of zeros), would cost its size to seal: it is kept as it stands.
constexpr qsizetype ChunkBytes = qsizetype(1) << 20;
constexpr qint64 SealLimit = qint64(64) << 20;

QByteArray sealedChunk(const QByteArray& chunk, ProfileText::Encoding encoding, bool first)
{
    ProfileText text = first ? ProfileText::decode(chunk) : ProfileText::decodePart(chunk, encoding);
    if (!SettingsSecrets::sealLines(text.lines)) return chunk;
    return first ? text.encode() : text.encodePart();
}

// Hands `take` the file from its start in chunks of whole lines, each with
// its clear secrets sealed, and whether sealing changed it, until `take`
// says to stop; false when the file cannot be read.
bool forEachSealedChunk(
    QFile& damaged, const std::function<bool(const QByteArray& chunk, bool changed)>& take)
{
    if (!damaged.seek(0)) return false;
    QByteArray left; // read, not yet taken
    ProfileText::Encoding encoding = ProfileText::Encoding::Cp1252;
    for (bool first = true;; first = false) {
        left += damaged.read(ChunkBytes - left.size());
        if (damaged.error() != QFileDevice::NoError) return false;
        if (first) encoding = ProfileText::encodingOf(left);
        const bool atEnd = damaged.atEnd();
        if (left.isEmpty() && atEnd) return true;
        qsizetype length = atEnd ? left.size() : ProfileText::wholeLinesLength(left, encoding);
        // A line longer than a chunk is sealed in chunks of its own (of whole UTF-16 units).
        if (length == 0) length = left.size() & ~qsizetype(1);
        if (length == 0) return false;
        const QByteArray chunk = sealedChunk(left.first(length), encoding, first);
        if (!take(chunk, chunk != left.first(length))) return true;
        left.remove(0, length);
    }
}

// Rewrites the damaged file at `aside` with its clear secrets sealed, when it holds any.
void sealAside(QFile& damaged, const QString& aside)
{
    bool holdsSecret = false;
    const bool read = forEachSealedChunk(damaged, [&](const QByteArray&, bool changed) {
        holdsSecret = changed;
        return !changed;
    });
    if (!read || !holdsSecret) return;
    FileBeside file(aside);
    file.setOwnerOnly();
    const bool sealed
        = forEachSealedChunk(damaged, [&](const QByteArray& chunk, bool) { return file.write(chunk); })
        && !file.failed() && file.finish() && file.renameOver();
    if (!sealed)
        qCWarning(logCore).noquote() << "the secrets of the damaged file" << aside
                                     << "are not sealed:" << file.error();
}
}

QByteArray SettingsCopies::sealed(const QByteArray& bytes)
{
    ProfileText text = ProfileText::decode(bytes);
    return SettingsSecrets::sealLines(text.lines) ? text.encode() : bytes;
}

QString SettingsCopies::keepDamaged(const QString& local)
{
    const QString aside = DamagedFile::setAside(local);
    struct stat info { };
    if (aside.isEmpty() || ::lstat(QFile::encodeName(aside).constData(), &info) != 0
        || !S_ISREG(info.st_mode))
        return aside;
    QFile damaged(aside);
    if (!PlainFile::open(damaged, QIODevice::ReadOnly)) return aside;
    ::fchmod(damaged.handle(), S_IRUSR | S_IWUSR);
    const bool mostlyHoles = info.st_size > ChunkBytes && qint64(info.st_blocks) * 512 < info.st_size / 2;
    if (info.st_size <= SealLimit && !mostlyHoles) sealAside(damaged, aside);
    return aside;
}
