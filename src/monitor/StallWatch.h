#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Watches the UI thread from a thread of its own: held in one stretch of
// work for longer than the limit, it is stalled, which only another thread
// can say while it lasts. The alert starts from here and ends once the UI
// thread is free again.
class StallWatch {
public:
    // `heldMs` tells how long the UI thread has been held now (0: it waits).
    explicit StallWatch(std::function<qint64()> heldMs);
    ~StallWatch();
    StallWatch(const StallWatch&) = delete;
    StallWatch& operator=(const StallWatch&) = delete;

    // The limit in seconds (0 or less: no stall alert); the entry on air, for the alert.
    void setLimit(double seconds);
    void setEntry(const QString& entry, const QString& file);

    static constexpr int LookEveryMs = 250;
    static constexpr const char* ThreadName = "stall watch";

private:
    void run();

    std::function<qint64()> m_heldMs;
    std::atomic<qint64> m_limitMs { 0 };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    QString m_entry, m_file;
    std::thread m_thread;
};
