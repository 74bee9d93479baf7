#pragma once

#include "FrameSample.h"

#include <QString>
#include <array>
#include <optional>

// What the watch sees of the output at one look.
struct OutputLook {
    qint64 nowMs = 0;
    // A moving clip plays as the queue put it on air: not paused by the
    // operator, no still picture, no BLANK or live slot, no live input, no
    // squeeze-back. Only then is a still, dark or quiet output a fault.
    bool clipPlays = false;
    bool hasPicture = false; // the entry on air has a video track (a song may have none)
    bool hasSound = false; // the entry on air has a sound track
    bool outputShown = false; // the output window shows, so frames are composed
    QString unseen; // why the output window is not seen on its screen; empty: it is
    std::optional<FrameSample> frame; // the newest frame, when one came since the last look
    qint64 lastFrameMs = -1; // when the output last composed a frame (-1: never)
    std::optional<double> peakDb; // the output's highest sound peak since the last look; none unmeasured
    bool soundServerLost = false; // the sound server went away: nothing is heard
};

// The thresholds, as the settings give them; a time of 0 or less switches that fault off.
struct AlertThresholds {
    double blackLevel = 20;
    double blackSeconds = 10;
    double frozenSeconds = 15;
    double silenceLevel = -60;
    double silenceSeconds = 15;
};

// Tells from look to look which faults stand: each condition must hold
// without a break for its time, and a look without a moving clip on air
// clears them all.
class OutputJudge {
public:
    enum Fault { Black, Frozen, Silence, NoOutput, FaultCount };
    using Standing = std::array<bool, FaultCount>;

    // The alert's name as its receivers get it.
    static const char* name(Fault fault);
    // No frame composed for this long while a clip plays is no output.
    static constexpr qint64 NoOutputMs = 2000;

    Standing look(const OutputLook& look, const AlertThresholds& thresholds);
    // When the condition of a standing fault began, in the looks' ms.
    qint64 sinceMs(Fault fault) const;
    // Why a standing fault stands, where its name alone does not say it.
    QString reason(Fault fault) const;

private:
    // A condition and since when it has held without a break.
    struct Held {
        std::optional<qint64> sinceMs;
        bool update(bool holds, qint64 nowMs, double seconds);
    };

    std::array<Held, FaultCount> m_held;
    std::optional<FrameSample> m_last;
    bool m_dark = false;
    bool m_still = false;
    bool m_soundLost = false;
    Held m_unseen;
    QString m_unseenWhy;
    std::optional<qint64> m_playsSinceMs;
    // A look that comes this late after the one before: the UI thread was
    // held (a stall, alerted as such), which composes no frame either.
    static constexpr qint64 LateLookMs = 1000;
    qint64 m_lastLookMs = 0;
    qint64 m_lateLookMs = 0;
    qint64 m_frameOrStartMs = 0;
};
