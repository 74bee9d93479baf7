#include "FileWriteQueue.h"

#include "FileBeside.h"
#include "FileLocation.h"
#include "Log.h"
#include "PlainFile.h"
#include "SharedHelpers.h"
#include "UnwrittenFiles.h"
#include "UnwrittenFolder.h"
#include "UnwrittenLines.h"
#include "WholeAppend.h"
#include "WinPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace FileWriteQueue {

namespace {

enum class Kind { Replace, DropLeading, Append, Remove };

struct Write {
    Kind kind;
    QString local;
    QString key; // the file, whatever the case of its path
    QByteArray bytes; // Replace, Append
    qint64 count = 0; // DropLeading
    Failure onFailure;
    QString path = {}; // the Windows path, for what is kept beside while it waits for room
    QString keptWith = {}; // Replace: the local path of the file its content goes with
};

// What a reader sees of a file whose pending writes are replacements and
// drops: the last replacement's content, or the file as the writer knows it,
// or the file on disk, less `skip` bytes; of a file with appended lines on
// their way or waiting for room: the file on disk up to `diskEnd`, then
// those lines.
struct View {
    bool pending = false;
    bool known = false; // the writer knows the file's content (its last write or read)
    bool inMemory = false;
    QByteArray bytes;
    QString local;
    qint64 skip = 0;
    qint64 diskEnd = -1; // all of the file on disk when negative
    QByteArray tail {};
};

// Lines appended to a file that found no room on its drive, in the order they
// were asked for, each append a piece of its own that is written whole or not
// at all. The pieces are kept beside as well, in a side file on the state
// drive, so that they outlive the program.
struct HeldLines {
    QString local;
    QString path;
    QString sideFile;
    std::deque<QByteArray> pieces;
    qint64 bytes = 0;
    qint64 diskEnd = 0; // the file's size without them
    qint64 dropped = 0; // lines past the bound, lost
    bool kept = true; // the side file holds every piece
    bool begun = false; // the side file was begun afresh (its header written) for them
    QString fault {}; // why the last try failed when it was not for want of room
};

// The memory lines may take while they wait: enough for weeks of a play log.
constexpr qint64 HeldLinesPerFile = qint64(4) << 20;
constexpr qint64 HeldLinesInAll = qint64(16) << 20;
// The lines of a file that is lost are named in the log, up to so many.
constexpr int LostLinesLogged = 1000;

qint64 linesIn(QByteArrayView bytes)
{
    return bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

QByteArray joined(const std::deque<QByteArray>& pieces)
{
    QByteArray all;
    for (const QByteArray& piece : pieces)
        all += piece;
    return all;
}

// The lines of a side file as pieces: one a line, so that each finds room of its own.
std::deque<QByteArray> piecesOf(const QByteArray& lines)
{
    std::deque<QByteArray> pieces;
    for (qsizetype at = 0; at < lines.size();) {
        const qsizetype end = lines.indexOf('\n', at);
        const qsizetype next = end < 0 ? lines.size() : end + 1;
        pieces.push_back(lines.mid(at, next - at));
        at = next;
    }
    return pieces;
}

QString keyOf(const QString& local) { return local.toLower(); }

// How a file stands on disk: any write to it, in place or by a rename over
// it, gives it another stamp.
struct DiskStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};
    bool operator==(const DiskStamp& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<DiskStamp> stampOf(const QString& local)
{
    struct stat info {};
    if (::stat(QFile::encodeName(local).constData(), &info) != 0) return std::nullopt;
    return DiskStamp { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
}

// The new content of a file rewritten whole that found no room on its drive,
// kept beside as well, in a side file on the state drive.
struct Held {
    QString local;
    QString path;
    QByteArray bytes;
    QString sideFile;
    UnwrittenFiles::Stamp stamp {}; // the file on disk when first held
    bool kept = true; // the side file holds `bytes`
    QString keptWith {}; // the local path of the file the content goes with
    std::optional<UnwrittenFiles::KeptWith> with {}; // that file as it stood when the content was kept
    std::optional<DiskStamp> withOnDisk {}; // ... and on disk, so that it is hashed again only once changed
};

// The files the writer knows the text of are the small ones it rewrites
// again and again (the status files); a long file is rewritten each time.
constexpr qsizetype KnownTextLimit = 4096;

// What the writer last put in a file, and how the file stood right after.
struct KnownText {
    QByteArray bytes;
    DiskStamp stamp;
};

// How a replacement or deletion went: the error's text, empty when done.
struct Prepared {
    QString error;
    // Refused by the drive: the content the file should have, kept until it can be written.
    std::optional<QByteArray> unwritten;
    bool noSpace = false; // refused for want of room
};

// The whole file as it is on disk; nothing, with the error, when it cannot be read.
std::optional<QByteArray> readWhole(const QString& local, QString& error)
{
    QFile file(local);
    if (!PlainFile::open(file, QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// Does one replacement or deletion, outside the lock: readers see the write
// in line, with its content, until it leaves the line.
Prepared prepare(const Write& write)
{
    Prepared prepared;
    if (write.kind == Kind::Remove) {
        if (QFile::exists(write.local) && !QFile::remove(write.local)) prepared.error = QStringLiteral("cannot delete");
        return prepared;
    }
    FileBeside target(write.local);
    if (target.write(write.bytes) && target.finish() && target.renameOver()) return prepared;
    prepared.error = target.error();
    if (target.refused()) {
        prepared.unwritten = write.bytes;
        prepared.noSpace = target.noSpace();
    }
    return prepared;
}

// Files the writer keeps the content of, so that readers never look at the
// disk for them: those a reader read (the queue) and then every write of
// them, up to this size.
constexpr qsizetype MemoryLimit = RememberedLimit;

// What the writer keeps of a file in memory, and how the file stood on disk
// with it: a look at the file's stamp (its inode, as the kernel holds it, not
// the drive) tells whether another program changed it since.
struct Memory {
    QByteArray bytes;
    QString local;
    std::optional<DiskStamp> stamp;
    quint64 generation = 0;
};

// The worker and its line of writes. The first write starts the thread; the
// program's end lets it finish the line first, or, past the end's bound,
// leaves it where it is stuck with what is left kept beside.
class Worker {
public:
    // The log is made first, so that it outlives the worker at the program's end.
    Worker() { logPlatform(); }

    // False when the thread is stuck in a write the end gave up on: it is left
    // as it is (with this object), since joining it could take for ever.
    bool stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            if (m_abandoned) return false;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
        return true;
    }

    void post(Write write)
    {
        {
            std::lock_guard lock(m_mutex);
            startThread();
            // The writer no longer knows what an append or a deletion leaves.
            if (write.kind == Kind::Append || write.kind == Kind::Remove) m_memory.remove(write.key);
            // A waiting write of the same kind that is the last in line takes
            // this one in: the files pass through the same states either way.
            if (m_line.size() > (m_busy ? 1u : 0u)) {
                Write& last = m_line.back();
                if (last.key == write.key && last.kind == write.kind && write.kind != Kind::Append) {
                    if (write.kind == Kind::DropLeading)
                        last.count += write.count;
                    else if (write.kind == Kind::Replace)
                        last = std::move(write);
                    return;
                }
            }
            m_line.push_back(std::move(write));
        }
        m_wake.notify_all();
    }

    // Runs `read` on the view of the file under the lock, never waiting for
    // the writer; nothing when no write of the file is pending (and, unless
    // `orKnown`, when the writer only knows its content).
    template <typename T>
    std::optional<T> readPending(const QString& key, bool orKnown, const std::function<T(const View&)>& read)
    {
        std::unique_lock lock(m_mutex);
        View view = viewOf(key);
        if (!view.pending && !(orKnown && view.known)) return std::nullopt;
        if (!view.pending) {
            // Known alone: as long as the file on disk stands as it was with it.
            const Memory memory = m_memory.value(key);
            lock.unlock();
            const std::optional<DiskStamp> now = stampOf(memory.local);
            lock.lock();
            const auto kept = m_memory.find(key);
            if (kept != m_memory.end() && kept->generation == memory.generation && (!now || now != kept->stamp)) {
                m_memory.erase(kept);
                return std::nullopt;
            }
            view = viewOf(key);
            if (!view.pending && !view.known) return std::nullopt;
        }
        // Appends that wait behind others, on a file read from disk: read
        // before the worker begins them, lest their bytes be seen twice.
        if (!view.inMemory && view.diskEnd < 0 && !view.tail.isEmpty()) return read(view);
        lock.unlock();
        return read(view);
    }

    // A reader found the file on disk with `bytes`, standing as `stamp` says
    // before it read them: the writer keeps them, unless a write of the file
    // was asked for since.
    void remember(const QString& key, const QString& local, const QByteArray& bytes, const DiskStamp& stamp)
    {
        if (bytes.size() > MemoryLimit) return;
        std::lock_guard lock(m_mutex);
        if (holds(key) || m_held.count(key) || m_lines.count(key)) return;
        m_memory.insert(key, Memory { bytes, local, stamp, ++m_generation });
    }

    bool pending(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        return holds(key) || m_held.count(key) || m_lines.count(key);
    }

    void drain()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_line.empty(); });
    }

    bool drainWithin(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, bound, [&] { return m_line.empty(); });
    }
    // The lines a run before this one kept beside go first, before any line of this run.
    void takeBack(const QList<UnwrittenLines::Kept>& kept)
    {
        std::lock_guard lock(m_mutex);
        for (const UnwrittenLines::Kept& side : kept) {
            const QString key = keyOf(side.local);
            if (m_lines.count(key)) continue; // this run holds them already
            HeldLines held { side.local, side.path, side.sideFile, piecesOf(side.lines), side.lines.size(),
                QFileInfo(side.local).size() };
            qCInfo(logPlatform).noquote() << linesIn(side.lines) << "lines that the last run could not write wait for"
                                          << side.path << "- they are written before any new line";
            m_lineBytes += held.bytes;
            m_lines.emplace(key, std::move(held));
        }
        if (m_lines.empty()) return;
        startThread();
        m_retryAt = Clock::now();
        m_wake.notify_all();
    }

    // The content a run before this one kept beside takes its file's place
    // before anything reads the file, unless the file changed since: then
    // the file is newer, and the content goes. Content that still finds no
    // room waits here, where readers see it, as this run's own would.
    void takeBackFiles(const QList<UnwrittenFiles::Kept>& kept)
    {
        const QStringList whyNot = UnwrittenFiles::whyNotBack(kept);
        for (qsizetype i = 0; i < kept.size(); ++i) {
            const UnwrittenFiles::Kept& side = kept[i];
            const QString local = side.local;
            const QString key = keyOf(local);
            if (pending(key)) continue; // this run's own content is newer
            if (!whyNot[i].isEmpty()) {
                qCWarning(logPlatform).noquote() << "the content that the last run kept for" << side.path << "in"
                                                 << side.sideFile << "is dropped:" << whyNot[i];
                UnwrittenFiles::forget(side.sideFile);
                continue;
            }
            FileBeside file(local);
            if (file.write(side.content) && file.finish() && file.renameOver()) {
                qCInfo(logPlatform).noquote()
                    << "put in place, as the last run left it for want of room:" << side.path;
                UnwrittenFiles::forget(side.sideFile);
                continue;
            }
            qCWarning(logPlatform).noquote() << "the content that the last run could not write waits for"
                                             << side.path << "again:" << file.error();
            std::lock_guard lock(m_mutex);
            const bool first = !toldFullDrive();
            m_held[key] = Held { local, side.path, side.content, side.sideFile, side.stamp, true,
                side.with ? side.with->local : QString(), side.with };
            startThread();
            if (!first) continue;
            // A worker that waited for nothing wakes to it, and from then on retries as it does.
            m_retryAt = Clock::now();
            m_wake.notify_all();
            tellDrive(local, true);
        }
    }

    // Every write asked for is done, what waits for room is tried once more,
    // and what is still left is told in the log. Past `bound`, what is still
    // in line is kept beside with what waits for room, and the writer is left
    // where it is stuck.
    bool finish(std::optional<std::chrono::milliseconds> bound)
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable()) return true;
        m_finishing = true;
        m_wake.notify_all();
        const auto finished = [&] { return !m_finishing; };
        if (!bound) {
            m_done.wait(lock, finished);
            return true;
        }
        if (m_done.wait_for(lock, *bound, finished)) return true;
        m_abandoned = true;
        // The stamps of the files that the writer does not know are read
        // with the lock free: the drive that holds the writer may hold the
        // reads too, and the lock must stay free for whoever else ends.
        const QStringList unknown = unknownInLine();
        lock.unlock();
        QHash<QString, UnwrittenFiles::Stamp> read;
        for (const QString& local : unknown)
            read.insert(keyOf(local), UnwrittenFiles::Stamp::of(local));
        lock.lock();
        m_readStamps.insert(read);
        keepWhatIsInLine();
        tellWhatIsKept(lock);
        return false;
    }

    void setHook(std::function<void(const QString&)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto RetryEvery = std::chrono::seconds(2);

    void startThread()
    {
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }

    // Takes the lock again after a write outside it; a writer the end gave up
    // on stops there, lest it change what was kept beside.
    void relock(std::unique_lock<std::mutex>& lock)
    {
        lock.lock();
        m_wake.wait(lock, [this] { return !m_abandoned; });
    }

    // Remembers the text a replacement left, or forgets the file's text
    // after any other write of it and after a failure.
    void learn(const Write& write, bool written, const std::optional<DiskStamp>& stamp)
    {
        if (written && stamp && write.kind == Kind::Replace && write.bytes.size() <= KnownTextLimit)
            m_known.insert(write.key, { write.bytes, *stamp });
        else
            m_known.remove(write.key);
    }

    bool holds(const QString& key) const
    {
        for (const Write& write : m_line)
            if (write.key == key) return true;
        return false;
    }

    bool waitsForRoom() const { return !m_held.empty() || !m_lines.empty(); }
    // Whether the full drive was told already: lines that fail for another
    // reason (their folder gone) keep no later full drive from being told.
    bool toldFullDrive() const
    {
        return !m_held.empty()
            || std::any_of(m_lines.begin(), m_lines.end(), [](const auto& held) { return held.second.fault.isEmpty(); });
    }

    View viewOf(const QString& key) const
    {
        View view;
        if (const auto memory = m_memory.constFind(key); memory != m_memory.cend()) {
            view.known = view.inMemory = true;
            view.bytes = memory->bytes;
            view.local = memory->local;
        }
        if (const auto lines = m_lines.find(key); lines != m_lines.end()) {
            view = View { true, false, false, {}, lines->second.local, 0 };
            view.diskEnd = lines->second.diskEnd;
            view.tail = joined(lines->second.pieces);
        }
        if (const auto held = m_held.find(key); held != m_held.end())
            view = View { true, false, true, held->second.bytes, held->second.local, 0 };
        for (size_t i = 0; i < m_line.size(); ++i) {
            const Write& write = m_line[i];
            if (write.key != key) continue;
            view.pending = true;
            view.local = write.local;
            switch (write.kind) {
            case Kind::Replace:
                view = View { true, false, true, write.bytes, write.local, 0 };
                break;
            case Kind::DropLeading:
                view.skip += write.count;
                break;
            case Kind::Append:
                // On its way: the file on disk as it was before it, then its
                // bytes; taken in among the lines that wait: there already.
                if (i == 0 && m_busy && m_frontTaken) break;
                if (view.inMemory) {
                    view.bytes = view.bytes.mid(view.skip) + write.bytes;
                    view.skip = 0;
                    break;
                }
                if (i == 0 && m_busy && view.diskEnd < 0) view.diskEnd = m_frontSizeBefore;
                view.tail += write.bytes;
                break;
            case Kind::Remove:
                view = View { true, false, true, {}, write.local, 0 };
                break;
            }
        }
        return view;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // On a clock of their own: the files written every second do not put the held ones off.
            const auto retryDue = [&] { return waitsForRoom() && Clock::now() >= m_retryAt; };
            const auto ready = [&] { return !m_line.empty() || m_stopping || m_finishing || retryDue(); };
            if (waitsForRoom())
                m_wake.wait_until(lock, m_retryAt, ready);
            else
                m_wake.wait(lock, ready);
            m_wake.wait(lock, [this] { return !m_abandoned; });
            if (retryDue()) {
                writeHeldAgain(lock);
                m_retryAt = Clock::now() + RetryEvery;
            }
            if (m_line.empty()) {
                if (m_finishing) tellWhatIsLeft(lock);
                if (m_stopping) return;
                continue;
            }
            m_busy = true;
            m_frontTaken = false;
            m_frontSizeBefore = -1;
            // The front stays in place (and unchanged but by this thread under
            // the lock) while it is written; later writes queue behind it.
            Write& write = m_line.front();
            const auto hook = m_hook;
            const auto known = m_known.constFind(write.key);
            const std::optional<KnownText> knownText = write.kind != Kind::Replace || known == m_known.cend()
                    || m_held.count(write.key)
                ? std::nullopt
                : std::optional(*known);
            lock.unlock();
            // The file holds this text already, as the writer left it: readers see the same bytes.
            if (knownText && knownText->bytes == write.bytes && stampOf(write.local) == knownText->stamp) {
                relock(lock);
                m_line.pop_front();
                m_busy = false;
                m_done.notify_all();
                continue;
            }
            if (hook) hook(write.local);
            // An append's file as it stands before it, so that readers see the file with the bytes once.
            std::optional<DiskStamp> before;
            if (write.kind == Kind::Append) before = stampOf(write.local);
            relock(lock);
            if (write.kind == Kind::Append) {
                m_frontSizeBefore = before ? before->size : 0;
                appendInOrder(write, lock);
            } else {
                writeWhole(write, lock);
            }
            m_line.pop_front();
            m_busy = false;
            m_frontTaken = false;
            m_frontSizeBefore = -1;
            m_done.notify_all();
        }
    }

    // The writer keeps what it wrote of a file it keeps, or whose pops it wrote.
    void keepWritten(const QString& key, const QString& local, const QByteArray& bytes,
        const std::optional<DiskStamp>& stamp, bool dropped)
    {
        if ((!m_memory.contains(key) && !dropped) || bytes.size() > MemoryLimit) {
            m_memory.remove(key);
            return;
        }
        m_memory.insert(key, Memory { bytes, local, stamp, ++m_generation });
    }

    // A drop becomes the replacement it leaves: the file's content less its
    // first bytes, from what is held or kept of it, else from the disk.
    // False when there is no file to drop from.
    bool becomeReplace(Write& write, std::unique_lock<std::mutex>& lock)
    {
        std::optional<QByteArray> base;
        if (const auto held = m_held.find(write.key); held != m_held.end())
            base = held->second.bytes;
        else if (const auto memory = m_memory.constFind(write.key); memory != m_memory.cend())
            base = memory->bytes;
        QString error;
        if (!base) {
            lock.unlock();
            if (QFile::exists(write.local)) base = readWhole(write.local, error);
            relock(lock);
        }
        if (!base) {
            if (!error.isEmpty()) report(write, error);
            return false;
        }
        // The same content for readers, whichever way they look.
        write.bytes = base->mid(qMin<qint64>(write.count, base->size()));
        write.kind = Kind::Replace;
        return true;
    }

    // A replacement, drop or delete of the front write.
    void writeWhole(Write& write, std::unique_lock<std::mutex>& lock)
    {
        const bool dropped = write.kind == Kind::DropLeading;
        if (dropped && !becomeReplace(write, lock)) return;
        lock.unlock();
        const Prepared prepared = prepare(write);
        const bool replaced = write.kind == Kind::Replace && prepared.error.isEmpty();
        const std::optional<DiskStamp> stamp = replaced ? stampOf(write.local) : std::nullopt;
        relock(lock);
        learn(write, replaced, stamp);
        if (replaced) keepWritten(write.key, write.local, write.bytes, stamp, dropped);
        if (prepared.unwritten) {
            hold(write, *prepared.unwritten, prepared.error, prepared.noSpace, lock);
            return;
        }
        if (prepared.error.isEmpty()) {
            if (write.kind == Kind::Remove) m_memory.remove(write.key);
            release(write.key, write.kind != Kind::Remove);
            // The file's new content or its deletion leaves no place for lines that waited.
            forgetLines(write.key);
            m_reported.remove(write.key);
            return;
        }
        if (write.kind == Kind::Remove) release(write.key, false);
        // Reported before the write leaves the line: whoever waits for it finds the report sent.
        report(write, prepared.error);
    }

    // An append goes after the lines of its file that wait for room: once those
    // are written, or behind them. Lines never go missing for a refusal.
    void appendInOrder(const Write& write, std::unique_lock<std::mutex>& lock)
    {
        if (m_lines.count(write.key)) {
            m_frontTaken = true;
            keepLines(write.key, write.bytes, lock);
            writeLines(write.key, lock);
            return;
        }
        lock.unlock();
        const WholeAppend appended = WholeAppend::toOwnLog(write.local, write.bytes);
        relock(lock);
        if (appended.written) {
            m_reported.remove(write.key);
            return;
        }
        if (!FileBeside::refusal(appended.errorNumber)) {
            report(write, appended.error);
            return;
        }
        if (!toldFullDrive()) {
            m_retryAt = Clock::now() + RetryEvery;
            tellDrive(write.local, appended.noSpace);
        }
        qCWarning(logPlatform).noquote() << (appended.noSpace ? "the drive is full:" : "the drive refuses writes:")
                                         << write.local << appended.error
                                         << "- the lines are kept and written once it takes them";
        m_frontTaken = true;
        m_lines.emplace(write.key,
            HeldLines { write.local, write.path, UnwrittenLines::sideFileOf(write.key), {}, 0, appended.sizeBefore });
        keepLines(write.key, write.bytes, lock);
    }
    // Adds a piece to the lines of the file that wait, in memory and beside, within the bound.
    void keepLines(const QString& key, const QByteArray& piece, std::unique_lock<std::mutex>& lock)
    {
        HeldLines& held = m_lines.at(key);
        if (held.bytes + piece.size() > HeldLinesPerFile || m_lineBytes + piece.size() > HeldLinesInAll) {
            if (held.dropped == 0)
                qCCritical(logPlatform).noquote() << "no more lines can be kept for" << held.local
                                                  << "while its drive is full: lines are lost until there is room";
            held.dropped += linesIn(piece);
            return;
        }
        held.pieces.push_back(piece);
        held.bytes += piece.size();
        m_lineBytes += piece.size();
        if (!held.kept) return;
        // A new side file begins with its header and every piece so far, whatever was at its name.
        const bool begun = held.begun;
        const QString sideFile = held.sideFile;
        const QString path = held.path;
        const QByteArray lines = begun ? piece : joined(held.pieces);
        lock.unlock();
        const QString error
            = begun ? UnwrittenLines::add(sideFile, lines) : UnwrittenLines::replace(sideFile, path, lines);
        relock(lock);
        if (!m_lines.count(key)) return;
        if (!error.isEmpty())
            stopKeeping(key, error);
        else
            m_lines.at(key).begun = true;
    }

    // The side file no longer holds every piece: it goes, lest the next start write what it holds twice.
    void stopKeeping(const QString& key, const QString& error)
    {
        HeldLines& held = m_lines.at(key);
        held.kept = false;
        UnwrittenLines::forget(held.sideFile);
        qCWarning(logPlatform).noquote() << "the lines that wait for" << held.local << "cannot be kept beside:"
                                         << error << "- they are lost if the program ends before there is room";
    }

    // Writes the waiting lines of the file in order, as far as there is room.
    void writeLines(const QString& key, std::unique_lock<std::mutex>& lock)
    {
        bool wroteAny = false;
        for (auto held = m_lines.find(key); held != m_lines.end(); held = m_lines.find(key)) {
            if (held->second.pieces.empty()) {
                releaseLines(held);
                return;
            }
            const QByteArray piece = held->second.pieces.front();
            const QString local = held->second.local;
            lock.unlock();
            const WholeAppend appended = WholeAppend::toOwnLog(local, piece);
            relock(lock);
            held = m_lines.find(key);
            if (held == m_lines.end()) return;
            if (!appended.written) {
                noteFault(held->second, appended);
                if (wroteAny) keepRest(key, lock);
                return;
            }
            held->second.fault.clear();
            wroteAny = true;
            held->second.pieces.pop_front();
            held->second.bytes -= piece.size();
            held->second.diskEnd += piece.size();
            m_lineBytes -= piece.size();
        }
    }

    // A failure that is not a refusal is told once; the lines wait on, kept beside, and are tried again.
    static void noteFault(HeldLines& held, const WholeAppend& appended)
    {
        const QString fault = FileBeside::refusal(appended.errorNumber) ? QString() : appended.error;
        if (!fault.isEmpty() && fault != held.fault)
            qCWarning(logPlatform).noquote() << "the lines that wait for" << held.local << "cannot be written:" << fault
                                             << "- they are kept and tried again";
        held.fault = fault;
    }

    // Part of the lines found room: the side file keeps only the rest.
    void keepRest(const QString& key, std::unique_lock<std::mutex>& lock)
    {
        const HeldLines& held = m_lines.at(key);
        if (!held.kept) return;
        const QString sideFile = held.sideFile;
        const QString path = held.path;
        const QByteArray rest = joined(held.pieces);
        lock.unlock();
        const QString error = UnwrittenLines::replace(sideFile, path, rest);
        relock(lock);
        if (!error.isEmpty() && m_lines.count(key)) stopKeeping(key, error);
    }

    void releaseLines(std::map<QString, HeldLines>::iterator held)
    {
        if (held->second.dropped == 0)
            qCInfo(logPlatform).noquote() << "written again, now that there is room:" << held->second.local;
        else
            qCCritical(logPlatform).noquote() << "written again, now that there is room:" << held->second.local
                                              << "-" << held->second.dropped
                                              << "lines that could not be kept are missing";
        UnwrittenLines::forget(held->second.sideFile);
        m_lineBytes -= held->second.bytes;
        m_lines.erase(held);
    }

    void forgetLines(const QString& key)
    {
        const auto held = m_lines.find(key);
        if (held == m_lines.end()) return;
        UnwrittenLines::forget(held->second.sideFile);
        m_lineBytes -= held->second.bytes;
        m_lines.erase(held);
    }

    // Refused by the drive (no room, read-only, ...), the file's new content
    // stays here, where readers see it, and in a side file for the next
    // start, and is written again every little while until the drive takes
    // it; the refusal is told once until every held file is written.
    void hold(const Write& write, QByteArray bytes, const QString& error, bool noSpace,
        std::unique_lock<std::mutex>& lock)
    {
        const bool first = !toldFullDrive();
        const auto known = m_held.find(write.key);
        const bool newlyHeld = known == m_held.end();
        Held held = newlyHeld ? Held { write.local, write.path, {}, UnwrittenFiles::sideFileOf(write.key), {},
                                    true, write.keptWith }
                              : known->second;
        held.bytes = std::move(bytes);
        // Kept beside before readers see it held: until then they see the
        // write in line, which gives them the same content.
        lock.unlock();
        const QString keepError = keepBeside(held, newlyHeld);
        relock(lock);
        setHeld(write.key, std::move(held), keepError);
        if (!first) return;
        m_retryAt = Clock::now() + RetryEvery;
        qCWarning(logPlatform).noquote() << (noSpace ? "the drive is full:" : "the drive refuses writes:") << error
                                         << "- the new content is kept and written once it takes it";
        tellDrive(write.local, noSpace);
    }

    void setHeld(const QString& key, Held held, const QString& keepError)
    {
        if (!keepError.isEmpty() && held.kept)
            qCWarning(logPlatform).noquote()
                << "the new content of" << held.local << "cannot be kept beside:" << keepError
                << "- it is lost if the program ends before the drive takes it";
        held.kept = keepError.isEmpty();
        m_held[key] = std::move(held);
    }

    // The side file takes the held content in place of the older one, with
    // the file as it stood on disk when it was first held (the writer leaves
    // it alone while it is held), so that the next start can tell whether
    // the file changed since. Content that cannot be kept takes the
    // older side file with it: the next start never puts back content older
    // than the last asked for. The error's text, empty when kept. A stamp
    // the writer knows from memory (`stampOf`) spares a read of the disk.
    static QString keepBeside(Held& held, bool newlyHeld,
        const std::function<std::optional<UnwrittenFiles::Stamp>(const QString&)>& knownStamp = {})
    {
        const auto contentStamp = [&](const QString& local) {
            const std::optional<UnwrittenFiles::Stamp> known = knownStamp ? knownStamp(local) : std::nullopt;
            return known ? *known : UnwrittenFiles::Stamp::of(local);
        };
        if (newlyHeld) held.stamp = contentStamp(held.local);
        if (!held.keptWith.isEmpty()) {
            const std::optional<DiskStamp> onDisk = knownStamp ? held.withOnDisk : stampOf(held.keptWith);
            if (!held.with || !onDisk || onDisk != held.withOnDisk)
                held.with = UnwrittenFiles::KeptWith { WinPath::toWindows(held.keptWith), contentStamp(held.keptWith) };
            held.withOnDisk = onDisk;
        }
        const QString error = UnwrittenFiles::keep(held.sideFile, held.path, held.stamp, held.bytes, held.with);
        if (!error.isEmpty()) UnwrittenFiles::forget(held.sideFile);
        return error;
    }

    static void tellDrive(const QString& local, bool noSpace)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        const QString text = noSpace
            ? QStringLiteral("The drive of ") + local
                + QStringLiteral(" is full! Playout goes on; the files are written again once there is room.")
            : QStringLiteral("The drive of ") + local
                + QStringLiteral(" refuses writes! Playout goes on; the files are kept and written again once it "
                                 "takes them.");
        qCWarning(logPlatform).noquote() << "the operator is told:" << text;
        QMetaObject::invokeMethod(app, [text] { SharedHelpers::ShowMessage(text); }, Qt::QueuedConnection);
    }

    // The file was written or deleted: what was held of it is done with.
    void release(const QString& key, bool written)
    {
        const auto held = m_held.find(key);
        if (held == m_held.end()) return;
        if (written) qCInfo(logPlatform).noquote() << "written again, now that the drive takes it:" << held->second.local;
        UnwrittenFiles::forget(held->second.sideFile);
        m_held.erase(held);
    }

    void writeHeldAgain(std::unique_lock<std::mutex>& lock)
    {
        m_busy = true;
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (holds(it->first)) { // the file's next write in line takes the held content in
                ++it;
                continue;
            }
            const QString key = it->first;
            const Held held = it->second;
            lock.unlock();
            // Readers see the held content all the while: the same bytes.
            const QString error = FileBeside::replace(held.local, held.bytes);
            const std::optional<DiskStamp> stamp = error.isEmpty() ? stampOf(held.local) : std::nullopt;
            relock(lock);
            it = m_held.find(key);
            if (it == m_held.end() || it->second.bytes != held.bytes) continue; // replaced meanwhile
            if (!error.isEmpty()) break; // still refused
            qCInfo(logPlatform).noquote() << "written again, now that the drive takes it:" << held.local;
            if (m_memory.contains(key)) keepWritten(key, held.local, held.bytes, stamp, false);
            UnwrittenFiles::forget(held.sideFile);
            it = m_held.erase(it);
        }
        QStringList waiting;
        for (const auto& [key, held] : m_lines)
            if (!holds(key)) waiting << key; // else the file's next append writes them first
        for (const QString& key : waiting)
            writeLines(key, lock);
        m_busy = false;
    }

    // At the program's end: what could not be written is kept for the next start, or named as lost.
    void tellWhatIsLeft(std::unique_lock<std::mutex>& lock)
    {
        writeHeldAgain(lock);
        tellWhatIsKept(lock);
        m_finishing = false;
        m_done.notify_all();
    }

    void tellWhatIsKept(std::unique_lock<std::mutex>& lock)
    {
        for (const auto& [key, held] : m_held) {
            if (held.kept)
                qCWarning(logPlatform).noquote()
                    << "not written, refused by its drive:" << held.local << "- its new content is kept in"
                    << held.sideFile << "and put in place at the next start";
            else
                qCCritical(logPlatform).noquote()
                    << "not written, refused by its drive, the file keeps its old content:" << held.local;
        }
        QStringList keys;
        for (const auto& [key, held] : m_lines)
            keys << key;
        for (const QString& key : keys) {
            HeldLines& held = m_lines.at(key);
            if (!held.kept) {
                const QString sideFile = held.sideFile;
                const QString path = held.path;
                const QByteArray lines = joined(held.pieces);
                lock.unlock();
                const bool kept = UnwrittenLines::replace(sideFile, path, lines).isEmpty();
                lock.lock();
                m_lines.at(key).kept = kept;
            }
            tellLeftLines(m_lines.at(key));
        }
    }

    // The end gave up on the writer: what is still in line joins what waits
    // for the drive, kept beside as it is, the write on its way included
    // (the drive has not taken it). Runs on the ending thread under the lock;
    // the side files are on the state drive.
    void keepWhatIsInLine()
    {
        // Each file rewritten whole keeps the content its writes in line leave (a deletion: none).
        QStringList whole;
        for (auto write = m_line.rbegin(); write != m_line.rend(); ++write)
            if (write->kind != Kind::Append && !whole.contains(write->key)) whole << write->key;
        for (const QString& key : whole) {
            const View view = viewOf(key);
            const Write& last = *std::find_if(m_line.rbegin(), m_line.rend(),
                [&](const Write& write) { return write.key == key && write.kind != Kind::Append; });
            if (!view.inMemory) {
                qCCritical(logPlatform).noquote()
                    << "not written, its drive did not answer in time, the file keeps its old content:" << last.local;
                continue;
            }
            const auto known = m_held.find(key);
            const bool newlyHeld = known == m_held.end();
            Held held = newlyHeld
                ? Held { last.local, last.path, {}, UnwrittenFiles::sideFileOf(key), {}, true, last.keptWith }
                : known->second;
            held.bytes = view.bytes.mid(view.skip);
            const QString error = keepBeside(held, newlyHeld, [this](const QString& local) {
                return std::optional(knownStamp(local).value_or(UnwrittenFiles::Stamp {}));
            });
            setHeld(key, std::move(held), error);
            m_lines.erase(key);
        }
        for (size_t i = 0; i < m_line.size(); ++i) {
            const Write& write = m_line[i];
            if (write.kind != Kind::Append || (i == 0 && m_busy && m_frontTaken)) continue;
            auto held = m_lines.find(write.key);
            if (held == m_lines.end())
                held = m_lines.emplace(write.key, HeldLines { write.local, write.path,
                                                     UnwrittenLines::sideFileOf(write.key), {}, 0, 0 })
                           .first;
            held->second.pieces.push_back(write.bytes);
            held->second.bytes += write.bytes.size();
            held->second.kept = false; // the side file is written whole with them
        }
        m_line.clear();
    }

    // The files rewritten whole in line, and those their content goes with,
    // whose stamp the writer does not know.
    QStringList unknownInLine() const
    {
        QStringList unknown;
        const auto ask = [&](const QString& local) {
            const QString key = keyOf(local);
            if (!local.isEmpty() && !m_held.count(key) && !knownStamp(local) && !unknown.contains(local)) unknown << local;
        };
        for (const Write& write : m_line) {
            if (write.kind == Kind::Append) continue;
            ask(write.local);
            ask(write.keptWith);
        }
        return unknown;
    }

    // The stamp of a file whose content the writer knows, or whose stamp the
    // end read with the lock free, without reading it. A file the end knows
    // nothing of counts as absent: at the next start it stands as changed
    // since, and keeps its old content.
    std::optional<UnwrittenFiles::Stamp> knownStamp(const QString& local) const
    {
        const QString key = keyOf(local);
        if (const auto read = m_readStamps.constFind(key); read != m_readStamps.cend()) return *read;
        if (const auto memory = m_memory.constFind(key); memory != m_memory.cend())
            return UnwrittenFiles::Stamp::ofBytes(memory->bytes);
        if (const auto known = m_known.constFind(key); known != m_known.cend())
            return UnwrittenFiles::Stamp::ofBytes(known->bytes);
        return std::nullopt;
    }

    static void tellLeftLines(const HeldLines& held)
    {
        const QByteArray lines = joined(held.pieces);
        if (held.kept) {
            qCWarning(logPlatform).noquote() << linesIn(lines) << "lines for" << held.local
                                             << "wait for room: kept in" << held.sideFile
                                             << "and written at the next start";
            return;
        }
        const QList<QByteArray> lost = lines.trimmed().split('\n');
        qCCritical(logPlatform).noquote() << lost.size() << "lines for" << held.local
                                          << "are lost for want of room; they were:";
        for (qsizetype i = 0; i < qMin<qsizetype>(lost.size(), LostLinesLogged); ++i)
            qCCritical(logPlatform).noquote() << QString::fromLatin1(lost[i].trimmed());
        if (lost.size() > LostLinesLogged)
            qCCritical(logPlatform).noquote() << "... and" << lost.size() - LostLinesLogged << "lines more";
    }

    // A failure is told in the log once, until the file is written again:
    // a status file rewritten every second (and deleted between) does not fill the log.
    void report(const Write& write, const QString& error)
    {
        if (!m_reported.contains(write.key)) {
            qCWarning(logPlatform).noquote() << "file write failed:" << write.local << error;
            m_reported.insert(write.key, error);
        }
        QCoreApplication* app = QCoreApplication::instance();
        if (!write.onFailure || !app) return;
        QMetaObject::invokeMethod(
            app, [onFailure = write.onFailure, error] { onFailure(error); }, Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Write> m_line; // the front is being written while m_busy
    std::map<QString, Held> m_held; // by key: files whose content waits for their drive
    std::map<QString, HeldLines> m_lines; // by key: files whose appended lines wait for their drive
    qint64 m_lineBytes = 0;
    Clock::time_point m_retryAt;
    bool m_busy = false;
    bool m_frontTaken = false; // the front append's bytes are among the lines that wait
    qint64 m_frontSizeBefore = -1; // the front append's file before it, once looked at
    bool m_stopping = false;
    bool m_finishing = false;
    bool m_abandoned = false; // the end gave up on a stuck write
    std::function<void(const QString&)> m_hook;
    QHash<QString, KnownText> m_known; // by key: kept for the run, so a restart rewrites
    QHash<QString, Memory> m_memory; // by key: the content of files readers read
    QHash<QString, UnwrittenFiles::Stamp> m_readStamps; // by key: stamps the end read with the lock free
    quint64 m_generation = 0;
    QHash<QString, QString> m_reported; // by key: the failure last told
    std::thread m_thread;
};

// The writer lives to the program's end; one stuck in a write the end gave up on is left as it is.
Worker& worker()
{
    static Worker* const instance = new Worker;
    static const struct EndsWithProgram {
        ~EndsWithProgram()
        {
            if (instance->stop()) delete instance;
        }
    } ends;
    return *instance;
}

QString keyFor(const QString& path) { return keyOf(WinPath::toLocal(path)); }

// `length` bytes (all when negative) from `offset` of what a reader sees.
QByteArray bytesOf(View view, qint64 offset, qint64 length)
{
    if (view.inMemory) return view.bytes.mid(view.skip + offset, length);
    if (view.diskEnd < 0 && !view.tail.isEmpty()) view.diskEnd = QFileInfo(view.local).size();
    const qint64 from = view.skip + offset;
    qint64 fromDisk = length;
    if (view.diskEnd >= 0) fromDisk = qMax<qint64>(0, view.diskEnd - from);
    if (length >= 0) fromDisk = qMin(fromDisk < 0 ? length : fromDisk, length);
    QByteArray bytes;
    QFile file(view.local);
    if (fromDisk != 0 && PlainFile::open(file, QIODevice::ReadOnly) && file.seek(from))
        bytes = fromDisk < 0 ? file.readAll() : file.read(fromDisk);
    if (view.diskEnd < 0) return bytes;
    return bytes + view.tail.mid(qMax<qint64>(0, from - view.diskEnd), length < 0 ? -1 : length - bytes.size());
}

qint64 sizeOf(const View& view)
{
    qint64 whole = view.inMemory ? view.bytes.size() : QFileInfo(view.local).size() + view.tail.size();
    if (!view.inMemory && view.diskEnd >= 0) whole = view.diskEnd + view.tail.size();
    return qMax<qint64>(0, whole - view.skip);
}

}

