#pragma once

#include "FrameSample.h"
#include "OutputJudge.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class CadmerPlayer;
class MpvPlayer;
class frmPlay;
class QTimer;

// Watches a loaded output window on the UI thread: a sparse sample of the
// frame the main video puts on air, a few times a second as frames are
// composed, the output's sound peaks, and whether a moving clip plays as the
// queue put it on air; every quarter second it judges them and starts or
// ends the alerts. Costs a few hundred pixel reads a sample, nothing between,
// and nothing at all while the output rests as the operator chose it.
class OutputWatch : public QObject {
public:
    // Where the watch reads the output's sound peaks (none: no sound measured).
    using PeakSource = std::function<std::optional<double>()>;

    OutputWatch(PeakSource peaks, QObject* parent = nullptr);

    void watch(frmPlay& window);
    // The window goes: its alerts end with it.
    void stop();

    // The entry on air changed (title, media file): for the service manager's
    // status line and the stall alert.
    std::function<void(const QString& entry, const QString& file)> entryChanged;
    // The looks start (true) or stop (false): the sound's peaks are wanted only while they run.
    std::function<void(bool)> looking;

    static constexpr int LookEveryMs = 250;
    static constexpr int SampleEveryMs = 200;
    static constexpr int AskSeenEveryMs = 1000;

    // One look now (the tick's handler).
    void look();

private:
    void startLooks();
    void stopLooks();
    void frameComposed();
    void noteEntry(const MpvPlayer* shown);
    bool clipPlays(const MpvPlayer* shown) const;
    AlertThresholds thresholds() const;

    PeakSource m_peaks;
    QPointer<frmPlay> m_window;
    QPointer<CadmerPlayer> m_player;
    QMetaObject::Connection m_frames, m_started;
    QTimer* m_tick;
    QElapsedTimer m_clock;
    qint64 m_lastFrameMs = -1;
    qint64 m_lastSampleMs = -1;
    std::optional<FrameSample> m_sample;
    OutputJudge m_judge;
    OutputJudge::Standing m_standing {};
    // The entry on air, known by its player and source.
    const MpvPlayer* m_entryPlayer = nullptr;
    QString m_entrySource;
    bool m_entryLoaded = false; // its tracks are known
    QString m_entry;
    bool m_hasPicture = false;
    bool m_hasSound = false;
    bool m_still = false;
    // Whether the output window is seen, asked of the X server at most once a second.
    QString m_unseen;
    qint64 m_unseenAskedMs = -1;
};
