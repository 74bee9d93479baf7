#pragma once

class QDateTime;

// Brings the queue in line with the clock: removes every entry that would
// already have ended and sets PlayPosition into the first one still playing.
// A start time with a date is compared with `now` as a whole (a start in
// the future changes nothing); a time of day alone is compared with the
// time of day, a start more than six hours ahead counting as yesterday's.
// Any error ends it with "Error when Setting Times DPOV" and the number.
void DeletePowerOffVideos(const QDateTime& now);
