#pragma once
// What the display benchmarks share: the built English layout, device
// doubles that answer the bitmap folder and the display, a colour display
// and a mean over repeated work.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/devices/interface/DunvDoubles.h"

namespace displaybench
{
inline bool colourDisplay()
{
    return true;
}

// Narrows texts for picture paths; every frame goes to the display.
class UtilityB : public doubles::SystemUtilityD
{
public:
    using doubles::SystemUtilityD::SystemUtilityD;
    bool wideToAscii(const char16_t* from, char* to) override
    {
        std::size_t i = 0;
        for (; from[i] != 0; ++i)
            to[i] = static_cast<char>(from[i]);
        to[i] = 0;
        return true;
    }
    short writeDisplay(const char*) override { return 0; }
};

// The pictures in the laid-out tree's bitmap folder.
class FilesB : public doubles::FSMgrD
{
public:
    using doubles::FSMgrD::FSMgrD;
    const char16_t* getBitmapPath() override { return u"\\Application Data"; }
};

// The built English layout of the instrument tree (empty when missing).
inline std::vector<std::uint8_t> readEnglishLayout()
{
    const std::filesystem::path lay =
        std::filesystem::path(ORLA_RESOURCE_DIR) / "Internal Memory" / "System" / "English.lay";
    std::ifstream in(lay, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Mean microseconds of one call of work, over count calls.
template <class F>
double meanMicros(int count, F&& work)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
        work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}
} // namespace displaybench
