/*
 * Reads line, offset, height and angle through pointers at each call, and turns distances and
 * angles into display text. A value is first checked and converted to the display unit, then
 * formatted as that unit demands, with dashes where it is missing or cannot be converted, and last
 * given the unit's suffix. The pointed-to doubles must outlive this object. The hidden flag is
 * tested by the widget's draw, and clearing it draws the widget directly.
 */
#include "app/displays/SetOutPositionAdgC.h"

#include <cmath>
#include <cstdio>

#include "app/adgets/PackedDecimal.h"
#include "app/displays/GraphicWdgC.h"
#include "app/framework/DevFacade.h"
#include "app/graphics/WidgetC.h"
#include "app/graphics/DisplayContextC.h"
#include "app/graphics/DisplayUnitSettings.h"
#include "app/graphics/StateWidgetSupport.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short SETOUTPOS_ST_DIST_DECIMALS = 51;

// A null pointer becomes INVALID_DOUBLE, which setOutConvert rejects, so it ends up as dashes in
// the text.
double setOutValue(const double* value)
{
    return value != nullptr ? *value : INVALID_DOUBLE;
}

// The value in the display unit of its kind; false when it has none.
bool setOutConvert(unsigned short id, double value, SPL_UNIT kind, double& out)
{
    // Values from INVALID_DOUBLE upwards count as missing.
    if (!(value < INVALID_DOUBLE) || std::isnan(value))
        return false;
    // Preset to the invalid value, so that a conversion which reports 0 but writes no result is
    // still caught by the last check.
    out = INVALID_DOUBLE;
    if (devConvertSystemToMmi(id, value, kind, out, false) != 0)
        return false;
    return out < INVALID_DOUBLE && std::isfinite(out);
}

// Decimals of a decimal distance so that it fills eight places.
int setOutDecimals(double value)
{
    // The choice is made before rounding: 9.9996 is below 10, keeps 3 decimals and prints as
    // 10.000, which still fits the eight places.
    const double a = std::fabs(value);
    return a < 10.0 ? 3 : a < 100.0 ? 2 : a < 1000.0 ? 1 : 0;
}
} // namespace

SetOutPositionAdgC::SetOutPositionAdgC(std::int16_t id, const double* line, const double* offset,
                                       const double* height, const double* angle)
    : GraphicAdgC(KIND, id), m_line(line), m_offset(offset), m_height(height), m_angle(angle), m_hidden(false)
{
}

SetOutPositionAdgC::~SetOutPositionAdgC() = default;

double SetOutPositionAdgC::getLineValue() const
{
    return setOutValue(m_line);
}

double SetOutPositionAdgC::getOffsetValue() const
{
    return setOutValue(m_offset);
}

double SetOutPositionAdgC::getHeightValue() const
{
    return setOutValue(m_height);
}

double SetOutPositionAdgC::getAngleValue() const
{
    return setOutValue(m_angle);
}

const char* SetOutPositionAdgC::getDistanceSuffix(std::int32_t unit)
{
    // When this setting is 4 the suffix loses its leading space, which makes the whole text one
    // character shorter.
    const bool four = stw::status(SETOUTPOS_ST_DIST_DECIMALS) == 4;
    switch (unit)
    {
    case 2: return four ? "ft" : " ft";
    case 3: return four ? "fi" : " fi";
    case 4: return "";
    default: return four ? "m" : " m";
    }
}

const char* SetOutPositionAdgC::getAngleSuffix(std::int32_t unit)
{
    switch (unit)
    {
    // Unit 1 already carries its degree, minute and second signs in the text. Unit 3 falls to the
    // default and ends in g.
    case 1: return "";
    case 2: return "\xB0";
    case 4: return " mil";
    case 5: return " %";
    default: return " g";
    }
}

