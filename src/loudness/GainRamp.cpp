/*
 * Walks a gain in equal decibel steps on a timer that starts with construction and stops before
 * the end callback, if one is set, is called.
 */
#include "GainRamp.h"

GainRamp::GainRamp(double fromDb, double toDb, Step step, std::function<void()> done, QObject* parent)
    : QObject(parent)
    , m_from(fromDb)
    , m_to(toDb)
    , m_step(std::move(step))
    , m_done(std::move(done))
    , tmrStep(new QTimer(this))
{
    tmrStep->setObjectName(QStringLiteral("tmrStep"));
    tmrStep->setInterval(StepMs);
    tmrStep->setTimerType(Qt::PreciseTimer);
    connect(tmrStep, &QTimer::timeout, this, &GainRamp::tmrStep_Timer);
    tmrStep->start();
}

void GainRamp::tmrStep_Timer()
{
    if (finished()) return;
    ++m_steps;
    // Worked out from both ends, so rounding errors don't add up: -6 to 0 dB stands at -3 on step
    // 10 of 20.
    m_step(m_from + (m_to - m_from) * m_steps / Steps);
    if (!finished()) return;
    tmrStep->stop();
    if (m_done) m_done();
}
