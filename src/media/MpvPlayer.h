#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;
class MpvRenderThread;

// One libmpv player rendering through the software render API. mpv runs its
// own threads; its events are handed to the UI thread, and frames are
// rendered at the target size on a render thread of the player's own and
// handed to the UI thread in order. Between two media the last frame of the
// old one stays until the new one's first frame is ready. A dropped player
// ends behind the UI thread (MpvTeardown).
class MpvPlayer : public QObject {
    Q_OBJECT

public:
    // A player of the output (`onAir`) plays into the output's sink.
    explicit MpvPlayer(QObject* parent = nullptr, bool onAir = false);
    ~MpvPlayer() override;

    // Options every player gets, given as mpv names and values (tests pass
    // ao=null and untimed=yes). Applies to players created afterwards.
    static void setGlobalOptions(const QList<std::pair<QByteArray, QByteArray>>& options);
    // The sound filters (an mpv filter list; empty: none) of each media an
    // output's player loads, given its source, play range and whether it is
    // loaded ahead (while another plays) or to play now: in place before its
    // first sound is played.
    using SoundFilters = std::function<QByteArray(const QString& source, double from, double till, bool ahead)>;
    static void setOnAirSoundFilters(SoundFilters filters);
    // The output's players that hold `source` paused (loaded ahead, not
    // played yet) take their sound filters anew: what they are has changed.
    static void renewOnAirSoundFilters(const QString& source);
    // The output's players that play `source` now give `command` with
    // `argument` to the filters of their sound filter `label` that take it,
    // as they play (mpv's af-command); how many were told.
    static int commandOnAirSoundFilter(
        const QString& source, const QByteArray& label, const QByteArray& command, const QByteArray& argument);
    // What the sound filter `label` of an output's player put on the sound of
    // `source` last (mpv's af-metadata, key to value): of a player that holds
    // it now, one that plays it no more first; else as it stood when the
    // player left it (loaded another media, unloaded, ended), for a label
    // asked to be kept. Empty: none.
    // An output's player plays a media now (loaded, neither paused nor ended).
    static bool onAirSounding();
    using SoundMetadata = QHash<QByteArray, QByteArray>;
    static SoundMetadata onAirSoundMetadata(const QString& source, const QByteArray& label);
    static void keepOnAirSoundMetadata(const QByteArray& label);

    // Loads `source` (a local file, an address, or an av:// device) with the
    // play range from/till (0 = start/end) and waits until it is loaded;
    // raises error 53 for a missing local file and 5 for media that cannot
    // be opened. Addresses are not waited for: a failure arrives as `ended`.
    void load(const QString& source, double from, double till, bool loop, bool paused,
        const QByteArray& extraOptions = {});
    // Starts loading `source` paused at `from` and returns at once; its first
    // frame is decoded while whatever else plays. Raises error 53 for a missing
    // local file; anything else shows in isLoaded/loadFailed.
    void loadAhead(const QString& source, double from, double till);
    // Waits until the load started last is done; raises error 5 when it failed.
    void finishLoad();
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_loadFailed; }
    // The source of the load started last (empty after unload).
    QString source() const { return m_source; }
    void unload();
    // Unloads without waiting for mpv (the UI thread stays free while a new
    // media starts elsewhere); a later load waits for it to be done.
    void unloadWithoutWaiting();
    void setPaused(bool paused);
    // Pauses without waiting for mpv; the frame on show stays.
    void pauseWithoutWaiting();
    void setPausedWithoutWaiting(bool paused);
    bool isPaused() const;
    // After the end of its media the player plays out the sound its audio
    // output holds for this long still (0: none is left); pausing it, seeking
    // or loading cuts that sound.
    int soundLeftMs() const;
    // Every frame of the media's play range has been on `frame()` (true when
    // its frame rate does not tell how many there are).
    bool lastFrameShown() const;
    // Frames show at their times (not as fast as they decode, as tests play).
    bool playsInTime() const;
    bool isLoaded() const { return m_loaded; }
    bool hasEnded() const { return m_ended; }
    // A frame of the loaded media is on `frame()`.
    bool isShowing() const { return m_showing; }
    double position() const;
    void seek(double seconds);
    double duration() const;
    // The picture size of the loaded media (empty before it is known).
    QSize videoSize() const { return m_videoSize; }
    // How long each frame of the loaded media shows, in ms, as its container
    // tells (0 before it is known).
    double frameInterval() const { return m_frameInterval; }
    // Items about the loaded media, each led by "%".
    QString mediaInfo() const;
    void setVolume(int volume);
    // Measures the audio levels (set before load).
    void setLevelMeter(bool on);
    void audioLevels(int& left, int& right) const;

    void setTargetSize(QSize size);
    // Renders frames into memory the X server can read straight from (for a
    // window that shows them as they are).
    void setFramesShared(bool shared);
    // Renders the frame on show again: it comes as a new frame, drawn again
    // (`frameIsRedraw`), or the next frame of the media where that is due.
    // False when no frame of the loaded media shows.
    bool renderAgain();
    QSize targetSize() const { return m_size; }
    // The newest frame at the target size (null before the first one).
    const QImage& frame() const { return m_frame; }
    // The newest frame for the output to compose; `fresh` the first time it
    // is taken, when nobody has read it yet and the output may lay its layers
    // into it.
    const QImage& takeFrame(bool& fresh)
    {
        fresh = m_frameCount != m_frameTaken && !m_frame.isNull();
        m_frameTaken = m_frameCount;
        return m_frame;
    }
    // Frames mpv dropped (decoder and output) in the media loaded now.
    qint64 droppedFrames() const;
    // Counts the frames shown on `frame()` since creation.
    quint64 frameCount() const { return m_frameCount; }
    // The frame shown last is the one before it drawn again, not a new video frame.
    bool frameIsRedraw() const { return m_frameIsRedraw; }
    // When the frame on `frame()` was drawn, in ms of the steady clock: a
    // frame of playing media is drawn at its time, as its sound is heard.
    qint64 frameDrawnMs() const { return m_frameDrawnMs; }

