#include "CadmerPlayer.h"

#include "media/CadmerDevices.h"
#include "media/CadmerView.h"
#include "media/Compositor.h"
#include "media/CompositorPictures.h"
#include "media/MpvPlayer.h"
#include "media/OutputEncoders.h"
#include "platform/HeapReuse.h"
#include "platform/RuntimeError.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int DefaultRefreshRate = 25;
// Live input 1's video layer. The live backgrounds under it (the montage
// background, input 1's own) lie under the main video too, so that whatever
// the main source plays covers them; a capture started as the main source is
// that layer's video, keyed over them.
constexpr int Input1VideoLayer = 3;
// The clip over live (a timed ad, an operator's clip): its start and end are
// the output's media events. The videos of other layers (backgrounds, live
// inputs, logos) start and end without them: the end of a background that
// plays once is no end of what is on air.
constexpr int ClipLayer = 11;

// "<folder>\*.png" with the folder mapped to a local one.
QString localPattern(const QString& pattern)
{
    const int cut = std::max(pattern.lastIndexOf('\\'), pattern.lastIndexOf('/'));
    if (cut < 0) return pattern;
    return Cadmer::localPath(pattern.left(cut)) + '/' + pattern.mid(cut + 1);
}

// mpv's quoting of an option value that may hold commas.
QByteArray quoted(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    return '%' + QByteArray::number(bytes.size()) + '%' + bytes;
}

QByteArray captureOptions(int input, int width, int height, int audioCard, bool interlaced)
{
    QByteArrayList options { "demuxer-lavf-o-add=channel=" + QByteArray::number(std::max(0, input)) };
    if (width > 0 && height > 0)
        options << "demuxer-lavf-o-add=video_size=" + QByteArray::number(width) + 'x' + QByteArray::number(height);
    const auto audio = CadmerDevices::audioInputs();
    if (audioCard >= 0 && audioCard < audio.size()) options << "audio-file=" + quoted(audio.at(audioCard).address);
    if (interlaced) options << "deinterlace=yes";
    return options.join(',');
}

QString captureAddress(int card)
{
    const auto devices = CadmerDevices::videoInputs();
    if (card < 0 || card >= devices.size()) raiseError(Err::DeviceUnavailable);
    return devices.at(card).address;
}
}

CadmerPlayer::CadmerPlayer(QObject* parent, bool onAir)
    : Cadmer(parent)
    , m_compositor(std::make_unique<Compositor>())
    , m_onAir(onAir)
    , m_view(new CadmerView)
    , m_refresh(new QTimer(this))
    , m_pending(new QTimer(this))
    , m_handOver(new QTimer(this))
    , m_unpause(new QTimer(this))
    , m_previousOut(new QTimer(this))
{
    m_previousOut->setSingleShot(true);
    connect(m_previousOut, &QTimer::timeout, this, &CadmerPlayer::whenPreviousIsOut);
    m_refresh->setTimerType(Qt::PreciseTimer);
    connect(m_refresh, &QTimer::timeout, this, &CadmerPlayer::refreshTick);
    m_pending->setTimerType(Qt::PreciseTimer);
    m_pending->setSingleShot(true);
    connect(m_pending, &QTimer::timeout, this, [this] {
        if (outputShown()) compose(advanceDue(), false);
    });
    m_handOver->setTimerType(Qt::PreciseTimer);
    m_handOver->setSingleShot(true);
    connect(m_handOver, &QTimer::timeout, this, &CadmerPlayer::handOver);
    m_unpause->setTimerType(Qt::PreciseTimer);
    m_unpause->setSingleShot(true);
    connect(m_unpause, &QTimer::timeout, this, [this] {
        if (m_playing && m_main && (!m_ending || m_main->isShowing())) playMain();
    });
    m_channelClock.start();
    m_view->installEventFilter(this);
    m_compositor->setMainPlace(Input1VideoLayer, false);
    setRefreshRate(DefaultRefreshRate);
    connect(this, &Cadmer::MediaStarted, this, &HeapReuse::giveBackFreedSoon);
}

CadmerPlayer::~CadmerPlayer()
{
    // The encoders end with the output.
    m_encoders.reset();
    // The players stop before the widget goes; a widget placed in a window is
    // the window's to delete, and draws nothing of ours any more.
    m_layerPlayers.clear();
    m_main.reset();
    m_previous.reset();
    if (m_view) m_view->removeEventFilter(this);
    if (m_view && !m_view->parent()) delete m_view;
    else if (m_view)
        m_view->setFrame(QImage());
}

std::unique_ptr<MpvPlayer> CadmerPlayer::createMainPlayer()
{
    auto player = std::make_unique<MpvPlayer>(nullptr, m_onAir);
    player->setFramesShared(CadmerView::mayPutSharedFrames());
    player->setLevelMeter(true);
    player->setVolume(m_volume);
    MpvPlayer* p = player.get();
    connect(p, &MpvPlayer::started, this, [this, p] {
        if (p != m_main.get()) return;
        const QPointer<CadmerPlayer> alive(this);
        onMainStarted();
        // Played before its first frame was there: it plays once that frame has had its interval.
        if (alive && m_playing) startMainWhenDue();
    });
    connect(p, &MpvPlayer::ended, this, [this, p] {
        if (p == m_main.get()) onMainEnded();
    });
    connect(p, &MpvPlayer::frameReady, this, [this, p] {
        if (p != shownMainPlayer()) return;
        const QPointer<CadmerPlayer> alive(this);
        onMainFrame();
        // The media's last frame, come after its end was told: it has its own
        // interval, and the next media plays that much later. mpv draws the
        // last frame again as the player pauses after the end: that is no new
        // frame, and the next media still comes on time.
        if (alive && p == m_ending && !p->frameIsRedraw()) {
            m_handOver->start(int(frameInterval(*p)));
            startMainWhenDue();
        }
    });
    // A frame left for the next tick goes out now if the next frame comes first.
    connect(p, &MpvPlayer::frameReplacing, this, [this, p] {
        if (m_mainFrameWaits && p == shownMainPlayer()) compose(advanceDue(), false);
    });
    return player;
}

