/*
 * Finds the loudness of clips on worker threads and keeps the results in a cache that is written
 * to disk. Requests pass through two queues, and startJobs() hands them to the pool only as
 * threads fall free. Each result is posted back to the object's own thread, where keep() checks
 * that the file is unchanged before storing it. An entry about to play takes a second path,
 * measureWithin(), with a pool of its own and a bounded wait. The queues, key sets, counters and
 * cache have no lock, so worker code must not touch them.
 */
#include "LoudnessMeasurer.h"

#include "loudness/LimiterLift.h"
#include "loudness/LoudnessLog.h"
#include "platform/BoundedRead.h"
#include "platform/PlainFile.h"
#include "platform/FileBeside.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(logLoudness, "pellior.loudness")

namespace {

// A pool thread measures at the lowest priority there is: only what the
// machine has spare goes to it.
void lowestPriority()
{
    // The pool reuses its threads, so the flag is kept per thread and the system call is made once
    // for each.
    thread_local bool lowered = false;
    if (std::exchange(lowered, true)) return;
    const sched_param none {};
    // Where SCHED_IDLE is refused, nice 19 is the fallback. On Linux both calls act on this one
    // thread, so the UI thread keeps its priority.
    if (sched_setscheduler(0, SCHED_IDLE, &none) != 0) setpriority(PRIO_PROCESS, pid_t(gettid()), 19);
}

LoudnessCache readCache(const QString& path)
{
    // A plant at the cache's name (a FIFO, a folder, a link to a device) is
    // named once and read as no cache: the clips are measured again.
    QFile file(path);
    if (path.isEmpty() || !PlainFile::open(file, QIODevice::ReadOnly)) return {};
    try {
        int rejected = 0;
        LoudnessCache cache
            = LoudnessCache::fromText(BoundedRead::readAll(file, path, LoudnessCache::FileLimit), &rejected);
        if (rejected > 0)
            qCWarning(logLoudness).noquote() << rejected << "lines of" << path << "are no measurement: left out";
        return cache;
    } catch (const std::exception&) {
        qCWarning(logLoudness).noquote() << path << "is larger than a cache of measurements can be: not read";
        return {};
    }
}

// Saved a moment after the last new measurement, and at least this often while they keep coming.
constexpr int SaveDelayMs = 2000;
constexpr qint64 LongestUnsavedMs = 10000;

// A write of the cache cut off by a kill leaves its temporary file (the
// cache's name and six characters of mkstemp's) beside it: swept at the start.
void sweepLeftOvers(const QString& cacheFile)
{
    // With no cache file the pattern below would shrink to a dot and six characters, which fits
    // unrelated hidden files.
    if (cacheFile.isEmpty()) return;
    const QFileInfo cache(cacheFile);
    // For loudness-cache.txt this takes loudness-cache.txt.a1B2c3 but leaves
    // loudness-cache.txt.old. The wildcard in the listing is only a coarse first filter.
    const QRegularExpression leftOver(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(cache.fileName()) + "\\.[A-Za-z0-9]{6}"));
    QDir folder = cache.absoluteDir();
    for (const QString& name : folder.entryList(
             { cache.fileName() + QStringLiteral(".*") }, QDir::Files | QDir::System | QDir::Hidden))
        if (leftOver.match(name).hasMatch() && folder.remove(name))
            qCInfo(logLoudness).noquote() << "a cut-off write of the measurements was swept:" << folder.filePath(name);
}

}

// The comma expression sweeps before it reads, and m_cache is initialised before m_writer exists,
// so the sweep cannot remove a temporary file of this object's own writes.
LoudnessMeasurer::LoudnessMeasurer(const QString& cacheFile, int threads, QObject* parent)
    : QObject(parent)
    , m_cacheFile(cacheFile)
    , m_cache((sweepLeftOvers(cacheFile), readCache(cacheFile)))
{
    m_pool.setMaxThreadCount(threads > 0 ? threads : QThread::idealThreadCount());
    m_writer->setMaxThreadCount(1);
    // With two threads, a second entry can be measured while an earlier one is still being
    // decoded.
    m_now.setMaxThreadCount(2);
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(SaveDelayMs);
    connect(&m_saveSoon, &QTimer::timeout, this, &LoudnessMeasurer::save);
}

// The stop flag goes up before the waits so that running measurements can end early. Both pools
// must be empty before the members they were started from go away.
LoudnessMeasurer::~LoudnessMeasurer()
{
    m_first.clear();
    m_later.clear();
    *m_stopping = true;
    m_pool.waitForDone();
    m_now.waitForDone();
    // A running timer means that something was stored since the last save().
    if (m_saveSoon.isActive()) {
        m_saveSoon.stop();
        save();
    }
    // The program's end never waits for a drive that holds the write.
    if (!m_writer->waitForDone(EndWriteWaitMs)) (void)m_writer.release();
}

