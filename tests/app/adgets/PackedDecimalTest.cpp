// The packed decimal form: every field of a spread of values composes and
// splits back unchanged, fields out of range are refused, and a sweep of
// values is written out for an independent computation of the same texts
// (python/check_packed.py, run by CTest).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ValueAdgetFixture.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/AngleDifferenceAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PackedDecimal.h"
#include "platform/CoreTypes.h"

namespace
{
const std::int32_t DEGREES[] = {0, 1, 12, 45, 89, 90, 179, 180, 269, 359, 399, 1000, 6399, 99999, 999999999};

class PackedDecimalTest : public vtest::ValueAdgetFixture
{
};
} // namespace

TEST_F(PackedDecimalTest, EveryMinuteAndSecondComposesAndSplitsBackUnchanged)
{
    for (std::int32_t degrees : DEGREES)
        for (std::int32_t sign : {1, -1})
            for (std::int32_t minutes = 0; minutes < 100; ++minutes)
                for (std::int32_t seconds = 0; seconds < 100; ++seconds)
                {
                    double packed = 0.0;
                    ASSERT_EQ(composePacked(sign, degrees, minutes, seconds, packed), 0);
                    std::int32_t s = 0;
                    std::int32_t d = 0;
                    std::int16_t m = 0;
                    std::int16_t sec = 0;
                    ASSERT_EQ(splitPacked(packed, s, d, m, sec), 0) << packed;
                    ASSERT_EQ(s, sign);
                    ASSERT_EQ(d, degrees);
                    ASSERT_EQ(m, minutes) << degrees << " " << minutes << " " << seconds;
                    ASSERT_EQ(sec, seconds) << degrees << " " << minutes << " " << seconds;
                }
}

TEST_F(PackedDecimalTest, EveryTenthOfASecondComposesAndSplitsBackUnchanged)
{
    for (std::int32_t degrees : {0, 12, 359, 6399, 99999})
        for (std::int32_t sign : {1, -1})
            for (std::int32_t minutes = 0; minutes < 60; minutes += 7)
                for (std::int32_t tenths = 0; tenths < 1000; ++tenths)
                {
                    double packed = 0.0;
                    const double seconds = tenths / 10.0;
                    ASSERT_EQ(composePackedDecimal(sign, degrees, minutes, seconds, packed), 0);
                    std::int32_t s = 0;
                    std::int32_t d = 0;
                    std::int16_t m = 0;
                    float sec = 0.0F;
                    ASSERT_EQ(splitPackedTenths(packed, s, d, m, sec), 0) << packed;
                    ASSERT_EQ(s, sign);
                    ASSERT_EQ(d, degrees);
                    ASSERT_EQ(m, minutes);
                    ASSERT_EQ(std::lround(sec * 10.0F), tenths) << degrees << " " << minutes << " " << seconds;
                }
}

TEST_F(PackedDecimalTest, FieldsOutOfRangeAreRefused)
{
    struct CaseT
    {
        double first;
        double second;
        double third;
        bool integerOk;
        bool decimalOk;
    };
    const CaseT cases[] = {
        {-1, 0, 0, false, false}, {0, 100, 0, false, false}, {0, 0, 100, false, false},
        {0, -1, 0, false, false}, {0, 0, -1, false, false},  {0, 99, 99, true, true},
        {0, 0, 99.95, true, true},
    };
    for (const CaseT& c : cases)
    {
        double out = 0.0;
        const short integer = composePacked(1, static_cast<std::int32_t>(c.first), static_cast<std::int32_t>(c.second),
                                            static_cast<std::int32_t>(c.third), out);
        EXPECT_EQ(integer == 0, c.integerOk) << c.first << " " << c.second << " " << c.third;
        if (integer != 0)
        {
            EXPECT_EQ(out, INVALID_DOUBLE);
        }
        const short decimal = composePackedDecimal(1, c.first, c.second, c.third, out);
        EXPECT_EQ(decimal == 0, c.decimalOk) << c.first << " " << c.second << " " << c.third;
        if (decimal != 0)
        {
            EXPECT_EQ(out, INVALID_DOUBLE);
        }
    }
    double nanOut = 0.0;
    EXPECT_EQ(composePackedDecimal(1, 0.0, 0.0, std::nan(""), nanOut), PACKED_BAD_FIELD);
    EXPECT_EQ(nanOut, INVALID_DOUBLE);
    // Values that do not fit the printed fields.
    std::int32_t s = 0;
    std::int32_t d = 0;
    std::int16_t m = 0;
    std::int16_t sec = 0;
    float tenths = 0.0F;
    EXPECT_EQ(splitPacked(1e10, s, d, m, sec), PACKED_OUT_OF_RANGE);
    EXPECT_EQ(splitPacked(std::nan(""), s, d, m, sec), PACKED_OUT_OF_RANGE);
    EXPECT_EQ(splitPackedTenths(1e10, s, d, m, tenths), PACKED_OUT_OF_RANGE);
    EXPECT_EQ(splitPackedTenths(INVALID_DOUBLE, s, d, m, tenths), PACKED_OUT_OF_RANGE);
}

