#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>

struct mpv_handle;
struct mpv_render_context;
struct mpv_event;

// One libmpv player rendering through the software render API. mpv runs its
// own threads; its events and "frame ready" wake-ups are handed to the UI
// thread, where frames are rendered into `frame()` at the target size. Between
// two media the last frame of the old one stays until the new one's first
// frame is ready.
class MpvPlayer : public QObject {
    Q_OBJECT

public:
    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

    // Options every player gets, given as mpv names and values (tests pass
    // ao=null and untimed=yes). Applies to players created afterwards.
    static void setGlobalOptions(const QList<std::pair<QByteArray, QByteArray>>& options);

    // Loads `source` (a local file, an address, or an av:// device) with the
    // play range from/till (0 = start/end) and waits until it is loaded;
    // raises error 53 for a missing local file and 5 for media that cannot
    // be opened. Addresses are not waited for: a failure arrives as `ended`.
    void load(const QString& source, double from, double till, bool loop, bool paused,
        const QByteArray& extraOptions = {});
    void unload();
    void setPaused(bool paused);
    bool isPaused() const;
    bool isLoaded() const { return m_loaded; }
    bool hasEnded() const { return m_ended; }
    // A frame of the loaded media is on `frame()`.
    bool isShowing() const { return m_showing; }
    double position() const;
    void seek(double seconds);
    double duration() const;
    // The picture size of the loaded media (empty before it is known).
    QSize videoSize() const { return m_videoSize; }
    // Items about the loaded media, each led by "%".
    QString mediaInfo() const;
    void setVolume(int volume);
    // Measures the audio levels (set before load).
    void setLevelMeter(bool on);
    void audioLevels(int& left, int& right) const;

    void setTargetSize(QSize size);
    QSize targetSize() const { return m_size; }
    // The newest frame at the target size (null before the first one).
    const QImage& frame() const { return m_frame; }
    // Frames mpv dropped (decoder and output) in the media loaded now.
    qint64 droppedFrames() const;
    // Counts frames rendered since creation.
    quint64 frameCount() const { return m_frameCount; }
    // Serves pending mpv events and renders a waiting frame now.
    void serve();

signals:
    // The first frame of the loaded media is ready.
    void started();
    // Playback reached the end of the media or of its play range, or a stream failed.
    void ended();
    void frameReady();

private:
    void handleEvent(const mpv_event& event);
    void drainEvents();
    void renderIfReady();
    void readVideoSize();
    void render();
    void renderDiscarded();
    bool renderInto(QImage& target);
    void scheduleWakeup();
    void scheduleRender();
    static void onWakeup(void* self);
    static void onRenderUpdate(void* self);

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    QImage m_frame;
    QImage m_spare; // the frame before, while the compositor still holds it
    QImage m_scratch;
    QSize m_size;
    QSize m_videoSize;
    bool m_loaded = false;
    bool m_showing = false;
    bool m_ended = false;
    bool m_paused = true;
    bool m_levelMeter = false;
    QString m_source;
    quint64 m_frameCount = 0;
    std::atomic_bool m_wakeupPending { false };
    std::atomic_bool m_renderPending { false };
};
