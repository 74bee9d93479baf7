#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The gain of a media that plays already moves to a new one over a second,
// in steps too small to be heard: a measurement that ended while the media
// played brings it to the target without a jump.
class GainRamp : public QObject {
    Q_OBJECT

public:
    using Step = std::function<void(double gainDb)>;
    static constexpr int LengthMs = 1000;
    static constexpr int StepMs = 50;

    // `step` is given each gain on the way, `toDb` last; then `done` runs.
    GainRamp(double fromDb, double toDb, Step step, std::function<void()> done, QObject* parent = nullptr);
    // The next step (the timer's tick).
    void tmrStep_Timer();
    bool finished() const { return m_steps >= Steps; }

private:
    static constexpr int Steps = LengthMs / StepMs;
    double m_from;
    double m_to;
    Step m_step;
    std::function<void()> m_done;
    QTimer* tmrStep;
    int m_steps = 0;
};
