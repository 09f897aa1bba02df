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

void populateHeap(std::size_t bytes)
{
    // Freeing a block that malloc mapped by itself raises its threshold for
    // mapping to that block's size and its threshold for trimming the heap to
    // twice that (glibc's dynamic thresholds, mallopt(3)): the block below then
    // comes from the heap, and stays there once freed. volatile: an
    // allocation freed unused may otherwise be left out by the compiler.
    void* volatile mapped = std::malloc(bytes + (std::size_t(64) << 10));
    std::free(mapped);
    void* volatile block = std::malloc(bytes);
    if (block != nullptr)
    {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
        const auto end = (reinterpret_cast<std::uintptr_t>(block) + bytes) & ~(page - 1);
#ifdef MADV_POPULATE_WRITE
        if (end > begin)
            ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
    }
    std::free(block);
}

} // namespace plat
