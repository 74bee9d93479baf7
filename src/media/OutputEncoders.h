#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QSize>
#include <functional>
#include <memory>
#include <vector>

class OutputEncoder;
class OutputStreamServer;
class QTimer;

// The encoders of a player's composed output: a recording (a file or the
// virtual camera), a push to a server and the direct stream server, at most
// one of each; starting one again replaces it. Each new output frame goes to
// every encoder as it is composed (the main video's own frame when the output
// is that alone), and a timer at the output rate keeps their
// time while the picture stands still. Their sound is the output sink's.
class OutputEncoders : public QObject {
    Q_OBJECT

public:
    // The output frame composed last (composing one when there is none yet).
    using FrameSource = std::function<const QImage&()>;

    OutputEncoders(FrameSource frames, int framesPerSecond, QObject* parent = nullptr);
    ~OutputEncoders() override;

    void setRate(int framesPerSecond);
    // Each raises the error of its target or of an encoder that cannot start.
    void record(const QString& target);
    // A push whose far end drops is started again, 1 s after and then twice as
    // long each time up to 30 s, until another replaces it.
    void push(const QString& server);
    // Listens on `port` (0: a free one) and returns the port.
    quint16 serve(quint16 port);

    // An encoder of another room (the HLS), started by it, fed with the others
    // until it is detached; it stays its owner's.
    void attach(OutputEncoder* encoder);
    void detach(OutputEncoder* encoder);
    // The size and rate of the frames the encoders get.
    QSize frameSize() const { return m_frames().size(); }
    int rate() const { return m_rate; }

    bool active() const;
    OutputEncoder* recording() const { return m_recording.get(); }
    OutputEncoder* pushing() const { return m_push.get(); }
    OutputEncoder* serving() const { return m_served.get(); }
    OutputStreamServer* streamServer() const { return m_server.get(); }

    // A new output frame was composed: to every encoder, as shown at `shownMs`
    // of the steady clock (-1: now).
    void frameComposed(const QImage& frame, qint64 shownMs = -1);
    // One tick of the output rate: the picture stands for the time gone by.
    void tmrFeed_Timer();
    // How long the new frames took to hand over, in microseconds.
    qint64 longestFeedMicroseconds() const { return m_longestFeed; }
    double meanFeedMicroseconds() const { return m_ticks ? double(m_totalFeed) / double(m_ticks) : 0; }

private:
    std::unique_ptr<OutputEncoder> started(const struct OutputTarget& target);
    void restartDroppedPush();

    FrameSource m_frames;
    int m_rate;
    QTimer* m_feed;
    std::unique_ptr<OutputEncoder> m_recording;
    std::unique_ptr<OutputEncoder> m_push;
    std::unique_ptr<OutputEncoder> m_served;
    std::unique_ptr<OutputStreamServer> m_server;
    std::vector<OutputEncoder*> m_attached;
    QString m_pushServer;
    qint64 m_pushWaitMs = 1000;
    qint64 m_pushAgainAt = 0; // of the steady clock, 0 while none is due
    qint64 m_longestFeed = 0;
    qint64 m_totalFeed = 0;
    qint64 m_ticks = 0;
};
