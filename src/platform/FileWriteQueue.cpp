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
// drops: the last replacement's content, or the file on disk, less `skip`
// bytes; of a file whose appended lines wait for room: the file on disk up
// to `diskEnd`, then those lines.
struct View {
    bool pending = false;
    bool settled = true; // false while an append or delete of the file waits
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

// A replacement or drop written to its temporary file, to be renamed over the file.
struct Prepared {
    QString error;
    std::unique_ptr<FileBeside> renameOver;
    // For want of space: the content the file should have, kept until it can be written.
    std::optional<QByteArray> unwritten;
};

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

// The file's bytes after its first `count`, from `held` when the file is held in memory.
QByteArray contentAfter(const Write& write, const QByteArray* held)
{
    if (held) return held->mid(write.count);
    QFile source(write.local);
    if (!PlainFile::open(source, QIODevice::ReadOnly)) return {};
    source.seek(qMin(write.count, source.size()));
    return source.readAll();
}

Prepared prepareBeside(const Write& write, const QByteArray* held)
{
    Prepared prepared;
    auto target = std::make_unique<FileBeside>(write.local);
    bool written = !target->failed();
    if (write.kind == Kind::Replace) {
        written = written && target->write(write.bytes);
    } else if (held) {
        written = written && target->write(QByteArrayView(*held).sliced(qMin<qsizetype>(write.count, held->size())));
    } else {
        QFile source(write.local);
        if (!PlainFile::open(source, QIODevice::ReadOnly)) {
            prepared.error = source.errorString();
            return prepared;
        }
        source.seek(qMin(write.count, source.size()));
        while (written && !source.atEnd()) {
            const QByteArray chunk = source.read(1 << 20);
            written = !chunk.isEmpty() && target->write(chunk);
        }
    }
    if (written && target->finish()) {
        prepared.renameOver = std::move(target);
        return prepared;
    }
    prepared.error = target->error();
    if (target->noSpace())
        prepared.unwritten = write.kind == Kind::Replace ? write.bytes : contentAfter(write, held);
    return prepared;
}

// Does one write, all but the renaming of a replacement or drop; the error's text, if any, in the result.
Prepared prepare(const Write& write, const QByteArray* held)
{
    Prepared prepared;
    switch (write.kind) {
    case Kind::Replace:
        return prepareBeside(write, nullptr);
    case Kind::DropLeading:
        if (!held && !QFile::exists(write.local)) return prepared;
        return prepareBeside(write, held);
    case Kind::Append: // written piece by piece by the worker, in order
        break;
    case Kind::Remove:
        if (QFile::exists(write.local) && !QFile::remove(write.local))
            prepared.error = QStringLiteral("cannot delete");
        break;
    }
    return prepared;
}

// The worker and its line of writes. The first write starts the thread; the
// program's end (this object's destruction) lets it finish the line first.
class Worker {
public:
    // The log is made first, so that it outlives the worker at the program's end.
    Worker() { logPlatform(); }
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    void post(Write write)
    {
        {
            std::lock_guard lock(m_mutex);
            startThread();
            // The file holds this text already, as the writer left it: readers see the same bytes.
            if (write.kind == Kind::Replace && !holds(write.key) && holdsAlready(write)) return;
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

    // Runs `read` on the view of the file under the lock, or answers nothing
    // once no write of the file is pending.
    template <typename T>
    std::optional<T> readPending(const QString& key, const std::function<T(const View&)>& read)
    {
        std::unique_lock lock(m_mutex);
        View view = viewOf(key);
        if (!view.settled) {
            m_done.wait(lock, [&] { return !holds(key); });
            view = viewOf(key);
        }
        if (!view.pending) return std::nullopt;
        return read(view);
    }

    bool pending(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        return holds(key) || m_held.count(key) || m_lines.count(key);
    }

    void waitFor(const QString& key)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return !holds(key); });
    }

