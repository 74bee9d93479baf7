/*
 * Players handed to `end` go through a queue to one worker thread, which frees them first in,
 * first out. The first hand-over starts that thread, and one mutex guards the state it shares with
 * the callers. The waiting functions sleep until the worker reports a player ended. At exit the
 * queue is drained and the thread joined; later players are ended on the caller's own thread.
 */
#include "MpvTeardown.h"

#include "media/MpvLog.h"

#include <QCoreApplication>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mpv/render.h>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {
struct Player {
    mpv_handle* mpv;
    mpv_render_context* render;
    QStringList devices;
};

struct Teardown {
    std::mutex mutex;
    std::condition_variable handedOver;
    std::condition_variable ended;
    std::deque<Player> players;
    QStringList busyDevices; // one entry for each player still ending that had the device open
    // Counts the queued players and the one being ended, so it can be 1 while `players` is empty.
    int ending = 0;
    bool closed = false; // at exit, once the thread is gone: players end where they are dropped
    std::function<void()> hook;
    std::thread thread;
};

// Never destroyed: players dropped by other objects' destructors at exit
// still find it.
Teardown& teardown()
{
    static Teardown* const t = new Teardown;
    return *t;
}

void endNow(const Player& player)
{
    // libmpv requires the render context to be freed before its core is destroyed.
    mpv_render_context_free(player.render);
    MpvLog::destroy(player.mpv);
}

void run()
{
    pthread_setname_np(pthread_self(), "player-teardown");
    Teardown& t = teardown();
    std::unique_lock lock(t.mutex);
    while (true) {
        t.handedOver.wait(lock, [&] { return !t.players.empty() || t.closed; });
        // Closing alone does not stop the loop: it returns only once the queue is empty too.
        if (t.players.empty()) return;
        const Player player = std::move(t.players.front());
        t.players.pop_front();
        const std::function<void()> hook = t.hook;
        // Unlocked while the player ends, so that `end` can queue another without waiting for it.
        lock.unlock();
        if (hook) hook();
        endNow(player);
        lock.lock();
        // Removes one entry per device: if two players had it open, it stays busy until the second
        // has ended.
        for (const QString& device : player.devices)
            t.busyDevices.removeOne(device);
        --t.ending;
        t.ended.notify_all();
    }
}

// Ends what is still handed over before the program goes.
void close()
{
    Teardown& t = teardown();
    {
        std::lock_guard lock(t.mutex);
        t.closed = true;
    }
    t.handedOver.notify_one();
    t.thread.join();
}

// Called with the mutex held, so the new thread cannot look at the queue before `end` has filled
// it.
void start(Teardown& t)
{
    t.thread = std::thread(run);
    std::atexit(close);
    // Before the application's objects go, as the players did before.
    if (QCoreApplication::instance()) qAddPostRoutine(MpvTeardown::waitForAll);
}
}

void MpvTeardown::end(mpv_handle* mpv, mpv_render_context* render, const QStringList& devices)
{
    Teardown& t = teardown();
    {
        std::lock_guard lock(t.mutex);
        if (!t.closed) {
            if (!t.thread.joinable()) start(t);
            t.players.push_back({ mpv, render, devices });
            t.busyDevices += devices;
            ++t.ending;
            t.handedOver.notify_one();
            return;
        }
    }
    endNow({ mpv, render, devices });
}

void MpvTeardown::waitForDevice(const QString& device)
{
    Teardown& t = teardown();
    std::unique_lock lock(t.mutex);
    t.ended.wait(lock, [&] { return !t.busyDevices.contains(device); });
}

bool MpvTeardown::isEnding(const QString& device)
{
    Teardown& t = teardown();
    std::lock_guard lock(t.mutex);
    return t.busyDevices.contains(device);
}

void MpvTeardown::waitForAll()
{
    Teardown& t = teardown();
    std::unique_lock lock(t.mutex);
    t.ended.wait(lock, [&] { return t.ending == 0; });
}

void MpvTeardown::setHookForTests(std::function<void()> hook)
{
    Teardown& t = teardown();
    std::lock_guard lock(t.mutex);
    t.hook = std::move(hook);
}
