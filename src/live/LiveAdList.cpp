#include "LiveAdList.h"

#include "core/AppGlobals.h"
#include "platform/RecordFile.h"
#include "platform/WinPath.h"
#include "playlist/PlaylistEntry.h"

#include <QDateTime>

namespace {

constexpr int SecondsADay = 24 * 60 * 60;

// The second of the day at which a Time text is due, or -1 when never.
int dueSecond(const QString& time)
{
    const QString text = time.trimmed();
    if (text.size() != 4) return -1;
    for (const QChar c : text)
        if (!c.isDigit()) return -1;
    const int hours = text.left(2).toInt();
    const int minutes = text.mid(2).toInt();
    if (hours > 23 || minutes > 59) return -1;
    return hours * 3600 + minutes * 60;
}

// Whether the second of the day `second` falls in the whole seconds after
// `after` up to and including the one of `upTo`.
bool inWindow(int second, const QDateTime& after, const QDateTime& upTo)
{
    const qint64 span = upTo.toSecsSinceEpoch() - after.toSecsSinceEpoch();
    if (span <= 0) return false;
    if (span >= SecondsADay) return true;
    const int from = after.time().msecsSinceStartOfDay() / 1000;
    const int to = upTo.time().msecsSinceStartOfDay() / 1000;
    return from < to ? second > from && second <= to : second > from || second <= to;
}

}

QString LiveAdList::path() { return App.DataFolder + QStringLiteral("\\LiveAdList.ref"); }

QStringList LiveAdList::dueFiles(const QString& path, const QDateTime& after, const QDateTime& upTo)
{
    if (!WinPath::fileExists(path)) return {};
    const RecordFile file(path, PlaylistEntry::SlotLength);
    const int count = file.count(RecordFile::Count::RoundHalfEven);
    QStringList due;
    for (int number = 1; number <= count; ++number) {
        const PlaylistEntry entry = PlaylistEntry::fromRecord(file.read(number));
        const int second = dueSecond(entry.Time);
        if (second >= 0 && inWindow(second, after, upTo)) due << entry.File.trimmed();
    }
    return due;
}