// Writes "kind zeros status50 value-as-hex text-as-hex" lines for the
// angle texts and "distance value text" lines for feet-inch texts of a
// sweep of packed values, including values just off the field boundaries.
TEST_F(PackedDecimalTest, SweepForTheIndependentComputation)
{
    const char* dir = std::getenv("ORLA_PACKED_SWEEP_OUT");
    if (dir == nullptr)
        GTEST_SKIP() << "ORLA_PACKED_SWEEP_OUT not set";
    std::filesystem::create_directories(dir);
    std::ofstream out(std::filesystem::path(dir) / "packed_sweep.txt");
    double bound = 0.0;
    AngleAdgC angle(1, &bound, nullptr, 0);
    AngleDifferenceAdgC difference(2, &bound, nullptr, 0);
    int lines = 0;
    auto hex = [](const FixStringT& text) {
        std::string h;
        char b[3];
        for (char c : vtest::bytes(text))
        {
            std::snprintf(b, sizeof b, "%02x", static_cast<unsigned char>(c));
            h += b;
        }
        return h.empty() ? std::string("-") : h;
    };
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        // Spread: whole packed values, nudged ones, and random fractions.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double r = static_cast<double>(state >> 11) / 9007199254740992.0;
        double value = 0.0;
        switch (i % 4)
        {
        case 0:
            value = std::floor(r * 360.0) + std::floor(r * 6000.0 - std::floor(r * 60.0) * 100.0) / 10000.0;
            break;
        case 1:
            value = (r - 0.5) * 720.0;
            break;
        case 2:
            value = std::round(r * 3600000.0) / 10000.0 + ((i / 4) % 3 - 1) * 0.00000001;
            break;
        default:
            value = (r - 0.5) * 2e6;
            break;
        }
        for (int kind = 0; kind < 2; ++kind)
            for (int zeros = 0; zeros < 2; ++zeros)
                for (short status50 : {0, 5})
                {
                    status(50, status50);
                    AngleBaseAdgC& adget = kind == 0 ? static_cast<AngleBaseAdgC&>(angle) : difference;
                    adget.setLeadingZeros(zeros != 0);
                    FixStringT text;
                    adget.formatAngle(value, false, false, 1, text);
                    char line[128];
                    std::snprintf(line, sizeof line, "angle %d %d %d %a ", kind, zeros, status50, value);
                    out << line << hex(text) << "\n";
                    ++lines;
                }
        const double feet = i % 2 == 0 ? value / 10.0 : std::floor(r * 100.0) + (i % 16) * 0.0001 + ((i / 2) % 12) * 0.01;
        FixStringT text;
        DistanceAdgC::formatDistance(feet, false, 4, text);
        char line[128];
        std::snprintf(line, sizeof line, "feet %a ", feet);
        out << line << hex(text) << "\n";
        ++lines;
    }
    out.close();
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(out.good() || !out.is_open());
}
