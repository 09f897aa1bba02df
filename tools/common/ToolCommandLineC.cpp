/*
 * Flattens the argument vector into one list at construction; the standard options are looked up
 * in that list and callers walk the same one. The tool name and usage text are kept as pointers,
 * so both must outlive the object. Nothing here ends the process: the exit code goes back to the
 * caller.
 */
#include "tools/common/ToolCommandLineC.h"

#include <cstdio>

ToolCommandLineC::ToolCommandLineC(const char* tool, const char* usage, int argc, char** argv)
    : m_tool(tool), m_usage(usage)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::size_t eq = a.find('=');
        // Only the first '=' splits: "--name=a=b" becomes "--name" and "a=b", while "-o=x" stays
        // whole.
        if (a.size() > 2 && a.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            m_args.push_back(a.substr(0, eq));
            m_args.push_back(a.substr(eq + 1));
        } else {
            m_args.push_back(a);
        }
    }
}

bool ToolCommandLineC::answeredStandard(int& exitCode) const
{
    for (const std::string& a : m_args) {
        if (a == "--help" || a == "-h") {
            std::fputs(m_usage, stdout);
            exitCode = 0;
            return true;
        }
        if (a == "--version") {
            std::printf("%s %s\n", m_tool, ORLA_VERSION);
            exitCode = 0;
            return true;
        }
    }
    return false;
}

int ToolCommandLineC::usageError(const std::string& message) const
{
    std::fprintf(stderr, "%s: %s\n%s", m_tool, message.c_str(), m_usage);
    return EXIT_USAGE;
}
