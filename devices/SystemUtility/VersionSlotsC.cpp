/*
 * Converts a firmware version between its numbers and the fixed-column text of a slot. Format and
 * parse share one column layout, so a change to either needs the same change in the other; neither
 * touches the flash itself.
 */
#include "devices/SystemUtility/VersionSlotsC.h"

#include <cstdio>
#include <cstring>

namespace
{
// Stops at the first non-digit, so from 3 and count 2 on "01.20.03" give 20, and a blank field
// gives 0.
short field(const char* text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return short(value);
}
} // namespace

FwVersionT VersionSlotsC::buildVersion()
{
    FwVersionT v;
    v.main = ORLA_FW_MAIN;
    v.sub = ORLA_FW_SUB;
    v.special = ORLA_FW_SPECIAL;
    v.build = ORLA_FW_BUILD;
    v.day = ORLA_FW_DAY;
    v.month = ORLA_FW_MONTH;
    v.year = ORLA_FW_YEAR;
    return v;
}

void VersionSlotsC::format(const FwVersionT& v, char* slot25)
{
    char text[96];
    // The minimum widths add up to exactly 25: 18 digits, six dots and the closing space.
    int n = std::snprintf(text, sizeof text, "%02d.%02d.%02d.%04d.%02d.%02d.%04d ", v.main, v.sub, v.special,
                          v.build, v.day, v.month, v.year);
    // Fields wider than their columns push the text past 25 characters;
    // only the first 25 go into the slot.
    if (n < int(SLOT_SIZE))
        std::memset(text + n, ' ', SLOT_SIZE - size_t(n));
    std::memcpy(slot25, text, SLOT_SIZE);
}

void VersionSlotsC::parse(const char* s, FwVersionT& v)
{
    v.main = field(s, 0, 2);
    v.sub = field(s, 3, 2);
    v.special = field(s, 6, 2);
    v.build = field(s, 9, 4);
    v.day = field(s, 14, 2);
    v.month = field(s, 17, 2);
    v.year = field(s, 20, 4);
}
