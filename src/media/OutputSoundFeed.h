#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// The output's sound for one encoder: read from the output sink's monitor
// (OutputSound) on a thread of its own and written to the encoder's
// sound input as 48 kHz stereo 16-bit samples. The samples keep the encoder's
// clock: the sound goes where its capture times put it in the stream, as
// the pictures go where the times they were shown put them, and then runs on
// unbroken, so a gap in the capture becomes silence and sound that comes too
// late is cut once the capture times settle there, and sound and picture
// stay together however long the stream runs. Without a sink (no sound
// server, or none yet) the sound is silence, kept by the same clock; the
// capture follows the sink, reading it from the moment it is made, at start
// as on a sound server that came back.
class OutputSoundFeed {
public:
    static constexpr int Rate = 48000;
    static constexpr int Channels = 2;
    // Milliseconds of the encoder's steady clock.
    using Clock = std::function<qint64()>;

    explicit OutputSoundFeed(Clock clock);
    // The sound ends where it stands now, without waiting for the child to take it.
    ~OutputSoundFeed();

    // Makes the pipe and returns its read end for the child; raises error 53 when there is none.
    int open();
    // Starts capturing; the stream's time 0 is `startedMs` of the clock. The child holds the read end now.
    void start(qint64 startedMs);
    // Ends the sound `frames` sample frames after the start (silence fills
    // what was not captured) and closes the input; waits for that.
    void finish(qint64 frames);
    // The same without waiting: the thread ends on its own.
    void letGo(qint64 frames);
    // Sample frames written so far.
    qint64 framesWritten() const;

private:
    void endAt(qint64 frames);

    struct Capture;
    std::shared_ptr<Capture> m_capture;
};
