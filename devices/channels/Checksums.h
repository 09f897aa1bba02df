#pragma once
#include <cstddef>
#include <cstdint>

// CRC-32 of IEEE 802.3 (reflected, start value all ones, result inverted),
// as zlib and the main-board image loader compute it.
uint32_t crc32(const void* bytes, size_t length);
bool checkCrc32(uint32_t expected, const void* bytes, size_t length);
// The 32-bit sum of the bytes, wrapping.
bool checkByteSum(uint32_t expected, const void* bytes, size_t length);
