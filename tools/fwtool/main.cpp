// fwtool: builds loader packages (*.fw) and prints their headers.
//
//   fwtool build -o <out.fw> [--logical-type N] [--name TEXT] [--version M.S.SP.B]
//                [--date D.M.YYYY] --object TYPE,NAME,M.S.SP.B,D.M.YYYY,BODYFILE ...
//   fwtool dump <file.fw>
//
// The package is written whole or not at all. Names are UTF-8 on the command
// line; the narrow name is stored in Windows-1252, the wide one in UTF-16.
#include "tools/common/ToolCommandLineC.h"
#include "tools/fwtool/FwBuildCommandC.h"
#include "tools/fwtool/FwPackageReaderC.h"

#include <cstdio>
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

int build(const ToolCommandLineC& line, const std::vector<std::string>& args)
{
    std::string error;
    const int code = FwBuildCommandC::run(args, error);
    if (code == FwBuildCommandC::USAGE_ERROR)
        return line.usageError(error);
    if (code != FwBuildCommandC::DONE)
        std::fprintf(stderr, "fwtool: %s\n", error.c_str());
    return code;
}

int dump(const ToolCommandLineC& line, const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return line.usageError("dump takes one package");
    std::vector<uint8_t> file;
    FwHeaderT logical;
    std::vector<FwHeaderT> physical;
    std::string error;
    if (!FwBuildCommandC::readFile(args[1], file, error) || !FwPackageReaderC::read(file, logical, physical, error))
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
