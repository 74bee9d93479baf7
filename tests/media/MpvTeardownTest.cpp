#include "media/MpvTeardown.h"

#include "CadmerTestMedia.h"
#include "media/MpvPlayer.h"
#include "support/HeldTeardown.h"

#include <QSemaphore>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {
const QString Device = QStringLiteral("av://lavfi:testsrc=size=160x120:rate=25");
}

// A playing player is dropped while its teardown is held: the drop returns
// at once, and the teardown runs on a thread other than the UI thread.
TEST(MpvTeardown, ADroppedPlayerEndsOffTheUiThreadHoweverLongItsEndTakes)
{
    const QString clip = CadmerTestMedia::instance().clip(4);
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic_bool endedOnUiThread = false;
    QSemaphore begun, release;
    const HeldTeardown held([&] {
        endedOnUiThread = std::this_thread::get_id() == uiThread;
        begun.release();
        release.tryAcquire(1, 10000);
    });
    for (const QString& source : { clip, Device }) {
        SCOPED_TRACE(source.toStdString());
        auto player = std::make_unique<MpvPlayer>();
        player->load(source, 0, 0, false, false);
        ASSERT_TRUE(serveUntil([&] { return player->isShowing(); }));
        player.reset();
        ASSERT_TRUE(begun.tryAcquire(1, 5000));
        EXPECT_FALSE(endedOnUiThread);
        release.release();
    }
}

// The capture card a dropped player held is busy until that player has
// ended: a new player that opens it waits for that end.
TEST(MpvTeardown, ADeviceOpensOnceThePlayerThatHeldItHasEnded)
{
    const HeldTeardown held([] { std::this_thread::sleep_for(std::chrono::seconds(1)); });
    auto first = std::make_unique<MpvPlayer>();
    first->load(Device, 0, 0, false, false);
    first.reset();
    EXPECT_TRUE(MpvTeardown::isEnding(Device));
    MpvPlayer second;
    second.load(Device, 0, 0, false, false);
    EXPECT_FALSE(MpvTeardown::isEnding(Device));
    EXPECT_TRUE(serveUntil([&] { return second.isShowing(); }));
}
