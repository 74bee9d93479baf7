#include "SqueezeAnimation.h"

#include "media/Cadmer.h"
#include "platform/ErrorTrap.h"

#include <QTimer>
#include <utility>

SqueezeAnimation::SqueezeAnimation()
    : tmrFrame(new QTimer(this))
{
    tmrFrame->setTimerType(Qt::PreciseTimer);
    tmrFrame->setInterval(FrameMilliseconds);
    connect(tmrFrame, &QTimer::timeout, this,
        [this] { ErrorTrap::ignore(QStringLiteral("SQZ"), [this] { frame(); }); });
}

void SqueezeAnimation::start(Cadmer& player, const SqueezeSequence& sequence, std::function<void()> done)
{
    finish();
    m_player = &player;
    m_sequence = sequence;
    m_done = std::move(done);
    m_frame = 0;
    tmrFrame->start();
}

bool SqueezeAnimation::running() const { return m_player != nullptr; }

void SqueezeAnimation::frame()
{
    if (!m_player) return;
    ++m_frame;
    if (m_frame >= Frames) {
        finish();
        return;
    }
    // The last pass due by this frame.
    send(int((qint64(m_sequence.passes()) * m_frame + Frames - 1) / Frames) - 1);
}

void SqueezeAnimation::finish(bool runDone)
{
    tmrFrame->stop();
    if (!m_player) return;
    send(m_sequence.passes() - 1);
    m_player = nullptr;
    auto done = std::exchange(m_done, {});
    if (done && runDone) done();
}

void SqueezeAnimation::send(int pass)
{
    last = m_sequence.at(pass);
    m_player->SetVideoRect(last.x(), last.y(), last.width(), last.height());
}
