#pragma once

// Keeps the memory the program frees for its next allocations instead of
// handing it back to the system. A long playlist's buffers of several
// megabytes are made anew at every load and save on the UI thread, which
// also composes the output; pages fresh from the system cost a page fault
// each on first touch (some 20 ms for 7 MB on a virtual machine), reused
// ones nothing. Call once, first thing in main.
namespace HeapReuse {
void keepFreedMemory();
}
