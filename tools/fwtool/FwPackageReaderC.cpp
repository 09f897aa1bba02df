/*
 * Decodes the chain of headers at the front of a package and turns them into text. A bounded
 * cursor reads the fields of one header in stored order; the logical header comes first, and its
 * length and object count say where the physical headers start and how many follow. Each stored
 * header length leads to the next header. Bodies are not visited and checksums are not compared,
 * so the printed values are those the file holds.
 */
#include "tools/fwtool/FwPackageReaderC.h"

#include "platform/Text.h"

#include <cstdio>

namespace
{
// Reads little-endian values between two positions. Failure sticks: once a value does not fit,
// that read and all later ones give 0, so a caller can read a run of fields and ask ok() once at
// the end. The file is held by reference and must outlive the cursor.
class CursorT
{
public:
    CursorT(const std::vector<uint8_t>& file, size_t at, size_t end) : m_file(file), m_at(at), m_end(end) {}
    bool ok() const { return m_ok; }
    uint8_t u8() { return uint8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    uint32_t u32() { return uint32_t(take(4)); }

private:
    uint64_t take(size_t n)
    {
        // m_at never passes m_end, so the subtraction cannot wrap; m_at + n <= m_end would say the
        // same but could overflow.
        if (!m_ok || m_end - m_at < n)
        {
            m_ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= uint64_t(m_file[m_at + i]) << (8 * i);
        m_at += n;
        return v;
    }

    const std::vector<uint8_t>& m_file;
    size_t m_at;
    size_t m_end;
    bool m_ok = true;
};

bool readHeader(const std::vector<uint8_t>& file, size_t at, bool logical, FwHeaderT& h, std::string& error)
{
    // Testing at first keeps the unsigned subtraction from wrapping; two bytes are needed for the
    // length itself.
    if (at > file.size() || file.size() - at < 2)
    {
        error = "header at " + std::to_string(at) + " lies beyond the file";
        return false;
    }
    const size_t length = size_t(file[at] | file[at + 1] << 8);
    if (length > file.size() - at)
    {
        error = "header at " + std::to_string(at) + " is longer than the file";
        return false;
    }
    // The cursor ends where the header says it ends, not at the end of the file, so a field cannot
    // be taken from the next header. It starts at the length again, which is why that is read a
    // second time.
    CursorT c(file, at, at + length);
    h.hdrLength = c.u16();
    h.objType = c.u16();
    h.versionSub = c.u16();
    h.versionMain = c.u16();
    const uint8_t n = c.u8();
    h.name.clear();
    // The count comes from the file, so the loop also stops as soon as the cursor fails.
    for (unsigned i = 0; i < n && c.ok(); ++i)
        h.name.push_back(char(c.u8()));
    h.bodyLength = c.u32();
    h.bodyCrc = c.u16();
    h.bodyOffset = c.u32();
    h.reserved1 = c.u8();
    h.reserved2 = c.u8();
    h.hdrCrc = c.u16();
    h.buildInfo = c.u32();
    h.day = c.u8();
    h.month = c.u8();
    h.year = c.u16();
    // Counts UTF-16 units, not bytes: a count of 7 takes 14 bytes.
    const uint8_t m = c.u8();
    h.wideName.clear();
    for (unsigned i = 0; i < m && c.ok(); ++i)
        h.wideName.push_back(char16_t(c.u16()));
    h.reserved1Long = c.u32();
    h.reserved2Long = c.u32();
    if (logical)
    {
        h.reserved3Long = c.u32();
        h.numPhyObj = c.u16();
    }
    if (!c.ok())
    {
        error = "header at " + std::to_string(at) + " ends before its fields";
        return false;
    }
    return true;
}

void line(std::string& out, const char* field, unsigned long value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %lu\n", field, value);
    out += text;
}
} // namespace

bool FwPackageReaderC::read(const std::vector<uint8_t>& file, FwHeaderT& logical, std::vector<FwHeaderT>& physical,
                            std::string& error)
{
    physical.clear();
    if (!readHeader(file, 0, true, logical, error))
        return false;
    // Steps by the stored length rather than by the bytes decoded, which skips any extra bytes at
    // a header's end. A logical header with both names "package" takes 46 + 7 + 14 = 67 bytes, so
    // the first physical header is read at 67.
    size_t at = logical.hdrLength;
    for (unsigned i = 0; i < logical.numPhyObj; ++i)
    {
        FwHeaderT h;
        if (!readHeader(file, at, false, h, error))
            return false;
        if (h.hdrLength == 0)
        {
            error = "physical header " + std::to_string(i + 1) + " has length 0";
            return false;
        }
        at += h.hdrLength;
        // On a later failure, physical still holds the headers read up to then.
        physical.push_back(h);
    }
    return true;
}

std::string FwPackageReaderC::print(const FwHeaderT& logical, const std::vector<FwHeaderT>& physical)
{
    std::string out;
    auto header = [&out](const FwHeaderT& h, bool isLogical) {
        line(out, "usHdrLength", h.hdrLength);
        line(out, "usObjType", h.objType);
        line(out, "usVersionSub", h.versionSub);
        line(out, "usVersionMain", h.versionMain);
        line(out, "ucNameLength", h.name.size());
        // The stored bytes are Windows-1252, so they pass through UTF-16 to become UTF-8 for the
        // output.
        out += "szName \"" + plat::utf16ToUtf8(plat::ansiToWide(h.name)) + "\"\n";
        line(out, "ulBodyLength", h.bodyLength);
        line(out, "usBodyCrc", h.bodyCrc);
        line(out, "ulBodyOffset", h.bodyOffset);
        line(out, "ucReserved1", h.reserved1);
        line(out, "ucReserved2", h.reserved2);
        line(out, "usHdrCrc", h.hdrCrc);
        line(out, "ulBuildInfo", h.buildInfo);
        line(out, "ucDay", h.day);
        line(out, "ucMonth", h.month);
        line(out, "usYear", h.year);
        line(out, "ucWNameLength", h.wideName.size());
        out += "wszName \"" + plat::utf16ToUtf8(h.wideName) + "\"\n";
        line(out, "ulReserved1", h.reserved1Long);
        line(out, "ulReserved2", h.reserved2Long);
        if (isLogical)
        {
            line(out, "ulReserved3", h.reserved3Long);
            line(out, "usNumPhyObj", h.numPhyObj);
        }
    };
    out += "logical\n";
    header(logical, true);
    for (size_t i = 0; i < physical.size(); ++i)
    {
        // Numbered from 1, as in the error texts of read.
        out += "physical " + std::to_string(i + 1) + "\n";
        header(physical[i], false);
    }
    return out;
}
