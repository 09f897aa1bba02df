#include "app/framework/MapEntry242AccessorC.h"

#include "app/framework/ByteOrder.h"

namespace {
constexpr unsigned KEY_AT = 0;
constexpr unsigned OFFSET_AT = 2;
constexpr unsigned LEN_AT = 6;
} // namespace

MapEntry242AccessorC::~MapEntry242AccessorC() = default;

std::uint16_t MapEntry242AccessorC::getSizeOf() const { return 8; }
std::uint16_t MapEntry242AccessorC::getKeySize() const { return 2; }
std::uint16_t MapEntry242AccessorC::getOffsetSize() const { return 4; }
std::uint16_t MapEntry242AccessorC::getLenSize() const { return 2; }

std::uint16_t MapEntry242AccessorC::getKey(const std::uint8_t* entry) const
{
    return readU16BE(entry + KEY_AT);
}

void MapEntry242AccessorC::setKey(std::uint8_t* entry, std::uint16_t key) const
{
    writeU16BE(entry + KEY_AT, key);
}

std::uint32_t MapEntry242AccessorC::getOffset(const std::uint8_t* entry) const
{
    return readU32BE(entry + OFFSET_AT);
}

void MapEntry242AccessorC::setOffset(std::uint8_t* entry, std::uint32_t offset) const
{
    writeU32BE(entry + OFFSET_AT, offset);
}

std::uint32_t MapEntry242AccessorC::getLen(const std::uint8_t* entry) const
{
    return readU16BE(entry + LEN_AT);
}

void MapEntry242AccessorC::setLen(std::uint8_t* entry, std::uint32_t length) const
{
    writeU16BE(entry + LEN_AT, length);
}
