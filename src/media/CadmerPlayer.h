#pragma once

#include "media/Cadmer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <map>
#include <memory>

class Compositor;
struct CompositorLayer;
class CadmerView;
class MpvPlayer;
class OutputEncoders;
class QTimer;

// The real player control: libmpv plays the main video and the media and
// capture layers; our compositor lays every layer over the main video into
// the frame that the control's widget, the monitor windows and the layer
// previews show. The output is composed only when it changes: for each frame
// of the main video, RefreshRate times a second while pictures move or
// sequences run and the video brings fewer frames, and once after any other
// change; an idle control composes nothing. While only its own widget shows
// the output, the composition is drawn straight into that widget.
// The main video alternates between two players, so that the next source
// opens on an idle one (ahead of time with Cue) while the last frame of the
// one before stays on air. The main video lies over live input 1's
// backgrounds (layers 1, 2); a capture started as the main source is input
// 1's video, layer 3, until the next Open: that layer's rectangle, opacity and
// chroma key apply to it.
class CadmerPlayer : public Cadmer {
    Q_OBJECT

public:
    // The output's player (`onAir`) plays its sound into the output's sink,
    // which the recording and the streams carry; any other plays on the
    // sound device as the operator's previews do.
    explicit CadmerPlayer(QObject* parent = nullptr, bool onAir = false);
    ~CadmerPlayer() override;

    // Composes the next output frame into `frame()` now; tests drive the
    // output frame by frame with it.
    const QImage& composeNextFrame();
    // The frame composed last for the monitor windows or composeNextFrame.
    const QImage& frame() const;
    // Waits, serving events, until the main video shows a frame of the media
    // opened last; false after `timeoutMs`.
    bool waitForMainFrame(int timeoutMs);
    // The main video's player, of the source opened last (nullptr before the first Open).
    MpvPlayer* mainVideoPlayer() const { return m_main.get(); }
    // The main video's player whose frame is on air: the last one opened once it shows.
    MpvPlayer* shownMainPlayer() const;
    // Output frames composed, frames of the main video that never reached one,
    // and paintings of the control's widget.
    quint64 composedFrames() const { return m_composed; }
    quint64 skippedMainFrames() const { return m_skipped; }
    quint64 paintedFrames() const;
    // The player Cue opened the next source on, until it goes on air (else nullptr).
    MpvPlayer* cuedPlayer() const { return m_cued; }
    // The layer whose video the main source is (a capture started on it), else 0.
    int mainVideoLayer() const;
    // The player of a media or capture layer (nullptr when there is none).
    MpvPlayer* layerPlayer(int layer) const;
    // The recording, push and stream server of the output (nullptr before the first).
    OutputEncoders* outputEncoders() const { return m_encoders.get(); }
    // The same, made at the first call: the encoders of another room (the HLS) join them.
    OutputEncoders& encoders();

    QWidget* widget() override;
    double Position() const override;
    void setPosition(double seconds) override;
    double Duration() const override;
    QString MediaInfo() const override;
    void setOutputMode(int mode) override;
    void setRefreshRate(int framesPerSecond) override;
    void setAudioRouting(int routing) override;
    void setVolume(int volume) override;
    void setOutputOption(bool option) override;
    void setNewsOption(int option) override;
    void setInputInterlaced(int interlaced) override;
    void setReferenceWidth(int width) override;
    void Open(const QString& source, double from, double till, int flags) override;
    void Cue(const QString& source, double from, double till) override;
    void Play() override;
    void Stop() override;
    void SetMonitorWindow(int index, QWidget* window) override;
    void SetTextLayer(int layer, const QString& text, int x, int y, const QString& fontName, double fontSize,
        bool bold, bool italic, int colour, int opacity, int reserved1, int reserved2) override;
    void SetPictureLayer(
        int layer, const QImage& picture, int x, int y, int keyColour, int alpha, int xStep, int yStep) override;
    void SetSequenceLayer(
        int layer, const QString& pattern, int x, int y, int keyColour, int alpha, int loop) override;
    void SetWindowLayer(int layer, QWidget* window) override;
    void SetLayerAlpha(int layer, int alpha) override;
    void SetVideoRect(int x, int y, int width, int height) override;
    void GetAudioLevels(int& left, int& right) override;
    void SetMediaLayer(int layer, const QString& file, int x, int y, int keyColour, int alpha, int loop) override;
    void SetLayerRect(int layer, int x, int y, int width, int height, int sourceWidth, int sourceHeight) override;
    void SetChromaKey(int layer, int keyColour, int tolerance) override;
    void LayerCommand(int layer, const QString& command, double value, int r1, int r2, int r3, int r4, int r5,
        int r6, int r7, int r8) override;
    void Close() override;
    void StartCapture(int card, int input, int width, int height, int audioCard, int flags) override;
    void SetCaptureLayer(int layer, int card, int input, int width, int height, int x, int y, int keyColour,
        int alpha, int r1, int r2, int r3, int r4) override;
    void SetLayerPreviewWindow(int layer, QWidget* window) override;
    QString DeviceList(int kind) override;
    void StartStreamServer(int port, const QString& profile) override;
    void StartRecording(const QString& target, const QString& option1, const QString& option2) override;
    void StartStreamPush(
        const QString& server, const QString& option1, const QString& option2, const QString& profile) override;

signals:
    // A new output frame was composed (into the widget, or onto `frame()`).
    void frameComposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loads the main source on the player that is not on air.
    void loadMain(const QString& source, double from, double till, const QByteArray& options);
    // Puts the player cued with this source (as the caller gave it) and range
    // on air; false when there is none.
    bool takeCue(const QString& source, double from, double till);
    void startCue();
    void forgetCue();
    void rest(MpvPlayer& player);
    void whenPreviousIsOut();
    std::unique_ptr<MpvPlayer> createMainPlayer();
    void unloadMain();
    // The size the main video is rendered at.
    QSize mainTargetSize(const MpvPlayer& player) const;
    void onMainStarted();
    void onMainEnded();
    // The last frame of the media that ended stays on air for its interval.
    void holdLastFrame();
    // The main video's newest frame is the one on air.
    bool mainFrameOnAir() const;
    // After it, the main video's source opened since takes over.
    void handOver();
    // Lets the main video play once the frame it shows has had its interval on air.
    void startMainWhenDue();
    void playMain();
    void noteStartLatency();
    // The channel's time, in ms.
    double channelMs() const;
    // Notes when the main video's entry started on the channel and how long it is.
    void timeEntry(double firstFrameOnAir, double interval);
    void untimeEntry();
    // How long a frame of `player`'s media shows (0: it brings no steady frames).
    double frameInterval(const MpvPlayer& player) const;
    void onMainFrame();
    // Output pacing.
    void requestCompose();
    // Within how many ms a video frame or a tick composes anyway (-1: none comes).
    int composeComesWithinMs() const;
    bool videoPacesOutput() const;
    // The main video's frames come one after another as it plays.
    bool mainVideoFlows() const;
    // The frame `player` shows may be composed again before its next comes.
    bool mainFrameMayStay(const MpvPlayer& player) const;
    bool advanceDue() const;
    // Notes a new frame of the main video; the time since the one before (0: none just before).
    qint64 noteMainFrame();
    void updateAnimation();
    void placePicture(int layer, const QImage& picture, int x, int y, int alpha);
    // A layer at (x, y) in its own size, keeping its chroma key; its video keeps playing.
    CompositorLayer& resetLayer(int layer, int x, int y, int alpha);
    void startLayerVideo(int layer, const QString& source, bool loop, const QByteArray& options);
    void stopLayerVideo(int layer);
    // Paints into `window` from now on, in place of what `key` showed before (nullptr: stop).
    void watch(std::map<int, QPointer<QWidget>>& windows, int key, QWidget* window);
    void refreshTick();
    bool outputShown() const;
    // Composes into the control's widget, or into `frame()` when `intoFrame`
    // or other windows show it too.
    const QImage& compose(bool advance, bool intoFrame);
    void prepareFrame();

