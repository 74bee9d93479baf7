#pragma once

#include <QStringList>

class QDateTime;

// The spot ads played at set times of day while live (the day schedule's live
// ad list, SchedulePaths::liveAdList()): of each entry, Time ("HHMM", 24-hour)
// and File (a name inside the spot-ad folder) count. The list is read whole
// at every look, so edits saved during live count at the next one.
namespace LiveAdList {

// The files of the records due in the seconds after `after` up to and
// including `upTo`, in file order. A record is due in the one second
// HH:MM:00 of its Time; a Time that is not four digits of a time of day
// ("09:30", blank) is never due. A missing or empty file gives none.
QStringList dueFiles(const QString& path, const QDateTime& after, const QDateTime& upTo);

}