void CadmerPlayer::loadMain(const QString& source, double from, double till, const QByteArray& options)
{
    forgetCue();
    if (m_main && m_main->isShowing()) {
        std::swap(m_main, m_previous);
        rest(*m_previous);
    }
    if (!m_main) m_main = createMainPlayer();
    m_main->setTargetSize(mainTargetSize(*m_main));
    m_main->load(source, from, till, false, true, options);
}

// The cued player has been loading (and showing its first frame, off air)
// while the media before played: it only has to finish, then takes over.
bool CadmerPlayer::takeCue(const QString& source, double from, double till)
{
    if (!m_cued || m_cued != m_previous.get() || source != m_cueSource || from != m_cueFrom
        || till != m_cueTill)
        return false;
    forgetCue();
    if (m_previous->loadFailed() || (!m_previous->isLoading() && !m_previous->isLoaded())) return false;
    std::swap(m_main, m_previous);
    if (m_previous) rest(*m_previous);
    try {
        m_main->finishLoad(); // at once unless the file is still opening
    } catch (const RuntimeError&) {
        // Reported as a fresh open reports it.
        std::swap(m_main, m_previous);
        return false;
    }
    // Its first frame goes on air as soon as the caller is done (a Play that
    // follows comes first), not with a frame of the old media that is not
    // coming; the player before goes idle.
    if (m_main->isShowing()) onMainStarted();
    if (outputShown() && !m_ending) m_pending->start(0);
    return true;
}

// The player that leaves the air stops, but a media that ended plays out its sound.
void CadmerPlayer::rest(MpvPlayer& player)
{
    if (player.soundLeftMs() == 0) player.pauseWithoutWaiting();
}

// Once the player before has played out its sound it goes idle for the next source.
void CadmerPlayer::whenPreviousIsOut()
{
    if (!m_previous || m_previous.get() == m_cued || m_previous.get() == shownMainPlayer()) return;
    if (const int left = m_previous->soundLeftMs(); left > 0) {
        m_previousOut->start(left);
        return;
    }
    if (!m_cueSource.isEmpty() && !m_cued)
        startCue();
    else if (m_previous->isLoaded() || m_previous->isLoading())
        m_previous->unloadWithoutWaiting();
}

void CadmerPlayer::forgetCue()
{
    m_cued = nullptr;
    m_cueSource.clear();
}

void CadmerPlayer::unloadMain()
{
    forgetCue();
    m_unpause->stop();
    m_handOver->stop();
    m_previousOut->stop();
    m_ending = nullptr;
    if (m_main) m_main->unload();
    if (m_previous) m_previous->unload();
    requestCompose();
}

MpvPlayer* CadmerPlayer::shownMainPlayer() const
{
    if (m_ending) return m_ending;
    return m_main && (m_main->isShowing() || !m_previous) ? m_main.get() : m_previous.get();
}

int CadmerPlayer::mainVideoLayer() const
{
    return m_compositor->mainIsLayer() ? m_compositor->mainPlace() : 0;
}

MpvPlayer* CadmerPlayer::layerPlayer(int layer) const
{
    const auto it = m_layerPlayers.find(layer);
    return it == m_layerPlayers.end() ? nullptr : it->second.get();
}

// The main video standing as a layer takes that layer's source part.
QSize CadmerPlayer::mainTargetSize(const MpvPlayer& player) const
{
    const QSize rect = m_compositor->mainRect().size();
    const CompositorLayer* layer
        = m_compositor->mainIsLayer() ? m_compositor->findLayer(m_compositor->mainPlace()) : nullptr;
    return layer ? m_compositor->videoRenderSize(*layer, rect, player.videoSize()) : rect;
}

const QImage& CadmerPlayer::frame() const { return m_compositor->frame(); }

quint64 CadmerPlayer::paintedFrames() const { return m_view ? m_view->paintedFrames() : 0; }

bool CadmerPlayer::outputShown() const
{
    return (m_view && m_view->isVisible()) || !m_monitors.empty() || !m_previews.empty()
        || (m_encoders && m_encoders->active());
}

void CadmerPlayer::refreshTick()
{
    if (!outputShown() || !m_compositor->isAnimating()) {
        m_refresh->stop();
        return;
    }
    // While the video brings frames as often, they move the layers on; a tick
    // steps in only when they stop coming.
    if (videoPacesOutput() && !(m_lastAdvance.elapsed() * 2 >= m_refresh->interval() * 3)) return;
    compose(true, false);
}

