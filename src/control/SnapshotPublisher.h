#pragma once

#include "ControlProgram.h"
#include "ControlSnapshot.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class PlaylistModel;
class QModelIndex;
class QTimer;

// The UI thread's side of the control API: it keeps what the API tells (the
// operator's grid, the entry on air and its real start, the session's flags)
// and publishes it as a new snapshot when it changes, for the API's thread to
// read. It follows the grid row by row as the grid tells its changes: one
// entry changed costs that entry, and a publish shares the rows with the last
// snapshot rather than copying them. A beat once a second stamps the
// heartbeat the API's health reads and notices the flags no signal tells
// (pause, breaking news, the logos), each change an event, once a second.
class SnapshotPublisher : public QObject {
    Q_OBJECT

public:
    static constexpr int BeatMs = 1000;

    explicit SnapshotPublisher(QObject* parent = nullptr);

    // Any thread.
    std::shared_ptr<const ControlSnapshot> snapshot() const;
    ControlProgram::Beat beat() const;

    // Where the events go: the type and its fields.
    std::function<void(const QString& type, const QJsonObject& fields)> tell;

    // `at` is the time of the entry's play-log line.
    void entryStarted(const QString& file, const QString& storedTime, bool spotAd, const QDateTime& at);
    void sessionStarted();
    void sessionStopped();
    // The queue ran out with nothing to follow: the session stands, off air.
    void queueRanOut();

    // Follows `grid` from now on: the operator window's, once it is up (the beat looks).
    void follow(PlaylistModel* grid);

    // Publishes what stands now; changed() does it once the current step is over.
    void publish();
    void changed();

    void tmrBeat_Timer();

signals:
    // A new snapshot is there (emitted on the UI thread).
    void published();

private:
    struct Flags {
        bool onAir = false;
        bool ranOut = false;
        bool timeBased = false;
        bool paused = false;
        bool breakingNews = false;
        std::array<bool, 4> logos {};
        bool operator==(const Flags&) const = default;
    };
    // Stamps the heartbeat, and notes whether the output's frames moved since the last look.
    void lookAtFrames();
    Flags flagsNow() const;
    // The operator window's grid, once it is up.
    void followOperatorGrid();
    // Takes the flags as they stand, each change told; false when none changed.
    bool refreshFlags();
    void tellFlagChanges(const Flags& before, const Flags& now);

    void rebuild();
    QueuedEntry rowEntry(int row) const;
    void rowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    QJsonObject entryFields(const QueuedEntry& entry) const;
    void endAiring();

    QPointer<PlaylistModel> m_grid;
    QList<QueuedEntry> m_rows;
    qint64 m_rowsSeconds = 0;
    Flags m_flags;
    std::optional<QueuedEntry> m_airing;
    qint64 m_airingSinceEpochMs = 0;
    qint64 m_airingSinceSteadyMs = 0;
    QJsonObject m_airingFields;
    bool m_pending = false;
    // An entry started while the output's on-air flag was still down.
    bool m_startingOnAir = false;
    QTimer* m_beat;

    mutable std::mutex m_mutex;
    std::shared_ptr<const ControlSnapshot> m_snapshot;
    std::atomic<qint64> m_beatSteadyMs;
    quint64 m_composedFrames = 0;
    std::atomic<qint64> m_framesMovedSteadyMs { 0 };
};
