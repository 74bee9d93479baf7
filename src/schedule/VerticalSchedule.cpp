#include "VerticalSchedule.h"

#include "VideoSqueeze.h"
#include "core/AppGlobals.h"
#include "platform/RecordFile.h"
#include "platform/RecordFileLayout.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

struct SlotLayout {
    RecordLayout layout { VerticalAdSlot::SlotLength };
    RecordField Time = layout.text(50);
    RecordField File = layout.text(100);
    RecordField Seconds = layout.int16();
    RecordField Reserved = layout.text(20);
};

const SlotLayout& fields()
{
    static const SlotLayout f;
    Q_ASSERT(f.layout.packedLength() == VerticalAdSlot::FieldBytes);
    return f;
}

}

namespace VerticalScheduleFile {

QString path() { return App.DataFolder + QStringLiteral("\\VerticalSchedule.ref"); }

QList<VerticalAdSlot> read()
{
    QList<VerticalAdSlot> entries;
    const QString file = path();
    if (!WinPath::fileExists(file)) return entries;
    const QList<Record> all = RecordFile::readAll(file, VerticalAdSlot::SlotLength);
    const int count = std::min(
        int(Vb::roundHalfEven(double(QFileInfo(WinPath::toLocal(file)).size()) / VerticalAdSlot::SlotLength)),
        int(all.size()));
    const SlotLayout& f = fields();
    for (int n = 0; n < count; ++n) {
        const Record& r = all[n];
        entries.append({ r.text(f.Time), r.text(f.File), r.int16(f.Seconds), r.text(f.Reserved) });
    }
    return entries;
}

void write(const QList<VerticalAdSlot>& entries)
{
    const SlotLayout& f = fields();
    QList<Record> records;
    for (const VerticalAdSlot& slot : entries) {
        Record r(f.layout);
        r.setText(f.Time, slot.Time);
        r.setText(f.File, slot.File);
        r.setInt16(f.Seconds, slot.Seconds);
        r.setText(f.Reserved, slot.Reserved);
        records.append(r);
    }
    RecordFile::rewrite(path(), VerticalAdSlot::SlotLength, records);
}

}

bool VerticalScheduleCheck::tick(const QDateTime& now, VideoSqueeze& squeeze)
{
    // Seconds of the day covered by this tick: after the previous tick up to
    // now; the first tick covers its own second, a new day starts at midnight.
    const int second = now.time().msecsSinceStartOfDay() / 1000;
    int first = second;
    if (m_day.isValid() && m_day == now.date())
        first = m_lastSecond + 1;
    else if (m_day.isValid())
        first = 0;
    m_day = now.date();
    m_lastSecond = second;
    // Entries start on a minute's second 00: nothing to look at without one.
    const int minuteStart = (first + 59) / 60 * 60;
    if (minuteStart > second) return true;

    const QList<VerticalAdSlot> entries = VerticalScheduleFile::read();
    if (entries.isEmpty()) return false;
    for (const VerticalAdSlot& slot : entries) {
        const QTime time = QTime::fromString(slot.Time.trimmed(), QStringLiteral("HH:mm"));
        if (!time.isValid()) continue;
        const int at = time.msecsSinceStartOfDay() / 1000;
        if (at >= first && at <= second) {
            squeeze.ContractVideoScheduled(slot.File.trimmed(), slot.Seconds);
            return true;
        }
    }
    return true;
}
