#pragma once

#include <QHash>
#include <QString>

class DayGrid;
class QDate;

// Fixed-time wizard slots: a slot code is the slot's start HHMM (0005 to
// 2355) followed by a day code, "00" every day or "01" Sunday to "07"
// Saturday; it names the slot list AD-<code>.ref in the AdRef folder.
namespace WizardSlots {

// The weekday's day code of a date, "01" for Sunday to "07" for Saturday.
QString dayCode(const QDate& date);
// The day code of position `index` of the day list (0 "Daily" .. 7 "Saturday").
QString dayCodeAt(int index);
// The first four digits of a time text with its colons removed ("09:05:00" gives "0905").
QString hhmmOf(const QString& timeText);
// The ad-track entry of a slot list: "WIZ AD " followed by the code.
QString gridEntry(const QString& slotCode);

}

// The slot lists of the AdRef folder as one listing, so that a pass over
// every slot of a day reads the folder once instead of asking for 287 files.
class SlotListFolder {
public:
    // Lists the folder now; a missing folder holds nothing.
    SlotListFolder();

    // The records in the slot list of `slotCode` (0 when it is absent or empty).
    int records(const QString& slotCode) const;
    // The Windows path of that list.
    static QString path(const QString& slotCode);
    // Slot codes (upper case) of the lists present whose code ends in `dayCode`.
    QStringList codesOfDay(const QString& dayCode) const;

private:
    QHash<QString, qint64> m_sizes; // slot code, upper case -> file length
};

namespace WizardSlots {

// The daily pass: every slot row 3..289 with a daily list gets its
// "WIZ AD" entry, summed length, part 1 and "AD"; a row whose list has gone
// loses its "WIZ" entry (its length becomes 0).
void superimposeDaily(DayGrid& grid, const SlotListFolder& lists);
// The weekday pass for `date`: a weekday list replaces whatever the row held.
void superimposeWeekday(DayGrid& grid, const SlotListFolder& lists, const QDate& date);

}