// Ranges are told apart to the millisecond: 1.5 becomes "1.500". The stamp is left out, so a file
// that changes while it waits still counts as the same request; keep() notices the change later.
QString LoudnessMeasurer::keyOf(const Job& job)
{
    return job.path + u'\n' + QString::number(job.from, 'f', 3) + u'\n' + QString::number(job.till, 'f', 3);
}

void LoudnessMeasurer::request(const QString& path, double from, double till, bool first)
{
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.size < 0 || m_cache.find(path, stamp, from, till)) return;
    enqueue({ path, stamp, from, till }, first);
}

// A key is queued or running at most once. Asking again does nothing, unless `first` lifts a job
// still waiting in m_later; such a move leaves the batch total as it was.
void LoudnessMeasurer::enqueue(Job job, bool first)
{
    const QString key = keyOf(job);
    if (m_asked.contains(key)) {
        if (!first) return;
        // Asked again as a queued entry: it moves ahead of the library's.
        const auto it = std::find_if(m_later.begin(), m_later.end(), [&](const Job& j) { return keyOf(j) == key; });
        // Not in m_later means that it is already in m_first or being measured.
        if (it == m_later.end()) return;
        m_later.erase(it);
    } else {
        ++m_batchTotal;
        emit progressed();
    }
    m_asked.insert(key);
    (first ? m_first : m_later).push_back(std::move(job));
    startJobs();
}

void LoudnessMeasurer::requestFolders(const QStringList& folders, const QString& pattern)
{
    const QStringList filters = pattern.split(u';', Qt::SkipEmptyParts);
    // Counted until the listing is back, so that idle() stays false while a scan may still bring
    // work.
    ++m_scans;
    QPointer<LoudnessMeasurer> self(this);
    m_pool.start([self, folders, filters] {
        lowestPriority();
        QList<std::pair<QString, FileStamp>> files;
        for (const QString& folder : folders) {
            if (folder.isEmpty()) continue;
            QDir dir(folder);
            dir.setNameFilters(filters);
            dir.setFilter(QDir::Files | QDir::Readable);
            // Subfolders are not entered. The stamp is built from the listing and has to equal
            // what FileStamp::of gives, or keep() would take the file for changed.
            for (const QFileInfo& info : dir.entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase))
                files.append({ info.absoluteFilePath(), { info.size(), info.lastModified().toMSecsSinceEpoch() } });
        }
        // Back on the object's thread, as the cache and the queues may not be read from the
        // worker.
        QMetaObject::invokeMethod(self, [self, files] {
            if (!self) return;
            --self->m_scans;
            for (const auto& [path, stamp] : files)
                if (!self->m_cache.find(path, stamp, 0, 0)) self->enqueue({ path, stamp, 0, 0 }, false);
            // When the scan brought nothing new, finished() will not run, so the idle signal has
            // to come from here.
            if (self->idle()) emit self->becameIdle();
        });
    });
}

void LoudnessMeasurer::startJobs()
{
    // No more jobs than threads are handed over; the rest stay in the queues, where order can
    // still change. With 4 threads and 100 library clips, 96 wait here, and a queued entry asked
    // for now gets the next free thread.
    while (m_running < m_pool.maxThreadCount() && (!m_first.empty() || !m_later.empty())) {
        std::deque<Job>& from = m_first.empty() ? m_later : m_first;
        Job job = std::move(from.front());
        from.pop_front();
        // Measured meanwhile as an entry about to play.
        if (m_cache.find(job.path, job.stamp, job.from, job.till)) {
            m_asked.remove(keyOf(job));
            ++m_batchDone;
            emit progressed();
            continue;
        }
        ++m_running;
        QPointer<LoudnessMeasurer> self(this);
        // The rule is copied here, so the worker does not read the settings. The shared flag is
        // held by the job itself.
        m_pool.start([self, job, rule = LoudnessRule::fromSettings(), stopping = m_stopping] {
            lowestPriority();
            const ClipLoudness loudness = measure(job, rule, stopping.get());
            if (*stopping) return;
            QMetaObject::invokeMethod(self, [self, job, loudness] {
                if (self) self->finished(job, loudness);
            });
        });
    }
}

void LoudnessMeasurer::finished(const Job& job, const ClipLoudness& loudness)
{
    --m_running;
    // The key must go before keep() runs: for a changed file keep() enqueues the same key, and
    // enqueue() would drop it as already asked.
    m_asked.remove(keyOf(job));
    if (keep(job, loudness)) emit measured(job.path);
    ++m_batchDone;
    startJobs();
    if (idle()) {
        // Reset before the signals, so that listeners read 0 of 0.
        m_batchDone = m_batchTotal = 0;
        emit progressed();
        emit becameIdle();
    } else {
        emit progressed();
    }
}

