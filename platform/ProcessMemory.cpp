#include "platform/ProcessMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat
{

void useOneHeapArena()
{
    ::mallopt(M_ARENA_MAX, 1);
}

namespace
{
// A huge page of the transparent kind (x86-64, arm64 with 4 KB pages).
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
// The block in front of the populated one, so that the latter begins on a
// huge page; kept for the process (never touched but for its header).
void* g_hugePagePad = nullptr;
} // namespace

void populateHeap(std::size_t bytes)
{
    // Freeing a block that malloc mapped by itself raises its threshold for
    // mapping to that block's size and its threshold for trimming the heap to
    // twice that (glibc's dynamic thresholds, mallopt(3)): the block below then
    // comes from the heap, and stays there once freed. volatile: an
    // allocation freed unused may otherwise be left out by the compiler.
    void* volatile mapped = std::malloc(bytes + (std::size_t(64) << 10));
    std::free(mapped);
    // On this kind of virtual machine every 4 KB page costs its first touch
    // from the program (some 15 us) even after it was faulted in; a huge page
    // costs that once. A huge page is made only where nothing of its 2 MB
    // was touched, so the block is moved in front of a huge page's start by a
    // pad before it, the chunk headers on the page below: the allocations
    // after this take the block's memory from its start, so they are on the
    // huge page. Where malloc puts the blocks elsewhere the block is only
    // populated, as before.
    const std::uintptr_t header = 2 * sizeof(std::size_t);
    // Where the heap's free top begins: it ends at the program break. Asked,
    // not found by allocating a block there: that allocation wrote the header
    // of the top left behind the block, which fell on the huge page to be
    // whenever the pad came to more than about 1 MB (half of all starts, as
    // the heap's start is random), and a page touched there keeps the huge
    // page from being made.
    const std::uintptr_t brk = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    const std::uintptr_t top = brk - ::mallinfo2().keepcost;
    const std::uintptr_t chunk = ((top + 4 * header + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1)) - 2 * header;
    if (brk != std::uintptr_t(-1) && g_hugePagePad == nullptr)
    {
        g_hugePagePad = std::malloc(chunk - top - header);
        if (reinterpret_cast<std::uintptr_t>(g_hugePagePad) != top + header)
        {
            std::free(g_hugePagePad);
            g_hugePagePad = nullptr;
        }
    }
    void* volatile block = std::malloc(bytes);
    if (block != nullptr)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (at + page - 1) & ~(page - 1);
        const auto end = (at + bytes) & ~(page - 1);
#ifdef MADV_HUGEPAGE
        // Whole huge pages of the block alone, past its header.
        const auto hugeBegin = (at + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const auto hugeEnd = end & ~(HUGE_PAGE - 1);
        if (g_hugePagePad != nullptr && at + header == hugeBegin && hugeEnd > hugeBegin)
            ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    }
    std::free(block);
}

} // namespace plat
