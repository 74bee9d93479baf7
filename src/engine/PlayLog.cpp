#include "PlayLog.h"

#include "core/DataFiles.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFile>

namespace {

const QString rule(58, u'-');

}

namespace PlayLog {

QString stamp(const QDateTime& now) { return Vb::dateText(now.date()) + u' ' + Vb::timeText(now.time()); }

QString logFile(const QString& dataFolder, const QDateTime& now)
{
    return DataFiles::playLogs(dataFolder) + u'\\' + Vb::logDateName(now.date()) + QStringLiteral(".txt");
}

void appendLines(const QString& path, const QStringList& lines)
{
    for (const QString& line : lines)
        TextFile::appendLine(path, line);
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
    TextFile::rewrite(DataFiles::resumePoint(dataFolder), { printedNumber(position) });
    return position;
}

void writeAudioLevel(const QString& dataFolder, int left, int right)
{
    TextFile::rewrite(DataFiles::audioLevel(dataFolder), { printedNumber(2LL * left + 2LL * right) });
}

void deletePoint(const QString& dataFolder)
{
    QFile::remove(WinPath::toLocal(DataFiles::resumePoint(dataFolder)));
}

void debugCheckpoint(const QString& dataFolder, int debugVersion, const QString& marker)
{
    if (debugVersion != 1) return;
    try {
        TextFile::appendLine(DataFiles::debugLog(dataFolder), marker);
    } catch (const RuntimeError&) {
        // A checkpoint is a trace for the developer; the stop sequence goes on without it.
    }
}

}
