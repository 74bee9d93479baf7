#include "DayGrid.h"

#include "platform/RuntimeError.h"
#include "platform/VbValue.h"

#include <QTime>

DayGrid::DayGrid()
    : m_cells(RowCount * ColumnCount)
    , m_rows(RowCount)
{
}

QString DayGrid::cell(int row, int column) const { return m_cells.at(row * ColumnCount + column); }

void DayGrid::setCell(int row, int column, const QString& text)
{
    m_cells[row * ColumnCount + column] = text;
}

double DayGrid::number(int row, int column) const { return Vb::Val(cell(row, column)); }

QString DayGrid::slotTime(int row)
{
    return Vb::timeText(QTime(0, 0).addSecs((row - FirstSlotRow) * SlotLength));
}

DayGrid::TimeStyle DayGrid::timeStyle(int row)
{
    if (row == FirstSlotRow) return TimeStyle::Bold;
    if (row < FirstSlotRow || row > LastSlotRow) return TimeStyle::Plain;
    const QString time = slotTime(row);
    if (time.endsWith(u"00:00")) return TimeStyle::Hour;
    if (time.endsWith(u"30:00")) return TimeStyle::HalfHour;
    return TimeStyle::Plain;
}

void DayGrid::setHeadings(const QString& movieHeading)
{
    static const char* const headings[ColumnCount] = { "", "", "Ad Track", "AdDurn", "MovDur", "*Sup2Play",
        "*PartNO", "*MOV/AD", "Filler Track", "FILNO" };
    for (int c = 0; c < ColumnCount; ++c)
        setCell(0, c, QString::fromLatin1(headings[c]));
    setCell(0, MovieColumn, movieHeading);
}

void DayGrid::fillSlotTimes()
{
    for (int row = FirstSlotRow; row <= LastSlotRow; ++row)
        setCell(row, TimeColumn, slotTime(row));
}

void DayGrid::clearTracks()
{
    for (int row = FirstSlotRow; row <= SpillRow; ++row)
        for (int c = MovieColumn; c < ColumnCount; ++c)
            setCell(row, c, QString());
}

void DayGrid::load(const QList<DayScheduleSlot>& records)
{
    for (int n = 0; n < records.size() && n + FirstSlotRow <= SpillRow; ++n) {
        const DayScheduleSlot& s = records[n];
        const int row = n + FirstSlotRow;
        setCell(row, TimeColumn, s.SlotTime);
        setCell(row, MovieColumn, s.MovieTrack);
        setCell(row, AdColumn, s.AdTrack);
        // An ad length without an ad list is shown as 0.
        setCell(row, AdDurnColumn, s.AdTrack.isEmpty() ? QStringLiteral("0") : QString::number(s.AdDurn));
        setCell(row, MovDurColumn, QString::number(s.MovDur));
        setCell(row, FillerColumn, s.FillerTrack);
        setCell(row, FillerNoColumn, QString::number(s.FillerNo));
    }
}

DayGrid::SaveRecords DayGrid::toRecords() const
{
    SaveRecords out;
    out.records.reserve(SpillRow - FirstSlotRow + 1);
    for (int row = FirstSlotRow; row <= SpillRow; ++row) {
        DayScheduleSlot s;
        int column = AdDurnColumn;
        try {
            s.SlotTime = cell(row, TimeColumn);
            s.MovieTrack = cell(row, MovieColumn);
            s.AdTrack = cell(row, AdColumn);
            s.AdDurn = Vb::toInteger(number(row, AdDurnColumn));
            column = MovDurColumn;
            double movie = number(row, MovDurColumn);
            if (movie > LongestList) {
                out.tooLongRows << row;
                movie = LongestList;
            }
            s.MovDur = Vb::toInteger(movie);
            s.Sup2Play = Vb::Trim(cell(row, Sup2PlayColumn));
            column = PartNoColumn;
            s.PartNo = Vb::toInteger(number(row, PartNoColumn));
            s.MovOrAd = cell(row, MovOrAdColumn);
            s.FillerTrack = cell(row, FillerColumn);
            column = FillerNoColumn;
            s.FillerNo = Vb::toInteger(number(row, FillerNoColumn));
        } catch (const RuntimeError&) {
            out.badRow = row;
            out.badColumn = column;
            return out;
        }
        out.records.append(s);
    }
    return out;
}
