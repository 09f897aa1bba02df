#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "platform/EnvironmentMs.h"

namespace
{
// A test run's period: only a whole number within the bounds replaces the
// instrument's own; anything else keeps it.
TEST(EnvironmentMs, OnlyAWholeNumberWithinTheBoundsReplacesTheInstrumentsPeriod)
{
    const char* const NAME = "ORLA_ENVIRONMENT_MS_TEST";
    const struct
    {
        const char* value; // nullptr: unset
        std::uint32_t expected;
    } cases[] = {
        {nullptr, 20}, {"4", 4},   {"2", 2},     {"20", 20},  {"1", 20},   {"21", 20},  {"0", 20},
        {"", 20},      {"4ms", 20}, {" 4", 20},  {"-4", 20},  {"+4", 20},  {"4.5", 20},
        {"99999999999999999999999", 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        if (c.value == nullptr)
            ::unsetenv(NAME);
        else
            ::setenv(NAME, c.value, 1);
        EXPECT_EQ(plat::environmentMs(NAME, 2, 20, 20), c.expected);
    }
    ::setenv(NAME, "0", 1);
    EXPECT_EQ(plat::environmentMs(NAME, 0, 30000, 30000), 0u) << "a lower bound of 0 admits 0";
    ::unsetenv(NAME);
}
} // namespace
