#include "DayGridMarks.h"

#include "DayGrid.h"
#include "ListChecks.h"
#include "SchedulePaths.h"
#include "platform/VbValue.h"

namespace DayGridMarks {

namespace {

constexpr double OldFormatSlots = 100000;

// Marks rows r .. r + n - 1 (up to `lastRow`) as parts 1..n of `name`'s run.
void markRun(DayGrid& grid, int row, double count, const QString& name, const QString& kind, int lastRow)
{
    const int n = int(Vb::roundHalfEven(count + 1));
    for (int k = 1; k <= n && row + k - 1 <= lastRow; ++k) {
        const int r = row + k - 1;
        grid.setCell(r, DayGrid::Sup2PlayColumn, name);
        grid.setCell(r, DayGrid::PartNoColumn, QString::number(k));
        grid.setCell(r, DayGrid::MovOrAdColumn, kind);
    }
}

double runSlots(const DayGrid& grid, int row)
{
    return (grid.number(row, DayGrid::AdDurnColumn) + grid.number(row, DayGrid::MovDurColumn))
        / DayGrid::SlotLength;
}

}

void clearRuns(DayGrid& grid)
{
    for (int row = DayGrid::FirstSlotRow; row <= DayGrid::SpillRow; ++row)
        for (int c : { DayGrid::Sup2PlayColumn, DayGrid::PartNoColumn, DayGrid::MovOrAdColumn })
            grid.setCell(row, c, QString());
}

void paintAdRuns(DayGrid& grid)
{
    for (int row = DayGrid::FirstSlotRow; row <= DayGrid::SpillRow; ++row) {
        const QString ad = grid.cell(row, DayGrid::AdColumn);
        if (ad.isEmpty()) continue;
        const double q = runSlots(grid, row);
        if (q > 0) markRun(grid, row, q, ad, QStringLiteral("AD"), DayGrid::SpillRow);
    }
}

bool paintMovieRuns(DayGrid& grid)
{
    for (int row = DayGrid::FirstSlotRow; row <= DayGrid::SpillRow; ++row) {
        const QString movie = grid.cell(row, DayGrid::MovieColumn);
        if (movie.isEmpty()) continue;
        const double q = runSlots(grid, row);
        if (q > OldFormatSlots) return false;
        if (q > 0) markRun(grid, row, q, movie, QStringLiteral("MOV"), DayGrid::LastSlotRow);
    }
    return true;
}

QStringList validate(DayGrid& grid, ListChecker& lists)
{
    QStringList bad;
    int flag = 0;
    double carry = 0;
    for (int row = DayGrid::FirstSlotRow; row <= DayGrid::SpillRow; ++row) {
        const QString ad = grid.cell(row, DayGrid::AdColumn);
        if (ad.endsWith(u"REF")) {
            flag = lists.getAvailabilityOfREF(SchedulePaths::adLists() + u'\\' + ad);
            if (flag == 1) bad << ad;
        }
        if (ad.startsWith(u"WIZ")) {
            const QString code = ad.right(6);
            flag = lists.getAvailabilityOfREFWIZ(SchedulePaths::wizardSlotList(code));
            if (flag == 1) bad << code;
        }
        const QString movie = grid.cell(row, DayGrid::MovieColumn);
        if (movie.endsWith(u"REF", Qt::CaseInsensitive)) {
            flag = lists.getAvailabilityOfREF(SchedulePaths::movieLists() + u'\\' + movie);
            if (flag == 1) bad << movie;
            grid.setMovieMissing(row, flag == 1);
        } else {
            grid.setMovieMissing(row, false);
        }
        const double total
            = grid.number(row, DayGrid::AdDurnColumn) + grid.number(row, DayGrid::MovDurColumn) + carry;
        if (total > 0) {
            grid.setCoverage(row, flag == 1 ? DayGrid::Coverage::MissingMedia : DayGrid::Coverage::Covered);
            carry = std::max(0.0, total - DayGrid::SlotLength);
        } else {
            grid.setCoverage(row, DayGrid::Coverage::None);
            carry = 0;
        }
    }
    return bad;
}

QString warningText(const QStringList& badNames)
{
    QString text = QStringLiteral("Warning! At least One Playlist has Invalid Videos...\r\n"
                                  "Check the Pink colored entires and correct them first...\r\n");
    for (const QString& name : badNames)
        text += QStringLiteral("\r\n") + name;
    return text;
}

QString oldFormatText()
{
    return QStringLiteral(
        "In the New Version, format of Time based Playlist has changed... Pls delete MV files and try again");
}

}
