#pragma once

#include <QPointer>
#include <QString>
#include <memory>

class OutputEncoder;
class OutputEncoders;
class TsCueFilter;

// One push of the output to a server that comes back by itself: its own
// encoder and connection, started again whenever the far end drops or cannot
// be reached, 1 s after the first failure and then twice as long each time up
// to 30 s, for as long as the session runs; the recording, the HLS and the
// other pushes go on meanwhile. Driven by tick() with the steady clock's time.
class PushTarget {
public:
    static constexpr qint64 FirstRetryMs = 1000;
    static constexpr qint64 LongestRetryMs = 30000;
    // `address` as a push takes it (see OutputTargets::push); raises error 5 for another.
    PushTarget(const QString& address, OutputEncoders& encoders);
    ~PushTarget();

    // Looks at the connection and starts it again when it is due.
    void tick(qint64 nowMs);
    // An ad break's start (planned for `plannedSeconds`) or end (plannedSeconds < 0)
    // at `steadyMs`, in an MPEG-TS push's stream as its SCTE-35 cue.
    void cue(quint32 eventId, qint64 steadyMs, double plannedSeconds);

    // The address as the log and the alerts name it (no stream key).
    const QString& shown() const { return m_shown; }
    bool up() const { return m_up; }
    // Since when the target is down, in the steady clock's ms (-1 while it is up or not tried yet).
    qint64 downSinceMs() const { return m_downSince; }
    int attempts() const { return m_attempts; }
    OutputEncoder* encoder() const { return m_encoder.get(); }

private:
    void dropEncoder();
    void startEncoder(qint64 nowMs);

    QString m_address;
    QString m_shown;
    QPointer<OutputEncoders> m_encoders;
    std::unique_ptr<OutputEncoder> m_encoder;
    std::shared_ptr<TsCueFilter> m_cues; // the encoder's, for an MPEG-TS push
    qint64 m_retryMs = FirstRetryMs;
    qint64 m_nextAttempt = 0;
    qint64 m_downSince = -1;
    qint64 m_startedAt = 0;
    bool m_up = false;
    int m_attempts = 0;
};
