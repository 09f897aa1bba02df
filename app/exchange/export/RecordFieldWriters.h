#pragma once
#include <cstdint>

#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/interface/DunvTypes.h"
#include "platform/CoreTypes.h"

class TimeStampT;

// How the record formatters put a value into the temporary pool: for a
// user format in its system unit with its "no value" marker (the format
// converts it), for GSI output in the unit the GSI encoder expects with 0.0
// for a missing value.

inline constexpr short FIELD_NO_TIME_STAMP = 10;
// The precision byte of an entry that has none.
inline constexpr char FIELD_NO_PRECISION = static_cast<char>(255);

// Out of line: a GSI number, a stripped text, or no pool installed (through
// the device interface, which fails and traces the gap).
short writeNumberValueApart(unsigned short id, double value, SPL_UNIT userUnit, SPL_UNIT gsiUnit, bool gsiMode);
short writeTextValueApart(unsigned short id, const char* text, bool strip);

// The pool's answer: 0 written, 2 a refused value, 5 an id it does not hold.
// A number goes to the installed pool inline (a record writes tens of
// them): a user format's as it is, a GSI one other than an angle with 0.0
// for a missing value; a GSI angle takes its precision from entry 1004
// (writeNumberValueApart).
// writeNumberValueTo takes the pool already asked for (null: none
// installed), for a writer of many rows that asks once.
__attribute__((always_inline)) inline short writeNumberValueTo(TPLMgrIC* pool, unsigned short id, double value,
                                                             SPL_UNIT userUnit, SPL_UNIT gsiUnit, bool gsiMode)
{
    if (pool != nullptr)
    {
        if (!gsiMode)
            return pool->setData(id, "", value, userUnit, FIELD_NO_PRECISION, false);
        if (gsiUnit != SPL_UNIT_ANGLE)
            return pool->setData(id, "", value < INVALID_DOUBLE ? value : 0.0, gsiUnit, FIELD_NO_PRECISION, false);
    }
    return writeNumberValueApart(id, value, userUnit, gsiUnit, gsiMode);
}
inline short writeNumberValue(unsigned short id, double value, SPL_UNIT userUnit, SPL_UNIT gsiUnit, bool gsiMode)
{
    return writeNumberValueTo(TPLMgrIC::instance(), id, value, userUnit, gsiUnit, gsiMode);
}
// The precision GSI angles are written with: the whole part of entry 1004
// where it holds a number, else FIELD_NO_PRECISION.
char gsiAnglePrecision();
// A GSI angle (0.0 for a missing value) with a precision gsiAnglePrecision
// gave, as writeNumberValue writes it: a record that writes 1004 and then
// two angles with nothing between them writing 1004 reads it once.
short writeGsiAngle(unsigned short id, double value, char precision);
// A text of at most 17 characters (null: empty); strip drops a leading sign,
// then leading blanks and zeros (a text of zeros keeps its last one).
// writeTextValueTo writes it unstripped to the pool already asked for (null:
// none installed).
__attribute__((always_inline)) inline short writeTextValueTo(TPLMgrIC* pool, unsigned short id, const char* text)
{
    if (pool != nullptr)
        return pool->setData(id, text != nullptr ? text : "", 0.0, SPL_UNIT_TEXT, FIELD_NO_PRECISION, false);
    return writeTextValueApart(id, text, false);
}
inline short writeTextValue(unsigned short id, const char* text, bool strip)
{
    if (!strip)
        return writeTextValueTo(TPLMgrIC::instance(), id, text);
    return writeTextValueApart(id, text, strip);
}
// The seven time-stamp entries (second, minute, hour, day, month, year
// modulo 100, year); 10 without a stamp, else the first failing write.
inline constexpr unsigned short FIELD_TIME_STAMP_ENTRIES[] = {111, 112, 114, 121, 122, 123, 124};
short writeTimeStamp(const TimeStampT* stamp, bool gsiMode);
// An angle in system units as degrees, minutes and seconds, rounded to the
// second with its carries; a negative angle under one degree keeps its sign
// in degrees -1e-15. All three INVALID_DOUBLE for INVALID_DOUBLE.
void splitAngle(double angle, double& degrees, double& minutes, double& seconds);
// The same with the conversion's status reads kept in reads: the angles of
// one record, split under the same settings, read them once.
void splitAngle(double angle, double& degrees, double& minutes, double& seconds,
                UnitConversionIC::StatusReadsT& reads);
// The language text of the Hz counting direction (1823 right, 1822 left)
// into an 8-bit buffer of the given size; 0.
short copyFlagText(char* buffer, std::uint32_t size, bool flag);
// The language text of id into an 8-bit buffer of the given size, as
// FixStringT::loadText then toNarrow give it: empty for id 0, a missing
// text, a character above 255 or a text longer than the buffer. Texts are
// kept per thread while the language file stays the one they came from
// (every record of an export asks for the same few).
void copyLanguageText(char* buffer, std::uint32_t size, std::int16_t id);
