#pragma once

#include "OutputTarget.h"

#include <QObject>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>

class OutputSender;
class OutputStreamFilter;
class OutputSoundFeed;
class QImage;
class QProcess;

// One ffmpeg child that encodes the composed output and the output's sound
// to a target. The child is started with an argument list, never a shell,
// and is known by its process id; it writes its stream to its standard
// output, which the program sends on to the target (or to the stream
// server's clients), so no address stands in its arguments. The sound comes
// from the output sink's monitor, kept by the same clock as the pictures
// (silence without a sound server). Frames go to its standard input from a
// writer thread of our own, which hands the pipe the buffers' pages without
// copying them: feed() copies the frame into a free buffer and returns at
// once, and when every buffer is still waiting for a lagging encoder the
// picture is dropped and counted, so the compositor never waits. The stream keeps time by the clock,
// not by the pictures it gets: each picture goes to the frame time it was
// shown at, the one before standing until then, and a dropped picture's time
// repeats the one before, so ten seconds recorded are ten seconds long
// however busy the machine is, and the pictures stay with the sound.
// Destroying the encoder fills the time up to then, and its input closes once
// what was handed over is written, without waiting for it; the child finishes
// its stream on its own and is ended if it has not after ten seconds.
class OutputEncoder : public QObject {
    Q_OBJECT

public:
    static constexpr int Buffers = 4;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    OutputEncoder(OutputTarget target, QSize frameSize, int framesPerSecond, QObject* parent = nullptr);
    ~OutputEncoder() override;

    // The clock the stream keeps time by (a steady clock unless a test sets one), before start().
    void setClock(Clock clock);
    // A push's stream passes through `filter` (before start()).
    void setStreamFilter(std::shared_ptr<OutputStreamFilter> filter) { m_filter = std::move(filter); }
    // Starts ffmpeg; raises error 53 when it cannot be started. The stream's time begins.
    void start();
    // Hands a newly composed picture, shown at `shownMs` of the clock (-1, or
    // more than a few frame times ago: now), to the encoder; false when it
    // was dropped (its time then repeats the picture before). A frame of
    // another size is dropped too. The pictures of a video keep their pace:
    // each takes the frame time after the one before while it comes within
    // most of a frame time of it, else the frame time nearest its showing,
    // the picture before standing until then.
    bool feed(const QImage& frame, qint64 shownMs = -1);
    // The picture handed over last stands for the frame times gone by (while
    // the output stands still), but for the last few, which a picture shown
    // then may still be on its way for.
    void keepTime();
    // Fills the time up to now with the last picture, closes the input once
    // everything handed over is written, and waits up to `timeoutMs` for the
    // child to end its stream; true when it did.
    bool finish(int timeoutMs);

    const OutputTarget& target() const { return m_target; }
    QSize frameSize() const { return m_frameSize; }
    int framesPerSecond() const { return m_framesPerSecond; }
    // Frames written to the stream so far, repeats included.
    quint64 framesFed() const { return m_fed; }
    // Pictures the encoder could not take.
    quint64 framesDropped() const { return m_dropped; }
    // The clock's time of the stream's start, its time 0 (after start()).
    qint64 startedMs() const { return m_startedMs; }
    qint64 processId() const;
    bool running() const;
    // A file or a push: its target is open and taking the stream.
    bool sending() const;
    // Ended on purpose (finish()): not a stream that dropped.
    bool finished() const { return m_finished; }

signals:
    // The stream, for a Server target (the child's standard output).
    void streamData(const QByteArray& bytes);

private:
    struct Writer;
    void readErrors();
    // The frame times since the start, to `ms` of the clock, or to now.
    double frameTimeAt(qint64 ms) const;
    double frameTimeOfNow() const;
    // The frame time a picture shown at frame time `now` goes to, or -1 when the one before holds it.
    qint64 slotOfNewPicture(double now) const;
    // The picture handed over last fills the frame times up to `frames`.
    void repeatLastUntil(qint64 frames);
    void fillToNow();
    // The sound's length to the last picture, in sample frames.
    qint64 soundFrames() const;

    OutputTarget m_target;
    QSize m_frameSize;
    int m_framesPerSecond;
    QProcess* m_process = nullptr;
    std::shared_ptr<Writer> m_writer;
    std::unique_ptr<OutputSoundFeed> m_sound; // none for the camera
    std::unique_ptr<OutputSender> m_sender; // for a file or a push
    std::shared_ptr<OutputStreamFilter> m_filter;
    Clock m_clock;
    qint64 m_startedMs = 0;
    bool m_finished = false;
    quint64 m_fed = 0;
    quint64 m_dropped = 0;
};
