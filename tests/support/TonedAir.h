#pragma once

#include "support/RecordedAir.h"

#include <QList>

// How toned clips played back to back (support/TonedClip.h) lie in the air:
// each entry's tones against its frames, and at each change the sound's gap
// beside the picture's. Times in seconds; a tone or frame that is not there
// gives NaN, which no tolerance holds.
struct TonedAir {
    struct Entry {
        int id = 0;
        double start = 0; // when frame 0 is due (told by frame 1: the first one may stand paused)
        double onset = 0; // the first tone's start less `start`
        double firstEnd = 0; // its end less when frame 25 is due
        double secondOnset = 0; // the second tone's start less when frame 50 is due
        double quiet = 0; // the level between the tones
    };
    struct Change {
        int from = 0;
        // The next entry's first tone's start less this entry's last tone's
        // end: over 0 a gap in the sound, under 0 the two sounding together.
        double soundGap = 0;
        // The next entry's first frame less the end of this entry's last frame's time.
        double pictureGap = 0;
    };
    QList<Entry> entries;
    QList<Change> changes; // after each entry but the last

    // The entries `ids`, played in this order.
    static TonedAir measure(const RecordedAir& air, const QList<int>& ids);
};
