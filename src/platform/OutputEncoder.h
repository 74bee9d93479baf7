#pragma once

#include "OutputTarget.h"

#include <QObject>
#include <QSize>
#include <atomic>
#include <memory>

class QImage;
class QProcess;

// One ffmpeg child that encodes the composed output to a target. The child is
// started with an argument list, never a shell, and is known by its process
// id. Frames go to its standard input from a writer thread of our own: feed()
// copies the frame into a free buffer and returns at once, and when every
// buffer is still waiting for a lagging encoder the frame is dropped and
// counted, so the compositor never waits. Destroying the encoder closes its
// input; the child finishes its stream on its own and is ended if it has not
// after ten seconds.
class OutputEncoder : public QObject {
    Q_OBJECT

public:
    static constexpr int Buffers = 4;

    OutputEncoder(OutputTarget target, QSize frameSize, int framesPerSecond, QObject* parent = nullptr);
    ~OutputEncoder() override;

    // Starts ffmpeg; raises error 53 when it cannot be started.
    void start();
    // Hands one composed frame to the encoder; false when it was dropped. A
    // frame of another size is dropped too.
    bool feed(const QImage& frame);
    // Closes the input once the frames handed over are written and waits up to
    // `timeoutMs` for the child to end its stream; true when it did.
    bool finish(int timeoutMs);

    const OutputTarget& target() const { return m_target; }
    QSize frameSize() const { return m_frameSize; }
    int framesPerSecond() const { return m_framesPerSecond; }
    quint64 framesFed() const { return m_fed; }
    quint64 framesDropped() const { return m_dropped; }
    qint64 processId() const;
    bool running() const;

signals:
    // The stream, for a Server target (the child's standard output).
    void streamData(const QByteArray& bytes);

private:
    struct Writer;
    void readErrors();

    OutputTarget m_target;
    QSize m_frameSize;
    int m_framesPerSecond;
    QProcess* m_process = nullptr;
    std::unique_ptr<Writer> m_writer;
    quint64 m_fed = 0;
    quint64 m_dropped = 0;
};
