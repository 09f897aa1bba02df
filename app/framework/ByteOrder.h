#pragma once
#include <cstdint>

// Big-endian number fields of packages, language files, layout records and
// font items. They are read and written byte by byte, so the data needs no
// alignment and the result does not depend on the processor's own order.

void writeU16BE(std::uint8_t* p, std::uint32_t value);
std::uint16_t readU16BE(const std::uint8_t* p);
void writeU32BE(std::uint8_t* p, std::uint32_t value);
std::uint32_t readU32BE(const std::uint8_t* p);
// The low n bytes of value (n 0 to 4; more counts as 4), most significant first.
void writeUIntBE(std::uint8_t* p, std::uint32_t value, unsigned n);
// n bytes (0 to 4; more counts as 4), most significant first.
std::uint32_t readUIntBE(const std::uint8_t* p, unsigned n);
