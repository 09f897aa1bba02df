#include "app/exchange/export/RecordFieldWriters.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/framework/TimeStampT.h"
#include "app/framework/UiResourcesC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "platform/CoreTypes.h"

namespace
{
// The entry whose number gives the decimals of GSI angles.
const unsigned short FIELD_ANGLE_PRECISION_ENTRY = 1004;
// The angle class's sexagesimal unit, D.MMSS.
const short FIELD_DMS_UNIT = 2;
const unsigned short FIELD_ANGLE_ID = 21;
const TEXT_ID FIELD_HZ_LEFT_TEXT = 1822;
const TEXT_ID FIELD_HZ_RIGHT_TEXT = 1823;

// The pool's own calls where a pool is installed: the way through the
// device interface is the same call, one more a value (tens a record);
// without a pool, that way, which fails and traces the gap.
short readPoolEntry(unsigned short id, char*& text, double& display, double& system, SPL_UNIT& kind,
                    char& precision)
{
    if (TPLMgrIC* pool = TPLMgrIC::instance())
        return pool->getData(id, text, display, system, kind, precision);
    return devGetTempPoolData(id, text, display, system, kind, precision);
}

short writePoolEntry(unsigned short id, const char* text, double value, SPL_UNIT kind, char precision)
{
    if (TPLMgrIC* pool = TPLMgrIC::instance())
        return pool->setData(id, text, value, kind, precision, false);
    return devSetTempPoolData(id, text, value, kind, precision, false);
}
} // namespace

char gsiAnglePrecision()
{
    char* text = nullptr;
    double display = 0.0;
    double value = 0.0;
    SPL_UNIT kind = SPL_UNIT_TEXT;
    char precision = 0;
    if (readPoolEntry(FIELD_ANGLE_PRECISION_ENTRY, text, display, value, kind, precision) != 0 ||
        kind == SPL_UNIT_TEXT || !std::isfinite(value) || !(value < INVALID_DOUBLE) || std::fabs(value) > 127.0)
        return FIELD_NO_PRECISION;
    return static_cast<char>(static_cast<int>(value));
}

short writeGsiAngle(unsigned short id, double value, char precision)
{
    return writePoolEntry(id, "", value < INVALID_DOUBLE ? value : 0.0, SPL_UNIT_ANGLE, precision);
}

short writeNumberValueApart(unsigned short id, double value, SPL_UNIT userUnit, SPL_UNIT gsiUnit, bool gsiMode)
{
    if (!gsiMode)
        return writePoolEntry(id, "", value, userUnit, FIELD_NO_PRECISION);
    if (gsiUnit == SPL_UNIT_ANGLE)
        return writeGsiAngle(id, value, gsiAnglePrecision());
    return writePoolEntry(id, "", value < INVALID_DOUBLE ? value : 0.0, gsiUnit, FIELD_NO_PRECISION);
}

short writeTextValueApart(unsigned short id, const char* text, bool strip)
{
    const char* given = text != nullptr ? text : "";
    const char* start = given;
    if (strip && *given != '\0')
    {
        if (*start == '+' || *start == '-')
            ++start;
        while (*start == ' ' || *start == '0')
            ++start;
        // Nothing left: the last character stays, so zeros give "0".
        if (*start == '\0')
            start = given + std::strlen(given) - 1;
    }
    return writePoolEntry(id, start, 0.0, SPL_UNIT_TEXT, FIELD_NO_PRECISION);
}

short writeTimeStamp(const TimeStampT* stamp, bool gsiMode)
{
    if (stamp == nullptr)
        return FIELD_NO_TIME_STAMP;
    // The fields made once: each getter makes the date anew.
    const TimeStampFieldsT f = stamp->getFields();
    const double values[] = {
        double(f.second), double(f.minute), double(f.hour), double(f.day),
        double(f.month),  double(f.year % 100), double(f.year),
    };
    static_assert(sizeof values / sizeof values[0] == sizeof FIELD_TIME_STAMP_ENTRIES / sizeof FIELD_TIME_STAMP_ENTRIES[0]);
    // Plain numbers in both modes, never missing: the seven written in one
    // call where the pool is there.
    static_assert(SPL_UNIT_NUMBER != SPL_UNIT_ANGLE);
    if (TPLMgrIC* pool = TPLMgrIC::instance())
        return pool->setNumbers(FIELD_TIME_STAMP_ENTRIES, values, sizeof values / sizeof values[0], SPL_UNIT_NUMBER,
                                FIELD_NO_PRECISION);
    for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i)
    {
        const short written =
            writeNumberValue(FIELD_TIME_STAMP_ENTRIES[i], values[i], SPL_UNIT_NUMBER, SPL_UNIT_NUMBER, gsiMode);
        if (written != 0)
            return written;
    }
    return 0;
}