    std::unique_ptr<Compositor> m_compositor;
    bool m_onAir;
    std::unique_ptr<OutputEncoders> m_encoders; // the output's encoders, fed from frame()
    std::unique_ptr<MpvPlayer> m_main;
    std::unique_ptr<MpvPlayer> m_previous; // keeps its last frame until m_main shows, then idles
    std::map<int, std::unique_ptr<MpvPlayer>> m_layerPlayers;
    std::map<int, QPointer<QWidget>> m_monitors;
    std::map<int, QPointer<QWidget>> m_previews;
    QPointer<CadmerView> m_view;
    QTimer* m_refresh = nullptr; // steps moving layers while there are any
    QTimer* m_pending = nullptr; // composes a change that no frame or tick carries
    QTimer* m_handOver = nullptr; // ends the interval of the last frame of a media that ended
    MpvPlayer* m_ending = nullptr; // the player whose last frame holds the air until then
    QTimer* m_unpause = nullptr; // plays the main video when its first frame has had its interval
    QTimer* m_previousOut = nullptr; // the player before has played out its sound
    QElapsedTimer m_frameOnAir; // since the main video's frame composed last went on air
    // The channel's time: the main video's entry started at m_entryStart
    // (-1: it keeps none) and lasts m_entryLength; after its end the next is
    // due at m_nextEntryDue (-1: none). Times in ms of m_channelClock.
    QElapsedTimer m_channelClock;
    bool m_entryTimed = false;
    bool m_entryStartsAfresh = false; // its start follows its frames once they come
    double m_entryStart = -1;
    double m_entryLength = 0;
    double m_nextEntryDue = -1;
    double m_firstFrameLate = 0; // of the entry's first frame, to be taken off its time on air
    double m_startLatency = 0; // how late the main video's frames come on air after it is played
    double m_unpausedAt = -1; // when the main video was played from a paused frame (-1: measured)
    int m_framesSinceUnpause = 0;
    double m_leastLag = 0;
    QElapsedTimer m_lastMainFrame;
    double m_mainFrameMs = 0; // the main video's frame interval as it arrives
    bool m_mainFrameWaits = false; // a frame of the main video waits for the next tick
    bool m_composesHeld = false; // composeNextFrame waits for the main video's frame rendered again
    // The source, range and player opened ahead by Cue (no player yet while
    // the cue waits for the source opened last to show).
    QString m_cueSource;
    double m_cueFrom = 0;
    double m_cueTill = 0;
    MpvPlayer* m_cued = nullptr;
    QString m_source;
    double m_from = 0;
    double m_till = 0;
    bool m_playing = false;
    bool m_startPending = false;
    int m_volume = 100;
    int m_inputInterlaced = 0;
    QElapsedTimer m_lastAdvance;
    const MpvPlayer* m_lastComposedPlayer = nullptr;
    quint64 m_lastComposedFrame = 0;
    quint64 m_composed = 0;
    quint64 m_skipped = 0;
};
