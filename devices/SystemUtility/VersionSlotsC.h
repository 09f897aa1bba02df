#pragma once
#include "devices/interface/DunvTypes.h"

#include <cstdint>

// The firmware version slots on the data flash: 16 slots of 25 characters in
// a 400-byte area, each "%02d.%02d.%02d.%04d.%02d.%02d.%04d " of main, sub,
// special, build, day, month and year.
class VersionSlotsC
{
public:
    static constexpr uint32_t AREA_OFFSET = 0x105000;
    static constexpr uint32_t AREA_SIZE = 400;
    static constexpr uint32_t SLOT_SIZE = 25;
    static constexpr short SLOT_COUNT = 16;

    static constexpr short SLOT_IMAGE = 0;
    static constexpr short SLOT_EBOOT = 2;
    static constexpr short SLOT_FIRST_BOOT = 3;
    static constexpr short SLOT_KEYBOARD_1 = 4;
    static constexpr short SLOT_SMM = 11;
    static constexpr short SLOT_KEYBOARD_2 = 12;

    // The version of this build: what the image slot holds once the running
    // program is the installed image.
    static FwVersionT buildVersion();

    // Writes the first 25 characters of the slot text (no terminator).
    static void format(const FwVersionT& version, char* slot25);
    // Characters 0-1, 3-4, 6-7, 9-12, 14-15, 17-18 and 20-23 as decimal
    // numbers; a field stops at its first non-digit (an erased slot reads 0).
    static void parse(const char* slot25, FwVersionT& version);
};
