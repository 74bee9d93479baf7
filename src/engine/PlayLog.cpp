/*
 * Turns play-log entries and two status values into finished bytes and hands them to
 * FileWriteQueue. The log functions pick the day's file from the caller's `now` and go through
 * appendLines, which adds to the file, while the status files are replaced whole or removed. No
 * state is kept between calls, so the caller must put header, entries and footer in order.
 */
#include "PlayLog.h"

#include "core/DataFiles.h"
#include "platform/FileWriteQueue.h"
#include "platform/VbValue.h"

#include <QDateTime>

namespace {

const QString rule(58, u'-');

// Lines as the text files hold them: Windows-1252, each ended by CR LF.
QByteArray textOf(const QStringList& lines)
{
    QByteArray bytes;
    // The line end follows the last line too, so the next append starts on a fresh line; an empty
    // list gives no bytes.
    for (const QString& line : lines)
        bytes += Vb::toCp1252(line) + "\r\n";
    return bytes;
}

}

namespace PlayLog {

QString stamp(const QDateTime& now) { return Vb::dateText(now.date()) + u' ' + Vb::timeText(now.time()); }

QString logFile(const QString& dataFolder, const QDateTime& now)
{
    return DataFiles::playLogs(dataFolder) + u'\\' + Vb::logDateName(now.date()) + QStringLiteral(".txt");
}

void appendLines(const QString& path, const QStringList& lines) { FileWriteQueue::append(path, textOf(lines)); }

void appendSessionHeader(const QString& dataFolder, const QDateTime& now)
{
    // The five lines are handed over in a single append, as one block.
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

// Folder and file go in untrimmed, and the word FILLER stands where a media line has its stored
// time.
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
    // A tie goes to the even second: 2.5 gives 2 and 3.5 gives 4.
    const auto position = static_cast<qint64>(Vb::roundHalfEven(positionSeconds));
    // A point kept for want of room goes back only with the queue it was a point of.
    FileWriteQueue::replace(DataFiles::resumePoint(dataFolder), textOf({ printedNumber(position) }), {},
        DataFiles::currentPlaylist(dataFolder));
    // This is the position handed to the queue, not a sign that it has reached the disk.
    return position;
}

void writeAudioLevel(const QString& dataFolder, int left, int right)
{
    // The LL factors widen the sum to 64 bits, so large levels cannot overflow an int; 100 and 50
    // give 300.
    FileWriteQueue::replace(DataFiles::audioLevel(dataFolder), textOf({ printedNumber(2LL * left + 2LL * right) }));
}

void deletePoint(const QString& dataFolder) { FileWriteQueue::remove(DataFiles::resumePoint(dataFolder)); }

}
