#pragma once

#include <cstddef>

// Keeps some of the memory the program frees for its next allocations
// instead of handing it back to the system. A long playlist's buffers of
// several megabytes are made anew at every load and save on the UI thread,
// which also composes the output; pages fresh from the system cost a page
// fault each on first touch (some 20 ms for 7 MB on a virtual machine),
// reused ones nothing. What a heap keeps is bounded by what the next list
// needs, so that the program's memory stays flat over days on air.
namespace HeapReuse {

// The most freed memory a heap keeps at its end: the buffers of a list of
// 30,000 entries and their save.
constexpr std::size_t MostKeptBytes = std::size_t(32) << 20;
// The most heaps the threads may hold: more than the program runs threads at
// once (some 70 on air, Qt's pool a thread a core among them), so that each
// thread has a heap of its own. Each entry starts the players' decoder,
// demuxer and sound threads anew, and each new thread takes the heap of one
// that ended, whose freed frames it reuses. Threads that share heaps (a few,
// or glibc's eight a core: 16 on two cores) lay each entry's frames among the
// blocks of others, and the room freed between them, which stays resident,
// grows over a day on air.
constexpr int MostHeaps = 256;
// Memory freed is given back this long after an entry change (the previous
// media's players unload in its first seconds), at most once in the interval.
constexpr int GiveBackAfterMs = 5000;
constexpr int GiveBackIntervalMs = 60 * 1000;

// Call once, first thing in main.
void keepFreedMemory();
// The same through `setOption`, the allocator's mallopt (tests of a sanitizer
// build pass glibc's own, which the sanitizer's allocator does not replace).
void keepFreedMemory(int (*setOption)(int option, int value));

// After an entry change: a few seconds later, once the previous media's
// buffers are freed, gives what the heaps hold unused back to the system on
// a worker thread, all but what the next list needs; nothing when that was
// done less than a minute ago. Called on the UI thread.
void giveBackFreedSoon();

}
