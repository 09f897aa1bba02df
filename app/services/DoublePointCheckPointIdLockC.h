#pragma once
#include <cstdint>

// Held while a double-point check runs (or a caller wants none): a check
// started meanwhile, from a box's nested event loop, does nothing.
class DoublePointCheckPointIdLockC
{
public:
    DoublePointCheckPointIdLockC();
    virtual ~DoublePointCheckPointIdLockC();
    DoublePointCheckPointIdLockC(const DoublePointCheckPointIdLockC&) = delete;
    DoublePointCheckPointIdLockC& operator=(const DoublePointCheckPointIdLockC&) = delete;

    static bool isHeld() { return s_count != 0; }

private:
    static std::uint16_t s_count;
};
