#include "SettingsCopies.h"

#include "SettingsSecrets.h"
#include "platform/DamagedFile.h"
#include "platform/FileBeside.h"
#include "platform/ProfileText.h"

#include <QFile>

namespace {

// A damaged file is copied in chunks of whole lines of up to this size, so that
// one of any size is sealed without being read whole.
constexpr qsizetype ChunkBytes = qsizetype(1) << 20;

QByteArray sealedChunk(const QByteArray& chunk, ProfileText::Encoding encoding, bool first)
{
    ProfileText text = first ? ProfileText::decode(chunk) : ProfileText::decodePart(chunk, encoding);
    if (!SettingsSecrets::sealLines(text.lines)) return chunk;
    return first ? text.encode() : text.encodePart();
}

}

QByteArray SettingsCopies::sealed(const QByteArray& bytes)
{
    ProfileText text = ProfileText::decode(bytes);
    return SettingsSecrets::sealLines(text.lines) ? text.encode() : bytes;
}

QString SettingsCopies::keepDamaged(const QString& local)
{
    QFile damaged(local);
    if (!damaged.open(QIODevice::ReadOnly)) return {};
    const QString copy = DamagedFile::copyName(local);
    FileBeside file(copy);
    file.setOwnerOnly();
    QByteArray left; // read, not yet copied
    ProfileText::Encoding encoding = ProfileText::Encoding::Cp1252;
    for (bool first = true;; first = false) {
        left += damaged.read(ChunkBytes - left.size());
        if (damaged.error() != QFileDevice::NoError) return {};
        if (first) encoding = ProfileText::encodingOf(left);
        const bool atEnd = damaged.atEnd();
        if (left.isEmpty() && atEnd) break;
        qsizetype length = atEnd ? left.size() : ProfileText::wholeLinesLength(left, encoding);
        // A line longer than a chunk is copied in chunks of its own (of whole UTF-16 units).
        if (length == 0) length = left.size() & ~qsizetype(1);
        if (length == 0) return {};
        if (!file.write(sealedChunk(left.first(length), encoding, first))) return {};
        left.remove(0, length);
    }
    return file.finish() && file.renameOver() ? copy : QString();
}
