#include "SettingsCopies.h"

#include "SettingsSecrets.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/Log.h"
#include "platform/PlainFile.h"
#include "platform/ProfileText.h"

#include <QFile>
#include <optional>
#include <sys/stat.h>

namespace {

// A damaged file is sealed in chunks of whole lines of up to this size, and
// one is sealed at all up to SealLimit: a larger one is kept as it stands.
constexpr qsizetype ChunkBytes = qsizetype(1) << 20;
constexpr qint64 SealLimit = qint64(4) << 20;

QByteArray sealedChunk(const QByteArray& chunk, ProfileText::Encoding encoding, bool first)
{
    ProfileText text = first ? ProfileText::decode(chunk) : ProfileText::decodePart(chunk, encoding);
    if (!SettingsSecrets::sealLines(text.lines)) return chunk;
    return first ? text.encode() : text.encodePart();
}

// The file's bytes with every clear secret sealed; none when it holds none
// or cannot be read.
std::optional<QByteArray> sealedContent(QFile& damaged)
{
    QByteArray sealed;
    bool changed = false;
    QByteArray left; // read, not yet sealed
    ProfileText::Encoding encoding = ProfileText::Encoding::Cp1252;
    for (bool first = true;; first = false) {
        left += damaged.read(ChunkBytes - left.size());
        if (damaged.error() != QFileDevice::NoError) return std::nullopt;
        if (first) encoding = ProfileText::encodingOf(left);
        const bool atEnd = damaged.atEnd();
        if (left.isEmpty() && atEnd) break;
        qsizetype length = atEnd ? left.size() : ProfileText::wholeLinesLength(left, encoding);
        // A line longer than a chunk is sealed in chunks of its own (of whole UTF-16 units).
        if (length == 0) length = left.size() & ~qsizetype(1);
        if (length == 0) return std::nullopt;
        const QByteArray chunk = sealedChunk(left.first(length), encoding, first);
        changed = changed || chunk != left.first(length);
        sealed += chunk;
        left.remove(0, length);
    }
    return changed ? std::optional(sealed) : std::nullopt;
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
    if (damaged.size() > SealLimit) return aside;
    if (const std::optional<QByteArray> sealed = sealedContent(damaged)) {
        const QString error = FileBeside::replaceOwnerOnly(aside, *sealed);
        if (!error.isEmpty())
            qCWarning(logCore).noquote()
                << "the secrets of the damaged file" << aside << "are not sealed:" << error;
    }
    return aside;
}
