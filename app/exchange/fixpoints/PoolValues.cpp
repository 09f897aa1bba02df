/*
 * Reads values back from the temporary pool and applies the strict rules for coordinate text and
 * range.
 */
#include "app/exchange/fixpoints/PoolValues.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

bool readPoolText(unsigned short id, char* out, std::size_t size)
{
    char* text = nullptr;
    double display = 0.0;
    double value = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    out[0] = '\0';
    if (devGetTempPoolData(id, text, display, value, kind, precision) != 0 || kind != SPL_UNIT_TEXT ||
        text == nullptr || text[0] == '\0')
        return false;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
    return true;
}

bool readPoolNumber(unsigned short id, double& out)
{
    char* text = nullptr;
    double display = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    out = INVALID_DOUBLE;
    // The negated comparison turns down NaN as well as INVALID_DOUBLE and anything above it.
    if (devGetTempPoolData(id, text, display, out, kind, precision) != 0 || kind < SPL_UNIT_ANGLE ||
        kind > SPL_UNIT_PRESSURE || !(out < INVALID_DOUBLE))
    {
        out = INVALID_DOUBLE;
        return false;
    }
    return true;
}

bool readCoordinateText(const char* text, double& value)
{
    // strtod would skip leading blanks and accept hexadecimal, so both are turned away before it
    // runs.
    if (text == nullptr || text[0] == '\0' || std::strchr(" \t\r\n\v\f", text[0]) != nullptr ||
        std::strpbrk(text, "xX") != nullptr)
        return false;
    char* end = nullptr;
    const double read = std::strtod(text, &end);
    // For 12.5m the end stops at the m and the text is refused; 1e999 is read whole but overflows
    // to infinity and fails the last test.
    if (end == text || *end != '\0' || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool isCoordinateInRange(double metres)
{
    // The limit itself is outside, and NaN fails the comparison too.
    return std::fabs(metres) < IMPORT_COORDINATE_LIMIT;
}
