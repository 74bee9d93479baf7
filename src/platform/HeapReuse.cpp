#include "HeapReuse.h"

#include <malloc.h>

namespace HeapReuse {

void keepFreedMemory()
{
    // Blocks up to the largest threshold the allocator takes come from its
    // heap, which it no longer trims: a freed list buffer serves the next one.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

}
