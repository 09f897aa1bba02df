#pragma once
#include <cstdint>
#include <string>

// One header of a loader package as fwtool builds and prints it: the stored
// fields in their stored order. Names are kept as stored: the narrow name in
// Windows-1252, the wide name in UTF-16.
struct FwHeaderT
{
    uint16_t hdrLength = 0;
    uint16_t objType = 0;
    uint16_t versionSub = 0;
    uint16_t versionMain = 0;
    std::string name;
    uint32_t bodyLength = 0;
    uint16_t bodyCrc = 0;
    uint32_t bodyOffset = 0;
    uint8_t reserved1 = 0;
    uint8_t reserved2 = 0;
    uint16_t hdrCrc = 0;
    uint32_t buildInfo = 0; // bits 0 to 11 build, bits 16 to 18 special
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    std::u16string wideName;
    uint32_t reserved1Long = 0;
    uint32_t reserved2Long = 0;
    // Logical header only.
    uint32_t reserved3Long = 0;
    uint16_t numPhyObj = 0;
};