FixStringT SetOutPositionAdgC::formatDistanceText(double value) const
{
    const DIST_UNIT unit = getDistanceDisplayUnit();
    double v = 0.0;
    const bool have = setOutConvert(0, value, SPL_UNIT_DISTANCE, v);
    char text[64] = {};
    switch (unit)
    {
    case 1:
    case 2:
    case 3:
        // Right-aligned in eight places: 12.5 gets two decimals and three leading spaces.
        if (!have)
            std::snprintf(text, sizeof text, "%s", unit == 1 ? "----.---" : "-----.--");
        else
            std::snprintf(text, sizeof text, "%*.*f", 8, setOutDecimals(v), v);
        break;
    case 4:
    {
        std::int32_t sign = 0;
        std::int32_t feet = 0;
        std::int16_t inches = 0;
        std::int16_t sixteenths = 0;
        // A field out of range, such as 12 inches or 16 sixteenths, gives dashes. splitPacked runs
        // only when the conversion succeeded.
        if (have && splitPacked(v, sign, feet, inches, sixteenths) == 0 && feet >= 0 && inches >= 0 && inches <= 11 &&
            sixteenths >= 0 && sixteenths <= 15)
        {
            const char s = sign < 0 ? '-' : ' ';
            // From 999 feet on the sixteenths are cut off, not rounded, to make room for longer
            // feet: 1000 feet 5 15/16 inches shows as 1000 and 05. Both forms are ten characters
            // long up to 999999 feet.
            if (feet > 998)
                std::snprintf(text, sizeof text, "%c%6ld\xB7%02hd", s, static_cast<long>(feet), inches);
            else
                std::snprintf(text, sizeof text, "%c%3ld\xB7%02hd\xB7%02hd", s, static_cast<long>(feet), inches,
                              sixteenths);
        }
        else
            std::snprintf(text, sizeof text, "---\xB7--\xB7-");
        break;
    }
    default: std::snprintf(text, sizeof text, "?dist unit?"); break;
    }
    FixStringT out;
    out.assignNarrow(text);
    out.appendNarrow(getDistanceSuffix(unit));
    return out;
}

FixStringT SetOutPositionAdgC::formatAngleText(double value) const
{
    const ANGLE_UNIT unit = getAngleDisplayUnit();
    double v = 0.0;
    const bool have = setOutConvert(21, value, SPL_UNIT_ANGLE, v);
    char text[64] = {};
    switch (unit)
    {
    case 1:
    {
        std::int32_t sign = 0;
        std::int32_t degrees = 0;
        std::int16_t minutes = 0;
        std::int16_t seconds = 0;
        if (have && splitPacked(v, sign, degrees, minutes, seconds) == 0)
            std::snprintf(text, sizeof text, "%c%03ld\xB0%02hd'%02hd\"", sign < 0 ? '-' : ' ',
                          static_cast<long>(degrees), minutes, seconds);
        else
            std::snprintf(text, sizeof text, "---\xB0--'--\"");
        break;
    }
    case 2:
    case 3:
        // Padded with zeros to eight characters, the length of the dashes: 12.5 becomes 012.5000.
        // Units 4 and 5 use seven, giving 0012.50.
        if (have)
            std::snprintf(text, sizeof text, "%08.4f", v);
        else
            std::snprintf(text, sizeof text, "---.----");
        break;
    case 4:
    case 5:
        if (have)
            std::snprintf(text, sizeof text, "%07.2f", v);
        else
            std::snprintf(text, sizeof text, "----.--");
        break;
    default: std::snprintf(text, sizeof text, "?angle unit?"); break;
    }
    FixStringT out;
    out.assignNarrow(text);
    out.appendNarrow(getAngleSuffix(unit));
    return out;
}

void SetOutPositionAdgC::setHidden(bool hidden)
{
    // The new flag must be stored before the draw below, because the widget's draw tests it.
    // Hiding a shown widget returns without drawing; hiding it twice calls draw, which then
    // returns at once.
    const bool wasHidden = m_hidden;
    m_hidden = hidden;
    if (!wasHidden)
        return;
    // Without a widget or a current display only the flag changes.
    WidgetC* widget = dynamic_cast<WidgetC*>(getWidget());
    DisplayContextC* dc = GraphicWdgC::currentDisplay();
    if (widget != nullptr && dc != nullptr)
    {
        CommandC* pass = nullptr;
        widget->draw(dc, pass);
    }
}
