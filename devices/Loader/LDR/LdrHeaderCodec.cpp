/*
 * Decodes the little-endian headers of a loader file field by field into structures. Reads go
 * through LdrReaderT, which moves the caller's cursor and stops for good at the first field that
 * does not fit. The logical parser runs the common one first and continues where that left the
 * cursor.
 */
#include "devices/Loader/LDR/LdrHeaderCodec.h"

#include "devices/Loader/LDR/LoaderIC.h"
#include "devices/SPLMgr/PoolCrc.h"
#include "platform/DebugOutput.h"

namespace LDR
{
namespace
{
const char* const LDRCODEC_SOURCE = "devices/Loader/LDR/LdrHeaderCodec.cpp";

// A cursor that refuses to read past its end.
struct LdrReaderT
{
    LdrReaderT(const uint8_t*& cursor, const uint8_t* last) : at(cursor), end(last) {}

    // A reference to the caller's pointer, so each read also advances the caller's cursor.
    const uint8_t*& at;
    const uint8_t* end;
    bool ok = true;

    bool has(size_t n)
    {
        // Once false, ok stays false: later reads return 0 and do not move, so a run of fields
        // needs a single check at its end. The cursor must not be past end, or the difference
        // would turn into a huge size.
        ok = ok && size_t(end - at) >= n;
        return ok;
    }
    uint8_t u8()
    {
        if (!has(1))
            return 0;
        return *at++;
    }
    uint16_t u16()
    {
        if (!has(2))
            return 0;
        uint16_t v = getLe16(at);
        at += 2;
        return v;
    }
    uint32_t u32()
    {
        if (!has(4))
            return 0;
        uint32_t v = getLe32(at);
        at += 4;
        return v;
    }
};

bool ldrNameLengthFits(uint8_t length, int line)
{
    // Strictly less, because the terminator needs a place too: 99 characters pass, 100 do not.
    if (length < NAME_CAPACITY)
        return true;
    plat::debugOutput(LDRCODEC_SOURCE, "LDR", "Fail:%s, %d\n", LDRCODEC_SOURCE, line);
    return false;
}
} // namespace

short parseCommonPhyHdr(const uint8_t*& cursor, const uint8_t* end, CommonPhyHdrT& h)
{
    LdrReaderT r(cursor, end);
    h.usHdrLength = r.u16();
    h.usObjType = r.u16();
    h.usVersionSub = r.u16();
    h.usVersionMain = r.u16();
    h.ucNameLength = r.u8();
    // ok is tested first because a failed read returns length 0, which would otherwise pass as an
    // empty name.
    if (!r.ok || !ldrNameLengthFits(h.ucNameLength, __LINE__) || !r.has(h.ucNameLength))
        return RC_READ_FAILED;
    for (unsigned i = 0; i < h.ucNameLength; ++i)
        h.szName[i] = char(r.at[i]);
    h.szName[h.ucNameLength] = '\0';
    r.at += h.ucNameLength;
    h.ulBodyLength = r.u32();
    h.usBodyCrc = r.u16();
    h.ulBodyOffset = r.u32();
    h.ucReserved1 = r.u8();
    h.ucReserved2 = r.u8();
    h.usHdrCrc = r.u16();
    h.ulBuildInfo = r.u32();
    h.ucDay = r.u8();
    h.ucMonth = r.u8();
    h.usYear = r.u16();
    h.ucWNameLength = r.u8();
    // The wide length counts 16-bit units: 5 of them take 10 bytes.
    if (!r.ok || !ldrNameLengthFits(h.ucWNameLength, __LINE__) || !r.has(size_t(h.ucWNameLength) * 2))
        return RC_READ_FAILED;
    for (unsigned i = 0; i < h.ucWNameLength; ++i)
        h.wszName[i] = char16_t(getLe16(r.at + 2 * i));
    h.wszName[h.ucWNameLength] = u'\0';
    r.at += size_t(h.ucWNameLength) * 2;
    h.ulReserved1 = r.u32();
    h.ulReserved2 = r.u32();
    return r.ok ? RC_OK : RC_READ_FAILED;
}

short parseLogObjHdr(const uint8_t*& cursor, const uint8_t* end, LogObjHdrT& header)
{
    short rc = parseCommonPhyHdr(cursor, end, header);
    if (rc != RC_OK)
        return rc;
    // A new reader on the moved cursor. With empty names the common part takes 40 bytes and these
    // two fields 6 more, which gives the minimum of 46.
    LdrReaderT r(cursor, end);
    header.ulReserved3 = r.u32();
    header.usNumPhyObj = r.u16();
    return r.ok ? RC_OK : RC_READ_FAILED;
}
} // namespace LDR
