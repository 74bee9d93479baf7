/*
 * Plays one audio file through libmpv, with the widget itself hidden. Commands go to mpv at once
 * but loading ends later, so a position set before then is kept and applied when the file is in.
 * The wakeup callback only queues drainEvents onto the UI thread, where mpv's events change the
 * loaded, failed and running state. Without an mpv handle nothing plays and the state stays
 * stopped.
 */
#include "media/AudioPreview.h"

#include "media/MpvAudioOutput.h"
#include "media/MpvLog.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <clocale>
#include <mpv/client.h>

AudioPreview::AudioPreview(QWidget* parent, const Options& options)
    : QWidget(parent)
{
    setVisible(false);
    std::setlocale(LC_NUMERIC, "C"); // libmpv refuses to start under other number formats
    m_mpv = mpv_create();
    if (!m_mpv) return;
    const Options defaults = { { "config", "no" }, { "terminal", "no" }, { "video", "no" }, { "vo", "null" },
        { "audio-display", "no" }, { "load-scripts", "no" }, { "input-default-bindings", "no" },
        { "idle", "yes" }, { "keep-open", "yes" }, { "pause", "yes" }, { "audio-fallback-to-null", "yes" } };
    // The caller's options come after the defaults, so one given in both is set twice and the
    // caller's value stands.
    for (const auto& [name, value] : defaults + options)
        MpvLog::checked(
            mpv_set_option_string(m_mpv, name.constData(), value.constData()), "set_option", name);
    MpvAudioOutput::use(m_mpv, options);
    if (MpvLog::checked(mpv_initialize(m_mpv), "initialize") < 0) {
        MpvLog::destroy(m_mpv);
        m_mpv = nullptr;
        return;
    }
    MpvLog::requestWarnings(m_mpv);
    MpvLog::checked(mpv_observe_property(m_mpv, 0, "eof-reached", MPV_FORMAT_FLAG), "observe_property");
    mpv_set_wakeup_callback(
        m_mpv,
        [](void* self) {
            // mpv allows no calls to itself inside this callback, which comes on a foreign thread,
            // so the work is only queued. With the widget as context, Qt drops the queued call if
            // the widget is destroyed first.
            QMetaObject::invokeMethod(
                static_cast<AudioPreview*>(self), [self] { static_cast<AudioPreview*>(self)->drainEvents(); },
                Qt::QueuedConnection);
        },
        this);
}

AudioPreview::~AudioPreview()
{
    if (!m_mpv) return;
    // Taken away first, so that no wakeup reaches a widget that is being destroyed.
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    MpvLog::destroy(m_mpv);
}

void AudioPreview::setFileName(const QString& path)
{
    m_fileName = path;
    // Forgets what was known of the former file, so a position set from now on waits for the new
    // one.
    m_loaded = false;
    m_failed = false;
    m_pendingPosition = -1;
    setState(Stopped);
    if (!m_mpv) return;
    setPaused(true);
    if (path.isEmpty()) {
        const char* args[] = { "stop", nullptr };
        MpvLog::checked(mpv_command(m_mpv, args), "stop");
        return;
    }
    // An absolute path is always a file to mpv, never a protocol or an option.
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const char* args[] = { "loadfile", file.constData(), "replace", nullptr };
    MpvLog::checked(mpv_command(m_mpv, args), "loadfile", file);
}

double AudioPreview::CurrentPosition() const
{
    double seconds = 0;
    // Until the file is loaded the waiting position is reported, so a caller that sets 12.5 reads
    // 12.5 back.
    if (!m_mpv || !m_loaded || mpv_get_property(m_mpv, "time-pos", MPV_FORMAT_DOUBLE, &seconds) < 0)
        return m_pendingPosition > 0 ? m_pendingPosition : 0;
    return seconds;
}

void AudioPreview::setCurrentPosition(double seconds)
{
    if (!m_mpv || m_fileName.isEmpty()) return;
    if (!m_loaded) {
        m_pendingPosition = seconds;
        return;
    }
    const QByteArray target = QByteArray::number(std::max(0.0, seconds));
    const char* args[] = { "seek", target.constData(), "absolute+exact", nullptr };
    MpvLog::checked(mpv_command(m_mpv, args), "seek", target);
}

void AudioPreview::Run()
{
    if (!m_mpv || m_fileName.isEmpty() || m_failed) return;
    setPaused(false);
    setState(Running);
}

void AudioPreview::Stop()
{
    if (!m_mpv) return;
    setPaused(true);
    setState(Stopped);
}

void AudioPreview::setPaused(bool paused)
{
    int flag = paused ? 1 : 0;
    MpvLog::checked(mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag), "set_property", "pause");
}

void AudioPreview::setState(int state)
{
    // Handlers hear of real changes only; stopping twice tells them once.
    if (state == m_state) return;
    m_state = state;
    emit StateChanged(state);
}

// A StateChanged handler may delete this preview: nothing of it is touched after that.
void AudioPreview::drainEvents()
{
    const QPointer<AudioPreview> alive(this);
    while (alive && m_mpv) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (MpvLog::forward(*event)) continue;
        switch (event->event_id) {
        case MPV_EVENT_FILE_LOADED:
            m_loaded = true;
            // m_loaded has to be set by now; otherwise setCurrentPosition would only store the
            // position again and the next line would discard it.
            if (m_pendingPosition >= 0) setCurrentPosition(m_pendingPosition);
            m_pendingPosition = -1;
            break;
        case MPV_EVENT_END_FILE:
            // A file that could not be opened, or the next one replacing it.
            if (static_cast<const mpv_event_end_file*>(event->data)->reason == MPV_END_FILE_REASON_ERROR) {
                m_loaded = false;
                // Run does nothing from here on until setFileName is called again.
                m_failed = true;
                setState(Stopped);
            }
            break;
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto* property = static_cast<const mpv_event_property*>(event->data);
            // keep-open holds a finished file open, so its end shows in this property and not as
            // MPV_EVENT_END_FILE. While the property has no value the format is not a flag, and
            // there is no data to read.
            if (property->format == MPV_FORMAT_FLAG && *static_cast<int*>(property->data)) {
                setPaused(true);
                setState(Stopped); // played to its end
            }
            break;
        }
        default:
            break;
        }
    }
}
