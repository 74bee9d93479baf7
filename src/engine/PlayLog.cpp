#include "PlayLog.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString rule(58, u'-');

QString local(const QString& dataFolder, const QString& relative)
{
    return WinPath::toLocal(dataFolder + u'\\' + relative);
}

void failUnlessFolder(const QString& path)
{
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        raiseError(Err::PathNotFound, QStringLiteral("Path not found"));
    raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
}

QByteArray encoded(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += Vb::toCp1252(line) + "\r\n";
    return bytes;
}

// Rewrites a one-line status file whole, through a temporary file.
void rewrite(const QString& path, const QString& line)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) failUnlessFolder(path);
    file.write(encoded({ line }));
    if (!file.commit()) failUnlessFolder(path);
}

}

namespace PlayLog {

QString stamp(const QDateTime& now) { return Vb::dateText(now.date()) + u' ' + Vb::timeText(now.time()); }

QString logFile(const QString& dataFolder, const QDateTime& now)
{
    return local(dataFolder, QStringLiteral("PlayLogs\\") + Vb::logDateName(now.date()) + QStringLiteral(".txt"));
}

void appendLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::Append)) failUnlessFolder(path);
    if (file.write(encoded(lines)) < 0) raiseError(Err::PathFileAccess, QStringLiteral("Path/File access error"));
}

void appendSessionHeader(const QString& dataFolder, const QDateTime& now)
{
    appendLines(logFile(dataFolder, now),
        { QStringLiteral(" "), QStringLiteral("SESSION PLAY LOG"), rule,
            QStringLiteral("Scheduled    -    Actual   -        File    -    Category"), rule });
}

void appendMediaLine(const QString& dataFolder, const QDateTime& now, bool spotAd, const QString& file,
    const QString& storedTime)
{
    const QString kind = spotAd ? QStringLiteral("ADL - ") : QStringLiteral("MVL - ");
    appendLines(logFile(dataFolder, now),
        { kind + stamp(now) + QStringLiteral("  -  ") + file.trimmed() + QStringLiteral(" - ") + storedTime });
}

void appendFillerLine(
    const QString& dataFolder, const QDateTime& now, const QString& fillerFolder, const QString& fillerFile)
{
    appendLines(logFile(dataFolder, now),
        { QStringLiteral("FIL - ") + stamp(now) + QStringLiteral("  -  ") + fillerFolder + u'\\' + fillerFile
            + QStringLiteral(" - FILLER") });
}

void appendSessionFooter(const QString& dataFolder, const QDateTime& now, const QString& editionName)
{
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(PELLIOR_VERSION_MAJOR)
                                .arg(PELLIOR_VERSION_MINOR)
                                .arg(PELLIOR_VERSION_REVISION);
    appendLines(logFile(dataFolder, now),
        { rule, QStringLiteral("SESSION OVER AT ") + Vb::timeText(now.time()), rule,
            QStringLiteral("DATA COURTESY : ") + editionName + QStringLiteral(" (FROM CORVANE) VER : ") + version,
            QStringLiteral("  ") });
}

}

namespace StatusFiles {

QString printedNumber(qint64 value) { return Vb::Str(static_cast<double>(value)) + u' '; }

qint64 writePoint(const QString& dataFolder, double positionSeconds)
{
    const auto position = static_cast<qint64>(Vb::roundHalfEven(positionSeconds));
    rewrite(local(dataFolder, QStringLiteral("point.txt")), printedNumber(position));
    return position;
}

void writeAudioLevel(const QString& dataFolder, int left, int right)
{
    rewrite(local(dataFolder, QStringLiteral("au.txt")), printedNumber(2LL * left + 2LL * right));
}

void deletePoint(const QString& dataFolder) { QFile::remove(local(dataFolder, QStringLiteral("point.txt"))); }

void debugCheckpoint(const QString& dataFolder, int debugVersion, const QString& marker)
{
    if (debugVersion != 1) return;
    try {
        PlayLog::appendLines(local(dataFolder, QStringLiteral("playLogs\\DEBUG.txt")), { marker });
    } catch (const RuntimeError&) {
        // A checkpoint is a trace for the developer; the stop sequence goes on without it.
    }
}

}