void replace(const QString& path, const QByteArray& content, Failure onFailure, const QString& keptWith)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Replace, local, keyOf(local), content, 0, std::move(onFailure),
        WinPath::toWindows(local), keptWith.isEmpty() ? QString() : WinPath::toLocal(keptWith) });
}

void dropLeading(const QString& path, qint64 bytes, Failure onFailure)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::DropLeading, local, keyOf(local), {}, bytes, std::move(onFailure),
        WinPath::toWindows(local) });
}

void append(const QString& path, const QByteArray& bytes)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Append, local, keyOf(local), bytes, 0, {}, WinPath::toWindows(local) });
}

void remove(const QString& path)
{
    const QString local = WinPath::toLocal(path);
    worker().post({ Kind::Remove, local, keyOf(local), {}, 0, {}, WinPath::toWindows(local) });
}

std::optional<qint64> pendingSize(const QString& path)
{
    return worker().readPending<qint64>(keyFor(path), false, [](const View& view) { return sizeOf(view); });
}

std::optional<QByteArray> pendingBytes(const QString& path, qint64 offset, qint64 length)
{
    return worker().readPending<QByteArray>(
        keyFor(path), false, [&](const View& view) { return bytesOf(view, offset, length); });
}

std::optional<QByteArray> pendingContent(const QString& path) { return pendingBytes(path, 0, -1); }

