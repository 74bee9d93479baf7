#include "BarePlayer.h"

#include "OutputAtRest.h"
#include "ThreadCpu.h"

#include <QElapsedTimer>
#include <mpv/client.h>
#include <mpv/render.h>
#include <pthread.h>
#include <vector>

PlayFigures playFigures(const CpuMeter& meter, const ThreadCpu& threads, double frames, const QByteArray& renderThread)
{
    const ThreadCpu now;
    const double seconds = meter.clock.elapsed() / 1000.0;
    const double cpuPerSecond = meter.perSecond();
    const double main = now.mainSince(threads);
    const double render = now.namedSince(threads, renderThread);
    return { cpuPerSecond, frames, seconds, main, render, cpuPerSecond * seconds - main - render };
}

BarePlayer::BarePlayer(QSize size, const QList<std::pair<QByteArray, QByteArray>>& options)
    : m_size(size)
    , m_mpv(mpv_create())
{
    for (const auto& [name, value] : options)
        mpv_set_option_string(m_mpv, name.constData(), value.constData());
    mpv_set_option_string(m_mpv, "vo", "libmpv");
    mpv_set_option_string(m_mpv, "config", "no");
    mpv_set_option_string(m_mpv, "terminal", "no");
    mpv_initialize(m_mpv);
    mpv_render_param params[] = { { MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW) },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    mpv_render_context_create(&m_render, m_mpv, params);
    mpv_render_context_set_update_callback(m_render, &BarePlayer::updated, this);
    m_thread = std::thread([this] { renderLoop(); });
}

BarePlayer::~BarePlayer()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
    mpv_render_context_free(m_render);
    mpv_terminate_destroy(m_mpv);
}

PlayFigures BarePlayer::play(const QString& file, int settleMs)
{
    load(file);
    waitForEnd(settleMs / 1000.0);
    const quint64 frames = m_frames;
    const ThreadCpu threads;
    const CpuMeter meter;
    waitForEnd(120);
    return playFigures(meter, threads, double(m_frames - frames), "bare-render");
}

double BarePlayer::rest(const QString& picture, int settleMs, int measureMs)
{
    mpv_set_property_string(m_mpv, "image-display-duration", "inf");
    load(picture);
    waitForEnd(settleMs / 1000.0);
    const CpuMeter meter;
    waitForEnd(measureMs / 1000.0);
    return meter.perSecond();
}

void BarePlayer::updated(void* self)
{
    auto* player = static_cast<BarePlayer*>(self);
    {
        std::lock_guard lock(player->m_mutex);
        player->m_pending = true;
    }
    player->m_wake.notify_one();
}

void BarePlayer::load(const QString& file)
{
    const QByteArray path = file.toUtf8();
    const char* command[] = { "loadfile", path.constData(), nullptr };
    mpv_command(m_mpv, command);
}

bool BarePlayer::waitForEnd(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        const mpv_event* event = mpv_wait_event(m_mpv, seconds - clock.elapsed() / 1000.0);
        if (event->event_id == MPV_EVENT_END_FILE) return true;
    }
    return false;
}

void BarePlayer::renderLoop()
{
    pthread_setname_np(pthread_self(), "bare-render");
    std::vector<uchar> buffer(size_t(m_size.width()) * m_size.height() * 4);
    int size[2] = { m_size.width(), m_size.height() };
    size_t stride = size_t(m_size.width()) * 4;
    mpv_render_param params[] = { { MPV_RENDER_PARAM_SW_SIZE, size },
        { MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("bgr0") }, { MPV_RENDER_PARAM_SW_STRIDE, &stride },
        { MPV_RENDER_PARAM_SW_POINTER, buffer.data() }, { MPV_RENDER_PARAM_INVALID, nullptr } };
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_pending || m_quit; });
        if (m_quit) return;
        m_pending = false;
        lock.unlock();
        if (mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME) {
            mpv_render_context_render(m_render, params);
            ++m_frames;
        }
    }
}