void CadmerPlayer::onMainFrame()
{
    const qint64 gap = noteMainFrame();
    if (m_unpausedAt >= 0 && shownMainPlayer() == m_main.get()) noteStartLatency();
    if (!outputShown()) return;
    // Layers that move faster than the video: the next tick shows this frame
    // with them, when it surely comes before the next frame. Frames that come
    // close together (after a stall) are composed at once: none is lost.
    const bool tickFirst = m_refresh->isActive() && m_mainFrameMs > 0 && !videoPacesOutput()
        && gap * 4 >= m_mainFrameMs * 3 && m_refresh->remainingTime() * 4 < m_mainFrameMs * 3;
    if (tickFirst) {
        m_mainFrameWaits = true;
        requestCompose();
        return;
    }
    compose(advanceDue(), false);
}

qint64 CadmerPlayer::noteMainFrame()
{
    if (!m_lastMainFrame.isValid()) {
        m_lastMainFrame.start();
        return 0;
    }
    const qint64 gap = m_lastMainFrame.restart();
    if (gap > 500) return 0; // the video was paused or stopped in between
    m_mainFrameMs = m_mainFrameMs > 0 ? 0.8 * m_mainFrameMs + 0.2 * double(gap) : double(gap);
    return gap;
}

// The main video plays and brings a frame at least every 1.25 refresh intervals.
bool CadmerPlayer::videoPacesOutput() const
{
    const int interval = m_refresh->interval();
    return m_lastMainFrame.isValid() && m_mainFrameMs > 0 && m_mainFrameMs * 4 <= interval * 5
        && m_lastMainFrame.elapsed() < 2 * interval;
}

// Moving layers step at the refresh rate whatever composes the frame.
bool CadmerPlayer::advanceDue() const
{
    return !m_lastAdvance.isValid() || m_lastAdvance.elapsed() * 4 >= m_refresh->interval() * 3;
}

int CadmerPlayer::composeComesWithinMs() const
{
    if (m_refresh->isActive()) return m_refresh->interval() * 3 / 2;
    return mainVideoFlows() ? int(m_mainFrameMs * 3 / 2) + 1 : -1;
}

bool CadmerPlayer::mainVideoFlows() const
{
    return m_lastMainFrame.isValid() && m_mainFrameMs > 0 && m_lastMainFrame.elapsed() < 2 * m_mainFrameMs;
}

// A player resting on its frame (paused, at its end, drawing it again), a
// video whose frames do not flow (a still, the first frame of a media) and
// layers that step between the video's frames compose the frame again. A
// change while the frames flow goes out with the next of them.
bool CadmerPlayer::mainFrameMayStay(const MpvPlayer& player) const
{
    return player.isPaused() || player.hasEnded() || player.frameIsRedraw() || !mainVideoFlows()
        || (m_refresh->isActive() && !videoPacesOutput());
}

// Changes made together go out in one frame; while video frames or ticks
// come anyway, the change goes out with the next of them.
void CadmerPlayer::requestCompose()
{
    if (!outputShown() || m_pending->isActive()) return;
    m_pending->start(std::max(0, composeComesWithinMs()));
}

void CadmerPlayer::updateAnimation()
{
    const bool run = outputShown() && m_compositor->isAnimating();
    if (run && !m_refresh->isActive())
        m_refresh->start();
    else if (!run && m_refresh->isActive())
        m_refresh->stop();
}

// A frame that the layers changed over since they were laid into it,
// without what lay under them, is rendered again first, and composed here:
// the output composes nothing else meanwhile.
const QImage& CadmerPlayer::composeNextFrame()
{
    const quint64 composed = m_composed;
    const QImage& frame = compose(true, true);
    if (m_composed != composed) return frame;
    constexpr int RenderedWithinMs = 5000;
    QEventLoop loop;
    QTimer::singleShot(RenderedWithinMs, &loop, &QEventLoop::quit);
    connect(shownMainPlayer(), &MpvPlayer::frameReady, &loop, &QEventLoop::quit);
    m_composesHeld = true;
    loop.exec();
    m_composesHeld = false;
    return compose(true, true);
}

void CadmerPlayer::prepareFrame()
{
    if (m_view) m_compositor->setFrameSize(m_view->size());
    for (MpvPlayer* player : { m_main.get(), m_previous.get() })
        if (player) player->setTargetSize(mainTargetSize(*player));
    MpvPlayer* shown = shownMainPlayer();
    bool fresh = false;
    const QImage frame = shown ? shown->takeFrame(fresh) : QImage();
    m_compositor->setMainFrame(frame, fresh);
    if (shown && shown == m_lastComposedPlayer && shown->frameCount() > m_lastComposedFrame + 1)
        m_skipped += shown->frameCount() - m_lastComposedFrame - 1;
    if (shown != m_lastComposedPlayer || (shown && shown->frameCount() != m_lastComposedFrame)) m_frameOnAir.start();
    m_lastComposedPlayer = shown;
    m_lastComposedFrame = shown ? shown->frameCount() : 0;
    for (auto& [number, player] : m_layerPlayers) {
        CompositorLayer& layer = m_compositor->layer(number);
        if (!player->videoSize().isEmpty()) layer.videoSize = player->videoSize();
        player->setTargetSize(
            m_compositor->videoRenderSize(layer, m_compositor->layerRect(layer).size(), player->videoSize()));
        layer.video = player->frame();
    }
}

