#pragma once

#include "support/HeardSound.h"
#include "support/RecordedAir.h"

#include <QObject>

class CadmerPlayer;

// The stamp of every new main-video picture the player control composes
// onto the air, with the time it was composed (seconds of the steady clock,
// as HeardSound keeps its sound).
class OnAirStamps : public QObject {
public:
    explicit OnAirStamps(CadmerPlayer& player);

    QList<FrameStamp> frames;
    QList<double> times;

    // These pictures and the sound `heard` caught beside them.
    RecordedAir with(const HeardSound::Take& heard) const;
};
