#include "MpvPlayer.h"

#include "media/MpvAudioOutput.h"
#include "media/MpvLog.h"
#include "media/MpvRenderThread.h"
#include "media/MpvTeardown.h"
#include "media/OutputSound.h"
#include "platform/RuntimeError.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <cmath>
#include <limits>
#include <mpv/client.h>
#include <mpv/render.h>
#include <utility>

namespace {
QList<std::pair<QByteArray, QByteArray>>& globalOptions()
{
    static QList<std::pair<QByteArray, QByteArray>> options;
    return options;
}

MpvPlayer::SoundFilters& onAirSoundFilters()
{
    static MpvPlayer::SoundFilters filters;
    return filters;
}

// The output's players, whose media may take their sound filters anew (UI thread only).
QSet<MpvPlayer*>& onAirPlayers()
{
    static QSet<MpvPlayer*> players;
    return players;
}

// What the kept sound filters of the output's players put on the sound of
// their media last, as each player left a media (UI thread only); the
// newest first, a few of them.
struct LeftSoundMetadata {
    QString source;
    QByteArray label;
    MpvPlayer::SoundMetadata metadata;
};
QList<LeftSoundMetadata>& leftSoundMetadata()
{
    static QList<LeftSoundMetadata> left;
    return left;
}
QList<QByteArray>& keptSoundLabels()
{
    static QList<QByteArray> labels;
    return labels;
}
constexpr int LeftSoundMetadataKept = 8;

// Property observers and command replies are told apart by their events.
constexpr uint64_t EofObserver = 1;
constexpr uint64_t AudioOutputObserver = 2;
constexpr uint64_t UnloadReply = 2; // loads count on from here
// A sound filter's command: mpv answers it with the last answer of the
// filters of its graph, which is a refusal where the filter that takes it
// is not the last; it is not told.
constexpr uint64_t SoundFilterCommandReply = std::numeric_limits<uint64_t>::max();
constexpr int LoadTimeoutMs = 15000;
// What the audio output holds at the end of a media: mpv's own buffer
// (audio-buffer, 0.2 s) and the sound server's (ao-pulse-buffer, 0.1 s).
constexpr int SoundTailMs = 350;

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool isAddress(const QString& source) { return source.contains(QLatin1String("://")); }
// A capture device (or a test's stand-in for one), which one player at a time may hold.
bool isDevice(const QString& source) { return source.startsWith(QLatin1String("av://"), Qt::CaseInsensitive); }

QString propertyText(mpv_handle* mpv, const char* name)
{
    char* value = mpv_get_property_string(mpv, name);
    const QString text = value ? QString::fromUtf8(value) : QString();
    mpv_free(value);
    return text;
}

double propertyDouble(mpv_handle* mpv, const char* name)
{
    double value = 0;
    return mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) >= 0 && std::isfinite(value) ? value : 0;
}

// The first sound of an output's media, in place before its loudness
// filters: 8 ms of silence, which the output sink takes in place of the
// media's first samples as a new stream joins it (cut off, they left 5-14 ms
// of silence at each change, and a click where the sound then started
// mid-wave; the sound lies 8 ms later beside its pictures for it), and a
// 5 ms fade-in, so that where it meets the end of the one before off the
// sample the two do not click.
QByteArray soundStartFilters(double from)
{
    return "lavfi=[afade=t=in:st=" + QByteArray::number(std::max(0.0, from), 'f', 3)
        + ":d=0.005,adelay=delays=8:all=1]";
}

// A peak level in dBFS as 0-100.
int levelPercent(const QString& decibels)
{
    bool ok = false;
    const double db = decibels.toDouble(&ok);
    if (!ok || !std::isfinite(db)) return 0;
    return std::clamp(int(std::lround(100.0 * std::pow(10.0, db / 20.0))), 0, 100);
}
}

