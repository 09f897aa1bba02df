// fwtool: builds loader packages (*.fw) and prints their headers.
//
//   fwtool build -o <out.fw> [--logical-type N] [--name TEXT] [--version M.S.SP.B]
//                [--date D.M.YYYY] --object TYPE,NAME,M.S.SP.B,D.M.YYYY,BODYFILE ...
//   fwtool dump <file.fw>
//
// The package is written whole or not at all. Names are UTF-8 on the command
// line; the narrow name is stored in Windows-1252, the wide one in UTF-16.
#include "platform/Text.h"
#include "tools/common/ToolCommandLineC.h"
#include "tools/common/ToolOutputC.h"
#include "tools/fwtool/FwPackageReaderC.h"
#include "tools/fwtool/FwPackageWriterC.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const USAGE =
    "usage: fwtool build -o <out.fw> [--logical-type N] [--name TEXT] [--version M.S.SP.B]\n"
    "                    [--date D.M.YYYY] --object TYPE,NAME,M.S.SP.B,D.M.YYYY,BODYFILE ...\n"
    "       fwtool dump <file.fw>\n"
    "The logical type is 383 unless given; each --object adds a physical object\n"
    "whose body is the named file. --help, --version.\n";
constexpr uint16_t DEFAULT_LOGICAL_TYPE = 383;

bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
    {
        error = path + ": no such file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

void names(const std::string& utf8, FwHeaderT& h)
{
    h.wideName = plat::utf8ToUtf16(utf8);
    h.name = plat::wideToAnsi(h.wideName);
}

int build(const ToolCommandLineC& line, const std::vector<std::string>& args)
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
    std::string error;
    for (size_t i = 1; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        if (i + 1 >= args.size())
            return line.usageError("'" + a + "' needs a value");
        const std::string& v = args[++i];
        unsigned long n = 0;
        if (a == "-o")
            out = v;
        else if (a == "--logical-type")
        {
            if (!number(v, 0xFFFF, n))
                return line.usageError("bad logical type '" + v + "'");
            logical.objType = uint16_t(n);
        }
        else if (a == "--name")
            names(v, logical);
        else if (a == "--version")
        {
            if (!version(v, logical))
                return line.usageError("bad version '" + v + "' (M.S.SP.B, special 0 to 7, build 0 to 4095)");
        }
        else if (a == "--date")
        {
            if (!date(v, logical))
                return line.usageError("bad date '" + v + "' (D.M.YYYY)");
        }
        else if (a == "--object")
        {
            const std::vector<std::string> p = split(v, ',');
            FwPackageWriterC::ObjectT o;
            if (p.size() != 5 || !number(p[0], 0xFFFF, n) || !version(p[2], o.header) || !date(p[3], o.header))
                return line.usageError("bad object '" + v + "' (TYPE,NAME,M.S.SP.B,D.M.YYYY,BODYFILE)");
            o.header.objType = uint16_t(n);
            names(p[1], o.header);
            if (!readFile(p[4], o.body, error))
            {
                std::fprintf(stderr, "fwtool: %s\n", error.c_str());
                return 1;
            }
            objects.push_back(std::move(o));
        }
        else
            return line.usageError("unknown option '" + a + "'");
    }
    if (out.empty())
        return line.usageError("give the package with -o");
    std::vector<uint8_t> bytes;
    if (!FwPackageWriterC::build(logical, std::move(objects), bytes, error) ||
        !ToolOutputC::writeWhole(out, bytes.data(), bytes.size(), error))
    {
        std::fprintf(stderr, "fwtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int dump(const ToolCommandLineC& line, const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return line.usageError("dump takes one package");
    std::vector<uint8_t> file;
    FwHeaderT logical;
    std::vector<FwHeaderT> physical;
    std::string error;
    if (!readFile(args[1], file, error) || !FwPackageReaderC::read(file, logical, physical, error))
    {
        std::fprintf(stderr, "fwtool: %s: %s\n", args[1].c_str(), error.c_str());
        return 1;
    }
    std::fputs(FwPackageReaderC::print(logical, physical).c_str(), stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLineC line("fwtool", USAGE, argc, argv);
    const std::vector<std::string>& args = line.args();
    // After "build", --version gives the package's version; --help still helps.
    if (!args.empty() && args[0] == "build")
    {
        for (const std::string& a : args)
            if (a == "--help" || a == "-h")
            {
                std::fputs(USAGE, stdout);
                return 0;
            }
    }
    else
    {
        int code = 0;
        if (line.answeredStandard(code))
            return code;
    }
    if (args.empty())
        return line.usageError("give a command: build or dump");
    if (args[0] == "build")
        return build(line, args);
    if (args[0] == "dump")
        return dump(line, args);
    return line.usageError("unknown command '" + args[0] + "'");
}
