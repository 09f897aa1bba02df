#include "app/adgets/DistanceUnitSupport.h"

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

bool fourDecimals()
{
    return vadg::statusOr(vadg::ST_DIST_DECIMALS, 0) == 4;
}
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
    const bool four = fourDecimals();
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
        const bool four = fourDecimals();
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
