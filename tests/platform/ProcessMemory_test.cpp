// The start heap the instrument program populates (platform/ProcessMemory.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/ProcessMemory.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORLA_TEST_SANITIZER_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORLA_TEST_SANITIZER_HEAP 1
#endif

namespace
{
// How often the kernel had no huge page to give (-1: it does not say).
long hugePageFallbacks()
{
    std::ifstream stats("/sys/kernel/mm/transparent_hugepage/hugepages-2048kB/stats/anon_fault_fallback");
    long count = -1;
    if (stats >> count)
        return count;
    std::ifstream vmstat("/proc/vmstat");
    std::string name;
    while (vmstat >> name >> count)
        if (name == "thp_fault_fallback")
            return count;
    return -1;
}

// Huge pages in this process's heap, in KB.
long heapHugePagesKb()
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool heap = false;
    long kb = 0;
    while (std::getline(smaps, line))
    {
        if (line.find(" [heap]") != std::string::npos)
            heap = true;
        else if (line.rfind("AnonHugePages:", 0) == 0)
        {
            if (heap)
                kb += std::atol(line.c_str() + sizeof("AnonHugePages:"));
            heap = false;
        }
    }
    return kb;
}

// In a process of its own, as the instrument program at its start: ends with 0
// when the populated heap begins on a huge page (or the kernel had none to give).
void populateAsAtTheStart()
{
    const long fallbacks = hugePageFallbacks();
    plat::useOneHeapArena();
    plat::populateHeap(std::size_t(3) << 20);
    std::_Exit(heapHugePagesKb() >= 2048 || hugePageFallbacks() != fallbacks ? 0 : 1);
}
} // namespace

// The heap begins at a random place, so the pad in front of the huge page
// is anything from a few bytes to 2 MB: every start gets the huge page. (A
// page of those 2 MB touched before the populate, as the header a probing
// allocation left behind it whenever the pad came to more than about 1 MB,
// keeps the kernel from making it: half of all starts had none.)
TEST(ProcessMemoryDeathTest, TheStartHeapBeginsOnAHugePageWhereverTheHeapBegins)
{
#ifdef ORLA_TEST_SANITIZER_HEAP
    GTEST_SKIP() << "the sanitizer's allocator keeps its own heap";
#endif
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    if (!std::getline(enabled, mode) || mode.find("[never]") != std::string::npos)
        GTEST_SKIP() << "no transparent huge pages on this host";
    // Each check a fresh process of this program: a heap of its own, somewhere else.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int start = 0; start < 12; ++start)
        EXPECT_EXIT(populateAsAtTheStart(), ::testing::ExitedWithCode(0), "") << "start " << start;
}