MpvPlayer::MpvPlayer(QObject* parent, bool onAir)
    : QObject(parent)
    , m_mpv(mpv_create())
    , m_onAir(onAir)
{
    if (!m_mpv) raiseError(Err::InvalidCall, QStringLiteral("The media player cannot start"));
    const std::pair<const char*, const char*> fixed[] = { { "vo", "libmpv" }, { "idle", "yes" },
        // At its end a media stays on its last frame and plays out the sound its
        // audio output still holds; the player pauses itself once that is heard.
        { "keep-open", "yes" }, { "keep-open-pause", "no" }, { "pause", "yes" },
        { "image-display-duration", "inf" }, { "hr-seek", "yes" }, { "input-default-bindings", "no" },
        { "terminal", "no" }, { "osc", "no" }, { "hwdec", "no" },
        // Few decoder threads start a media sooner on a busy machine and still
        // decode HD in real time on two cores; each thread more costs CPU of
        // its own in handing frames between them.
        { "vd-lavc-threads", "2" },
        // Each frame is converted to RGB on the render thread alone: waking a
        // pool of conversion threads for every frame costs more CPU than the
        // conversion itself, which one thread does well within a frame's time
        // even at 1920x1080.
        { "zimg-threads", "1" },
        // The exact colours, not dithered ones: the conversion costs the same,
        // and a flat area of the picture stays one colour.
        { "zimg-dither", "no" },
        // Nothing of the user's mpv set-up, no scripts to wait for at each load, and
        // no scan of the media folder for subtitles or sound tracks.
        { "config", "no" }, { "load-scripts", "no" }, { "ytdl", "no" }, { "sub-auto", "no" },
        { "audio-file-auto", "no" }, { "cover-art-auto", "no" },
        // On air a late frame is shown late rather than left out.
        { "framedrop", "no" },
        // Each frame is handed to the render thread at its time, as its sound
        // is heard, not up to 50 ms ahead for a render that would wait for it.
        { "video-timing-offset", "0" },
        // Without a sound device media play silently for their length, not end at once.
        { "audio-fallback-to-null", "yes" } };
    for (const auto& [name, value] : fixed)
        MpvLog::checked(mpv_set_option_string(m_mpv, name, value), "set_option", name);
    MpvAudioOutput::use(m_mpv, globalOptions(), onAir);
    if (onAir) onAirPlayers().insert(this);
    // A sound server that comes (back) gets the output's sound without a restart.
    if (onAir)
        connect(&OutputSound::events(), &OutputSound::Events::sinkMade, this,
            [this] { MpvAudioOutput::moveToSink(m_mpv, globalOptions()); });
    for (const auto& [name, value] : globalOptions())
        MpvLog::checked(
            mpv_set_option_string(m_mpv, name.constData(), value.constData()), "set_option", name);
    if (MpvLog::checked(mpv_initialize(m_mpv), "initialize") < 0) {
        MpvTeardown::end(m_mpv, nullptr, {});
        raiseError(Err::InvalidCall, QStringLiteral("The media player cannot start"));
    }
    MpvLog::requestWarnings(m_mpv);
    mpv_render_param params[] = { { MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW) },
        { MPV_RENDER_PARAM_INVALID, nullptr } };
    if (MpvLog::checked(mpv_render_context_create(&m_render, m_mpv, params), "render_context_create") < 0) {
        MpvTeardown::end(m_mpv, nullptr, {});
        raiseError(Err::InvalidCall, QStringLiteral("The media player cannot render"));
    }
    // Queued to this player in order: dropped with it.
    m_renderer = std::make_unique<MpvRenderThread>(
        m_render,
        [this](const MpvRenderThread::Frame& frame) {
            const qint64 drawnMs = steadyMs();
            QMetaObject::invokeMethod(
                this,
                [this, frame, drawnMs] { takeFrame(frame.image, frame.generation, frame.redraw, drawnMs); },
                Qt::QueuedConnection);
        },
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_endGeneration != m_generation || !m_ended) return;
                    m_endGeneration = 0;
                    emit ended();
                },
                Qt::QueuedConnection);
        });
    updateRenderSize();
    m_soundTail.setSingleShot(true);
    m_soundTail.setTimerType(Qt::PreciseTimer);
    connect(&m_soundTail, &QTimer::timeout, this, [this] { setPausedWithoutWaiting(true); });
    m_pictureEnd.setSingleShot(true);
    m_pictureEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_pictureEnd, &QTimer::timeout, this, [this] {
        m_pictureLeftMs = 0;
        endNow();
    });
    MpvLog::checked(
        mpv_observe_property(m_mpv, EofObserver, "eof-reached", MPV_FORMAT_FLAG), "observe_property");
    MpvLog::checked(mpv_observe_property(m_mpv, AudioOutputObserver, "current-ao", MPV_FORMAT_STRING),
        "observe_property");
    mpv_set_wakeup_callback(m_mpv, &MpvPlayer::onWakeup, this);
    mpv_render_context_set_update_callback(
        m_render, [](void* renderer) { static_cast<MpvRenderThread*>(renderer)->wake(); }, m_renderer.get());
}

