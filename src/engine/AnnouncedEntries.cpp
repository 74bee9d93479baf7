#include "AnnouncedEntries.h"

#include "QueueFile.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

namespace AnnouncedEntries {

namespace {
// Where COMT lies in a slot: after Time, File, Duration, CAT and VDOT.
constexpr int ComtOffset = 30 + 180 + 2 + 2 + 1;
}

QList<PlaylistEntry> find(const QString& queue, int from, int limit)
{
    // One read of the whole file; only announced records are decoded.
    const QByteArray bytes = QueueFile::readAll(queue);
    const int slot = PlaylistEntry::SlotLength;
    QList<PlaylistEntry> found;
    for (qint64 at = qint64(from - 1) * slot; at + slot <= bytes.size() && found.size() < limit; at += slot) {
        if (quint8(bytes[at + ComtOffset]) != 1) continue;
        found << PlaylistEntry::decode(bytes.mid(at, PlaylistEntry::FieldBytes));
    }
    return found;
}

QString barName(const QString& file)
{
    const QString name = file.trimmed();
    const int cut = Vb::Val(name.right(6).left(2)) > 0 ? 6 : 4;
    if (name.size() < cut) raiseError(Err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    return name.left(name.size() - cut);
}

}
