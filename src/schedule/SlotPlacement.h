#pragma once

#include "DayScheduleSlot.h"

#include <QString>

class DayGrid;
class QTime;
class QDate;

// Placing a chosen list into a slot of the day grid, and the spill of a run
// past 23:55 into the next day.
namespace SlotPlacement {

struct Result {
    bool refused = false; // longer than the longest list: nothing placed
    int row = 0; // where the walk ended
    int column = 0; // 4 (MovDur) for a movie list, 3 (AdDurn) for an ad list
    int carried = 0; // slots carried into the next day
};

// Writes `title` and its `seconds` into the slot at `row`, `column` (1 movie,
// 2 ad track) and walks the run: Int(seconds / 300) + 1 steps down from the
// row, a step on the 23:55 row or below counting as an overflow step. With
// overflow steps the spill-note row gets "CONT SLOTS " and the overflow less
// one, which is how many slots are carried. A list longer than 30,000
// seconds is refused and the cell keeps its text.
Result place(DayGrid& grid, int row, int column, const QString& title, bool movie, qint64 seconds);

// Record 1 of the next day for `carried` slots, from the 23:55 row after the
// repaint: the covering list marked "CONT:", that row's ad track and length,
// and 300 x carried - 5 seconds. Every other field blank or zero. A length
// that does not fit its field raises error 6.
DayScheduleSlot spillRecord(const DayGrid& grid, int carried);

// The time of the current five-minute slot: 14:37:50 gives "14:35:00".
QString GetNearestSlot(const QTime& now);
// The English name of the date's weekday.
QString getdayofweek(const QDate& date);

}
