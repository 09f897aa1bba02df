/*
 * Builds a package in memory in two stages: sizes first, then bytes. Body offsets depend on the
 * length of all headers together, so these are summed before any header is encoded. Each header
 * must have its lengths, offset and body checksum before encoding, because its own checksum covers
 * them. The logical header is encoded last, since its checksum runs over everything that follows
 * it.
 */
#include "tools/fwtool/FwPackageWriterC.h"

namespace
{
void put8(std::vector<uint8_t>& out, uint8_t v)
{
    out.push_back(v);
}
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

// Must agree with what encode writes: 40 bytes of fixed fields, one byte per narrow character, two
// per UTF-16 unit, and 6 more for the logical header's last two fields.
size_t headerSize(const FwHeaderT& h, bool logical)
{
    return 40 + h.name.size() + 2 * h.wideName.size() + (logical ? 6 : 0);
}

// The stored bytes of a header; hdrCrc is taken over them with its own two
// bytes as zeros.
std::vector<uint8_t> encode(FwHeaderT& h, bool logical)
{
    std::vector<uint8_t> out;
    put16(out, h.hdrLength);
    put16(out, h.objType);
    put16(out, h.versionSub);
    put16(out, h.versionMain);
    // The cast loses nothing, because namesFit has limited both names to 99 before encode runs.
    put8(out, uint8_t(h.name.size()));
    out.insert(out.end(), h.name.begin(), h.name.end());
    put32(out, h.bodyLength);
    put16(out, h.bodyCrc);
    put32(out, h.bodyOffset);
    put8(out, h.reserved1);
    put8(out, h.reserved2);
    const size_t crcAt = out.size();
    // Holds the place of the checksum, which is computed with zeros here and patched in at crcAt
    // afterwards.
    put16(out, 0);
    put32(out, h.buildInfo);
    put8(out, h.day);
    put8(out, h.month);
    put16(out, h.year);
    put8(out, uint8_t(h.wideName.size()));
    for (char16_t c : h.wideName)
        put16(out, uint16_t(c));
    put32(out, h.reserved1Long);
    put32(out, h.reserved2Long);
    if (logical)
    {
        put32(out, h.reserved3Long);
        put16(out, h.numPhyObj);
    }
    h.hdrCrc = FwPackageWriterC::crc16(out.data(), out.size());
    out[crcAt] = uint8_t(h.hdrCrc);
    out[crcAt + 1] = uint8_t(h.hdrCrc >> 8);
    return out;
}

// The wide name is measured in UTF-16 units, so a character stored as a surrogate pair counts
// twice.
bool namesFit(const FwHeaderT& h, std::string& error)
{
    if (h.name.size() > FwPackageWriterC::NAME_MAX_CHARS || h.wideName.size() > FwPackageWriterC::NAME_MAX_CHARS)
    {
        error = "name '" + h.name + "' is longer than 99 characters";
        return false;
    }
    return true;
}
} // namespace

// Works bit by bit, lowest bit first: the single byte 0x80 shifts down seven times to 1, and the
// eighth step gives 0xA001. Empty data returns the start value, and passing an earlier result as
// crc continues over the next piece.
uint16_t FwPackageWriterC::crc16(const uint8_t* data, size_t length, uint16_t crc)
{
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) != 0 ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

bool FwPackageWriterC::build(FwHeaderT logical, std::vector<ObjectT> objects, std::vector<uint8_t>& out,
                             std::string& error)
{
    if (!namesFit(logical, error))
        return false;
    if (objects.size() > 0xFFFF)
    {
        error = "more than 65535 objects";
        return false;
    }
    uint64_t at = headerSize(logical, true);
    for (const ObjectT& o : objects)
    {
        if (!namesFit(o.header, error))
            return false;
        at += headerSize(o.header, false);
    }
    for (ObjectT& o : objects)
    {
        o.header.hdrLength = uint16_t(headerSize(o.header, false));
        o.header.bodyLength = uint32_t(o.body.size());
        // Counted from the start of the package. With a 67-byte logical header and two 49-byte
        // physical ones, the first body lies at 165; if it has 10 bytes, the second lies at 175.
        o.header.bodyOffset = uint32_t(at);
        o.header.bodyCrc = crc16(o.body.data(), o.body.size());
        at += o.body.size();
        // Checked after each body, so the next offset still fits its 32-bit field.
        if (at > 0xFFFFFFFFu)
        {
            error = "the package would pass 4 GiB";
            return false;
        }
    }
    std::vector<uint8_t> rest;
    for (ObjectT& o : objects)
    {
        const std::vector<uint8_t> bytes = encode(o.header, false);
        rest.insert(rest.end(), bytes.begin(), bytes.end());
    }
    for (const ObjectT& o : objects)
        rest.insert(rest.end(), o.body.begin(), o.body.end());
    logical.hdrLength = uint16_t(headerSize(logical, true));
    logical.numPhyObj = uint16_t(objects.size());
    // For the logical header the body is all that follows it, physical headers included.
    logical.bodyLength = uint32_t(rest.size());
    logical.bodyCrc = crc16(rest.data(), rest.size());
    logical.bodyOffset = 0;
    out = encode(logical, true);
    out.insert(out.end(), rest.begin(), rest.end());
    return true;
}