const QImage& CadmerPlayer::compose(bool advance, bool intoFrame)
{
    if (m_composesHeld) return m_compositor->frame();
    const MpvPlayer* shown = shownMainPlayer();
    const bool newMainFrame
        = shown && (shown != m_lastComposedPlayer || shown->frameCount() != m_lastComposedFrame);
    prepareFrame();
    // The layers changed over a frame laid into without what lay under them:
    // the player renders it again, and that frame carries the change.
    if (m_compositor->mainFrameSpent() && shownMainPlayer()->renderAgain()) return m_compositor->frame();
    // Only the widget shows the output: drawn straight into it, one full-frame
    // copy less, or when the main video's frame is the output, alone or with
    // the layers laid into it, put into the window as it is where it can (no
    // copy at all). The encoders take that frame then, and else a frame
    // composed for them.
    const bool encoding = m_encoders && m_encoders->active();
    const bool viewAlone = !intoFrame && m_view && m_view->isVisible() && m_monitors.empty();
    const QImage* alone = m_compositor->videoAlone();
    if (!alone && viewAlone) alone = m_compositor->layOverMain(shown && mainFrameMayStay(*shown));
    if (viewAlone && (!encoding || alone)) {
        m_view->showComposition([this](QPainter& painter) { m_compositor->draw(painter); },
            [this](QImage& store, const QPoint& origin, const QRegion& clip) {
                return m_compositor->drawInto(store, origin, clip);
            },
            alone);
    } else {
        const QImage& composed = m_compositor->compose(nullptr, false);
        if (m_view) m_view->setFrame(composed);
        for (auto& [index, window] : m_monitors)
            if (window) window->update();
    }
    for (auto& [layer, window] : m_previews)
        if (window) window->update();
    // A new frame of the main video goes to the encoders at the time it was drawn,
    // as its sound goes at the time it was heard, however long this thread took to come to it.
    if (encoding)
        m_encoders->frameComposed(
            alone ? *alone : m_compositor->frame(), newMainFrame ? shown->frameDrawnMs() : -1);
    const Compositor::Events events = advance ? m_compositor->advance() : Compositor::Events();
    if (advance) m_lastAdvance.start();
    ++m_composed;
    m_mainFrameWaits = false;
    m_pending->stop();
    updateAnimation();
    // Handlers may set layers again (or close the control), so the events go out after the frame.
    const QImage& frame = m_compositor->frame();
    const QPointer<CadmerPlayer> alive(this);
    emit frameComposed();
    for (int layer : events.passEnded)
        if (alive) emit LayerPassEnded(layer);
    for (int layer : events.scrollEnded)
        if (alive) emit LayerScrollEnded(layer);
    for (int layer : events.sequenceEnded)
        if (alive) emit SequenceEnded(layer);
    return frame;
}

bool CadmerPlayer::waitForMainFrame(int timeoutMs)
{
    auto showing = [this] { return m_main && m_main->isShowing() && !m_main->frame().isNull(); };
    if (!m_main || showing()) return showing();
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    connect(m_main.get(), &MpvPlayer::frameReady, &loop, &QEventLoop::quit);
    loop.exec();
    return showing();
}

bool CadmerPlayer::eventFilter(QObject* watched, QEvent* event)
{
    // The widget shown or resized (checked by type first: a widget going away is no CadmerView any more).
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && watched == m_view) {
        requestCompose();
        return false;
    }
    if (event->type() != QEvent::Paint) return false;
    for (auto& [index, window] : m_monitors) {
        if (window != watched) continue;
        CadmerView::paintFrame(window, m_compositor->frame());
        return true;
    }
    for (auto& [number, window] : m_previews) {
        if (window != watched) continue;
        CadmerView::paintFrame(window, m_compositor->layerSource(number));
        return true;
    }
    return false;
}

void CadmerPlayer::watch(std::map<int, QPointer<QWidget>>& windows, int key, QWidget* window)
{
    if (auto old = windows[key]) old->removeEventFilter(this);
    if (!window) {
        windows.erase(key);
        return;
    }
    windows[key] = window;
    window->installEventFilter(this);
    window->update();
    requestCompose();
}

QWidget* CadmerPlayer::widget() { return m_view; }

double CadmerPlayer::Position() const { return m_main ? m_main->position() : 0; }

void CadmerPlayer::setPosition(double seconds)
{
    untimeEntry();
    if (m_main) m_main->seek(seconds);
}

double CadmerPlayer::Duration() const { return m_main ? m_main->duration() : 0; }

QString CadmerPlayer::MediaInfo() const
{
    return m_main && m_main->isLoaded() ? m_source + m_main->mediaInfo() : QString();
}

// Output mode, audio routing, output option, news option and reference width
// chose among the outputs of the hardware the control once drove; this output
// is the widget and mpv's audio output, which nothing of them changes.
void CadmerPlayer::setOutputMode(int) { }
void CadmerPlayer::setAudioRouting(int) { }
void CadmerPlayer::setOutputOption(bool) { }
void CadmerPlayer::setNewsOption(int) { }
void CadmerPlayer::setReferenceWidth(int) { }

void CadmerPlayer::setRefreshRate(int framesPerSecond)
{
    const int rate = framesPerSecond > 0 ? framesPerSecond : DefaultRefreshRate;
    m_compositor->setRefreshRate(rate);
    m_refresh->setInterval(1000 / rate);
    if (m_encoders) m_encoders->setRate(rate);
}

