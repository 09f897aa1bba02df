// Package blocks arrive inside language files from a USB stick or an upload:
// attaching, looking up and walking nested packages must stay inside the block.
#include "app/framework/PackageC.h"

#include <cstddef>
#include <cstdint>
#include <vector>

static void walk(const PackageC& package, int depth)
{
    std::uint16_t count = package.getCount();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::uint16_t key = 0;
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        package.getPackageItem(i, key, data, length);
        volatile std::uint8_t sink = 0;
        for (std::uint32_t b = 0; data != nullptr && b < length; ++b) {
            sink = sink ^ data[b];
        }
        std::uint8_t* found = nullptr;
        std::uint32_t foundLength = 0;
        package.lookup(key, found, foundLength);
        if (depth < 3) {
            PackageC nested;
            if (nested.attachItem(package, key) == 0) {
                walk(nested, depth + 1);
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> block(data, data + size);
    PackageC package;
    if (package.attach(block.data(), static_cast<std::uint32_t>(block.size())) == 0) {
        walk(package, 0);
    }
    return 0;
}
