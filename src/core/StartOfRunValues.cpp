#include "StartOfRunValues.h"

#include "AppGlobals.h"
#include "DataFiles.h"
#include "PlaylistFile.h"
#include "Settings.h"
#include "platform/FileWriteQueue.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

QString StartOfRunValues::playTimeOf(const QString& time)
{
    static const QRegularExpression form(QStringLiteral(
        "^(?:(\\d{1,2})/(\\d{1,2})/(\\d{4}))?\\s*(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch m = form.match(time.trimmed());
    if (!m.hasMatch() || time.trimmed().isEmpty()) return {};
    if (!m.captured(1).isEmpty()
        && !QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid())
        return {};
    const QTime clock(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return clock.isValid() ? clock.toString(QStringLiteral("HHmmss")) : QString();
}

void StartOfRunValues::readFirstPlaylistEntry(const ErrorHandler& onError)
{
    try {
        PlaylistEntry first;
        if (PlaylistFile::readFirst(DataFiles::currentPlaylist(App.DataFolder), first))
            Settings.run.FirstItemPlayTime = playTimeOf(first.Time);
    } catch (const RuntimeError& e) {
        onError(e);
    }
}

void StartOfRunValues::readResumePosition(const ErrorHandler& onError)
{
    Settings.run.PlayPosition = 0;
    bool exists = true; // after a failed test the file is opened all the same, under the new data folder
    try {
        exists = WinPath::fileExists(DataFiles::resumePoint(App.DataFolder));
    } catch (const RuntimeError& e) {
        onError(e);
    }
    try {
        // A position that waits for room on the drive is the one to resume from.
        const QString path = DataFiles::resumePoint(App.DataFolder);
        if (const std::optional<QByteArray> waiting = FileWriteQueue::pendingContent(path))
            Settings.run.PlayPosition = Vb::toLong(Vb::Val(TextFile::firstItemOf(*waiting)));
        else if (exists)
            Settings.run.PlayPosition = Vb::toLong(Vb::Val(TextFile::readFirstItem(path)));
    } catch (const RuntimeError& e) {
        onError(e);
    }
}
