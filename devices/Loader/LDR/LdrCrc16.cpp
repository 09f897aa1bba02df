/*
 * Computes the CRC-16 of the loader files from a table built at compile time. crc16Update takes
 * one byte, and the block, stream and file functions feed their bytes through it. The stream
 * variant serves headers, which contain their own CRC field; the file variant serves bodies and
 * opens the file itself.
 */
#include "devices/Loader/LDR/LdrCrc16.h"

#include "devices/Loader/LDR/LoaderIC.h"
#include "platform/FileC.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace LDR
{
namespace
{
constexpr std::array<uint16_t, 256> ldrMakeCrc16Table()
{
    std::array<uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n)
    {
        uint16_t c = uint16_t(n);
        // Eight shifts, one for each bit of the index. Entry 1 starts with a set low bit and
        // becomes 0xA001, then 0xF001, and ends as 0xC0C1.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? uint16_t((c >> 1) ^ 0xA001) : uint16_t(c >> 1);
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint16_t, 256> CRC16_TABLE = ldrMakeCrc16Table();
// The header is read in pieces of this size.
constexpr size_t LDR_STREAM_PIECE = 4096;
} // namespace

uint16_t crc16Update(uint16_t crc, uint8_t byte)
{
    return uint16_t(CRC16_TABLE[(crc ^ byte) & 0xFF] ^ (crc >> 8));
}

uint16_t crc16Block(uint16_t crc, const uint8_t* data, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        crc = crc16Update(crc, data[i]);
    return crc;
}

bool crc16Stream(plat::FileC& stream, uint32_t length, uint32_t zeroFrom, uint16_t& crc)
{
    crc = 0;
    if (stream.seek(0, plat::FileSeekT::Begin) != plat::Rc::Ok)
        return false;
    uint8_t piece[LDR_STREAM_PIECE];
    uint32_t at = 0;
    while (at < length)
    {
        size_t got = 0;
        if (stream.read(piece, std::min<size_t>(sizeof piece, length - at), got) != plat::Rc::Ok)
            return false;
        if (got == 0)
            break;
        // at counts over the whole stream, not the piece, so the two CRC bytes are zeroed even
        // when a piece boundary falls between them.
        for (size_t i = 0; i < got; ++i, ++at)
            crc = crc16Update(crc, at == zeroFrom || at == zeroFrom + 1 ? uint8_t(0) : piece[i]);
    }
    return true;
}

short crc16File(std::u16string_view path, uint32_t skip, uint32_t length, uint16_t& crc)
{
    crc = 0;
    plat::FileC file;
    if (file.open(path, plat::FileAccessT::Read, plat::FileCreateT::OpenExisting) != plat::Rc::Ok)
        return RC_FATAL;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[CRC_FILE_BUFFER]);
    if (!buffer)
        return RC_FATAL;
    size_t got = 0;
    // The skipped bytes are read into the same buffer, so they must fit it. A 16-bit header length
    // always does.
    if (skip > CRC_FILE_BUFFER)
        return RC_FATAL;
    if (skip > 0 && (file.read(buffer.get(), skip, got) != plat::Rc::Ok || got != skip))
        return RC_FATAL;
    for (uint32_t left = length; left > 0;)
    {
        // A read may deliver less than asked; the loop goes on with what came. 2.5 MiB take at
        // least three reads, and a length of 0 leaves the CRC at 0.
        const size_t want = std::min<size_t>(left, CRC_FILE_BUFFER);
        if (file.read(buffer.get(), want, got) != plat::Rc::Ok || got == 0)
            return RC_FATAL; // read error, or the file ends before the body does
        crc = crc16Block(crc, buffer.get(), got);
        left -= uint32_t(got);
    }
    return RC_OK;
}
} // namespace LDR
