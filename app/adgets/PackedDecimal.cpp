#include "app/adgets/PackedDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/CoreTypes.h"

namespace
{
// Keeps a later split from falling one unit short.
const double NUDGE = 0.000001;

std::int32_t digitsToInt(const char* text, int count)
{
    std::int32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

bool allDigits(const char* text, int count)
{
    for (int i = 0; i < count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}
} // namespace

short composePacked(std::int32_t sign, std::int32_t first, std::int32_t second, std::int32_t third, double& out)
{
    if (first < 0 || second < 0 || second > 99 || third < 0 || third > 99)
    {
        out = INVALID_DOUBLE;
        return PACKED_BAD_FIELD;
    }
    out = first + second * 0.01 + third * 0.0001 + NUDGE;
    if (sign < 0)
        out = -out;
    return 0;
}

short composePackedDecimal(std::int32_t sign, double first, double second, double third, double& out)
{
    // Written so that NaN fails too.
    if (!(first >= 0.0) || !(second >= 0.0 && second < 100.0) || !(third >= 0.0 && third < 100.0))
    {
        out = INVALID_DOUBLE;
        return PACKED_BAD_FIELD;
    }
    out = std::fabs(first) + second * 0.01 + third * 0.0001 + NUDGE;
    if (sign < 0)
        out = -out;
    return 0;
}

// The printed text decides the rounding: the digits are cut out of it. The
// small addition and the rounding down act on the magnitude, so a negative
// value splits as its positive counterpart does (rounded towards minus
// infinity, a composed negative value would come out one unit long).
short splitPacked(double value, std::int32_t& sign, std::int32_t& first, std::int16_t& second, std::int16_t& third)
{
    double n = std::floor(std::fabs(value) * 10000.0 + 0.01);
    if (value < 0.0)
        n = -n;
    char text[64] = {};
    const int length = std::snprintf(text, sizeof text, "%+014.0f", n);
    sign = text[0] == '-' ? -1 : 1;
    first = 0;
    second = 0;
    third = 0;
    if (length != 14 || !allDigits(text + 1, 13))
        return PACKED_OUT_OF_RANGE;
    first = digitsToInt(text + 1, 9);
    second = static_cast<std::int16_t>(digitsToInt(text + 10, 2));
    third = static_cast<std::int16_t>(digitsToInt(text + 12, 2));
    return 0;
}

short splitPackedTenths(double value, std::int32_t& sign, std::int32_t& first, std::int16_t& second, float& third)
{
    char text[64] = {};
    const int length = std::snprintf(text, sizeof text, "%+016.1f", value * 10000.0 + 0.001);
    sign = text[0] == '-' ? -1 : 1;
    first = 0;
    second = 0;
    third = 0.0F;
    if (length != 16 || !allDigits(text + 1, 13) || text[14] != '.' || !allDigits(text + 15, 1))
        return PACKED_OUT_OF_RANGE;
    first = digitsToInt(text + 1, 9);
    second = static_cast<std::int16_t>(digitsToInt(text + 10, 2));
    third = static_cast<float>(std::strtod(text + 12, nullptr));
    if (third < 0.0F || third >= 100.0F)
    {
        third = 0.0F;
        return PACKED_OUT_OF_RANGE;
    }
    return 0;
}
