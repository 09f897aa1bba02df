#pragma once
#include <cstdint>

#include "app/framework/MapEntryAccessorC.h"
#include "app/framework/QelmExport.h"

// The map entry of every package the system writes: a 2-byte key, a 4-byte
// offset into the data area and a 2-byte length, all big-endian.
class QELM_API MapEntry242AccessorC : public MapEntryAccessorC
{
public:
    MapEntry242AccessorC() = default;
    ~MapEntry242AccessorC() override;

    std::uint16_t getSizeOf() const override;
    std::uint16_t getKeySize() const override;
    std::uint16_t getOffsetSize() const override;
    std::uint16_t getLenSize() const override;
    std::uint16_t getKey(const std::uint8_t* entry) const override;
    void setKey(std::uint8_t* entry, std::uint16_t key) const override;
    std::uint32_t getOffset(const std::uint8_t* entry) const override;
    void setOffset(std::uint8_t* entry, std::uint32_t offset) const override;
    std::uint32_t getLen(const std::uint8_t* entry) const override;
    // Stores the low 16 bits; longer items cannot state their length.
    void setLen(std::uint8_t* entry, std::uint32_t length) const override;
};
