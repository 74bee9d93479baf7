#include "LiveAdList.h"

#include "core/AppGlobals.h"
#include "platform/RecordFile.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int SecondsADay = 24 * 60 * 60;

// The two leading fields of a live ad list entry; the list is read once a
// second, so nothing else of its slots is decoded.
struct EntryFields {
    RecordLayout layout { 712 };
    RecordField Time = layout.text(30);
    RecordField File = layout.text(180);
};

const EntryFields& fields()
{
    static const EntryFields f;
    return f;
}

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
// seconds of the day (worked out once: local time conversions are slow).
struct Window {
    Window(const QDateTime& after, const QDateTime& upTo)
        : span(upTo.toSecsSinceEpoch() - after.toSecsSinceEpoch())
        , from(after.time().msecsSinceStartOfDay() / 1000)
        , to(upTo.time().msecsSinceStartOfDay() / 1000)
    {
    }
    bool holds(int second) const
    {
        if (span <= 0) return false;
        if (span >= SecondsADay) return true;
        return from < to ? second > from && second <= to : second > from || second <= to;
    }
    qint64 span;
    int from, to;
};

}

QString LiveAdList::path() { return App.DataFolder + QStringLiteral("\\LiveAdList.ref"); }

QStringList LiveAdList::dueFiles(const QString& path, const QDateTime& after, const QDateTime& upTo)
{
    if (!WinPath::fileExists(path)) return {};
    const EntryFields& f = fields();
    const QList<Record> records = RecordFile::readAll(path, f.layout.slotLength());
    // The last record counts when at least half of its slot is stored.
    const qint64 length = QFileInfo(WinPath::toLocal(path)).size();
    const int count = int(Vb::roundHalfEven(double(length) / f.layout.slotLength()));
    const Window window(after, upTo);
    QStringList due;
    for (int i = 0; i < count && i < records.size(); ++i) {
        const int second = dueSecond(records[i].text(f.Time));
        if (second >= 0 && window.holds(second)) due << records[i].text(f.File);
    }
    return due;
}
