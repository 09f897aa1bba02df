#pragma once
#include <cstdint>

#include "app/framework/QelmExport.h"

// Reads and writes the fields of one map entry of a package index table. The
// package view does not know the entry layout; an accessor per layout does.
// Accessors hold no data, so one instance serves every package.
class QELM_API MapEntryAccessorC
{
public:
    MapEntryAccessorC() = default;
    MapEntryAccessorC(const MapEntryAccessorC&) = default;
    MapEntryAccessorC& operator=(const MapEntryAccessorC&) = default;
    virtual ~MapEntryAccessorC();

    virtual std::uint16_t getSizeOf() const = 0;
    virtual std::uint16_t getKeySize() const = 0;
    virtual std::uint16_t getOffsetSize() const = 0;
    virtual std::uint16_t getLenSize() const = 0;
    virtual std::uint16_t getKey(const std::uint8_t* entry) const = 0;
    virtual void setKey(std::uint8_t* entry, std::uint16_t key) const = 0;
    virtual std::uint32_t getOffset(const std::uint8_t* entry) const = 0;
    virtual void setOffset(std::uint8_t* entry, std::uint32_t offset) const = 0;
    virtual std::uint32_t getLen(const std::uint8_t* entry) const = 0;
    virtual void setLen(std::uint8_t* entry, std::uint32_t length) const = 0;
};
