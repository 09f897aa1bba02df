#include "app/adgets/DistanceUnitSupport.h"

#include <cmath>
#include <cstring>

#include "app/adgets/PackedDecimal.h"
#include "app/adgets/ValueAdgetSupport.h"
#include "platform/CoreTypes.h"

namespace
{
FixStringT makeDistanceSuffix(const char* text)
{
    FixStringT suffix;
    suffix.assignNarrow(text);
    return suffix;
}

// A scaled value up to 2^40 (over 10^8 km in the fourth decimal) keeps its
// fraction to 2^-12; the product's rounding error is below half an ulp.
constexpr double KEY_SCALED_LIMIT = 1099511627776.0;
// The packed value's printed digits (13) end here.
constexpr double KEY_PACKED_LIMIT = 1e13;
} // namespace

namespace dunit
{
const FixStringT& suffixFor(std::int32_t unit)
{
    static const FixStringT none;
    static const FixStringT metres4 = makeDistanceSuffix("m");
    static const FixStringT metres3 = makeDistanceSuffix(" m");
    static const FixStringT feet4 = makeDistanceSuffix("ft");
    static const FixStringT feet3 = makeDistanceSuffix(" ft");
    static const FixStringT feetB4 = makeDistanceSuffix("fi");
    static const FixStringT feetB3 = makeDistanceSuffix(" fi");
    const bool four = fourDecimalsShown();
    switch (unit)
    {
    case 2:
        return four ? feet4 : feet3;
    case 3:
        return four ? feetB4 : feetB3;
    case 4:
        return none;
    default:
        return four ? metres4 : metres3;
    }
}

void format(double value, bool invalid, std::int32_t unit, const char* format4, const char* format3,
            const char* invalid4, const char* invalid3, const char* invalidFeet, const char* unknown, FixStringT& out)
{
    out.clear();
    if (unit >= 1 && unit <= 3)
    {
        const bool four = fourDecimalsShown();
        if (invalid)
            out.assignNarrow(four ? invalid4 : invalid3);
        else
            vadg::printValue(out, four ? format4 : format3, value);
        return;
    }
    if (unit != 4)
    {
        out.assignNarrow(unknown);
        return;
    }
    std::int32_t sign = 1;
    std::int32_t feet = 0;
    std::int16_t inches = 0;
    std::int16_t sixteenths = 0;
    if (invalid || splitPacked(value, sign, feet, inches, sixteenths) != 0 || feet < 0 || inches < 0 ||
        inches > 11 || sixteenths < 0 || sixteenths > 15)
    {
        out.assignNarrow(invalidFeet);
        return;
    }
    // A value that shows as zero carries no minus sign.
    const bool negative = value < 0.0 && (feet != 0 || inches != 0 || sixteenths != 0);
    vadg::print(out, "%c%ld\xB7%02hd\xB7%02hd", negative ? '-' : ' ', static_cast<long>(feet),
                static_cast<short>(inches), static_cast<short>(sixteenths));
}

bool fourDecimalsShown()
{
    return vadg::statusOr(vadg::ST_DIST_DECIMALS, 0) == 4;
}

bool shownValueKey(double value, bool invalid, std::int32_t unit, bool four, ShownValueKeyT& key)
{
    key = ShownValueKeyT{};
    if (unit >= 1 && unit <= 3)
    {
        if (invalid)
            return true;
        // The print rounds the exact value at the last place (to nearest);
        // the scaled product differs from the exact one by under half an
        // ulp, so away from the middle it rounds the same way.
        const double scaled = value * (four ? 10000.0 : 1000.0);
        if (!(std::fabs(scaled) < KEY_SCALED_LIMIT))
            return false;
        const double below = std::floor(scaled);
        const double margin = std::ldexp(std::fabs(scaled), -48) + 1e-9;
        if (std::fabs(scaled - below - 0.5) <= margin)
            return false;
        const double rounded = scaled - below < 0.5 ? below : below + 1.0;
        key.kind = ShownValueKeyT::NUMBER;
        // A value that shows as zero carries no minus sign (printValue).
        key.value = rounded == 0.0 ? 0 : static_cast<std::int64_t>(rounded);
        return true;
    }
    if (unit != 4)
    {
        key.kind = ShownValueKeyT::UNKNOWN;
        return true;
    }
    if (invalid)
        return true;
    // As splitPacked cuts the value: the fields are the digits of n.
    const double n = std::floor(std::fabs(value) * 10000.0 + 0.01);
    if (!(n < KEY_PACKED_LIMIT))
        return true;
    const std::int64_t digits = static_cast<std::int64_t>(n);
    const std::int64_t inches = digits / 100 % 100;
    const std::int64_t sixteenths = digits % 100;
    if (inches > 11 || sixteenths > 15)
        return true;
    key.kind = ShownValueKeyT::NUMBER;
    key.value = value < 0.0 ? -digits : digits;
    return true;
}

double parse(const char* text, std::int32_t unit)
{
    const char* end = text + std::strlen(text);
    if (unit >= 1 && unit <= 3)
        return vadg::readDecimal(text, end);
    if (unit != 4)
        return 0.0;
    const char* firstDot = std::strchr(text, vadg::MIDDLE_DOT);
    const char* lastDot = std::strrchr(text, vadg::MIDDLE_DOT);
    std::int32_t sign = 1;
    std::int32_t feet = 0;
    if (firstDot != nullptr && firstDot != text)
    {
        feet = vadg::readInteger(text, firstDot);
        if (feet < 0)
            feet = -feet;
        if (std::memchr(text, '-', static_cast<std::size_t>(firstDot - text)) != nullptr)
            sign = -1;
    }
    std::int32_t inches = 0;
    std::int32_t sixteenths = 0;
    if (firstDot != nullptr)
    {
        if (lastDot > firstDot + 1)
            inches = vadg::readInteger(firstDot + 1, lastDot);
        sixteenths = vadg::readInteger(lastDot + 1, end);
    }
    double number = 0.0;
    if (composePacked(sign, feet, inches, sixteenths, number) != 0)
        return INVALID_DOUBLE;
    return number;
}
} // namespace dunit
