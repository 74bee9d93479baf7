#pragma once

#include <QString>

class Cadmer;

// What goes out to the audience beyond the recording: the HLS with its ad
// cues, and the pushes.
class DistributionLink {
public:
    static constexpr const char* Tag = "DISTLINK";
    virtual ~DistributionLink() = default;

    // The output window's load: what its settings ask for starts on its output.
    virtual void sessionStarted(Cadmer& output) = 0;
    // Its unload: all of it ends.
    virtual void sessionStopped() = 0;
    // An ad break went on air, planned to last `plannedSeconds` (a day
    // schedule's ad slot, a spot ad), and ended (at its end or cut short).
    virtual void adBreakStarted(double plannedSeconds) = 0;
    virtual void adBreakEnded() = 0;
    // An entry went on air now: its clip `file` (empty for none) played from
    // `fromSeconds` to `tillSeconds` (0: its end), for its captions.
    virtual void entryOnAir(const QString& file, double fromSeconds, double tillSeconds) = 0;
};
