// pooltool: builds the default pool files from their readable tables.
//
//   pooltool <tables folder> <output folder>
//
// reads status.txt, sysvalues.txt and factory.txt from the tables folder and
// writes CPLDEFAULT.conf, SPLDEFAULT.conf and FACTORYDEF.conf into the
// output folder, each a whole pool image with its CRC-32 and a save counter
// of 0; and from dataflash.txt the data flash of a new instrument,
// dataflash.bin. A malformed row stops the tool with "file:line: reason".
#include "tools/common/ToolCommandLineC.h"
#include "tools/common/ToolOutputC.h"
#include "tools/pooltool/PoolTablesC.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const char* const USAGE = "usage: pooltool <tables folder> <output folder>\n"
                          "reads status.txt, sysvalues.txt, factory.txt and dataflash.txt and writes\n"
                          "CPLDEFAULT.conf, SPLDEFAULT.conf, FACTORYDEF.conf and dataflash.bin, all or\n"
                          "none. --help, --version.\n";

// Reads one table into the image; false after saying what is wrong.
bool readTable(PoolTablesC& tables, PoolTablesC::TableT table, const std::string& path, std::vector<uint8_t>& image)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    {
        std::fprintf(stderr, "%s: cannot open: not a file\n", path.c_str());
        return false;
    }
    std::ifstream in(path);
    if (!in)
    {
        std::fprintf(stderr, "%s: cannot open: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const size_t before = tables.faults().size();
    const bool ok = tables.read(table, in, path, image);
    std::fputs(tables.faults().c_str() + before, stderr);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    ToolCommandLineC line("pooltool", USAGE, argc, argv);
    int code = 0;
    if (line.answeredStandard(code))
        return code;
    const std::vector<std::string>& args = line.args();
    for (const std::string& a : args)
        if (a.size() > 1 && a[0] == '-')
            return line.usageError("unknown option '" + a + "'");
    if (args.size() != 2)
        return line.usageError("give the tables folder and the output folder");
    const std::string& tables = args[0];
    const std::string& out = args[1];
    std::error_code ec;
    if (!std::filesystem::is_directory(out, ec))
    {
        std::fprintf(stderr, "pooltool: %s: no such output folder\n", out.c_str());
        return 1;
    }

    // Every table is read and checked before anything is written, so a bad
    // row leaves no file changed.
    PoolTablesC reader;
    const PoolTablesC::TableT kinds[] = {PoolTablesC::STATUS, PoolTablesC::SYSTEM, PoolTablesC::FACTORY,
                                         PoolTablesC::DATAFLASH};
    const char* const names[] = {"/status.txt", "/sysvalues.txt", "/factory.txt", "/dataflash.txt"};
    constexpr int COUNT = 4;
    std::vector<uint8_t> images[COUNT];
    bool ok = true;
    for (int i = 0; i < COUNT; ++i)
    {
        // The data flash starts erased.
        images[i].assign(PoolTablesC::imageSize(kinds[i]), kinds[i] == PoolTablesC::DATAFLASH ? 0xFF : 0);
        ok = readTable(reader, kinds[i], tables + names[i], images[i]) && ok;
    }
    if (!ok)
        return 1;
    for (int i = 0; i < COUNT; ++i)
        PoolTablesC::sealImage(kinds[i], images[i]);
    ToolOutputC outputs[] = {ToolOutputC(out + "/CPLDEFAULT.conf"), ToolOutputC(out + "/SPLDEFAULT.conf"),
                             ToolOutputC(out + "/FACTORYDEF.conf"), ToolOutputC(out + "/dataflash.bin")};
    std::string error;
    for (int i = 0; i < COUNT; ++i)
        if (!outputs[i].open(error) || !outputs[i].write(images[i].data(), images[i].size(), error))
        {
            std::fprintf(stderr, "pooltool: %s\n", error.c_str());
            return 1;
        }
    for (ToolOutputC& output : outputs)
        if (!output.commit(error))
        {
            std::fprintf(stderr, "pooltool: %s\n", error.c_str());
            return 1;
        }
    return 0;
}
