#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct fuse;

// A drive of the test's own that passes every call through to a folder of its
// own, mounted on `folder` (made when missing), which the test can stall:
// hold every write (any call that changes the drive) until released, or delay
// every call. The kernel keeps names and attributes as it does for a local
// drive (its caches answer a look at a file without the drive); reads and
// writes always reach it. A call the caller gives up on (a killed program) is
// interrupted, as a local drive's would be once its process dies. Mounting
// needs /dev/fuse and the right to mount: a test asks mounted() and skips,
// with why(), where it has neither.
class StallingDrive {
public:
    explicit StallingDrive(const QString& folder);
    ~StallingDrive(); // releases every call held and unmounts
    StallingDrive(const StallingDrive&) = delete;
    StallingDrive& operator=(const StallingDrive&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // The folder behind the drive: what is on it, read without the drive.
    QString backing() const { return m_backing.path(); }

    // Holds every write from now on until release().
    void holdWrites();
    // Lets the held writes go, and every later one.
    void release();
    // Every call waits `ms` before it is done (0: none).
    void delayEveryCall(int ms);
    // How many calls wait now, held or delayed.
    int waitingCalls() const { return m_waiting; }

    // The calls' own use: waits as the test says; false when interrupted.
    bool stall(bool writes);

private:
    QString m_folder;
    QTemporaryDir m_backing;
    bool m_mounted = false;
    QString m_why;
    struct fuse* m_fuse = nullptr;
    std::thread m_loop;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_delayMs = 0;
    std::atomic<int> m_waiting = 0;
};