namespace
{
// splitAngle; reads: the record's kept status reads, or none (each read).
void splitAngleWith(double angle, double& degrees, double& minutes, double& seconds,
                    UnitConversionIC::StatusReadsT* reads)
{
    degrees = INVALID_DOUBLE;
    minutes = INVALID_DOUBLE;
    seconds = INVALID_DOUBLE;
    if (!(angle < INVALID_DOUBLE))
        return;
    double dms = 0.0;
    // The conversions' own call where they are installed: the way through
    // the device interface is the same call, two more a split (two splits a
    // measurement); without them, that way, which fails and traces the gap.
    UnitConversionIC* conversions = UnitConversionIC::instance();
    short converted = 0;
    if (conversions == nullptr)
        converted = devConvertSystemToUnit(FIELD_ANGLE_ID, angle, SPL_UNIT_ANGLE, FIELD_DMS_UNIT, dms);
    else if (reads != nullptr)
        converted =
            conversions->convertSystemToUnitWith(FIELD_ANGLE_ID, angle, SPL_UNIT_ANGLE, FIELD_DMS_UNIT, *reads, dms);
    else
        converted = conversions->convertSystemToUnit(FIELD_ANGLE_ID, angle, SPL_UNIT_ANGLE, FIELD_DMS_UNIT, dms);
    if (converted != 0)
        return;
    const bool negative = dms < 0.0;
    degrees = std::trunc(dms);
    // The minutes and seconds behind the point are under 60 whole minutes,
    // where the remainder of 60 is the value itself (the remainder is exact):
    // the library call only for what is not.
    const double fraction = (dms - degrees) * 100.0;
    const double allMinutes = std::fabs(std::fabs(fraction) < 60.0 ? fraction : std::fmod(fraction, 60.0));
    minutes = std::floor(allMinutes);
    seconds = (allMinutes - minutes) * 100.0;
    if (seconds + 0.5 > 60.0)
    {
        seconds = 0.0;
        minutes += 1.0;
        if (minutes + 0.5 > 60.0)
        {
            minutes = 0.0;
            degrees += negative ? -1.0 : 1.0;
            if (std::fabs(degrees) + 0.5 > 360.0)
                degrees = 0.0;
        }
    }
    // Printed, the degrees keep the angle's sign.
    if (negative && degrees == 0.0)
        degrees = -1e-15;
}
} // namespace

void splitAngle(double angle, double& degrees, double& minutes, double& seconds)
{
    splitAngleWith(angle, degrees, minutes, seconds, nullptr);
}

void splitAngle(double angle, double& degrees, double& minutes, double& seconds,
                UnitConversionIC::StatusReadsT& reads)
{
    splitAngleWith(angle, degrees, minutes, seconds, &reads);
}

short copyFlagText(char* buffer, std::uint32_t size, bool flag)
{
    copyLanguageText(buffer, size, flag ? FIELD_HZ_RIGHT_TEXT : FIELD_HZ_LEFT_TEXT);
    return 0;
}

namespace
{
struct KeptTextT
{
    TEXT_ID id = 0;
    bool narrow = false;
    std::uint32_t length = 0;
    char text[FixStringT::MAX_LENGTH + 1] = {};
};

struct KeptTextsT
{
    bool filled = false;
    std::uint32_t generation = 0;
    std::vector<KeptTextT> texts;
};

// A bound, not a size: the formatters ask for a few dozen ids at most.
const std::size_t MAX_KEPT_TEXTS = 64;
thread_local KeptTextsT t_keptTexts;
} // namespace

void copyLanguageText(char* buffer, std::uint32_t size, std::int16_t id)
{
    if (buffer == nullptr || size == 0)
        return;
    KeptTextsT& kept = t_keptTexts;
    // A language switch re-attaches the texts and moves the generation on.
    const std::uint32_t generation = UiResourcesC::textGeneration();
    if (!kept.filled || kept.generation != generation)
    {
        kept.texts.clear();
        kept.generation = generation;
        kept.filled = true;
    }
    const KeptTextT* found = nullptr;
    for (const KeptTextT& t : kept.texts)
    {
        if (t.id == id)
        {
            found = &t;
            break;
        }
    }
    if (found == nullptr)
    {
        if (kept.texts.size() >= MAX_KEPT_TEXTS)
            kept.texts.clear();
        KeptTextT t;
        t.id = id;
        FixStringT text;
        if (id != 0)
            text.loadText(id);
        t.length = text.length();
        t.narrow = text.toNarrow(t.text, sizeof t.text);
        kept.texts.push_back(t);
        found = &kept.texts.back();
    }
    if (!found->narrow || size <= found->length)
    {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, found->text, found->length + 1);
}
