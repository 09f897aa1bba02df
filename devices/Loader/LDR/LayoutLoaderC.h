#pragma once
#include "devices/Loader/LDR/SubLoaderC.h"

#include <functional>
#include <string>

// A language layout: "\Internal Memory\System\Korvex_<name>.lay", written
// through a temporary ".~ay" and moved into place.
class LayoutLoaderC : public SubLoaderC
{
public:
    static constexpr uint64_t SPARE_BYTES = 512000;
    // The free space of "\Internal Memory"; false when the query fails.
    using FreeSpaceT = std::function<bool(uint64_t& freeBytes)>;

    short startLoader(const uint8_t*& cursor, const uint8_t* end) override;

    // A name that is safe as part of a file name: 1 to 32 letters, digits,
    // blanks, '-' and '_'.
    static bool validName(const char* name);
    // Tests stand in for the host's disk (never filled); empty: the real query.
    static void setFreeSpaceOverride(FreeSpaceT query);
};
