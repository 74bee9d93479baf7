#pragma once

#include "core/PlaylistEntry.h"

#include <optional>

// The queue's entry on air, as its record stood when it went on air. The
// engine takes it out of the queue at its end only while it is still record
// 1, and the operator window keeps it at row 1 of any list it shows on air:
// whatever list the operator saves plays after it, from its own first entry.
namespace OnAirEntry {

// Record 1 went on air.
void set(const PlaylistEntry& entry);
// Nothing of the queue is on air (its entry ended, or the session stopped).
void clear();
const std::optional<PlaylistEntry>& current();

// Whether two records are the same entry: the same media and range,
// whatever start time, marks or instructions the operator gave it since.
bool same(const PlaylistEntry& a, const PlaylistEntry& b);

}
