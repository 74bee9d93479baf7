/*
 * Keeps up to three encoders of its own, plus attached ones, supplied from a single frame source.
 * Composed frames go straight to the encoders, while a timer lets them fill the time between
 * frames and watches the push for a drop. The class's own encoders are made in started(), which
 * hands over a first picture and wakes the timer. The timer stops itself at the first tick that
 * finds nothing active.
 */
#include "OutputEncoders.h"

#include "OutputEncoder.h"
#include "OutputStreamServer.h"
#include "OutputTarget.h"
#include "platform/Log.h"
#include "platform/RuntimeError.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>

OutputEncoders::OutputEncoders(FrameSource frames, int framesPerSecond, QObject* parent)
    : QObject(parent)
    , m_frames(std::move(frames))
    , m_rate(framesPerSecond > 0 ? framesPerSecond : 25)
    , m_feed(new QTimer(this))
{
    m_feed->setTimerType(Qt::PreciseTimer);
    // Whole milliseconds, so 60 frames a second gives 16 ms. The encoders keep time by their
    // clock, not by counting these ticks.
    m_feed->setInterval(1000 / m_rate);
    connect(m_feed, &QTimer::timeout, this, &OutputEncoders::tmrFeed_Timer);
}

OutputEncoders::~OutputEncoders() = default;

void OutputEncoders::setRate(int framesPerSecond)
{
    // An encoder that is already running keeps the rate it was built with; only later ones get the
    // new rate.
    if (framesPerSecond <= 0 || framesPerSecond == m_rate) return;
    m_rate = framesPerSecond;
    m_feed->setInterval(1000 / m_rate);
}

std::unique_ptr<OutputEncoder> OutputEncoders::started(const OutputTarget& target)
{
    const QImage& frame = m_frames();
    auto encoder = std::make_unique<OutputEncoder>(target, frame.size(), m_rate);
    encoder->start();
    // The first picture goes in at once, so keepTime() has one to repeat even if nothing new is
    // composed.
    encoder->feed(frame);
    m_feed->start();
    return encoder;
}

void OutputEncoders::record(const QString& target)
{
    // The target is worked out before the old recording is let go, so a target that raises leaves
    // that recording running.
    const OutputTarget where = OutputTargets::recording(target);
    m_recording.reset();
    m_recording = started(where);
}

void OutputEncoders::push(const QString& server)
{
    const OutputTarget where = OutputTargets::push(server);
    m_push.reset();
    m_push = started(where);
    m_pushServer = server;
    m_pushWaitMs = 1000;
    m_pushAgainAt = 0;
}

// Called on each tick. The first tick after a drop only sets the due time, and a later tick past
// it starts the push again. With no connection in between the waits run 1000, 2000, 4000, 8000,
// 16000 and then 30000 ms.
void OutputEncoders::restartDroppedPush()
{
    // A push ended on purpose stays ended.
    if (!m_push || m_push->finished()) return;
    if (m_push->running()) {
        if (m_push->sending()) m_pushWaitMs = 1000;
        return;
    }
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (m_pushAgainAt == 0) {
        qCWarning(logPlatform).noquote() << "the push to" << OutputTargets::shown(m_push->target()) << "dropped; trying again";
        m_pushAgainAt = now + m_pushWaitMs;
        m_pushWaitMs = std::min<qint64>(m_pushWaitMs * 2, 30000);
        return;
    }
    if (now < m_pushAgainAt) return;
    // Cleared before the attempt: if started() raises, the ended push stays in place and the next
    // tick schedules another, longer wait.
    m_pushAgainAt = 0;
    try {
        m_push = started(OutputTargets::push(m_pushServer));
    } catch (const RuntimeError& e) {
        qCWarning(logPlatform).noquote() << "the push does not start again:" << e.text();
    }
}

quint16 OutputEncoders::serve(quint16 port)
{
    // The old server goes before the new one listens, so the same port can be taken again. The
    // members are set only once both new objects work.
    m_served.reset();
    m_server.reset();
    auto server = std::make_unique<OutputStreamServer>();
    server->listen(port);
    std::unique_ptr<OutputEncoder> encoder = started(OutputTargets::server());
    connect(encoder.get(), &OutputEncoder::streamData, server.get(), &OutputStreamServer::send);
    m_server = std::move(server);
    m_served = std::move(encoder);
    return m_server->port();
}

void OutputEncoders::attach(OutputEncoder* encoder)
{
    // A second entry for the same encoder would feed it each frame twice.
    if (!encoder || std::find(m_attached.begin(), m_attached.end(), encoder) != m_attached.end()) return;
    m_attached.push_back(encoder);
    encoder->feed(m_frames());
    m_feed->start();
}

// The list holds bare pointers, so an owner must detach its encoder before destroying it.
void OutputEncoders::detach(OutputEncoder* encoder) { std::erase(m_attached, encoder); }

bool OutputEncoders::active() const { return m_recording || m_push || m_served || !m_attached.empty(); }

void OutputEncoders::frameComposed(const QImage& frame, qint64 shownMs)
{
    if (!active()) return;
    QElapsedTimer took;
    took.start();
    for (OutputEncoder* encoder : { m_recording.get(), m_push.get(), m_served.get() })
        if (encoder) encoder->feed(frame, shownMs);
    for (OutputEncoder* encoder : m_attached) encoder->feed(frame, shownMs);
    const qint64 micro = took.nsecsElapsed() / 1000;
    m_longestFeed = std::max(m_longestFeed, micro);
    m_totalFeed += micro;
    // Counts composed frames, not timer ticks; the mean divides by it.
    ++m_ticks;
}

void OutputEncoders::tmrFeed_Timer()
{
    if (!active()) {
        m_feed->stop();
        return;
    }
    for (OutputEncoder* encoder : { m_recording.get(), m_push.get(), m_served.get() })
        if (encoder) encoder->keepTime();
    for (OutputEncoder* encoder : m_attached) encoder->keepTime();
    restartDroppedPush();
}
