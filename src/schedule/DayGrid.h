#pragma once

#include "DayScheduleSlot.h"

#include <QList>
#include <QStringList>

// The day grid as the operator edits it, without any window: 291 rows of 10
// texts. Row 0 holds the headings, row 1 is never a slot, rows 2..289 are the
// slots 00:00:00 to 23:55:00 (row r is record r - 1 of the day file) and row
// 290 is the spill-note row (record 289). Besides the texts each row keeps
// what the list check found: the colour of its movie cell's background and
// whether its movie list misses media.
class DayGrid {
public:
    static constexpr int RowCount = 291;
    static constexpr int ColumnCount = 10;
    static constexpr int FirstSlotRow = 2;
    static constexpr int LastSlotRow = 289;
    static constexpr int SpillRow = 290;
    static constexpr int SlotLength = 300; // seconds of one slot
    // The longest list a slot takes: 30,000 seconds.
    static constexpr int LongestList = 30000;

    enum Column {
        TimeColumn,
        MovieColumn,
        AdColumn,
        AdDurnColumn,
        MovDurColumn,
        Sup2PlayColumn,
        PartNoColumn,
        MovOrAdColumn,
        FillerColumn,
        FillerNoColumn
    };
    // The movie cell's background: white, light blue for a covered slot, pink
    // for a slot covered by a list with missing media.
    enum class Coverage { None, Covered, MissingMedia };
    // The slot time's look: row 2 bold, full hours bold blue, half hours bold red.
    enum class TimeStyle { Plain, Bold, Hour, HalfHour };

    DayGrid();

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // The number at the start of a cell's text, 0 when there is none.
    double number(int row, int column) const;

    Coverage coverage(int row) const { return m_rows[row].coverage; }
    void setCoverage(int row, Coverage coverage) { m_rows[row].coverage = coverage; }
    bool movieMissing(int row) const { return m_rows[row].movieMissing; }
    void setMovieMissing(int row, bool missing) { m_rows[row].movieMissing = missing; }

    // "HH:MM:SS" of slot row `row` (2..289).
    static QString slotTime(int row);
    static TimeStyle timeStyle(int row);

    // Row 0; `movieHeading` names the movie track as the edition calls it.
    void setHeadings(const QString& movieHeading);
    // Rows 2..289, column 0: the slot times.
    void fillSlotTimes();
    // Empties columns 1..9 of rows 2..290; the times and colours stay.
    void clearTracks();
    // Fills rows 2.. from day-file records (columns 5-7 are not read).
    void load(const QList<DayScheduleSlot>& records);

    // The 289 records of a save. Every row is converted before anything is
    // written: `badRow` is the first row holding a length its 16-bit field
    // cannot take (-1 when all fit), `tooLongRows` the rows whose movie
    // length exceeded the longest list and is stored as that.
    struct SaveRecords {
        QList<DayScheduleSlot> records;
        QList<int> tooLongRows;
        int badRow = -1;
        int badColumn = -1;
    };
    SaveRecords toRecords() const;
    // True once slot times were filled or loaded: a grid without them holds no day.
    bool holdsDay() const { return !cell(FirstSlotRow, TimeColumn).isEmpty(); }

    friend bool operator==(const DayGrid&, const DayGrid&) = default;

private:
    struct RowState {
        Coverage coverage = Coverage::None;
        bool movieMissing = false;
        friend bool operator==(const RowState&, const RowState&) = default;
    };
    QStringList m_cells;
    QList<RowState> m_rows;
};
