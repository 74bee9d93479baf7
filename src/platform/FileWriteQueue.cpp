#include "FileWriteQueue.h"

#include "FileLocation.h"
#include "Log.h"
#include "WinPath.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace FileWriteQueue {

namespace {

enum class Kind { Replace, Append, Remove };

struct Write {
    Kind kind;
    QString local;
    QString key; // the file, whatever the case of its path
    QByteArray bytes;
    Failure onFailure;
};

QString keyOf(const QString& local) { return local.toLower(); }

// Does one write; the error's text, or nothing.
QString perform(const Write& write)
{
    switch (write.kind) {
    case Kind::Replace: {
        QSaveFile file(write.local);
        // commit() flushes the temporary file to disk before renaming it over the old one.
        if (!file.open(QIODevice::WriteOnly) || file.write(write.bytes) != write.bytes.size() || !file.commit())
            return file.errorString();
        return {};
    }
    case Kind::Append: {
        QFile file(write.local);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(write.bytes) != write.bytes.size())
            return file.errorString();
        return {};
    }
    case Kind::Remove:
        if (QFile::exists(write.local) && !QFile::remove(write.local)) return QStringLiteral("cannot delete");
        return {};
    }
    return {};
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
            // A waiting write of the same kind that is the last in line stands
            // for this one: the files pass through the same states either way.
            const bool waiting = m_line.size() > (m_busy ? 1u : 0u);
            if (waiting && m_line.back().key == write.key && m_line.back().kind == write.kind
                && write.kind != Kind::Append) {
                m_line.back() = std::move(write);
                return;
            }
            m_line.push_back(std::move(write));
        }
        m_wake.notify_all();
    }

    std::optional<QByteArray> pendingContent(const QString& key)
    {
        std::unique_lock lock(m_mutex);
        for (auto it = m_line.rbegin(); it != m_line.rend(); ++it) {
            if (it->key != key) continue;
            if (it->kind == Kind::Replace) return it->bytes;
            break;
        }
        m_done.wait(lock, [&] { return !holds(key); });
        return std::nullopt;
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
    bool holds(const QString& key) const
    {
        for (const Write& write : m_line)
            if (write.key == key) return true;
        return false;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return !m_line.empty() || m_stopping; });
            if (m_line.empty()) return;
            m_busy = true;
            // The front stays in place (and unchanged) while it is written; later writes queue behind it.
            const Write& write = m_line.front();
            const auto hook = m_hook;
            lock.unlock();
            if (hook) hook(write.local);
            const QString error = perform(write);
            if (!error.isEmpty()) report(write, error);
            lock.lock();
            m_line.pop_front();
            m_busy = false;
            m_done.notify_all();
        }
    }

    static void report(const Write& write, const QString& error)
    {
        qCWarning(logPlatform).noquote() << "file write failed:" << write.local << error;
        QCoreApplication* app = QCoreApplication::instance();
        if (!write.onFailure || !app) return;
        QMetaObject::invokeMethod(app, [onFailure = write.onFailure, error] { onFailure(error); }, Qt::QueuedConnection);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Write> m_line; // the front is being written while m_busy
    bool m_busy = false;
    bool m_stopping = false;
    std::function<void(const QString&)> m_hook;
    std::thread m_thread;
};

Worker& worker()
{
    static Worker instance;
    return instance;
}

QString keyFor(const QString& path) { return keyOf(WinPath::toLocal(path)); }

}

void replace(const QString& path, const QByteArray& content, Failure onFailure)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Replace, local, keyOf(local), content, std::move(onFailure) });
}

void append(const QString& path, const QByteArray& bytes)
{
    const QString local = FileLocation::forWrite(path);
    worker().post({ Kind::Append, local, keyOf(local), bytes, {} });
}

void remove(const QString& path)
{
    const QString local = WinPath::toLocal(path);
    worker().post({ Kind::Remove, local, keyOf(local), {}, {} });
}

std::optional<QByteArray> pendingContent(const QString& path) { return worker().pendingContent(keyFor(path)); }

void waitFor(const QString& path) { worker().waitFor(keyFor(path)); }

void drain() { worker().drain(); }

void setBeforeEachWrite(std::function<void(const QString&)> hook) { worker().setHook(std::move(hook)); }

}
