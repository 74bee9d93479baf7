#include "SlotPlacement.h"

#include "DayGrid.h"
#include "platform/VbValue.h"

#include <QDate>
#include <QTime>

namespace SlotPlacement {

Result place(DayGrid& grid, int row, int column, const QString& title, bool movie, qint64 seconds)
{
    Result r;
    r.row = row;
    r.column = movie ? DayGrid::MovDurColumn : DayGrid::AdDurnColumn;
    if (seconds > DayGrid::LongestList) {
        r.refused = true;
        return r;
    }
    grid.setCell(row, column, title);
    grid.setCell(row, r.column, QString::number(seconds));
    const qint64 n = seconds / DayGrid::SlotLength;
    int overflow = 0;
    if (n > 0) {
        for (qint64 step = 0; step <= n; ++step) {
            if (r.row < DayGrid::LastSlotRow)
                ++r.row;
            else
                ++overflow;
        }
    }
    if (overflow > 0) {
        grid.setCell(
            DayGrid::SpillRow, r.column, QStringLiteral("CONT SLOTS ") + QString::number(overflow - 1));
        r.carried = overflow - 1;
    }
    return r;
}

DayScheduleSlot spillRecord(const DayGrid& grid, int carried)
{
    const int row = DayGrid::LastSlotRow;
    DayScheduleSlot s;
    s.SlotTime = QStringLiteral("00:00:00");
    s.MovieTrack = QStringLiteral("CONT:") + Vb::Trim(grid.cell(row, DayGrid::Sup2PlayColumn));
    s.AdTrack = grid.cell(row, DayGrid::AdColumn);
    s.AdDurn = Vb::toInteger(grid.number(row, DayGrid::AdDurnColumn));
    s.MovDur = Vb::toInteger(double(DayGrid::SlotLength) * carried - 5);
    return s;
}

QString GetNearestSlot(const QTime& now) { return Vb::timeText(QTime(now.hour(), now.minute() / 5 * 5, 0)); }

QString getdayofweek(const QDate& date)
{
    static const char* const names[]
        = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

}
