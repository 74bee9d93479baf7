#include "UnwrittenLines.h"

#include "BoundedRead.h"
#include "DiagnosticLog.h"
#include "FileBeside.h"
#include "Log.h"
#include "WholeAppend.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace UnwrittenLines {

namespace {

QByteArray headerOf(const QString& path) { return path.toUtf8() + '\n'; }

}

QString folder() { return DiagnosticLog::folder() + QStringLiteral("/unwritten"); }

QString sideFileNamed(const QString& key, QStringView suffix)
{
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return folder() + u'/' + QString::fromLatin1(name.left(20)) + suffix.toString();
}

QList<std::pair<QString, QByteArray>> readSideFiles(QStringView suffix)
{
    QList<std::pair<QString, QByteArray>> read;
    const QFileInfoList sides = QDir(folder()).entryInfoList({ u'*' + suffix.toString() }, QDir::Files, QDir::Name);
    for (const QFileInfo& side : sides) {
        QFile file(side.filePath());
        QByteArray bytes;
        if (file.size() <= BoundedRead::TextListLimit && file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        read.append({ side.filePath(), bytes });
    }
    return read;
}

QString sideFileOf(const QString& key) { return sideFileNamed(key, u".lines"); }

QString add(const QString& sideFile, const QString& path, QByteArrayView lines)
{
    QDir().mkpath(folder());
    const QByteArray bytes
        = QFile::exists(sideFile) ? lines.toByteArray() : headerOf(path) + lines.toByteArray();
    const WholeAppend appended = WholeAppend::to(sideFile, bytes, 0600);
    return appended.written ? QString() : sideFile + QStringLiteral(": ") + appended.error;
}

QString replace(const QString& sideFile, const QString& path, QByteArrayView lines)
{
    QDir().mkpath(folder());
    FileBeside file(sideFile);
    file.setOwnerOnly();
    const bool kept = file.write(headerOf(path)) && file.write(lines) && file.finish() && file.renameOver();
    return kept ? QString() : file.error();
}

void forget(const QString& sideFile) { QFile::remove(sideFile); }

QList<Kept> all()
{
    QList<Kept> kept;
    for (const auto& [sideFile, bytes] : readSideFiles(u".lines")) {
        const qsizetype headerEnd = bytes.indexOf('\n');
        const QString path = QString::fromUtf8(bytes.left(qMax<qsizetype>(headerEnd, 0)));
        if (path.isEmpty()) {
            qCWarning(logPlatform).noquote() << "not a file of unwritten lines, left as it is:" << sideFile;
            continue;
        }
        kept.append({ sideFile, path, bytes.mid(headerEnd + 1) });
    }
    return kept;
}

}
