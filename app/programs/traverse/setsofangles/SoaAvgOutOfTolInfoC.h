#pragma once
#include <cstdint>

// The out-of-tolerance flags of one target in one cycle, set by the checks
// between cycles: Hz (reduced direction), V (mean elevation), slope
// distance, and any of them.
class SoaAvgOutOfTolInfoC
{
public:
    static constexpr int FLAG_HZ = 0;
    static constexpr int FLAG_V = 1;
    static constexpr int FLAG_SD = 2;
    static constexpr int FLAG_ANY = 3;

    SoaAvgOutOfTolInfoC() { clear(); }
    virtual void clear();

    std::uint8_t m_flags[4];
};
