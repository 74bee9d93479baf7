#include "UnwrittenFiles.h"

#include "FileBeside.h"
#include "Log.h"
#include "UnwrittenLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <optional>

namespace UnwrittenFiles {

namespace {

// The second line of a side file: "<size> <hash in hex>", or "absent".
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
    const Stamp stamp { true, fields.value(0).toLongLong(&sized), QByteArray::fromHex(fields.value(1)) };
    if (fields.size() != 2 || !sized || stamp.hash.isEmpty()) return std::nullopt;
    return stamp;
}

}

Stamp Stamp::of(const QString& localPath)
{
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return { true, file.size(), hash.result() };
}

QString sideFileOf(const QString& key) { return UnwrittenLines::sideFileNamed(key, u".content"); }

QString keep(const QString& sideFile, const QString& path, const Stamp& stamp, QByteArrayView content)
{
    QDir().mkpath(UnwrittenLines::folder());
    FileBeside file(sideFile);
    file.setOwnerOnly();
    const bool kept = file.write(path.toUtf8() + '\n' + textOf(stamp) + '\n') && file.write(content)
        && file.finish() && file.renameOver();
    return kept ? QString() : file.error();
}

void forget(const QString& sideFile) { QFile::remove(sideFile); }

QList<Kept> all()
{
    QList<Kept> kept;
    for (const auto& [sideFile, bytes] : UnwrittenLines::readSideFiles(u".content")) {
        const qsizetype pathEnd = bytes.indexOf('\n');
        const qsizetype stampEnd = pathEnd < 0 ? -1 : bytes.indexOf('\n', pathEnd + 1);
        const QString path = QString::fromUtf8(bytes.left(qMax<qsizetype>(pathEnd, 0)));
        const std::optional<Stamp> stamp = stampEnd < 0
            ? std::nullopt
            : stampFrom(QByteArrayView(bytes).sliced(pathEnd + 1, stampEnd - pathEnd - 1));
        if (path.isEmpty() || !stamp) {
            qCWarning(logPlatform).noquote() << "not a file of unwritten content, left as it is:" << sideFile;
            continue;
        }
        kept.append({ sideFile, path, *stamp, bytes.mid(stampEnd + 1) });
    }
    return kept;
}

}
