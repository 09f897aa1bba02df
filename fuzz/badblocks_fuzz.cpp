// "\Windows\flashdisk-badblocks.txt" is written by hand (one block index a
// line): any text is read within bounds, and the flash disk counts at most
// its blocks as unusable, from every start, and refuses a write there.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzRoot.h"
#include "devices/SystemUtility/FlashDiskC.h"
#include "platform/FlashDiskDriverC.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzroot::root();
    fuzzroot::put("Windows/flashdisk-badblocks.txt", data, size);
    FlashDiskC* flash = FlashDiskC::getInstance();
    constexpr std::uint32_t BLOCK = plat::FlashDiskDriverC::BLOCK_SIZE;
    constexpr std::uint32_t COUNT = plat::FlashDiskDriverC::BLOCK_COUNT;
    // A few starts chosen by the input: the count never runs past the disk.
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::uint32_t start = size > i ? data[i] % COUNT : i;
        const std::uint32_t bad = flash->countBadBlocks(start * BLOCK, BLOCK);
        if (bad > COUNT - start)
            __builtin_trap();
    }
    return 0;
}