void CadmerPlayer::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    for (MpvPlayer* player : { m_main.get(), m_previous.get() })
        if (player) player->setVolume(m_volume);
    for (auto& [number, player] : m_layerPlayers)
        player->setVolume(m_volume);
}

void CadmerPlayer::setInputInterlaced(int interlaced) { m_inputInterlaced = interlaced; }

void CadmerPlayer::Open(const QString& source, double from, double till, int)
{
    m_playing = false;
    m_entryTimed = false;
    m_startPending = false;
    m_source = source;
    m_from = from;
    m_till = till;
    m_compositor->setMainPlace(Input1VideoLayer, false);
    // "-1" empties the main source before a capture input starts on it.
    if (source == QLatin1String("-1") || source.isEmpty()) {
        unloadMain();
        return;
    }
    // What Cue opened ahead needs no look at the disk: the change costs no frame.
    if (!takeCue(source, from, till)) loadMain(localPath(source), from, till, {});
    m_startPending = true;
}

void CadmerPlayer::Cue(const QString& source, double from, double till)
{
    if (source.isEmpty() || source == QLatin1String("-1") || !m_main) return;
    if (source == m_cueSource && from == m_cueFrom && till == m_cueTill) return;
    forgetCue();
    m_cueSource = source;
    m_cueFrom = from;
    m_cueTill = till;
    // Until the source opened last shows, the player before is still on air,
    // and so it is while the media before holds its last frame (mpv may tell
    // the end before that frame reaches us, and a new source drops it): the
    // cue waits for them.
    if (m_main->isShowing() && (!m_ending || m_ending == m_main.get())) startCue();
}

// The player that is not on air opens the cued source.
void CadmerPlayer::startCue()
{
    if (m_previous && m_previous->soundLeftMs() > 0) {
        m_previousOut->start(m_previous->soundLeftMs());
        return;
    }
    if (!m_previous) m_previous = createMainPlayer();
    m_previous->setTargetSize(mainTargetSize(*m_previous));
    try {
        m_previous->loadAhead(localPath(m_cueSource), m_cueFrom, m_cueTill);
    } catch (const RuntimeError&) {
        forgetCue(); // a missing file is reported when it is opened
        return;
    }
    m_cued = m_previous.get();
}

void CadmerPlayer::Play()
{
    if (!m_main || !m_main->isLoaded()) return;
    if (m_main->hasEnded()) m_main->seek(m_from);
    m_playing = true;
    startMainWhenDue();
    if (m_main->isShowing()) onMainStarted();
}

// A player paused on the first frame of its media plays that frame's sound
// from the moment it plays, and shows the next frame an interval later: it
// plays as that frame goes on air, after the last frame of the media before,
// so that picture and sound start together. It is told ahead by the time its
// frames come late: a cued player, while the last frame of the media before
// holds the air, that much (and a little more, for its sound to meet the old
// one's) before its first frame goes on air. A media
// played before its first frame is there (opened without a cue) stays paused
// until that frame arrives, or it would play on past it while the frame is
// on its way to the output; a source that shows no frame while paused (a
// stream) plays after a while anyway. A first frame that went on air late for
// the channel's time is held that much less.
void CadmerPlayer::startMainWhenDue()
{
    constexpr int FirstFrameWaitMs = 1000;
    // The new entry's sound is started this much over the old one's end,
    // into its own 5 ms fade-in (MpvPlayer): mpv's start of the sound and the
    // timer may each come a millisecond or so late, and the two still meet.
    constexpr double SoundOverlapMs = 3;
    // How late the frames come before that is measured (1.5-2.5 ms here).
    constexpr double UnmeasuredStartLatencyMs = 2;
    m_unpause->stop();
    if (!m_playing || !m_main) return;
    if (m_ending) {
        if (m_main->isShowing() && m_main->playsInTime() && m_handOver->isActive()) {
            const double latency = m_startLatency > 0 ? m_startLatency : UnmeasuredStartLatencyMs;
            const double ahead = std::min(latency, frameInterval(*m_main)) + SoundOverlapMs;
            m_unpause->start(std::max(0, m_handOver->remainingTime() - int(std::lround(ahead))));
        }
        return;
    }
    if (!outputShown()) {
        playMain();
        return;
    }
    if (!m_main->isShowing()) {
        m_unpause->start(FirstFrameWaitMs);
        return;
    }
    const double interval = frameInterval(*m_main);
    const double onAirFor = mainFrameOnAir() ? m_frameOnAir.nsecsElapsed() / 1e6 : 0;
    if (!m_entryTimed) timeEntry(channelMs() - onAirFor, interval);
    const double hold = std::clamp(interval - m_firstFrameLate, interval / 2, interval * 5 / 4);
    m_firstFrameLate = 0;
    const int rest = int(std::lround(hold - onAirFor - interval - std::min(m_startLatency, interval)));
    if (rest > 0) m_unpause->start(rest);
    else playMain();
}

// A player that plays already (ahead of its first frame's going on air) keeps on.
void CadmerPlayer::playMain()
{
    if (m_main->isPaused()) {
        m_unpausedAt = channelMs();
        m_framesSinceUnpause = 0;
    }
    m_main->setPausedWithoutWaiting(false);
}

