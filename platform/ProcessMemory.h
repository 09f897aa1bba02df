#pragma once
#include <cstddef>

// The process's heap, set up before its threads start.
namespace plat
{

// One heap for the whole process. By default each thread that allocates gets
// an arena of its own: a heap reserved by mapping twice its size and trimmed
// with munmap, then mprotects as it grows. Call before the first thread.
void useOneHeapArena();

// Faults in the next bytes of the heap with one call, so that the
// allocations after it find their pages present: page by page each first
// touch is an exception of its own (on a virtual machine a dear one). Its
// whole 2 MB pages are asked for as transparent huge pages (the block is
// moved to start at one), whose first touch is paid once, not per 4 KB. The
// block then stays with the heap once freed. Where the kernel does not know
// the advice nothing changes.
void populateHeap(std::size_t bytes);

} // namespace plat
