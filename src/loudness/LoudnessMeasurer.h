#pragma once

#include "loudness/LoudnessCache.h"
#include "loudness/LoudnessGain.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <deque>
#include <memory>

// Measures clips in the background, each once: on worker threads of its own
// at the lowest priority, so that what is on air never waits for them, the
// entries of the queue ahead of the library's folders. What it found is kept
// in the cache file (rewritten whole, readable by its owner alone, a moment
// after the last new measurement and at least every 10 s while they keep
// coming) and read back at the next start.
class LoudnessMeasurer : public QObject {
    Q_OBJECT

public:
    // `cacheFile` a local path (empty: nothing is kept); `threads` 0: one a core.
    explicit LoudnessMeasurer(const QString& cacheFile, int threads = 0, QObject* parent = nullptr);
    ~LoudnessMeasurer() override;

    // Asks for the measurement of the local file's range from-till (0, 0:
    // the whole file) unless it is known; `first` ones go ahead of the others.
    void request(const QString& path, double from, double till, bool first);
    // Measures the range now, ahead of everything and at the priority of what
    // is on air, and waits up to `waitMs` for it (an entry about to play):
    // what it found, or nothing yet; then it comes as `measured` as ever.
    std::optional<ClipLoudness> measureWithin(const QString& path, double from, double till, int waitMs);
    // Asks for every media file of the local folders matching the ";"-separated pattern that is not known.
    void requestFolders(const QStringList& folders, const QString& pattern);

    // The measurement that stands for the range of the file as it is now.
    std::optional<ClipLoudness> bestFor(const QString& path, double from, double till) const;
    // What was measured last of the whole file, however it stands now (no look at the disk).
    std::optional<ClipLoudness> lastOf(const QString& path) const { return m_cache.lastOf(path); }
    const LoudnessCache& cache() const { return m_cache; }
    // Nothing is waiting or being measured.
    bool idle() const { return m_running == 0 && m_first.empty() && m_later.empty() && m_scans == 0; }
    // Writes what is new now and waits until it is written (the program's end, tests).
    void flush();

    // How far the measuring of what was asked since the measurer was idle
    // last has come: measured so far, of how many (0 of 0: nothing to do).
    int measuredSoFar() const { return m_batchDone; }
    int toMeasure() const { return m_batchTotal; }

signals:
    void measured(const QString& path);
    void becameIdle();
    // measuredSoFar or toMeasure changed.
    void progressed();

private:
    struct Job {
        QString path;
        FileStamp stamp;
        double from = 0;
        double till = 0;
    };
    static QString keyOf(const Job& job);
    // On a worker: the clip as the rule gains and limits it.
    static ClipLoudness measure(const Job& job, const LoudnessRule& rule, const std::atomic_bool* stopping);
    void enqueue(Job job, bool first);
    void startJobs();
    void finished(const Job& job, const ClipLoudness& loudness);
    // Keeps what was measured of the file as it stood; false: it changed since.
    bool keep(const Job& job, const ClipLoudness& loudness);
    struct Waited;
    void measuredNow(const Job& job, const ClipLoudness& loudness, const Waited& waited);
    void saveSoon();
    void save();

    // The longest the end waits for the cache's last write.
    static constexpr int EndWriteWaitMs = 1000;

    QString m_cacheFile;
    LoudnessCache m_cache;
    QThreadPool m_pool;
    // One thread: the cache's writes in order. Let go at the end when a write
    // stays held by a drive that stalls (what it kept is measured again).
    std::unique_ptr<QThreadPool> m_writer = std::make_unique<QThreadPool>();
    QThreadPool m_now; // what is about to play, at the priority of what plays
    QSet<QString> m_measuringNow;
    std::deque<Job> m_first;
    std::deque<Job> m_later;
    QSet<QString> m_asked; // waiting or being measured
    int m_running = 0;
    int m_scans = 0;
    int m_batchDone = 0;
    int m_batchTotal = 0;
    QTimer m_saveSoon;
    QElapsedTimer m_unsaved; // since the oldest measurement not saved yet
    // Set at the end: measurements under way stop, and what they found is dropped.
    std::shared_ptr<std::atomic_bool> m_stopping = std::make_shared<std::atomic_bool>(false);
};