// Played from a paused frame, mpv shows the following frames an interval
// apart from the play on: how late they come on air, the first of them often
// later than the rest (it waits for the decoder); the least of the first
// three is the video's own lag.
void CadmerPlayer::noteStartLatency()
{
    constexpr int Measured = 3;
    const double interval = frameInterval(*m_main);
    const double lag = channelMs() - m_unpausedAt - (m_framesSinceUnpause + 1) * interval;
    m_leastLag = m_framesSinceUnpause == 0 ? lag : std::min(m_leastLag, lag);
    if (++m_framesSinceUnpause < Measured) return;
    const double unpausedAt = std::exchange(m_unpausedAt, -1);
    const bool afresh = std::exchange(m_entryStartsAfresh, false);
    if (m_leastLag < 0 || m_leastLag > interval) return; // the video stalled in between
    m_startLatency = m_startLatency > 0 ? 0.7 * m_startLatency + 0.3 * m_leastLag : m_leastLag;
    // An entry that keeps no time from the one before starts where its frames' pace says.
    if (afresh && m_entryStart >= 0) m_entryStart = unpausedAt + m_leastLag;
}

double CadmerPlayer::channelMs() const { return m_channelClock.nsecsElapsed() / 1e6; }

// The entry's time on the channel starts when the one before ended, as long
// as its first frame came near then; later (the queue stood still for a
// report, a slot, the operator) it starts afresh when its first frame went on air.
void CadmerPlayer::timeEntry(double firstFrameOnAir, double interval)
{
    constexpr double CatchUpMs = 250;
    m_entryTimed = true;
    const double due = std::exchange(m_nextEntryDue, -1);
    const double late = firstFrameOnAir - due;
    const bool inTime = due >= 0 && late > -interval && late < CatchUpMs;
    m_entryStart = inTime ? due : firstFrameOnAir;
    m_entryStartsAfresh = !inTime;
    m_firstFrameLate = inTime ? late : 0;
    const double till = m_till > 0 ? m_till : m_main->duration();
    m_entryLength = (till - m_from) * 1000;
    if (m_entryLength <= 0) m_entryStart = -1; // a picture or a stream keeps no time
}

// Stopped or moved, the entry no longer ends when its length says.
void CadmerPlayer::untimeEntry()
{
    m_entryTimed = true;
    m_entryStartsAfresh = false;
    m_entryStart = -1;
    m_firstFrameLate = 0;
}

// The media's own rate; frames that come faster (media played untimed) or a
// rate that is none (pictures) are held as long as frames arrive.
double CadmerPlayer::frameInterval(const MpvPlayer& player) const
{
    constexpr double SlowestVideoMs = 100;
    const double own = player.frameInterval();
    if (own <= 0 || own > SlowestVideoMs) return std::min(m_mainFrameMs, SlowestVideoMs);
    return m_mainFrameMs > 0 ? std::min(own, m_mainFrameMs) : own;
}

void CadmerPlayer::Stop()
{
    m_unpause->stop();
    untimeEntry();
    if (m_main) m_main->setPaused(true);
    m_playing = false;
}

void CadmerPlayer::onMainStarted()
{
    if (m_ending) return; // the media before is still on air
    // The new picture is on air: the player before goes idle for the next source.
    if (m_previous) {
        whenPreviousIsOut();
    } else if (!m_cueSource.isEmpty() && !m_cued) {
        startCue();
    } else {
        QTimer::singleShot(0, this, [this] {
            if (!m_previous) m_previous = createMainPlayer();
        });
    }
    if (!m_playing || !m_startPending) return;
    m_startPending = false;
    emit MediaStarted();
}

void CadmerPlayer::onMainEnded()
{
    m_playing = false;
    m_nextEntryDue = m_entryStart >= 0 ? m_entryStart + m_entryLength : -1;
    const QPointer<CadmerPlayer> alive(this);
    holdLastFrame();
    if (alive && m_till > 0) emit RangeEnded();
    if (alive) raiseMediaEnded(-1);
}

// The end is told as the last frame arrives: it goes on air now if it waited
// for a tick, and whatever opens next shows after its interval, so that the
// channel keeps the media's time.
void CadmerPlayer::holdLastFrame()
{
    if (!outputShown() || m_ending || !m_main) return;
    const QPointer<CadmerPlayer> alive(this);
    // A last frame not on air yet (it waited for a tick, or the UI thread came
    // to it late) goes out now, and has its interval from now.
    if (m_mainFrameWaits || !mainFrameOnAir()) compose(advanceDue(), false);
    if (!alive || !m_main || !mainFrameOnAir()) return;
    // mpv tells the end once it has handed the last frame to the render thread,
    // which mostly delivers it before the end: then the frame on air has the
    // rest of its interval. On a busy machine it may come after: until it has,
    // the frame on air holds until half an interval after the next is due (and
    // the last has its own interval when it comes).
    const qint64 interval = qint64(frameInterval(*m_main));
    const qint64 rest = std::max<qint64>(interval - m_frameOnAir.elapsed(), 0)
        + (m_main->lastFrameShown() ? 0 : interval / 2);
    m_ending = m_main.get();
    m_handOver->start(int(rest));
}

bool CadmerPlayer::mainFrameOnAir() const
{
    return m_main && m_frameOnAir.isValid() && m_lastComposedPlayer == m_main.get()
        && m_lastComposedFrame == m_main->frameCount();
}