signals:
    // The first frame of the loaded media is ready.
    void started();
    // Playback reached the end of the media or of its play range, or a stream failed.
    void ended();
    // A new frame is on `frame()`; each frame of the media comes once, in
    // order, and mpv may draw the one on its output again (`frameIsRedraw`).
    void frameReady();
    // The frame on `frame()` is about to give way to the next one.
    void frameReplacing();

private:
    QByteArray soundFilters(const QString& source, double from, double till, bool ahead) const;
    SoundMetadata soundMetadata(const QByteArray& label) const;
    // Before the player leaves its media: the kept labels' metadata.
    void keepSoundMetadata();
    void startLoad(const QString& source, double from, double till, bool loop, bool paused,
        const QByteArray& extraOptions, bool ahead = false);
    void takeLoadReply(const mpv_event& event);
    void checkLoad();
    void handleEvent(const mpv_event& event);
    void drainEvents();
    void clearMedia();
    void readVideoSize();
    void updateRenderSize();
    // Starts a new media: frames rendered for the one before are dropped.
    void nextGeneration();
    void takeFrame(const QImage& image, quint64 generation, bool redraw, qint64 drawnMs);
    // The end is told after the media's last frame: mpv tells it once that
    // frame is rendered, which may be before it has reached frame().
    void endAfterLastFrame();
    void show(const QImage& image);
    // The loaded media's start lies at or past its end, which mpv, unpaused
    // there, may never tell: the end is ours to tell. And a still picture
    // shows for ever: with a play range it ends when the range has played.
    void noteWhereLoadStarts();
    // How long a still picture's play range lasts; -1 for none.
    qint64 pictureRangeMs() const;
    void playingChanged(bool playing);
    // Before the player's pause is set.
    void notePause(bool paused);
    bool soundsOut() const;
    void endNow();
    void scheduleWakeup();
    static void onWakeup(void* self);

    mpv_handle* m_mpv = nullptr;
    bool m_onAir = false;
    mpv_render_context* m_render = nullptr;
    std::unique_ptr<MpvRenderThread> m_renderer;
    quint64 m_generation = 0;
    QImage m_frame;
    QSize m_size;
    QSize m_videoSize;
    double m_frameInterval = 0;
    bool m_loaded = false;
    bool m_restarted = false; // mpv reported the start of the loaded media
    bool m_showing = false;
    bool m_ended = false;
    double m_from = 0, m_till = 0; // the play range of the load started last
    bool m_startsAtEnd = false;
    bool m_endDecided = false; // the end was told by us, not by mpv
    bool m_stillPicture = false;
    qint64 m_pictureLeftMs = -1; // of a still picture's play range; -1: it has none
    QTimer m_pictureEnd;
    QTimer m_soundTail; // pauses the player once the sound of its ended media is out
    quint64 m_endGeneration = 0; // the generation whose end waits for its last frame (0: none)
    bool m_paused = true;
    // Its audio output was paused after it played, before it had played out.
    bool m_pausedAfterPlaying = false;
    QByteArray m_audioOutput; // mpv's audio output driver now ("null", "pulse", ...; empty: none open)
    bool m_levelMeter = false;
    bool m_unloading = false; // an unload sent without waiting is not done yet
    bool m_loading = false; // a load was sent and is not done yet
    bool m_loadFailed = false;
    quint64 m_lastReply = 2; // reply numbers of loads, above the fixed ones
    quint64 m_loadReply = 0; // the reply the pending load waits for
    // Playlist entries: of the pending load, started, loaded and failed last.
    qint64 m_loadEntry = -1;
    qint64 m_startedEntry = -1;
    qint64 m_loadedEntry = -1;
    qint64 m_failedEntry = -1;
    QString m_source;
    QStringList m_devices; // every capture device loaded, busy until the player has ended
    quint64 m_frameCount = 0;
    quint64 m_frameTaken = 0;
    bool m_frameIsRedraw = false;
    qint64 m_frameDrawnMs = 0;
    qint64 m_mediaFrames = 0; // new frames of the loaded media shown since it started
    std::atomic_bool m_wakeupPending { false };
};
