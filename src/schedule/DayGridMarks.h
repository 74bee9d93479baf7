#pragma once

#include <QStringList>

class DayGrid;
class ListChecker;

// What the day grid derives from its tracks: which list's run covers each
// slot (columns 5-7) and which slots are covered by lists with missing media.
namespace DayGridMarks {

// The coverage marks of columns 5-7 (list name, part number, "MOV" or
// "AD"), recomputed in three steps: empty them for rows 2..290, then the ad
// runs, then the movie runs, which replace what an ad run wrote. A row's run
// counts its ad and movie seconds together: T / 300 + 1 slots, rounded half
// to even; ad runs may reach row 290, movie runs end at row 289.
void clearRuns(DayGrid& grid);
void paintAdRuns(DayGrid& grid);
// False, with the movie runs left unfinished, when a movie row's length is
// that of the old file format.
bool paintMovieRuns(DayGrid& grid);

// Checks every list of the day and colours the movie cells: walking rows
// 2..290 with a carry of the seconds still running from the rows above, a
// row whose run reaches it is light blue, or pink when the last list checked
// on or above it misses media. Returns the names of the bad lists, in order.
QStringList validate(DayGrid& grid, ListChecker& lists);

// The warning shown once after a check that found bad lists.
QString warningText(const QStringList& badNames);

// The message of a row whose length is that of the old format; the program
// goes on (a bad file never takes the output off air).
QString oldFormatText();

}