std::optional<qint64> knownSize(const QString& path)
{
    return worker().readPending<qint64>(keyFor(path), true, [](const View& view) { return sizeOf(view); });
}

std::optional<QByteArray> knownBytes(const QString& path, qint64 offset, qint64 length)
{
    return worker().readPending<QByteArray>(
        keyFor(path), true, [&](const View& view) { return bytesOf(view, offset, length); });
}

namespace {

// A file changed within the last second may change again with the same
// stamp (the kernel's clock moves in ticks): it is not kept yet.
bool settled(const DiskStamp& stamp)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto latest = std::max(stamp.modified.tv_sec, stamp.changed.tv_sec);
    return now.tv_sec - latest >= 2;
}

void keepIfSettled(const QString& local, const QByteArray& bytes, const std::optional<DiskStamp>& stamp)
{
    if (stamp && settled(*stamp)) worker().remember(keyOf(local), local, bytes, *stamp);
}

}

std::optional<QByteArray> readAndKeep(const QString& path)
{
    const QString local = WinPath::toLocal(path);
    // Looked at before it is read: a change meanwhile shows at the next read.
    const std::optional<DiskStamp> stamp = stampOf(local);
    QFile file(local);
    if (!stamp || !PlainFile::open(file, QIODevice::ReadOnly)) return std::nullopt;
    // A buffer of the file's size: readAll() would leave it room to grow by a sixth.
    QByteArray bytes(file.size(), Qt::Uninitialized);
    bytes.truncate(qMax<qint64>(0, file.read(bytes.data(), bytes.size())));
    keepIfSettled(local, bytes, stamp);
    return bytes;
}

