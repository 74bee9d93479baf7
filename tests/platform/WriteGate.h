#pragma once

#include "platform/FileWriteQueue.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds the file writer back until released, so that a test sees what the
// UI thread did before any write reached the disk. A write that the UI
// thread waited for would hold it for good: the gate gives way after
// `giveUpAfter` and says so, so that such a fault fails the test instead.
class WriteGate {
public:
    explicit WriteGate(std::chrono::seconds giveUpAfter = std::chrono::seconds(60))
    {
        FileWriteQueue::setBeforeEachWrite([this, giveUpAfter](const QString&) {
            std::unique_lock lock(m_mutex);
            if (!m_opened.wait_for(lock, giveUpAfter, [this] { return m_open; })) m_gaveWay = true;
        });
    }
    ~WriteGate()
    {
        open();
        FileWriteQueue::setBeforeEachWrite({});
        FileWriteQueue::drain();
    }
    void open()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }
    bool gaveWay()
    {
        std::lock_guard lock(m_mutex);
        return m_gaveWay;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
    bool m_gaveWay = false;
};
