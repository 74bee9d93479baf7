#include "FileWriteQueue.h"

#include "FileBeside.h"
#include "FileLocation.h"
#include "Log.h"
#include "SharedHelpers.h"
#include "WinPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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
};

// What a reader sees of a file whose pending writes are replacements and
// drops: the last replacement's content, or the file on disk, less `skip` bytes.
struct View {
    bool pending = false;
    bool settled = true; // false while an append or delete of the file waits
    bool inMemory = false;
    QByteArray bytes;
    QString local;
    qint64 skip = 0;
};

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
    if (!source.open(QIODevice::ReadOnly)) return {};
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
        if (!source.open(QIODevice::ReadOnly)) {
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
    case Kind::Append: {
        QFile file(write.local);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)
            || file.write(write.bytes) != write.bytes.size() || !file.flush())
            prepared.error = file.errorString();
        break;
    }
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
            if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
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
            return std::nullopt;
        }
        if (!view.pending) return std::nullopt;
        return read(view);
    }

    bool pending(const QString& key)
    {
        std::lock_guard lock(m_mutex);
        return holds(key) || m_held.count(key);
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

    void setHook(std::function<void(const QString&)> hook)
    {
        std::lock_guard lock(m_mutex);
        m_hook = std::move(hook);
    }

private:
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

    View viewOf(const QString& key) const
    {
        View view;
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
        using Clock = std::chrono::steady_clock;
        constexpr auto RetryEvery = std::chrono::seconds(2);
        auto retryAt = Clock::now();
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto ready = [&] { return !m_line.empty() || m_stopping; };
            if (m_held.empty()) {
                m_wake.wait(lock, ready);
                retryAt = Clock::now() + RetryEvery;
            } else if (!m_wake.wait_until(lock, retryAt, ready) || Clock::now() >= retryAt) {
                // On a clock of their own: the files written every second do not put the held ones off.
                writeHeldAgain(lock);
                retryAt = Clock::now() + RetryEvery;
            }
            if (m_line.empty()) {
                if (m_stopping) return;
                continue;
            }
            m_busy = true;
            // The front stays in place (and unchanged) while it is written; later writes queue behind it.
            const Write& write = m_line.front();
            const auto hook = m_hook;
            const auto held = m_held.find(write.key);
            const std::optional<QByteArray> heldBytes
                = held == m_held.end() ? std::nullopt : std::optional(held->second.bytes);
            lock.unlock();
            if (hook) hook(write.local);
            Prepared prepared = prepare(write, heldBytes ? &*heldBytes : nullptr);
            lock.lock();
            // A replacement or drop takes the file's place and leaves the line in
            // one step, so that a reader sees it either pending or done, never both.
            if (prepared.renameOver && !prepared.renameOver->renameOver()) prepared.error = prepared.renameOver->error();
            const bool replaced = write.kind == Kind::Replace && prepared.error.isEmpty() && !prepared.unwritten;
            learn(write, replaced, replaced ? stampOf(write.local) : std::nullopt);
            if (prepared.unwritten) {
                hold(write, std::move(*prepared.unwritten), prepared.error);
            } else {
                if (write.kind != Kind::Append && (prepared.error.isEmpty() || write.kind == Kind::Remove))
                    release(write.key, write.kind != Kind::Remove);
                // Reported before the write leaves the line: whoever waits for it finds the report sent.
                if (!prepared.error.isEmpty()) report(write, prepared.error);
            }
            m_line.pop_front();
            m_busy = false;
            m_done.notify_all();
            lock.unlock();
            prepared.renameOver.reset();
            lock.lock();
        }
    }

    // For want of space the file's new content stays here, where readers see
    // it, and is written again every little while until there is room; the
    // full drive is told once until every held file is written.
    void hold(const Write& write, QByteArray bytes, const QString& error)
    {
        const bool first = m_held.empty();
        m_held[write.key] = Held { write.local, std::move(bytes) };
        if (!first) return;
        qCWarning(logPlatform).noquote() << "the drive is full:" << error
                                         << "- the new content is kept in memory and written once there is room";
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [local = write.local] {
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
        m_held.erase(held);
    }

    void writeHeldAgain(std::unique_lock<std::mutex>& lock)
    {
        for (auto it = m_held.begin(); it != m_held.end();) {
            if (holds(it->first)) { // the file's next write in line takes the held content in
                ++it;
                continue;
            }
            const QString key = it->first;
            const Held held = it->second;
            m_busy = true;
            lock.unlock();
            FileBeside file(held.local);
            const bool written = file.write(held.bytes) && file.finish();
            lock.lock();
            m_busy = false;
            it = m_held.find(key);
            if (it == m_held.end() || it->second.bytes != held.bytes) continue; // replaced meanwhile
            if (!written || !file.renameOver()) return; // still no room
            qCInfo(logPlatform).noquote() << "written again, now that there is room:" << held.local;
            it = m_held.erase(it);
        }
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
    struct Held {
        QString local;
        QByteArray bytes;
    };
    std::map<QString, Held> m_held; // by key: files whose content waits for room on their drive
    bool m_busy = false;
    bool m_stopping = false;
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
    QFile file(view.local);
    if (!file.open(QIODevice::ReadOnly)) return {};
    file.seek(view.skip + offset);
    return length < 0 ? file.readAll() : file.read(length);
}

qint64 sizeOf(const View& view)
{
    const qint64 whole = view.inMemory ? view.bytes.size() : QFileInfo(view.local).size();
    return qMax<qint64>(0, whole - view.skip);
}

}

void replace(const QString& path, const QByteArray& content, Failure onFailure)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Replace, local, keyOf(local), content, 0, std::move(onFailure) });
}

void dropLeading(const QString& path, qint64 bytes, Failure onFailure)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::DropLeading, local, keyOf(local), {}, bytes, std::move(onFailure) });
}

void append(const QString& path, const QByteArray& bytes)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Append, local, keyOf(local), bytes, 0, {} });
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

void setBeforeEachWrite(std::function<void(const QString&)> hook) { worker().setHook(std::move(hook)); }

}
