#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat
{
class FileC;
}

// CRC-16/ARC of the loader files: polynomial 0x8005 processed reflected
// (table of 0xA001), initial value 0, no final XOR.
namespace LDR
{
// The body CRC reads the file through a buffer of this size.
constexpr size_t CRC_FILE_BUFFER = 1024 * 1024;

uint16_t crc16Update(uint16_t crc, uint8_t byte);
uint16_t crc16Block(uint16_t crc, const uint8_t* data, size_t length);
// The header CRC: over the first length bytes of the stream from offset 0,
// the two bytes at zeroFrom counted as zero bytes; a stream that ends
// earlier contributes what it has. False when the stream cannot be read.
bool crc16Stream(plat::FileC& stream, uint32_t length, uint32_t zeroFrom, uint16_t& crc);
// The body CRC: opens the file (instrument path) for reading, skips skip
// bytes in one read, then takes length bytes at most 1 MiB at a time. 0, or
// 4 when the file cannot be opened or read, ends early, or no buffer can be had.
short crc16File(std::u16string_view path, uint32_t skip, uint32_t length, uint16_t& crc);
} // namespace LDR
