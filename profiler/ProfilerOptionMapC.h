#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The profiler's command line as a map from option name (case-sensitive) to
// its values. All argument texts share one 512-byte buffer (511 usable) and
// at most 16 arguments are kept, the first being "exe".
class ProfilerOptionMapC
{
public:
    static constexpr std::size_t BUFFER_SIZE = 512;
    static constexpr std::size_t MAX_ARGS = 16;

    // Splits the 16-bit command line (without the program name) and builds
    // the map; the number of options.
    int parseCommandLine(std::u16string_view commandLine);
    bool hasOption(const std::string& name) const;
    // -1 when the option is absent, else the number of its values.
    int countValues(const std::string& name) const;
    std::string getValue(const std::string& name, std::size_t index) const;

    const std::vector<std::string>& arguments() const { return m_args; }

private:
    static bool isOption(const std::string& arg);
    // Stores text in the shared buffer; false when it does not fit.
    bool store(const std::string& text);

    std::vector<std::string> m_args;
    std::size_t m_bufferUsed = 0;
    std::map<std::string, std::vector<std::string>> m_options;
};
