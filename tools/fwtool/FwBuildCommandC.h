#pragma once
#include <cstdint>
#include <string>
#include <vector>

// "fwtool build ...": args as on the command line, "build" first. Writes the
// package whole or not at all.
class FwBuildCommandC
{
public:
    // What run returns; also fwtool's exit code.
    static constexpr int DONE = 0;
    static constexpr int FAILED = 1;      // error says why (a body missing, a name too long, no room)
    static constexpr int USAGE_ERROR = 2; // error says which argument

    static int run(const std::vector<std::string>& args, std::string& error);
    // A whole file; false with "<path>: ..." in error.
    static bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);
};
