#pragma once

#include "DayScheduleSlot.h"

#include <QList>
#include <QStringList>
#include <array>

class DayGrid;
struct MediaFolders;

// The day-schedule commands that work on the grid and the saved day, without
// any window.
namespace DayCommands {

// One track of a saved day, kept across date changes so that it can be
// pasted into another day: kind "MOV" (column 1), "AD" (2) or "FILR" (8).
struct TrackClip {
    QString kind;
    std::array<QString, 301> titles; // index = record number
    std::array<QString, 301> values; // the record's length or filler code
};

// Copies the track of `column` from the saved records; another column
// leaves the clip as it is.
void copyTrack(TrackClip& clip, int column, const QList<DayScheduleSlot>& saved);
// Pastes the clip's slot records (1..288) into its kind's columns, keeping
// rows whose copied title is empty. False, with nothing pasted, when
// `column` is a track column of another kind.
bool pasteTrack(DayGrid& grid, int column, const TrackClip& clip);

enum class RemoveResult { WizardRefused, Done };
// Empties the entry at `row`, `column` and its length; a filler is removed
// down the run of rows holding the same filler. A wizard entry is refused.
RemoveResult remove(DayGrid& grid, int row, int column);

// "NS:" in front of a non-blank entry that is not a wizard entry.
QString markNonStop(const QString& text);
// Every "NS:" out of a non-blank entry.
QString removeNonStop(const QString& text);

// Where the movie list stands when the ad break of slot row `row` begins.
struct FineTunePoint {
    bool found = false;
    QString title; // the movie list above the break ("" when none)
    qint64 point = 0; // seconds of that list played by then
};
FineTunePoint fineTunePoint(const DayGrid& grid, int row);

// The media of a list at `point` seconds, for the fine-tune preview.
struct PointInList {
    enum class Status { NoList, Found, FileMissing, NoFolder, Unreadable } status = Status::NoList;
    QString file;
    QString folder;
    qint64 point = 0;
    QString path() const { return folder + u'\\' + file; }
    // The message of a status other than NoList and Found.
    QString problem(const QString& listPath) const;
};
PointInList locatePoint(const QString& listPath, qint64 point, const MediaFolders& folders);

// Writes the filler caption and code into Int(hours x 12) rows from `row`
// down, stopping after the 23:55 row.
void fillFiller(DayGrid& grid, int row, double hours, const QString& caption, int code);

// The filler code of position `index` of the filler dialog's list: 1..10 the
// category folders, then 100 the spot-ad folder and 100 + k extra category k.
int fillerCodeAt(int index);

// The lines an export appends: the date line, then every row 0..290 whose
// movie or ad track is not empty as eight TAB-separated fields.
QStringList exportLines(const DayGrid& grid, const QString& shownDate);

}