void CadmerPlayer::handOver()
{
    m_ending = nullptr;
    if (!m_main) return;
    const QPointer<CadmerPlayer> alive(this);
    if (outputShown()) compose(advanceDue(), false);
    if (!alive || !m_main) return;
    startMainWhenDue();
    if (m_main->isShowing()) onMainStarted();
}

void CadmerPlayer::SetMonitorWindow(int index, QWidget* window) { watch(m_monitors, index, window); }

void CadmerPlayer::placePicture(int number, const QImage& picture, int x, int y, int alpha)
{
    stopLayerVideo(number);
    CompositorLayer& layer = resetLayer(number, x, y, alpha);
    layer.kind = picture.isNull() ? CompositorLayer::Kind::Empty : CompositorLayer::Kind::Picture;
    layer.picture = picture;
}

CompositorLayer& CadmerPlayer::resetLayer(int number, int x, int y, int alpha)
{
    requestCompose();
    CompositorLayer& layer = m_compositor->layer(number);
    layer.picture = QImage();
    layer.keyColour = -1;
    layer.given = QImage();
    layer.sequence.clear();
    layer.position = QPointF(x, y);
    layer.size = QSize(-1, -1);
    layer.reference = QSize();
    layer.alpha = std::clamp(alpha, 0, 255);
    layer.xStep = layer.yStep = 0;
    layer.moving = false;
    return layer;
}

void CadmerPlayer::SetTextLayer(int layer, const QString& text, int x, int y, const QString& fontName,
    double fontSize, bool bold, bool italic, int colour, int opacity, int, int)
{
    placePicture(layer, CompositorPictures::text(text, fontName, fontSize, bold, italic, colour), x, y,
        opacity < 0 ? 255 : opacity);
}

void CadmerPlayer::SetPictureLayer(
    int number, const QImage& picture, int x, int y, int keyColour, int alpha, int xStep, int yStep)
{
    // The same picture again (a fade in steps) is keyed once.
    const CompositorLayer* before = m_compositor->findLayer(number);
    const bool again = before && before->kind == CompositorLayer::Kind::Picture && !picture.isNull()
        && before->given.cacheKey() == picture.cacheKey() && before->keyColour == keyColour;
    placePicture(number, again ? before->picture : Compositor::keyed(picture, keyColour), x, y, alpha);
    CompositorLayer& layer = m_compositor->layer(number);
    layer.keyColour = keyColour;
    layer.given = picture;
    layer.xStep = xStep;
    layer.yStep = yStep;
    layer.moving = !picture.isNull() && (xStep != 0 || yStep != 0);
}

void CadmerPlayer::SetSequenceLayer(int number, const QString& pattern, int x, int y, int keyColour, int alpha, int loop)
{
    placePicture(number, {}, x, y, alpha);
    if (pattern.isEmpty()) return;
    CompositorLayer& layer = m_compositor->layer(number);
    layer.keyColour = keyColour;
    layer.sequence = CompositorPictures::sequence(localPattern(pattern), keyColour);
    layer.kind = layer.sequence.isEmpty() ? CompositorLayer::Kind::Empty : CompositorLayer::Kind::Sequence;
    layer.loop = loop != 0;
    layer.sequenceTicks = 0;
    layer.sequenceIndex = 0;
    layer.sequenceEnded = false;
}

// A window's contents replace what the layer showed; its place, size, source
// part, opacity and keys stay as the family's own placement set them.
void CadmerPlayer::SetWindowLayer(int number, QWidget* window)
{
    if (!window) {
        placePicture(number, {}, 0, 0, 255);
        return;
    }
    QImage contents = CompositorPictures::window(window);
    CompositorLayer& layer = m_compositor->layer(number);
    // Unchanged contents (a still banner, a paused movie) cost no keying and no new frame.
    if (layer.kind == CompositorLayer::Kind::Picture && !contents.isNull() && contents == layer.given) return;
    stopLayerVideo(number);
    layer.sequence.clear();
    layer.picture = Compositor::keyed(contents, layer.keyColour);
    layer.given = std::move(contents);
    layer.kind = layer.picture.isNull() ? CompositorLayer::Kind::Empty : CompositorLayer::Kind::Picture;
    requestCompose();
}

void CadmerPlayer::SetLayerAlpha(int layer, int alpha)
{
    m_compositor->layer(layer).alpha = std::clamp(alpha, 0, 255);
    requestCompose();
}

void CadmerPlayer::SetVideoRect(int x, int y, int width, int height)
{
    m_compositor->setVideoRect(QRect(x, y, width, height));
    requestCompose();
}

void CadmerPlayer::GetAudioLevels(int& left, int& right)
{
    left = right = 0;
    if (m_main) m_main->audioLevels(left, right);
}

void CadmerPlayer::startLayerVideo(int number, const QString& source, bool loop, const QByteArray& options)
{
    auto& player = m_layerPlayers[number];
    if (!player) {
        player = std::make_unique<MpvPlayer>(nullptr, m_onAir);
        if (number == ClipLayer) {
            connect(player.get(), &MpvPlayer::ended, this, [this] { raiseMediaEnded(ClipLayer); });
            connect(player.get(), &MpvPlayer::started, this, [this] { emit MediaStarted(); });
        }
        connect(player.get(), &MpvPlayer::frameReady, this, &CadmerPlayer::requestCompose);
    }
    player->setVolume(m_volume);
    try {
        player->load(source, 0, 0, loop, false, options);
    } catch (const RuntimeError&) {
        stopLayerVideo(number);
        m_compositor->layer(number).kind = CompositorLayer::Kind::Empty;
        throw;
    }
}