    void drain()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_line.empty(); });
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
            tellFullDrive(local);
        }
    }

    // Every write asked for is done, what waits for room is tried once more,
    // and what is still left is told in the log.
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
        return m_done.wait_for(lock, *bound, finished);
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

    bool holdsAlready(const Write& write) const
    {
        const auto known = m_known.constFind(write.key);
        return known != m_known.cend() && known->bytes == write.bytes && stampOf(write.local) == known->stamp;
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
        if (const auto lines = m_lines.find(key); lines != m_lines.end()) {
            view = View { true, true, false, {}, lines->second.local, 0 };
            view.diskEnd = lines->second.diskEnd;
            view.tail = joined(lines->second.pieces);
        }
        if (const auto held = m_held.find(key); held != m_held.end())
            view = View { true, true, true, held->second.bytes, held->second.local, 0 };
        for (const Write& write : m_line) {
            if (write.key != key) continue;
            switch (write.kind) {
            case Kind::Replace:
                view = View { true, true, true, write.bytes, write.local, 0 };
                break;
            case Kind::DropLeading:
                view.pending = true;
                view.local = write.local;
                view.skip += write.count;
                break;
            case Kind::Append:
            case Kind::Remove:
                view.settled = false;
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
            // The front stays in place (and unchanged) while it is written; later writes queue behind it.
            const Write& write = m_line.front();
            const auto hook = m_hook;
            lock.unlock();
            if (hook) hook(write.local);
            lock.lock();
            if (write.kind == Kind::Append)
                appendInOrder(write, lock);
            else
                writeWhole(write, lock);
            m_line.pop_front();
            m_busy = false;
            m_done.notify_all();
        }
    }

    // A replacement, drop or delete of the front write.
    void writeWhole(const Write& write, std::unique_lock<std::mutex>& lock)
    {
        const auto held = m_held.find(write.key);
        const std::optional<QByteArray> heldBytes
            = held == m_held.end() ? std::nullopt : std::optional(held->second.bytes);
        lock.unlock();
        Prepared prepared = prepare(write, heldBytes ? &*heldBytes : nullptr);
        lock.lock();
        // A replacement or drop takes the file's place and leaves the line in
        // one step, so that a reader sees it either pending or done, never both.
        if (prepared.renameOver && !prepared.renameOver->renameOver()) prepared.error = prepared.renameOver->error();
        const bool replaced = write.kind == Kind::Replace && prepared.error.isEmpty() && !prepared.unwritten;
        learn(write, replaced, replaced ? stampOf(write.local) : std::nullopt);
        if (prepared.unwritten) {
            hold(write, std::move(*prepared.unwritten), prepared.error, lock);
        } else {
            if (prepared.error.isEmpty() || write.kind == Kind::Remove) release(write.key, write.kind != Kind::Remove);
            // The file's new content or its deletion leaves no place for lines that waited.
            if (prepared.error.isEmpty() && write.kind != Kind::DropLeading) forgetLines(write.key);
            // Reported before the write leaves the line: whoever waits for it finds the report sent.
            if (!prepared.error.isEmpty()) report(write, prepared.error);
        }
        // Only a temporary file that was not renamed has to go from the drive.
        // Otherwise the lock stays: a reader that found the new content in
        // place with its write still in line would drop the same bytes twice.
        if (!prepared.renameOver || prepared.error.isEmpty()) return;
        lock.unlock();
        prepared.renameOver.reset();
        lock.lock();
    }

    // An append goes after the lines of its file that wait for room: once those
    // are written, or behind them. Lines never go missing for want of room.
    void appendInOrder(const Write& write, std::unique_lock<std::mutex>& lock)
    {
        if (m_lines.count(write.key)) {
            keepLines(write.key, write.bytes, lock);
            writeLines(write.key, lock);
            return;
        }
        lock.unlock();
        const WholeAppend appended = WholeAppend::to(write.local, write.bytes);
        lock.lock();
        if (appended.written) return;
        if (!appended.noSpace) {
            report(write, appended.error);
            return;
        }
        if (!toldFullDrive()) {
            m_retryAt = Clock::now() + RetryEvery;
            tellFullDrive(write.local);
        }
        qCWarning(logPlatform).noquote() << "the drive is full:" << write.local << appended.error
                                         << "- the lines are kept and written once there is room";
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
        lock.lock();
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
            const WholeAppend appended = WholeAppend::to(local, piece);
            lock.lock();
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

    // A failure that is not for want of room is told once; the lines wait on, kept beside, and are tried again.
    static void noteFault(HeldLines& held, const WholeAppend& appended)
    {
        const QString fault = appended.noSpace ? QString() : appended.error;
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
        lock.lock();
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

    // For want of space the file's new content stays here, where readers see
    // it, and in a side file for the next start, and is written again every
    // little while until there is room; the full drive is told once until
    // every held file is written.
    void hold(const Write& write, QByteArray bytes, const QString& error, std::unique_lock<std::mutex>& lock)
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
        lock.lock();
        if (!keepError.isEmpty() && held.kept)
            qCWarning(logPlatform).noquote()
                << "the new content of" << held.local << "cannot be kept beside:" << keepError
                << "- it is lost if the program ends before there is room";
        held.kept = keepError.isEmpty();
        m_held[write.key] = std::move(held);
        if (!first) return;
        m_retryAt = Clock::now() + RetryEvery;
        qCWarning(logPlatform).noquote()
            << "the drive is full:" << error << "- the new content is kept and written once there is room";
        tellFullDrive(write.local);
    }

    // The side file takes the held content in place of the older one, with
    // the file as it stood on disk when it was first held (the writer leaves
    // it alone while it is held), so that the next start can tell whether
    // the file changed since. Content that cannot be kept takes the
    // older side file with it: the next start never puts back content older
    // than the last asked for. The error's text, empty when kept.
    static QString keepBeside(Held& held, bool newlyHeld)
    {
        if (newlyHeld) held.stamp = UnwrittenFiles::Stamp::of(held.local);
        if (!held.keptWith.isEmpty()) {
            const std::optional<DiskStamp> onDisk = stampOf(held.keptWith);
            if (!held.with || !onDisk || onDisk != held.withOnDisk)
                held.with = UnwrittenFiles::KeptWith { WinPath::toWindows(held.keptWith),
                    UnwrittenFiles::Stamp::of(held.keptWith) };
            held.withOnDisk = onDisk;
        }
        const QString error = UnwrittenFiles::keep(held.sideFile, held.path, held.stamp, held.bytes, held.with);
        if (!error.isEmpty()) UnwrittenFiles::forget(held.sideFile);
        return error;
    }

    static void tellFullDrive(const QString& local)
    {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [local] {
                SharedHelpers::ShowMessage(QStringLiteral("The drive of ") + local
                    + QStringLiteral(" is full! Playout goes on; the files are written again once there is room."));
            }, Qt::QueuedConnection);
        }
    }

    // The file was written or deleted: what was held of it is done with.
    void release(const QString& key, bool written)
    {
        const auto held = m_held.find(key);
        if (held == m_held.end()) return;
        if (written) qCInfo(logPlatform).noquote() << "written again, now that there is room:" << held->second.local;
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
            FileBeside file(held.local);
            const bool written = file.write(held.bytes) && file.finish();
            lock.lock();
            it = m_held.find(key);
            if (it == m_held.end() || it->second.bytes != held.bytes) continue; // replaced meanwhile
            if (!written || !file.renameOver()) break; // still no room
            qCInfo(logPlatform).noquote() << "written again, now that there is room:" << held.local;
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
        for (const auto& [key, held] : m_held) {
            if (held.kept)
                qCWarning(logPlatform).noquote()
                    << "not written for want of room:" << held.local << "- its new content is kept in"
                    << held.sideFile << "and put in place at the next start";
            else
                qCCritical(logPlatform).noquote()
                    << "not written for want of room, the file keeps its old content:" << held.local;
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
        m_finishing = false;
        m_done.notify_all();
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

    static void report(const Write& write, const QString& error)
    {
        qCWarning(logPlatform).noquote() << "file write failed:" << write.local << error;
        QCoreApplication* app = QCoreApplication::instance();
        if (!write.onFailure || !app) return;
        QMetaObject::invokeMethod(
            app, [onFailure = write.onFailure, error] { onFailure(error); }, Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Write> m_line; // the front is being written while m_busy
    std::map<QString, Held> m_held; // by key: files whose content waits for room on their drive
    std::map<QString, HeldLines> m_lines; // by key: files whose appended lines wait for room
    qint64 m_lineBytes = 0;
    Clock::time_point m_retryAt;
    bool m_busy = false;
    bool m_stopping = false;
    bool m_finishing = false;
    std::function<void(const QString&)> m_hook;
    QHash<QString, KnownText> m_known; // by key: kept for the run, so a restart rewrites
    std::thread m_thread;
};

Worker& worker()
{
    static Worker instance;
    return instance;
}

QString keyFor(const QString& path) { return keyOf(WinPath::toLocal(path)); }

// `length` bytes (all when negative) from `offset` of what a reader sees.
QByteArray bytesOf(const View& view, qint64 offset, qint64 length)
{
    if (view.inMemory) return view.bytes.mid(view.skip + offset, length);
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
    qint64 whole = view.inMemory ? view.bytes.size() : QFileInfo(view.local).size();
    if (view.diskEnd >= 0) whole = view.diskEnd + view.tail.size();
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
    worker().post({ Kind::Remove, local, keyOf(local), {}, 0, {} });
}

std::optional<qint64> pendingSize(const QString& path)
{
    return worker().readPending<qint64>(keyFor(path), [](const View& view) { return sizeOf(view); });
}

std::optional<QByteArray> pendingBytes(const QString& path, qint64 offset, qint64 length)
{
    return worker().readPending<QByteArray>(
        keyFor(path), [&](const View& view) { return bytesOf(view, offset, length); });
}

std::optional<QByteArray> pendingContent(const QString& path) { return pendingBytes(path, 0, -1); }

bool pending(const QString& path) { return worker().pending(keyFor(path)); }

void waitFor(const QString& path) { worker().waitFor(keyFor(path)); }

void drain() { worker().drain(); }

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
                                      << "ms: the writes still in line are lost";
    return false;
}

void setBeforeEachWrite(std::function<void(const QString&)> hook) { worker().setHook(std::move(hook)); }

}