void written(const QString& path, const QByteArray& bytes)
{
    // A file renamed into place is an inode of its own: its stamp tells it from any later change.
    const QString local = WinPath::toLocal(path);
    if (const std::optional<DiskStamp> stamp = stampOf(local)) worker().remember(keyOf(local), local, bytes, *stamp);
}

bool pending(const QString& path) { return worker().pending(keyFor(path)); }

void drain() { worker().drain(); }

bool drainWithin(std::chrono::milliseconds bound) { return worker().drainWithin(bound); }

void takeBackKeptLines() { worker().takeBack(UnwrittenLines::all()); }

void takeBackKeptFiles()
{
    if (const int removed = UnwrittenFolder::removeCutWrites())
        qCInfo(logPlatform).noquote() << removed << "side files that a kill or a power cut left half written are removed";
    worker().takeBackFiles(UnwrittenFiles::all());
}

void finish() { worker().finish(std::nullopt); }

bool finishWithin(std::chrono::milliseconds bound)
{
    if (worker().finish(bound)) return true;
    qCCritical(logPlatform).noquote() << "the file writer did not finish within" << bound.count()
                                      << "ms: what it had still to write is kept beside, as said above";
    return false;
}

void setBeforeEachWrite(std::function<void(const QString&)> hook) { worker().setHook(std::move(hook)); }

}
