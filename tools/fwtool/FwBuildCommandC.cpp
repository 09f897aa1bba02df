// The build command of fwtool, apart from its command line so that a caller
// in the same process (the loader tests) writes the very same package.
#include "tools/fwtool/FwBuildCommandC.h"

#include "platform/Text.h"
#include "tools/common/ToolOutputC.h"
#include "tools/fwtool/FwPackageWriterC.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
constexpr uint16_t DEFAULT_LOGICAL_TYPE = 383;

int usage(std::string& error, const std::string& message)
{
    error = message;
    return FwBuildCommandC::USAGE_ERROR;
}

// Fills out with the bytes of a regular file; a folder or a missing path is refused before the
// stream is opened.
bool readWhole(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        error = path + ": no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    // One read of the size the file has (through the stream's iterator it
    // was a call per byte), then whatever it grew by meanwhile.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // If the size cannot be had, the buffer starts empty and the iterator copy below reads the
    // whole content.
    out.assign(ec ? 0 : size_t(size), 0);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    // A file that shrank after its size was taken ends the read early: with 10 bytes expected and
    // 6 read, out is cut to 6 and the failed stream skips the copy below.
    out.resize(size_t(in.gcount()));
    if (in)
        out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        error = path + ": cannot be read";
        return false;
    }
    return true;
}

// Digits only, within max.
bool number(const std::string& text, unsigned long max, unsigned long& value)
{
    // Ten digits at most keep the sum far from overflowing a 64-bit unsigned long, so the
    // comparison with max sees the true value. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10)
        return false;
    value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    return value <= max;
}

// Keeps empty parts, so n separators always give n + 1 parts: "1..2" split at '.' gives "1", ""
// and "2". Callers rely on this to check the number of fields, and number() then refuses the empty
// ones.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;)
    {
        const size_t at = text.find(by, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Parses all four parts before it touches the header, so a bad text leaves the earlier version in
// place.
bool version(const std::string& text, FwHeaderT& h)
{
    const std::vector<std::string> p = split(text, '.');
    unsigned long main = 0, sub = 0, special = 0, build = 0;
    if (p.size() != 4 || !number(p[0], 0xFFFF, main) || !number(p[1], 0xFFFF, sub) || !number(p[2], 7, special) ||
        !number(p[3], 0xFFF, build))
        return false;
    h.versionMain = uint16_t(main);
    h.versionSub = uint16_t(sub);
    h.buildInfo = uint32_t(build) | uint32_t(special) << 16;
    return true;
}

// Day comes first, then month and year; as with the version, the header changes only when all
// three parts parse.
bool date(const std::string& text, FwHeaderT& h)
{
    const std::vector<std::string> p = split(text, '.');
    unsigned long day = 0, month = 0, year = 0;
    if (p.size() != 3 || !number(p[0], 31, day) || !number(p[1], 12, month) || !number(p[2], 0xFFFF, year))
        return false;
    h.day = uint8_t(day);
    h.month = uint8_t(month);
    h.year = uint16_t(year);
    return true;
}

// The narrow name is made from the wide one, so the order of the two lines matters and both come
// from the same text.
void names(const std::string& utf8, FwHeaderT& h)
{
    h.wideName = plat::utf8ToUtf16(utf8);
    h.name = plat::wideToAnsi(h.wideName);
}

} // namespace

bool FwBuildCommandC::readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    return readWhole(path, out, error);
}

// Walks the arguments as pairs of option and value, starting after the command word. A repeated
// option replaces its earlier value, while each --object appends one more object, in the order
// that the package keeps. Bad arguments give USAGE_ERROR; a body that cannot be read, a failed
// build or a failed write gives FAILED.
int FwBuildCommandC::run(const std::vector<std::string>& args, std::string& error)
{
    std::string out;
    FwHeaderT logical;
    logical.objType = DEFAULT_LOGICAL_TYPE;
    names("package", logical);
    logical.versionMain = 1;
    logical.day = 1;
    logical.month = 1;
    logical.year = 2026;
    std::vector<FwPackageWriterC::ObjectT> objects;
    for (size_t i = 1; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Checked before the option is recognised, so an unknown word at the very end is also
        // reported as lacking a value.
        if (i + 1 >= args.size())
            return usage(error, "'" + a + "' needs a value");
        // The next argument is taken as the value whatever it looks like, even if it starts with a
        // dash.
        const std::string& v = args[++i];
        unsigned long n = 0;
        if (a == "-o")
            out = v;
        else if (a == "--logical-type")
        {
            if (!number(v, 0xFFFF, n))
                return usage(error, "bad logical type '" + v + "'");
            logical.objType = uint16_t(n);
        }
        else if (a == "--name")
            names(v, logical);
        else if (a == "--version")
        {
            if (!version(v, logical))
                return usage(error, "bad version '" + v + "' (M.S.SP.B, special 0 to 7, build 0 to 4095)");
        }
        else if (a == "--date")
        {
            if (!date(v, logical))
                return usage(error, "bad date '" + v + "' (D.M.YYYY)");
        }
        else if (a == "--object")
        {
            const std::vector<std::string> p = split(v, ',');
            FwPackageWriterC::ObjectT o;
            // A comma inside the name or the body path makes a sixth part and is refused here.
            if (p.size() != 5 || !number(p[0], 0xFFFF, n) || !version(p[2], o.header) || !date(p[3], o.header))
                return usage(error, "bad object '" + v + "' (TYPE,NAME,M.S.SP.B,D.M.YYYY,BODYFILE)");
            o.header.objType = uint16_t(n);
            names(p[1], o.header);
            if (!readWhole(p[4], o.body, error))
                return FAILED;
            objects.push_back(std::move(o));
        }
        else
            return usage(error, "unknown option '" + a + "'");
    }
    if (out.empty())
        return usage(error, "give the package with -o");
    std::vector<uint8_t> bytes;
    // The package is laid out fully in memory first, so a build that fails never touches the
    // output path.
    if (!FwPackageWriterC::build(logical, std::move(objects), bytes, error) ||
        !ToolOutputC::writeWhole(out, bytes.data(), bytes.size(), error))
        return FAILED;
    return DONE;
}

