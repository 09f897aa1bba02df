#pragma once
#include <string>
#include <vector>

// What the resource tools share on their command line: "--help" (or "-h")
// prints the usage on stdout and ends with 0, "--version" prints the
// project's version, "--opt=value" stands for "--opt value", and a usage
// error is one line naming the fault, then the usage, on stderr, with 2.
class ToolCommandLineC
{
public:
    static constexpr int EXIT_USAGE = 2;

    ToolCommandLineC(const char* tool, const char* usage, int argc, char** argv);

    // True when the command line asked for the help or the version; both are
    // printed and exitCode is 0.
    bool answeredStandard(int& exitCode) const;
    // The arguments after the program name, "--opt=value" split in two.
    const std::vector<std::string>& args() const { return m_args; }
    // Prints "tool: message" and the usage on stderr; EXIT_USAGE.
    int usageError(const std::string& message) const;

private:
    const char* m_tool;
    const char* m_usage;
    std::vector<std::string> m_args;
};
