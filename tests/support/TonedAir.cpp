/*
 * Measures the entries one after the other: each start is worked out first, the tones are searched
 * for in windows around it, and from the second entry on the change from the one before is added.
 * What is missing becomes NaN in known() and stays NaN through the sums.
 */
#include "TonedAir.h"

#include "support/TonedClip.h"

#include <limits>

namespace {
constexpr double Frame = 1.0 / RecordedAir::FramesPerSecond;
constexpr double None = std::numeric_limits<double>::quiet_NaN();

double known(double seconds) { return seconds < 0 ? None : seconds; }

// When the last frame of entry `id` that shows would have ended its time.
double lastFrameEnds(const RecordedAir& air, int id)
{
    // Walks back to the last frame shown and adds the time of those after it: if 72 is the last,
    // its time plus three frames' time.
    for (int frame = TonedClipFrames - 1; frame >= 0; --frame)
        if (const double shown = air.shownAt({ id, frame }); shown >= 0)
            return shown + (TonedClipFrames - frame) * Frame;
    return None;
}
}

TonedAir TonedAir::measure(const RecordedAir& air, const QList<int>& ids)
{
    TonedAir measured;
    QList<double> lastToneEnds;
    for (const int id : ids) {
        Entry entry;
        entry.id = id;
        entry.start = known(air.due({ id, 1 })) - Frame;
        // The tones lie at 0-1 s and 2-3 s, so each window has half a second to spare on either
        // side.
        const auto [onset, firstEnd] = air.toneBetween(tonePitch(id), entry.start - 0.5, entry.start + 1.5);
        const auto [secondOnset, secondEnd]
            = air.toneBetween(tonePitch(id), entry.start + 1.5, entry.start + 3.5);
        entry.onset = known(onset) - entry.start;
        entry.firstEnd = known(firstEnd) - known(air.due({ id, ToneEndFrame }));
        entry.secondOnset = known(secondOnset) - known(air.due({ id, SecondToneFrame }));
        entry.quiet = air.level(entry.start + 1.1, entry.start + 1.9);
        if (!measured.entries.isEmpty()) {
            Change change;
            change.from = measured.entries.last().id;
            change.soundGap = known(onset) - lastToneEnds.last();
            change.pictureGap = known(air.shownAt({ id, 0 })) - lastFrameEnds(air, change.from);
            measured.changes << change;
        }
        measured.entries << entry;
        lastToneEnds << known(secondEnd);
    }
    return measured;
}
