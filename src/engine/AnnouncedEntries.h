#pragma once

#include "core/PlaylistEntry.h"

#include <QList>

// The entries of a queue marked to be announced (COMT 1): the coming-up list
// and the now/next bar name them.
namespace AnnouncedEntries {

// Announced entries from record `from` (1-based) on, in record order, at most `limit`.
QList<PlaylistEntry> find(const QString& queue, int from, int limit);

// The name the now/next bar gives an entry: the trimmed file less a two-digit
// part number and the extension, or less the extension alone. A name too
// short for its cut raises error 5.
QString barName(const QString& file);

}
