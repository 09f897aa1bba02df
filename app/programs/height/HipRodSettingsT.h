#pragma once
#include <cstddef>

// The hidden point's rod: the spacing of its two reflectors, the length
// from the first-measured reflector to the tip and the accepted difference
// between the spacing and the measured one. Kept between runs as a
// 17-character text in system value 76 (rod length, spacing, tolerance in
// units of 0.1 mm).
struct HipRodSettingsT
{
    static constexpr double DEFAULT_SPACING = 1.0;
    static constexpr double DEFAULT_ROD = 3.0;
    static constexpr double DEFAULT_TOLERANCE = 0.01;

    double prismSpacing;
    double rodLength;
    double tolerance;

    // All three INVALID_DOUBLE.
    HipRodSettingsT();
    void setDefaults();
};

// False when system value 76 cannot be read (the record unchanged); values
// that break the rules (spacing above the rod, spacing below 0.01, a
// negative tolerance) give the defaults, the text left as it is.
bool readRodSettings(HipRodSettingsT& settings);
// The text of the record, invalid fields written as the defaults' texts
// (the tolerance's as 0.001); true when system value 76 took it.
bool writeRodSettings(const HipRodSettingsT& settings);
// The 17 characters writeRodSettings writes, into text (18 bytes at least).
void formatRodSettings(const HipRodSettingsT& settings, char* text);
// The decimal number of the characters [from, from + count) of a settings
// text (76, 77); characters missing from a short text read as nothing.
long readSettingsTextField(const char* text, std::size_t from, std::size_t count);