// mpv's callbacks are cut and the render thread stopped here, so that
// nothing reaches this object any more and nothing renders with the context;
// freeing the context and ending the core, which may take a fifth of a
// second, is left to the teardown thread.
MpvPlayer::~MpvPlayer()
{
    keepSoundMetadata();
    onAirPlayers().remove(this);
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    m_renderer.reset();
    MpvTeardown::end(m_mpv, m_render, m_devices);
}

void MpvPlayer::setGlobalOptions(const QList<std::pair<QByteArray, QByteArray>>& options)
{
    globalOptions() = options;
}

void MpvPlayer::onWakeup(void* self) { static_cast<MpvPlayer*>(self)->scheduleWakeup(); }

// Called on mpv's threads: only posts to the UI thread, once per burst.
void MpvPlayer::scheduleWakeup()
{
    if (!m_wakeupPending.exchange(true)) QMetaObject::invokeMethod(this, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

// A handler of the signals raised here may delete this player (a layer
// cleared when its clip ends): nothing of it is touched after that.
void MpvPlayer::drainEvents()
{
    const QPointer<MpvPlayer> alive(this);
    m_wakeupPending = false;
    while (alive) {
        const mpv_event* event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        handleEvent(*event);
    }
}

void MpvPlayer::handleEvent(const mpv_event& event)
{
    if (MpvLog::forward(event)) return;
    if (event.reply_userdata != SoundFilterCommandReply) MpvLog::checkReply(event);
    switch (event.event_id) {
    case MPV_EVENT_VIDEO_RECONFIG: readVideoSize(); break;
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == UnloadReply) m_unloading = false;
        else if (event.reply_userdata == m_loadReply && m_loadReply != 0)
            takeLoadReply(event);
        break;
    case MPV_EVENT_START_FILE:
        m_startedEntry = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        m_loadedEntry = m_startedEntry;
        checkLoad();
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (!m_loaded || m_restarted) break;
        readVideoSize();
        // From here frames belong to the new media; until now the old frame stayed.
        // Frames rendered before may still show what the player had before, so
        // only those rendered from now on count, starting with the one on mpv's output.
        m_restarted = true;
        m_mediaFrames = 0;
        m_renderer->setGeneration(++m_generation);
        m_renderer->requestRedraw();
        break;
    case MPV_EVENT_END_FILE: {
        const auto* end = static_cast<const mpv_event_end_file*>(event.data);
        if (end->reason != MPV_END_FILE_REASON_ERROR) break;
        m_failedEntry = end->playlist_entry_id;
        checkLoad();
        if (m_loaded && !m_ended) {
            m_ended = true;
            emit ended();
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto* property = static_cast<const mpv_event_property*>(event.data);
        if (event.reply_userdata == AudioOutputObserver)
            m_audioOutput = property->format == MPV_FORMAT_STRING
                ? QByteArray(*static_cast<const char* const*>(property->data))
                : QByteArray();
        if (event.reply_userdata == EofObserver && property->format == MPV_FORMAT_FLAG && m_loaded) {
            const bool eof = *static_cast<int*>(property->data);
            if (eof && !m_ended) {
                m_ended = true;
                if (!m_paused && soundsOut()) m_soundTail.start(SoundTailMs);
                endAfterLastFrame();
            } else if (!eof && !m_endDecided) {
                m_ended = false;
            }
        }
        break;
    }
    default: break;
    }
}

void MpvPlayer::setOnAirSoundFilters(SoundFilters filters) { onAirSoundFilters() = std::move(filters); }

QByteArray MpvPlayer::soundFilters(const QString& source, double from, double till, bool ahead) const
{
    QByteArray filters
        = m_onAir && onAirSoundFilters() ? onAirSoundFilters()(source, from, till, ahead) : QByteArray();
    if (m_onAir) filters = soundStartFilters(from) + (filters.isEmpty() ? "" : ",") + filters;
    // Only the peak level of each channel is read: the filter measures nothing else.
    if (m_levelMeter)
        filters += QByteArray(filters.isEmpty() ? "" : ",")
            + "@levels:lavfi=[astats=metadata=1:reset=1:measure_perchannel=Peak_level:measure_overall=none]";
    return filters;
}

void MpvPlayer::renewOnAirSoundFilters(const QString& source)
{
    for (MpvPlayer* player : onAirPlayers()) {
        if (player->m_source != source || !player->m_paused) continue;
        const QByteArray filters = player->soundFilters(source, player->m_from, player->m_till, true);
        const char* text = filters.constData(); // copied by mpv
        MpvLog::checked(mpv_set_property_async(player->m_mpv, 0, "af", MPV_FORMAT_STRING, &text), "set_property", "af");
    }
}

int MpvPlayer::commandOnAirSoundFilter(
    const QString& source, const QByteArray& label, const QByteArray& command, const QByteArray& argument)
{
    int told = 0;
    for (MpvPlayer* player : onAirPlayers()) {
        if (player->m_source != source || player->m_paused || !player->m_loaded) continue;
        const char* args[] = { "af-command", label.constData(), command.constData(), argument.constData(), nullptr };
        if (MpvLog::checked(mpv_command_async(player->m_mpv, SoundFilterCommandReply, args), "af-command", label) >= 0)
            ++told;
    }
    return told;
}

void MpvPlayer::load(const QString& source, double from, double till, bool loop, bool paused, const QByteArray& extraOptions)
{
    startLoad(source, from, till, loop, paused, extraOptions);
    // Callers read Duration right after Open, so a file is loaded before we return.
    finishLoad();
}

void MpvPlayer::loadAhead(const QString& source, double from, double till)
{
    startLoad(source, from, till, false, true, {}, true);
}

void MpvPlayer::startLoad(const QString& source, double from, double till, bool loop, bool paused,
    const QByteArray& extraOptions, bool ahead)
{
    if (!isAddress(source) && !QFileInfo(source).isFile()) raiseError(Err::FileNotFound);
    // A device a player that was dropped still holds is free once that player has ended.
    if (isDevice(source)) {
        MpvTeardown::waitForDevice(source);
        if (!m_devices.contains(source)) m_devices << source;
    }
    keepSoundMetadata();
    QByteArray options = extraOptions;
    auto add = [&](const QByteArray& option) { options += (options.isEmpty() ? "" : ",") + option; };
    m_from = from;
    m_till = till;
    add("start=" + (from > 0 ? QByteArray::number(from, 'f', 3) : QByteArray("none")));
    add("end=" + (till > 0 ? QByteArray::number(till, 'f', 3) : QByteArray("none")));
    add(QByteArray("loop-file=") + (loop ? "inf" : "no"));
    const QByteArray filters = soundFilters(source, from, till, ahead);
    if (!filters.isEmpty()) add("af=[" + filters + "]");

    // Sent without waiting, as every stop is: mpv runs such calls in the order
    // given, and a load ahead never holds up the media on air.
    setPausedWithoutWaiting(paused);
    // mpv's null output (no sound server) paused while it played, or still
    // playing out the end of its media, stays paused through a load and
    // complains when the next media plays: it opens anew.
    if (std::exchange(m_pausedAfterPlaying, false) && m_audioOutput == "null") {
        const char* reload[] = { "ao-reload", nullptr };
        MpvLog::checked(mpv_command_async(m_mpv, 0, reload), "ao-reload");
    }
    nextGeneration();
    m_source = source;
    const QByteArray path = source.toUtf8();
    const char* command[] = { "loadfile", path.constData(), "replace", options.constData(), nullptr };
    m_loadReply = ++m_lastReply;
    m_loadEntry = -1;
    m_loading = MpvLog::checked(mpv_command_async(m_mpv, m_loadReply, command), "loadfile", path) >= 0;
    m_loadFailed = !m_loading;
    // Streams are not waited for: a failure arrives as `ended`.
    if (isAddress(source) && m_loading) {
        m_loading = false;
        m_loaded = true;
    }
}

void MpvPlayer::finishLoad()
{
    QDeadlineTimer deadline(LoadTimeoutMs);
    while (m_loading && !deadline.hasExpired())
        handleEvent(*mpv_wait_event(m_mpv, 0.05));
    if (m_loaded) return;
    const QString source = m_source;
    unload();
    drainEvents(); // mpv's reasons go to the log
    raiseError(Err::InvalidCall, QStringLiteral("Cannot open ") + source);
}

// A load is done when the file of the playlist entry it made is loaded, or failed.
void MpvPlayer::checkLoad()
{
    if (!m_loading || m_loadEntry < 0) return;
    if (m_loadEntry == m_loadedEntry) {
        m_loading = false;
        m_loaded = true;
        noteWhereLoadStarts();
    } else if (m_loadEntry == m_failedEntry) {
        m_loading = false;
        m_loadFailed = true;
    }
}

void MpvPlayer::noteWhereLoadStarts()
{
    int image = 0;
    m_stillPicture = mpv_get_property(m_mpv, "current-tracks/video/image", MPV_FORMAT_FLAG, &image) >= 0 && image
        && propertyText(m_mpv, "current-tracks/audio/id").isEmpty();
    m_pictureLeftMs = pictureRangeMs();
    // Started within two frames of its end, a video played from a paused
    // start may stand on its last frame for good: that start is its end.
    const double rate = propertyDouble(m_mpv, "container-fps");
    const double nearEnd = 2 / (rate > 0 ? rate : 25) + 0.005;
    const double length = duration();
    m_startsAtEnd = !m_stillPicture
        && ((m_till > 0 && m_from >= m_till) || (length > 0 && m_from > 0 && m_from >= length - nearEnd));
    if (!m_paused) playingChanged(true);
}

qint64 MpvPlayer::pictureRangeMs() const
{
    return m_stillPicture && m_till > 0 ? qint64(std::max(0.0, m_till - m_from) * 1000) : -1;
}

void MpvPlayer::playingChanged(bool playing)
{
    if (!m_loaded || m_ended) return;
    if (!playing) {
        if (m_pictureEnd.isActive()) m_pictureLeftMs = m_pictureEnd.remainingTime();
        m_pictureEnd.stop();
        return;
    }
    if (m_startsAtEnd) endNow();
    else if (m_pictureLeftMs >= 0 && !m_pictureEnd.isActive())
        m_pictureEnd.start(int(std::min<qint64>(m_pictureLeftMs, std::numeric_limits<int>::max())));
}

void MpvPlayer::endNow()
{
    if (!m_loaded || m_ended) return;
    m_ended = true;
    m_endDecided = true;
    endAfterLastFrame();
}

void MpvPlayer::takeLoadReply(const mpv_event& event)
{
    m_loadReply = 0;
    if (event.error < 0) {
        m_loading = false;
        m_loadFailed = true;
        return;
    }
    const mpv_node& result = static_cast<const mpv_event_command*>(event.data)->result;
    if (result.format == MPV_FORMAT_NODE_MAP)
        for (int i = 0; i < result.u.list->num; ++i)
            if (qstrcmp(result.u.list->keys[i], "playlist_entry_id") == 0
                && result.u.list->values[i].format == MPV_FORMAT_INT64)
                m_loadEntry = result.u.list->values[i].u.int64;
    checkLoad();
}

void MpvPlayer::unload()
{
    unloadWithoutWaiting();
    QDeadlineTimer deadline(LoadTimeoutMs);
    while (m_unloading && !deadline.hasExpired())
        handleEvent(*mpv_wait_event(m_mpv, 0.05));
}

void MpvPlayer::unloadWithoutWaiting()
{
    keepSoundMetadata();
    const char* command[] = { "stop", nullptr };
    m_unloading = MpvLog::checked(mpv_command_async(m_mpv, UnloadReply, command), "stop") >= 0;
    clearMedia();
}

void MpvPlayer::clearMedia()
{
    nextGeneration();
    m_source.clear();
    m_frame = QImage();
    m_videoSize = QSize();
    m_frameInterval = 0;
}

void MpvPlayer::nextGeneration()
{
    m_renderer->setGeneration(++m_generation);
    m_loading = false;
    m_loadFailed = false;
    m_loadReply = 0;
    m_loaded = false;
    m_restarted = false;
    m_showing = false;
    m_ended = false;
    m_endDecided = false;
    m_startsAtEnd = false;
    m_stillPicture = false;
    m_pictureLeftMs = -1;
    m_pictureEnd.stop();
    m_soundTail.stop();
}

void MpvPlayer::setPaused(bool paused)
{
    notePause(paused);
    m_paused = paused;
    playingChanged(!paused);
    int flag = paused;
    MpvLog::checked(mpv_set_property(m_mpv, "pause", MPV_FORMAT_FLAG, &flag), "set_property", "pause");
}

void MpvPlayer::pauseWithoutWaiting() { setPausedWithoutWaiting(true); }

void MpvPlayer::setPausedWithoutWaiting(bool paused)
{
    notePause(paused);
    m_paused = paused;
    playingChanged(!paused);
    int flag = paused;
    MpvLog::checked(
        mpv_set_property_async(m_mpv, 0, "pause", MPV_FORMAT_FLAG, &flag), "set_property", "pause");
}

void MpvPlayer::notePause(bool paused)
{
    m_soundTail.stop();
    m_pausedAfterPlaying = paused && (m_pausedAfterPlaying || (!m_paused && m_loaded));
}

bool MpvPlayer::isPaused() const { return m_paused; }

// The media's length may be its sound's, which may outlast the last frame by a little.
bool MpvPlayer::lastFrameShown() const
{
    const double rate = propertyDouble(m_mpv, "container-fps");
    const double end = m_till > 0 ? m_till : duration();
    if (rate <= 0 || end <= m_from) return true;
    return m_mediaFrames >= qint64(std::floor((end - m_from) * rate + 0.01));
}

bool MpvPlayer::playsInTime() const { return propertyText(m_mpv, "options/untimed") != QLatin1String("yes"); }

// The media has sound, and its output plays it in time (untimed, as tests
// run, it holds nothing).
bool MpvPlayer::soundsOut() const
{
    return !propertyText(m_mpv, "current-tracks/audio/id").isEmpty() && playsInTime();
}

int MpvPlayer::soundLeftMs() const { return m_soundTail.isActive() ? m_soundTail.remainingTime() : 0; }

// A still picture stands at 0 (mpv tells no more), and is not asked every second.
double MpvPlayer::position() const { return m_loaded && !m_stillPicture ? propertyDouble(m_mpv, "time-pos") : 0; }

void MpvPlayer::seek(double seconds)
{
    if (!m_loaded) return;
    // From its end a media is moved paused, as it stood before its sound was out.
    if (m_soundTail.isActive()) setPausedWithoutWaiting(true);
    // Moved back into the media: an end told by us is undone, a picture's range plays again.
    if (m_endDecided && !(m_startsAtEnd && seconds >= m_from)) {
        m_endDecided = m_ended = false;
        m_pictureLeftMs = pictureRangeMs();
        if (!m_paused) playingChanged(true);
    }
    const QByteArray target = QByteArray::number(std::max(0.0, seconds), 'f', 3);
    const char* command[] = { "seek", target.constData(), "absolute+exact", nullptr };
    MpvLog::checked(mpv_command(m_mpv, command), "seek", target);
}

double MpvPlayer::duration() const { return m_loaded ? propertyDouble(m_mpv, "duration") : 0; }

void MpvPlayer::readVideoSize()
{
    int64_t width = 0, height = 0;
    mpv_get_property(m_mpv, "dwidth", MPV_FORMAT_INT64, &width);
    mpv_get_property(m_mpv, "dheight", MPV_FORMAT_INT64, &height);
    m_videoSize = QSize(int(width), int(height));
    const double rate = propertyDouble(m_mpv, "container-fps");
    m_frameInterval = rate > 0 ? 1000 / rate : 0;
    updateRenderSize();
}

QString MpvPlayer::mediaInfo() const
{
    if (!m_loaded) return {};
    QString info;
    auto item = [&](const QString& text) {
        if (!text.trimmed().isEmpty()) info += '%' + text;
    };
    item(QStringLiteral("Format: ") + propertyText(m_mpv, "file-format"));
    item(QStringLiteral("Duration: %1 s").arg(duration(), 0, 'f', 2));
    const QString video = propertyText(m_mpv, "video-codec");
    if (!video.isEmpty())
        item(QStringLiteral("Video: %1, %2x%3, %4 fps")
                 .arg(video, propertyText(m_mpv, "width"), propertyText(m_mpv, "height"))
                 .arg(propertyDouble(m_mpv, "container-fps"), 0, 'f', 2));
    const QString audio = propertyText(m_mpv, "audio-codec-name");
    if (!audio.isEmpty())
        item(QStringLiteral("Audio: %1, %2 Hz, %3 channels")
                 .arg(audio, propertyText(m_mpv, "audio-params/samplerate"),
                     propertyText(m_mpv, "audio-params/channel-count")));
    return info;
}

qint64 MpvPlayer::droppedFrames() const
{
    int64_t output = 0, decoder = 0;
    mpv_get_property(m_mpv, "frame-drop-count", MPV_FORMAT_INT64, &output);
    mpv_get_property(m_mpv, "decoder-frame-drop-count", MPV_FORMAT_INT64, &decoder);
    return output + decoder;
}

void MpvPlayer::setVolume(int volume)
{
    double value = std::clamp(volume, 0, 100);
    MpvLog::checked(mpv_set_property(m_mpv, "volume", MPV_FORMAT_DOUBLE, &value), "set_property", "volume");
}

void MpvPlayer::setLevelMeter(bool on) { m_levelMeter = on; }

MpvPlayer::SoundMetadata MpvPlayer::soundMetadata(const QByteArray& label) const
{
    SoundMetadata read;
    if (!m_loaded || m_source.isEmpty()) return read;
    // Read whole: libmpv 0.35 crashes on a sub-key path into it.
    mpv_node metadata;
    if (mpv_get_property(m_mpv, ("af-metadata/" + label).constData(), MPV_FORMAT_NODE, &metadata) < 0) return read;
    if (metadata.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* items = metadata.u.list;
        for (int i = 0; i < items->num; ++i)
            if (items->values[i].format == MPV_FORMAT_STRING)
                read.insert(QByteArray(items->keys[i]), QByteArray(items->values[i].u.string));
    }
    mpv_free_node_contents(&metadata);
    return read;
}

void MpvPlayer::keepSoundMetadata()
{
    if (!m_onAir || !m_loaded || m_source.isEmpty()) return;
    QList<LeftSoundMetadata>& left = leftSoundMetadata();
    for (const QByteArray& label : keptSoundLabels()) {
        SoundMetadata metadata = soundMetadata(label);
        if (metadata.isEmpty()) continue;
        left.prepend({ m_source, label, std::move(metadata) });
        if (left.size() > LeftSoundMetadataKept) left.removeLast();
    }
}

bool MpvPlayer::onAirSounding()
{
    for (const MpvPlayer* player : onAirPlayers())
        if (player->m_loaded && !player->m_paused && !player->m_ended) return true;
    return false;
}

void MpvPlayer::keepOnAirSoundMetadata(const QByteArray& label)
{
    if (!keptSoundLabels().contains(label)) keptSoundLabels().append(label);
}

MpvPlayer::SoundMetadata MpvPlayer::onAirSoundMetadata(const QString& source, const QByteArray& label)
{
    // A player that holds the media still: one that plays no more before one that plays it anew.
    SoundMetadata playing;
    for (const MpvPlayer* player : onAirPlayers()) {
        if (player->m_source != source) continue;
        SoundMetadata metadata = player->soundMetadata(label);
        if (metadata.isEmpty()) continue;
        if (player->m_paused || player->m_ended) return metadata;
        playing = std::move(metadata);
    }
    if (!playing.isEmpty()) return playing;
    for (const LeftSoundMetadata& left : leftSoundMetadata())
        if (left.source == source && left.label == label) return left.metadata;
    return {};
}

void MpvPlayer::audioLevels(int& left, int& right) const
{
    left = right = 0;
    // A still picture has no sound: mpv is not asked (it would wake for it every second).
    if (!m_loaded || !m_levelMeter || m_stillPicture) return;
    // The filter's metadata is read whole: libmpv 0.35 crashes on a sub-key path into it.
    mpv_node metadata;
    if (mpv_get_property(m_mpv, "af-metadata/levels", MPV_FORMAT_NODE, &metadata) < 0) return;
    if (metadata.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* items = metadata.u.list;
        for (int i = 0; i < items->num; ++i) {
            if (items->values[i].format != MPV_FORMAT_STRING) continue;
            const QByteArray key(items->keys[i]);
            const QString value = QString::fromUtf8(items->values[i].u.string);
            if (key == "lavfi.astats.1.Peak_level") left = levelPercent(value);
            else if (key == "lavfi.astats.2.Peak_level") right = levelPercent(value);
        }
    }
    mpv_free_node_contents(&metadata);
}

void MpvPlayer::setTargetSize(QSize size)
{
    if (size == m_size) return;
    m_size = size;
    updateRenderSize();
    if (m_showing) m_renderer->requestRedraw();
}

void MpvPlayer::setFramesShared(bool shared) { m_renderer->setShared(shared); }

bool MpvPlayer::renderAgain()
{
    if (!m_showing || !m_restarted) return false;
    m_renderer->requestRedraw();
    return true;
}

// mpv waits for each frame to be rendered, so a frame is taken even before
// anyone asked for a size.
void MpvPlayer::updateRenderSize()
{
    m_renderer->setTargetSize(!m_size.isEmpty() ? m_size : !m_videoSize.isEmpty() ? m_videoSize : QSize(16, 16));
}

void MpvPlayer::endAfterLastFrame()
{
    m_endGeneration = m_generation;
    m_renderer->requestFence();
}

void MpvPlayer::takeFrame(const QImage& image, quint64 generation, bool redraw, qint64 drawnMs)
{
    if (generation != m_generation || !m_restarted) return;
    m_frameIsRedraw = redraw;
    m_frameDrawnMs = drawnMs;
    show(image);
}

void MpvPlayer::show(const QImage& image)
{
    const QPointer<MpvPlayer> alive(this);
    if (m_showing) emit frameReplacing();
    if (!alive) return;
    m_frame = image;
    ++m_frameCount;
    if (!m_frameIsRedraw || m_mediaFrames == 0) ++m_mediaFrames;
    if (!m_showing) {
        m_showing = true;
        emit started();
    }
    if (alive) emit frameReady();
}
