#pragma once
#include <cstddef>
#include <cstdint>

#include "devices/interface/DunvTypes.h"

// One watched word of remote mode: its GSI word index (also its id in its
// pool), the pool it lives in, how its value is held and its last known
// value, with the flag that a new value arrived and no request used it yet.
struct PutWordEntryT
{
    static constexpr std::size_t TEXT_SIZE = 18; // 17 characters and the end
    static constexpr std::uint8_t POOL_TEMPORARY = 0;
    static constexpr std::uint8_t POOL_SYSTEM = 1;

    std::uint16_t wordIndex;
    std::uint8_t pool;
    SPL_UNIT unitKind;
    // A value the temporary pool reports as a plain number (kind 4) is in
    // display units and is converted before use.
    std::uint8_t convert;
    // System units (radians, metres); INVALID_DOUBLE when unknown.
    double value;
    char text[TEXT_SIZE];
    std::uint8_t received;
};
