/*
 * Converts the rod record to and from its fixed-width text in system value 76. Reading cuts the
 * text into fields of 6, 6 and 5 characters, scales them to metres and falls back to the defaults
 * when the values contradict each other. Writing goes the other way through formatRodSettings, so
 * the widths and the order of the fields must stay the same in both.
 */
#include "app/programs/height/HipRodSettingsT.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short HIPROD_TEXT = 76;
constexpr double HIPROD_UNIT = 10000.0;
constexpr double HIPROD_SMALLEST_SPACING = 0.01;

// Whole units of 0.1 mm, toward zero. The product is first rounded to
// 1e-6 so that a value such as 2.01 (20099.999... in binary) keeps its
// last digit.
long hipRodUnits(double value)
{
    const double units = std::round(value * HIPROD_UNIT * 1e6) / 1e6;
    // Digits below 0.1 mm are dropped: 0.00128 gives 12.8 units and is kept as 12.
    return static_cast<long>(std::trunc(units));
}

double hipRodField(const char* text, std::size_t from, std::size_t count)
{
    return static_cast<double>(readSettingsTextField(text, from, count)) / HIPROD_UNIT;
}
} // namespace

long readSettingsTextField(const char* text, std::size_t from, std::size_t count)
{
    // The buffer is zeroed and count must stay below 8, so the copied characters always end in a
    // null; a larger count reads as 0.
    char field[8] = {};
    const std::size_t length = std::strlen(text);
    // With a text of 14 characters, from 12 and count 5, only the 2 characters present are copied.
    if (from < length && count < sizeof field)
        std::memcpy(field, text + from, count < length - from ? count : length - from);
    return std::strtol(field, nullptr, 10);
}

HipRodSettingsT::HipRodSettingsT() : prismSpacing(INVALID_DOUBLE), rodLength(INVALID_DOUBLE), tolerance(INVALID_DOUBLE)
{}

void HipRodSettingsT::setDefaults()
{
    prismSpacing = DEFAULT_SPACING;
    rodLength = DEFAULT_ROD;
    tolerance = DEFAULT_TOLERANCE;
}

bool readRodSettings(HipRodSettingsT& settings)
{
    char text[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(HIPROD_TEXT, text) != 0)
        return false;
    // The text "03000001000000010" gives a rod of 3.0, a spacing of 1.0 and a tolerance of 0.001.
    settings.rodLength = hipRodField(text, 0, 6);
    settings.prismSpacing = hipRodField(text, 6, 6);
    settings.tolerance = hipRodField(text, 12, 5);
    // An empty text reads as three zeros and fails on the smallest spacing, so it also ends in the
    // defaults.
    if (!(settings.prismSpacing <= settings.rodLength) || settings.prismSpacing < HIPROD_SMALLEST_SPACING ||
        settings.tolerance < 0.0)
        settings.setDefaults();
    return true;
}

void formatRodSettings(const HipRodSettingsT& settings, char* text)
{
    char rod[24] = "030000";
    char spacing[24] = "010000";
    char tolerance[24] = "00010";
    if (settings.rodLength < INVALID_DOUBLE)
        std::snprintf(rod, sizeof rod, "%06ld", hipRodUnits(settings.rodLength));
    if (settings.prismSpacing < INVALID_DOUBLE)
        std::snprintf(spacing, sizeof spacing, "%06ld", hipRodUnits(settings.prismSpacing));
    if (settings.tolerance < INVALID_DOUBLE)
        std::snprintf(tolerance, sizeof tolerance, "%05ld", hipRodUnits(settings.tolerance));
    // The precisions hold the result to 6 + 6 + 5 characters, which with the null fills exactly
    // the 18 bytes.
    std::snprintf(text, 18, "%.6s%.6s%.5s", rod, spacing, tolerance);
}

bool writeRodSettings(const HipRodSettingsT& settings)
{
    char text[32] = {};
    formatRodSettings(settings, text);
    return devSetSysAscii(HIPROD_TEXT, text) == 0;
}