void CadmerPlayer::stopLayerVideo(int number)
{
    m_layerPlayers.erase(number);
    if (const CompositorLayer* layer = m_compositor->findLayer(number);
        layer && layer->kind == CompositorLayer::Kind::Video) {
        CompositorLayer& video = m_compositor->layer(number);
        video.video = QImage();
        video.videoSize = QSize();
    }
}

// Video layers are keyed with SetChromaKey; a key colour of 0 passed with a
// stream or capture means none, as it does for the calls that empty a layer.
void CadmerPlayer::SetMediaLayer(int number, const QString& file, int x, int y, int keyColour, int alpha, int loop)
{
    if (file.isEmpty()) {
        placePicture(number, {}, x, y, alpha);
        return;
    }
    CompositorLayer& layer = resetLayer(number, x, y, alpha);
    startLayerVideo(number, localPath(file), loop != 0, {});
    layer.kind = CompositorLayer::Kind::Video;
    if (keyColour > 0) {
        layer.chromaColour = keyColour;
        layer.chromaTolerance = 0;
    }
}

void CadmerPlayer::SetLayerRect(int number, int x, int y, int width, int height, int sourceWidth, int sourceHeight)
{
    CompositorLayer& layer = m_compositor->layer(number);
    layer.position = QPointF(x, y);
    if (width != -1) layer.size.setWidth(width);
    if (height != -1) layer.size.setHeight(height);
    layer.reference = QSize(std::max(0, sourceWidth), std::max(0, sourceHeight));
    requestCompose();
}

void CadmerPlayer::SetChromaKey(int number, int keyColour, int tolerance)
{
    requestCompose();
    if (number == -1) {
        m_compositor->setMainChromaKey(keyColour, tolerance);
        return;
    }
    CompositorLayer& layer = m_compositor->layer(number);
    layer.chromaColour = keyColour;
    layer.chromaTolerance = tolerance;
}

// The news-line renderer's end-point command: our news-line pictures arrive
// whole, so the compositor has nothing to adjust for it.
void CadmerPlayer::LayerCommand(int, const QString&, double, int, int, int, int, int, int, int, int) { }

void CadmerPlayer::Close()
{
    m_playing = false;
    m_startPending = false;
    m_compositor->setMainPlace(Input1VideoLayer, false);
    unloadMain();
    while (!m_layerPlayers.empty())
        placePicture(m_layerPlayers.begin()->first, {}, 0, 0, 255);
}

void CadmerPlayer::StartCapture(int card, int input, int width, int height, int audioCard, int)
{
    const QString address = captureAddress(card);
    forgetCue();
    untimeEntry(); // a live input keeps no entry's time
    m_source = address;
    m_from = m_till = 0;
    m_compositor->setMainPlace(Input1VideoLayer, true);
    loadMain(address, 0, 0, captureOptions(input, width, height, audioCard, m_inputInterlaced == 1));
    m_playing = false;
    m_startPending = true;
}

void CadmerPlayer::SetCaptureLayer(int number, int card, int input, int width, int height, int x, int y,
    int keyColour, int alpha, int, int, int, int)
{
    if (card < 0) {
        placePicture(number, {}, x, y, alpha);
        return;
    }
    CompositorLayer& layer = resetLayer(number, x, y, alpha);
    startLayerVideo(number, captureAddress(card), false, captureOptions(input, width, height, -1, m_inputInterlaced == 1));
    layer.kind = CompositorLayer::Kind::Video;
    layer.videoSize = QSize(width, height);
    // Shown at the size asked for, whatever size the device delivers.
    if (width > 0 && height > 0) layer.size = QSize(width, height);
    if (keyColour > 0) {
        layer.chromaColour = keyColour;
        layer.chromaTolerance = 0;
    }
}

void CadmerPlayer::SetLayerPreviewWindow(int layer, QWidget* window) { watch(m_previews, layer, window); }

QString CadmerPlayer::DeviceList(int kind)
{
    return CadmerDevices::listText(kind == 0 ? CadmerDevices::videoInputs() : CadmerDevices::audioInputs());
}

// Streaming and recording of the output arrive with the streaming login.
OutputEncoders& CadmerPlayer::encoders()
{
    if (!m_encoders) {
        const auto lastFrame = [this]() -> const QImage& {
            if (m_compositor->frame().isNull()) compose(false, true);
            return m_compositor->frame();
        };
        m_encoders = std::make_unique<OutputEncoders>(lastFrame, 1000 / std::max(1, m_refresh->interval()));
    }
    return *m_encoders;
}

// The streaming profile is the old player's own file; the encoders need none.
void CadmerPlayer::StartStreamServer(int port, const QString&)
{
    if (port < 0 || port > 65535) raiseError(Err::InvalidCall);
    encoders().serve(quint16(port));
    requestCompose();
}

void CadmerPlayer::StartRecording(const QString& target, const QString&, const QString&)
{
    encoders().record(target);
    requestCompose();
}

void CadmerPlayer::StartStreamPush(const QString& server, const QString&, const QString&, const QString&)
{
    encoders().push(server);
    requestCompose();
}
