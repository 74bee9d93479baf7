#include "StartOfRunValues.h"

#include "AppGlobals.h"
#include "Settings.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/TextFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace {

// The part of a playlist entry this step reads: its scheduled start.
struct FirstEntryLayout {
    RecordLayout layout { 712 };
    RecordField Time = layout.text(30);
};

}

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
    const QString path = App.DataFolder + QStringLiteral("\\PlayList.Ref");
    try {
        const FirstEntryLayout entry;
        RecordFile file(path, entry.layout.slotLength());
        if (file.count(RecordFile::Count::RoundHalfEven) > 0)
            Settings.run.FirstItemPlayTime = playTimeOf(file.read(1).text(entry.Time));
    } catch (const RuntimeError& e) {
        onError(e);
    }
}

void StartOfRunValues::readResumePosition(const ErrorHandler& onError)
{
    Settings.run.PlayPosition = 0;
    bool exists = true; // after a failed test the file is opened all the same, under the new data folder
    try {
        exists = WinPath::fileExists(App.DataFolder + QStringLiteral("\\point.txt"));
    } catch (const RuntimeError& e) {
        onError(e);
    }
    if (!exists) return;
    try {
        const QString item = TextFile::readFirstItem(App.DataFolder + QStringLiteral("\\point.txt"));
        Settings.run.PlayPosition = Vb::toLong(Vb::Val(item));
    } catch (const RuntimeError& e) {
        onError(e);
    }
}
