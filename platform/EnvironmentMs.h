#pragma once
#include <cstdint>
#include <cstdlib>

namespace plat
{

// A period in milliseconds from the environment, for test runs that must
// not sit through the instrument's own real waits: the value of name when it
// is a whole number within [minMs, maxMs], otherwise (unset, malformed or out
// of range) fallbackMs, the instrument's own period.
inline std::uint32_t environmentMs(const char* name, std::uint32_t minMs, std::uint32_t maxMs,
                                   std::uint32_t fallbackMs)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text < '0' || *text > '9')
        return fallbackMs;
    char* end = nullptr;
    const unsigned long long ms = std::strtoull(text, &end, 10);
    if (*end != '\0' || ms < minMs || ms > maxMs)
        return fallbackMs;
    return static_cast<std::uint32_t>(ms);
}

} // namespace plat
