#include "platform/HeapReuse.h"

#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <latch>
#include <malloc.h>
#include <thread>
#include <unistd.h>
#include <vector>

// glibc's own allocator: a sanitizer build gives malloc and mallopt to its
// own allocator, which keeps its memory by other rules.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* block);
int __libc_mallopt(int option, int value);
}

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

// Blocks the size of a list's buffers, written to as a list's are.
std::vector<void*> allocate(std::size_t total)
{
    std::vector<void*> blocks;
    blocks.reserve(total / (4 * MB) + 1); // nothing of ours between the blocks
    for (std::size_t made = 0; made < total; made += 4 * MB) {
        blocks.push_back(__libc_malloc(4 * MB));
        std::memset(blocks.back(), 1, 4 * MB);
    }
    return blocks;
}

void release(const std::vector<void*>& blocks)
{
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        __libc_free(*it);
}

}

// After a peak of several lists the heap gives back all but a bound, and
// what it keeps serves the next list without fresh pages from the system.
TEST(HeapReuse, KeepsNoMoreThanTheNextListNeeds)
{
    HeapReuse::keepFreedMemory(&__libc_mallopt);
    release(allocate(160 * MB));
    // The main thread's heap: its unused end, and where the system's memory for it ends.
    const std::size_t kept = mallinfo2().keepcost;
    EXPECT_LE(kept, HeapReuse::MostKeptBytes + MB) << "freed memory kept at the heap's end";
    EXPECT_GE(kept, 24 * MB) << "too little kept for the next list";

    const void* heapEnd = sbrk(0);
    const std::vector<void*> nextList = allocate(24 * MB);
    EXPECT_EQ(sbrk(0), heapEnd) << "the next list took memory from the system";
    release(nextList);
}

namespace {
std::size_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE));
}
}

// Memory freed among blocks still in use (the frames of an entry's players
// between the program's own) is given back to the system a few seconds after
// an entry change; the next change within the minute gives nothing back.
TEST(HeapReuse, FreedMemoryGoesBackAfterAnEntryChange)
{
    constexpr std::size_t Block = 64 * 1024;
    std::vector<void*> blocks;
    for (std::size_t made = 0; made < 96 * MB; made += Block) {
        blocks.push_back(__libc_malloc(Block));
        std::memset(blocks.back(), 1, Block);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 16 != 15) __libc_free(blocks[i]);
    const std::size_t before = residentBytes();
    const auto changeAndWait = [] {
        HeapReuse::giveBackFreedSoon();
        QEventLoop loop;
        QTimer::singleShot(HeapReuse::GiveBackAfterMs + 500, &loop, &QEventLoop::quit);
        loop.exec();
        QThreadPool::globalInstance()->waitForDone();
    };
    changeAndWait();
    const std::size_t after = residentBytes();
    EXPECT_GE(before - std::min(before, after), 64 * MB) << "freed memory kept";

    for (std::size_t i = 0; i < blocks.size(); i += 16)
        blocks[i] = __libc_malloc(Block), std::memset(blocks[i], 1, Block);
    for (std::size_t i = 0; i < blocks.size(); i += 16)
        __libc_free(blocks[i]);
    const std::size_t again = residentBytes();
    changeAndWait();
    EXPECT_GE(residentBytes() + MB, again) << "given back twice within the minute";
    for (std::size_t i = 15; i < blocks.size(); i += 16)
        __libc_free(blocks[i]);
}

// Threads alive at once (an entry's decoders, demuxers and sound beside the
// resting players and the UI's pool) each take a heap of their own: what one
// entry's threads free, the next entry's reuse, instead of it lying among
// the blocks of others. Every heap but the main one spans an aligned 64 MB
// (glibc's heap size), so a block's heap is its address rounded down.
TEST(HeapReuse, ThreadsAliveAtOnceHaveAHeapEach)
{
    HeapReuse::keepFreedMemory(&__libc_mallopt);
    constexpr int Threads = 96;
    constexpr std::uintptr_t HeapSpan = std::uintptr_t(64) * MB;
    std::vector<std::uintptr_t> heaps(Threads);
    std::latch allHoldOne(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back([&heaps, &allHoldOne, i] {
            void* block = __libc_malloc(1024);
            heaps[size_t(i)] = reinterpret_cast<std::uintptr_t>(block) & ~(HeapSpan - 1);
            allHoldOne.arrive_and_wait();
            __libc_free(block);
        });
    for (std::thread& thread : threads)
        thread.join();
    std::sort(heaps.begin(), heaps.end());
    EXPECT_EQ(std::unique(heaps.begin(), heaps.end()) - heaps.begin(), Threads) << "threads share heaps";
}
