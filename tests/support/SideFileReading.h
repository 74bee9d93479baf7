#pragma once

#include "platform/UnwrittenFiles.h"
#include "platform/UnwrittenFolder.h"
#include "platform/UnwrittenLines.h"
#include "platform/WinPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// One side file of `input`'s bytes read as the next start reads it, in a
// world whose state folder and drives are set already: the first byte says
// whether it is a file of lines or of content, and whether it is filed under
// the hash of the path its first line names (else under a name of its own).
// What comes back must be what the reader promises: whole text lines, for
// files of mapped drives only, the side file in its folder; the fault
// found, empty when none.
inline QString sideFileReadingFault(QByteArrayView input)
{
    if (input.isEmpty()) return {};
    const bool lines = (input[0] & 1) != 0;
    const QByteArrayView bytes = input.sliced(1);
    const QString suffix = lines ? QStringLiteral(".lines") : QStringLiteral(".content");
    QDir(UnwrittenFolder::path()).removeRecursively();
    QDir().mkpath(UnwrittenFolder::path());
    QString key = QStringLiteral("some file");
    if (input[0] & 2) key = WinPath::toLocal(QString::fromUtf8(bytes.first(qMax<qsizetype>(0, bytes.indexOf('\n'))))).toLower();
    const QString side = UnwrittenFolder::sideFileNamed(key, suffix);
    QFile file(side);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size()) return {};
    file.close();

    const QString root = WinPath::drivesRoot() + u'/';
    const auto outside = [&](const QString& local) { return !local.startsWith(root) || local.contains(QStringLiteral("/../")); };
    if (lines) {
        for (const UnwrittenLines::Kept& kept : UnwrittenLines::all()) {
            if (kept.sideFile != side) return QStringLiteral("lines of another side file: ") + kept.sideFile;
            if (outside(kept.local)) return QStringLiteral("lines for a file outside the drives: ") + kept.local;
            const QList<QByteArray> pieces = kept.lines.split('\n');
            if (kept.lines.isEmpty() || !pieces.last().isEmpty()) return QStringLiteral("no whole lines");
            for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
                const QByteArray& line = pieces[i];
                if (!line.endsWith('\r')) return QStringLiteral("a line without its CR");
                for (const char byte : line.chopped(1))
                    if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\t') || byte == 0x7F)
                        return QStringLiteral("a line with bytes that are not text: ") + QString::fromLatin1(line.toHex());
                if (!bytes.contains(line + '\n')) return QStringLiteral("a line the side file did not hold");
            }
        }
    } else {
        for (const UnwrittenFiles::Kept& kept : UnwrittenFiles::all()) {
            if (kept.sideFile != side) return QStringLiteral("content of another side file: ") + kept.sideFile;
            if (outside(kept.local)) return QStringLiteral("content for a file outside the drives: ") + kept.local;
            if (kept.with && outside(kept.with->local))
                return QStringLiteral("content kept with a file outside the drives: ") + kept.with->local;
            if (!bytes.endsWith(kept.content)) return QStringLiteral("content the side file did not end in");
        }
    }
    return {};
}
