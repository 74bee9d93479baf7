/*
 * Hands out images whose pixels lie in System V shared memory, and keeps a registry from pixel
 * address to segment. create() enters a segment, find() looks it up, and release(), run by QImage
 * when the last copy goes, tells the listeners and removes it. One mutex guards it all, as frames
 * may be let go on any thread.
 */
#include "SharedFrames.h"

#include <map>
#include <mutex>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <utility>
#include <vector>

namespace {
struct Registry {
    std::mutex mutex;
    std::map<const uchar*, SharedFrames::Segment> segments;
    std::vector<std::pair<const void*, std::function<void(quint64)>>> listeners;
    quint64 lastSerial = 0;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

void release(void* memory)
{
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        const auto it = r.segments.find(static_cast<const uchar*>(memory));
        if (it != r.segments.end()) {
            // Called with the mutex held: a listener that calls back into SharedFrames would
            // deadlock, so it should only pass the serial on.
            for (const auto& [owner, released] : r.listeners)
                released(it->second.serial);
            r.segments.erase(it);
        }
    }
    // Detached after the entry is gone, since a new segment may get the same address at once.
    shmdt(memory);
}
}

namespace SharedFrames {

QImage create(QSize size, qsizetype stride)
{
    const int id = shmget(IPC_PRIVATE, size_t(stride) * size_t(size.height()), IPC_CREAT | 0600);
    if (id < 0) return {};
    void* memory = shmat(id, nullptr, 0);
    // Marked to go at once: it lasts while this process or the X server has
    // it attached, and nothing is left behind whatever ends them.
    shmctl(id, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void*>(-1)) return {};
    auto* bits = static_cast<uchar*>(memory);
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // Addresses come back, serials do not: they count up from 1.
        r.segments[bits] = { id, ++r.lastSerial };
    }
    return QImage(bits, size.width(), size.height(), stride, QImage::Format_RGB32, &release, memory);
}

std::optional<Segment> find(const uchar* bits)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.segments.find(bits);
    if (it == r.segments.end()) return std::nullopt;
    return it->second;
}

void listen(const void* owner, std::function<void(quint64)> released)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.listeners.emplace_back(owner, std::move(released));
}

void stopListening(const void* owner)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [owner](const auto& listener) { return listener.first == owner; });
}

}
