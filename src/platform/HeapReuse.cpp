#include "HeapReuse.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>
#include <malloc.h>

namespace HeapReuse {

void keepFreedMemory() { keepFreedMemory(&mallopt); }

void keepFreedMemory(int (*setOption)(int option, int value))
{
    // List buffers come from the heap, not from mappings of their own that
    // go back to the system as soon as they are freed.
    setOption(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // A free that leaves more than the bound unused at the heap's end gives
    // back what lies beyond it; the bound stays for the next list.
    setOption(M_TRIM_THRESHOLD, int(MostKeptBytes));
    setOption(M_TOP_PAD, int(MostKeptBytes));
    // A heap for each thread, not a few heaps shared among them all.
    setOption(M_ARENA_MAX, MostHeaps);
}

void giveBackFreedSoon()
{
    static QElapsedTimer last;
    if (last.isValid() && last.elapsed() < GiveBackIntervalMs) return;
    last.start();
    QTimer::singleShot(GiveBackAfterMs, [] {
        QThreadPool::globalInstance()->start([] { malloc_trim(MostKeptBytes); });
    });
}

}
