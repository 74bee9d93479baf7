#pragma once

#include "SqueezeSequence.h"

#include <QObject>
#include <functional>

class Cadmer;
class QTimer;

// Walks a squeeze sequence over a fixed number of output frames, so that the
// UI thread stays free: each frame sends the player the last rectangle due.
// finish() ends a running walk at its last rectangle at once.
class SqueezeAnimation : public QObject {
public:
    static constexpr int Frames = 99;
    static constexpr int FrameMilliseconds = 20;

    SqueezeAnimation();

    // Starts walking `sequence` on `player`; `done` runs after the last rectangle.
    void start(Cadmer& player, const SqueezeSequence& sequence, std::function<void()> done = {});
    // Ends a running walk at its last rectangle; `done` runs unless told otherwise.
    void finish(bool runDone = true);
    bool running() const;
    // One output frame of the walk (the frame timer's handler).
    void frame();

    QTimer* tmrFrame;
    QRect last; // the last rectangle sent

private:
    void send(int pass);

    Cadmer* m_player = nullptr;
    SqueezeSequence m_sequence;
    std::function<void()> m_done;
    int m_frame = 0;
};
