#pragma once
#include "tools/fwtool/FwHeaderT.h"

#include <cstdint>
#include <string>
#include <vector>

// Lays out a loader package: the logical header, the physical headers back
// to back, then the bodies in the same order. Every CRC (CRC-16/ARC) is
// computed here, independently of the device services' reader.
class FwPackageWriterC
{
public:
    static constexpr unsigned NAME_MAX_CHARS = 99;

    struct ObjectT
    {
        FwHeaderT header; // type, version, date and names; lengths, offsets and CRCs are filled in
        std::vector<uint8_t> body;
    };

    // The whole package; false with the reason in error (a name too long, a
    // package beyond 4 GiB).
    static bool build(FwHeaderT logical, std::vector<ObjectT> objects, std::vector<uint8_t>& out, std::string& error);
    static uint16_t crc16(const uint8_t* data, size_t length, uint16_t crc = 0);
};