// The lift depends on the loudness found first, and gainFor() adds it: target -23, measured -20
// and lift 0.4 give -2.6 dB.
ClipLoudness LoudnessMeasurer::measure(const Job& job, const LoudnessRule& rule, const std::atomic_bool* stopping)
{
    ClipLoudness loudness = measureClipLoudness(job.path, job.from, job.till, stopping);
    loudness.limiterLift = limiterLift(job.path, job.from, job.till, loudness, rule, stopping);
    return loudness;
}

bool LoudnessMeasurer::keep(const Job& job, const ClipLoudness& loudness)
{
    // A file changed while it was measured is measured again as it is now.
    const FileStamp now = FileStamp::of(job.path);
    if (now != job.stamp) {
        // A file that is gone is dropped without another try.
        if (now.size >= 0) enqueue({ job.path, now, job.from, job.till }, true);
        return false;
    }
    // Silent and undecodable clips are stored too, so that the repeated folder scans need not
    // decode them again.
    m_cache.store(job.path, job.stamp, job.from, job.till, loudness);
    if (!loudness.measured())
        qCInfo(logLoudness).noquote() << job.path
                                      << (loudness.kind == ClipLoudness::Kind::Silent ? "has no sound to measure"
                                                                                      : "does not decode: not measured");
    if (!m_cacheFile.isEmpty()) saveSoon();
    return true;
}

// Shared by the waiting caller, the worker and the posted callback, so it outlives a wait that
// times out. The mutex guards `loudness`; `taken` is used on the object's thread alone.
struct LoudnessMeasurer::Waited {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<ClipLoudness> loudness;
    bool taken = false; // kept by the wait, on the UI thread
};

std::optional<ClipLoudness> LoudnessMeasurer::measureWithin(const QString& path, double from, double till, int waitMs)
{
    if (auto known = bestFor(path, from, till)) return known;
    const FileStamp stamp = FileStamp::of(path);
    if (stamp.size < 0) return std::nullopt;
    const Job job { path, stamp, from, till };
    // A second call for a range under way returns at once, whatever its waitMs; the first one's
    // result arrives by signal.
    if (m_measuringNow.contains(keyOf(job))) return std::nullopt;
    m_measuringNow.insert(keyOf(job));
    auto waited = std::make_shared<Waited>();
    QPointer<LoudnessMeasurer> self(this);
    m_now.start([self, job, waited, rule = LoudnessRule::fromSettings(), stopping = m_stopping] {
        const ClipLoudness loudness = measure(job, rule, stopping.get());
        {
            std::lock_guard lock(waited->mutex);
            waited->loudness = loudness;
        }
        waited->done.notify_all();
        if (*stopping) return;
        // This callback cannot run while the caller blocks below, so `taken` is settled by the
        // time measuredNow() reads it.
        QMetaObject::invokeMethod(self, [self, job, loudness, waited] {
            if (self) self->measuredNow(job, loudness, *waited);
        });
    });
    std::unique_lock lock(waited->mutex);
    // The predicate covers a worker that finished before the wait began, whose notification would
    // otherwise be missed.
    if (!waited->done.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return waited->loudness.has_value(); }))
        return std::nullopt;
    waited->taken = true;
    const ClipLoudness loudness = *waited->loudness;
    lock.unlock();
    if (!keep(job, loudness)) return std::nullopt;
    return loudness;
}

void LoudnessMeasurer::measuredNow(const Job& job, const ClipLoudness& loudness, const Waited& waited)
{
    m_measuringNow.remove(keyOf(job));
    // Kept by the wait already: the library and the players hear of it now, outside the load.
    if (waited.taken || keep(job, loudness)) emit measured(job.path);
}

std::optional<ClipLoudness> LoudnessMeasurer::bestFor(const QString& path, double from, double till) const
{
    return m_cache.bestFor(path, FileStamp::of(path), from, till);
}

void LoudnessMeasurer::saveSoon()
{
    if (!m_saveSoon.isActive()) m_unsaved.start();
    // Each new measurement restarts the delay, but only within the limit: 3 s after the oldest
    // unsaved one it is 2000 ms, after 9.5 s it is 500 ms, and past 10 s it is 0.
    m_saveSoon.start(int(std::clamp(LongestUnsavedMs - m_unsaved.elapsed(), qint64(0), qint64(SaveDelayMs))));
}

void LoudnessMeasurer::save()
{
    if (m_cacheFile.isEmpty()) return;
    // The text is taken here, so the writer thread works on a snapshot and not on the live cache.
    m_writer->start([path = m_cacheFile, text = m_cache.text()] {
        const QString error = FileBeside::replaceOwnerOnly(path, text);
        if (!error.isEmpty()) qCWarning(logLoudness).noquote() << "the measurements are not kept in" << path << ":" << error;
    });
}

// Waits without a limit, unlike the destructor, and does not wait for measurements still running.
void LoudnessMeasurer::flush()
{
    if (m_saveSoon.isActive()) {
        m_saveSoon.stop();
        save();
    }
    m_writer->waitForDone();
}
