#include "LiveAdList.h"

#include "schedule/LiveAdList.h"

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

// The whole seconds after `after` up to and including the one of `upTo`, as
// seconds of the day on the clock: as many as really passed, counted back
// from `upTo`, so that a clock put back an hour (the end of summer time)
// makes no day's worth of ads due (worked out once: local time conversions
// are slow).
struct Window {
    Window(const QDateTime& after, const QDateTime& upTo)
        : span(upTo.toSecsSinceEpoch() - after.toSecsSinceEpoch())
        , to(upTo.time().msecsSinceStartOfDay() / 1000)
    {
    }
    bool holds(int second) const
    {
        if (span <= 0) return false;
        if (span >= SecondsADay) return true;
        return (to - second + SecondsADay) % SecondsADay < span;
    }
    qint64 span;
    int to;
};

}

QStringList LiveAdList::dueFiles(const QString& path, const QDateTime& after, const QDateTime& upTo)
{
    const Window window(after, upTo);
    QStringList due;
    for (const LiveAdListEntry& entry : read(path)) {
        const int second = dueSecond(entry.Time);
        if (second >= 0 && window.holds(second)) due << entry.File.trimmed();
    }
    return due;
}
