#include "devices/Units/UnitConversionC.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "platform/CoreTypes.h"
#include "platform/DebugOutput.h"
#include "torvane/Torvane.h"

namespace
{
const char* const UNITCONVERSION_SOURCE = "devices/Units/UnitConversionC.cpp";
const char* const UNITCONVERSION_CATEGORY = "UnitConversionC";

// The circle constants of the instrument: a few units in the last place below
// the exact values, so that stored angles and their limits agree with the
// values other instruments exchange.
const double UNITCONVERSION_PI = 3.14159265358979;
const double HALF_PI = 1.570796326794895;
const double THREE_HALF_PI = 4.712388980384685;
const double UNITCONVERSION_TWO_PI = 6.28318530717958;

const double GON_TO_RAD = 0.01570796326794895;
const double DEG_TO_RAD = 0.017453292519943278;
const double MIL_TO_RAD = 0.0009817477042468094;
const double ARCSEC_TO_RAD = 4.848136811095356e-6;
const double RAD_TO_GON = 63.661977236758204;
const double RAD_TO_DEG = 57.29577951308239;
const double RAD_TO_MIL = 1018.5916357881313;
const double RAD_TO_ARCSEC = 206264.80624709657;
const double RAD_TO_TENTH_ARCSEC = 2062648.062470966;

const double FOOT = 0.3048;
const double UNITCONVERSION_METRE_TO_FEET = 3.280839895013123;
const double SIXTEENTH_INCH = 0.0015875;
const double METRE_TO_SIXTEENTHS = 629.9212598425196;
// Composite numbers (ddd.mmss, fff.iiss) carry this so their digits survive
// later formatting.
const double COMPOSITE_GUARD = 1e-6;
// Beyond this a composite number has no valid split and cannot be scaled to
// an integer safely.
const double COMPOSITE_LIMIT = 1e12;

// Slope display of the vertical angle: the zenith angles for which a slope
// in percent is meaningful (about 1:3 below and above the horizon at most).
const double SLOPE_MIN = 0.32175;
const double SLOPE_MAX = 5.96143530717958;
const double SLOPE_GAP_LOW = 2.81984265358979;
const double SLOPE_GAP_HIGH = 3.46334265358979;

const unsigned short UNITCONVERSION_STA_ANGLE_UNIT = 40;
const unsigned short UNITCONVERSION_STA_LENGTH_UNIT = 41;
const unsigned short STA_TEMPERATURE_UNIT = 42;
const unsigned short STA_PRESSURE_UNIT = 43;
const unsigned short STA_ANGLE_RESOLUTION = 50;
const unsigned short STA_ANGLE_ROUNDING = 55;
const unsigned short UNITCONVERSION_STA_HZ_COUNTER_CLOCKWISE = 171;
const unsigned short STA_V_DISPLAY = 206;

const unsigned short ID_HZ = 21;
const unsigned short ID_V = 22;

// System values the corrections keep.
const unsigned short SV_ATM_PPM = 522;
const unsigned short SV_REDUCTION_PPM = 523;
const unsigned short SV_PROJECTION_PPM = 524;
const unsigned short SV_PRESSURE = 531;
const unsigned short SV_DRY_TEMPERATURE = 532;
const unsigned short SV_REDUCTION_HEIGHT = 534;
const unsigned short SV_PROJECTION_OFFSET = 535;
const unsigned short SV_PROJECTION_SCALE = 536;
const unsigned short SV_EARTH_RADIUS = 537;

const short UNITCONVERSION_FAILED = UnitConversionC::CONVERSION_FAILED;

short fail(double& out)
{
    out = INVALID_DOUBLE;
    return UNITCONVERSION_FAILED;
}

bool unitReadStatus(unsigned short id, short& value)
{
    StatusPoolIC* pool = StatusPoolIC::instance();
    return pool != nullptr && pool->getStatus(id, value) == 0;
}

// unitReadStatus, from the slot in reads where it has been read (an
// unreadable one leaves value as a failed read does), else read and kept.
bool unitReadStatus(unsigned short id, UnitConversionIC::StatusReadsT::SlotT slot, short& value,
                    UnitConversionIC::StatusReadsT& reads)
{
    using ReadsT = UnitConversionIC::StatusReadsT;
    if (reads.states[slot] == ReadsT::UNREAD)
    {
        short v = value;
        const bool ok = unitReadStatus(id, v);
        reads.keep(slot, v, ok);
    }
    if (reads.states[slot] != ReadsT::READABLE)
        return false;
    value = reads.values[slot];
    return true;
}

// The conversions' status read of one conversion: read each time.
const auto g_readEachTime = [](unsigned short id, UnitConversionIC::StatusReadsT::SlotT, short& value) {
    return unitReadStatus(id, value);
};

// Mathematical modulo into [0, 2 pi).
double wrapCircle(double x)
{
    double r = std::fmod(x, UNITCONVERSION_TWO_PI);
    if (r < 0.0)
        r += UNITCONVERSION_TWO_PI;
    return r;
}

// Splits a composite display number (ddd.mmss or fff.iiss) into its whole
// part and the two two-digit groups behind the point; false when it is too
// large to be one.
bool splitComposite(double magnitude, long long& whole, int& first, int& second)
{
    if (!(magnitude < COMPOSITE_LIMIT))
        return false;
    long long n = static_cast<long long>(std::floor(magnitude * 10000.0 + 0.01));
    second = int(n % 100);
    first = int((n / 100) % 100);
    whole = n / 10000;
    return true;
}

void storeInside(unsigned short id, double value)
{
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
}

template <class ProcT>
ProcT torvaneProc(int ordinal)
{
    return reinterpret_cast<ProcT>(TorvaneGetProc(ordinal));
}

// Radians to ddd.mmss (or ddd.mmsss with tenths of seconds for resolution 5).
short toDms(double x, short resolution, double& out)
{
    const bool tenths = resolution == 5;
    const double scaled = std::fabs(x) * (tenths ? RAD_TO_TENTH_ARCSEC : RAD_TO_ARCSEC) + 0.5;
    if (!(scaled < 9e18))
    {
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! invalid range %d,%d,%d.\n", -1, -1, -1);
        return fail(out);
    }
    const long long s = static_cast<long long>(std::floor(scaled));
    const long long perDegree = tenths ? 36000 : 3600;
    const long long perMinute = tenths ? 600 : 60;
    const long long degrees = (s % (360 * perDegree)) / perDegree;
    const long long minutes = (s % perDegree) / perMinute;
    const long long rest = (s % perDegree) % perMinute;
    double result = double(degrees) + double(minutes) * 0.01 + double(rest) * (tenths ? 0.00001 : 0.0001) +
                    COMPOSITE_GUARD;
    out = x < 0.0 ? -result : result;
    return 0;
}
} // namespace

UnitConversionC* UnitConversionC::getInstance()
{
    static std::once_flag s_once;
    static UnitConversionC* s_instance = nullptr;
    std::call_once(s_once, [] {
        s_instance = new UnitConversionC();
        UnitConversionIC::install(s_instance);
    });
    // A test may have emptied the slot; asking by name brings the real one back.
    if (UnitConversionIC::instance() == nullptr)
        UnitConversionIC::install(s_instance);
    return s_instance;
}

namespace
{
// The conversions hold no state, so they are in their slot from the moment
// the library is loaded; nothing has to remember to create them.
[[maybe_unused]] const bool g_unitConversionInstalled = (UnitConversionC::getInstance(), true);
} // namespace

// ---- single conversions ---------------------------------------------------------

short UnitConversionC::angleToSystem(double x, short unit, double& out)
{
    switch (unit)
    {
    case ANGLE_GON:
        if (!(x > -400.0 && x < 400.0))
            return fail(out);
        out = x * GON_TO_RAD;
        return 0;
    case ANGLE_DEGREES:
        if (!(x > -360.0 && x < 360.0))
            return fail(out);
        out = x * DEG_TO_RAD;
        return 0;
    case ANGLE_MIL:
        if (!(x > -6400.0 && x < 6400.0))
            return fail(out);
        out = x * MIL_TO_RAD;
        return 0;
    case ANGLE_DMS:
    {
        // A negative ddd.mmss is taken as the negated angle, as the
        // feet-inches form and the output side do.
        long long degrees = 0;
        int minutes = 0, seconds = 0;
        if (!std::isfinite(x) || !splitComposite(std::fabs(x), degrees, minutes, seconds) || degrees > 359 ||
            minutes >= 60 || seconds >= 60)
            return fail(out);
        const double r = double(3600 * degrees + 60 * minutes + seconds) * ARCSEC_TO_RAD;
        out = x < 0.0 ? -r : r;
        return 0;
    }
    default:
        return fail(out);
    }
}

short UnitConversionC::angleToDisplay(double x, short unit, short resolution, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    switch (unit)
    {
    case ANGLE_GON:
        out = x * RAD_TO_GON;
        if (std::fabs(out - 400.0) < 9.9e-5)
            out = 0.0;
        return 0;
    case ANGLE_DEGREES:
        out = x * RAD_TO_DEG;
        if (out == 360.0)
            out = 0.0;
        return 0;
    case ANGLE_MIL:
        out = x * RAD_TO_MIL;
        return 0;
    case ANGLE_DMS:
        return toDms(x, resolution, out);
    default:
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! invalid angle unit %d.\n", unit);
        return fail(out);
    }
}

double UnitConversionC::roundAngle(double x, short mode, short resolution)
{
    char text[400];
    if (mode == 5)
    {
        // Rounding to fives in the last place.
        int n = std::snprintf(text, sizeof text, resolution == 2 ? "%10.2f" : "%10.4f", x);
        if (n <= 0 || n >= int(sizeof text))
            return x;
        char& last = text[n - 1];
        last = last < '6' ? '0' : '5';
        return std::strtod(text, nullptr);
    }
    if (mode != 1)
        return x;
    const char* format = nullptr;
    switch (resolution)
    {
    case 3:
    {
        // Cut to the third decimal instead of rounding: half a unit off the
        // magnitude, never across zero, so negative elevations keep their
        // value and sign.
        double m = std::fabs(x) - 0.0005;
        if (m < 0.0)
            m = 0.0;
        x = x < 0.0 ? -m : m;
        format = "%10.3f";
        break;
    }
    case 1:
        format = "%10.1f";
        break;
    case 2:
        format = "%10.2f";
        break;
    case 5:
        format = "%10.5f";
        break;
    default:
        return x;
    }
    int n = std::snprintf(text, sizeof text, format, x);
    if (n <= 0 || n >= int(sizeof text))
        return x;
    return std::strtod(text, nullptr);
}

short UnitConversionC::lengthToSystem(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    switch (unit)
    {
    case LENGTH_METRE:
        out = x;
        return 0;
    case LENGTH_FEET:
    case LENGTH_US_FEET:
        out = x * FOOT;
        return 0;
    case LENGTH_FEET_INCH:
    {
        long long feet = 0;
        int inches = 0, sixteenths = 0;
        if (!splitComposite(std::fabs(x), feet, inches, sixteenths) || inches > 11 || sixteenths > 15)
            return fail(out);
        const double m = double(16 * inches + sixteenths) * SIXTEENTH_INCH + double(feet) * FOOT;
        out = x < 0.0 ? -m : m;
        return 0;
    }
    default:
        return fail(out);
    }
}

short UnitConversionC::lengthToDisplay(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    switch (unit)
    {
    case LENGTH_METRE:
        out = x;
        return 0;
    case LENGTH_FEET:
    case LENGTH_US_FEET:
        out = x * UNITCONVERSION_METRE_TO_FEET;
        return 0;
    case LENGTH_FEET_INCH:
    {
        const double scaled = std::fabs(x) * METRE_TO_SIXTEENTHS + 0.5;
        if (!(scaled < 9e18))
            return fail(out);
        const long long s = static_cast<long long>(std::floor(scaled));
        const long long feet = s / 192;
        const long long r = (s - 192 * feet) % 192;
        const double v = double(feet) + double(r / 16) * 0.01 + double(r % 16) * 0.0001 + COMPOSITE_GUARD;
        out = x < 0.0 ? -v : v;
        return 0;
    }
    default:
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail:%s, %d, nDistUnit=%d\n", UNITCONVERSION_SOURCE, __LINE__, unit);
        return fail(out);
    }
}

short UnitConversionC::temperatureToSystem(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    if (unit == 0)
        out = x;
    else if (unit == 1)
        out = (x - 32.0) * 0.5556;
    else
        return fail(out);
    return 0;
}

short UnitConversionC::temperatureToDisplay(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    if (unit == 0)
        out = x;
    else if (unit == 1)
        out = x * 1.8 + 32.0;
    else
        return fail(out);
    return 0;
}

short UnitConversionC::pressureToSystem(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    switch (unit)
    {
    case 0:
    case 2:
        out = x;
        return 0;
    case 1:
    case 6:
        out = x * 1.3332; // mmHg (Torr)
        return 0;
    case 3:
        out = x * 68.9476; // psi
        return 0;
    case 4:
        out = x * 33.8638; // inHg
        return 0;
    case 5:
        out = x * 1013.25; // standard atmospheres
        return 0;
    default:
        return fail(out);
    }
}

short UnitConversionC::pressureToDisplay(double x, short unit, double& out)
{
    if (!std::isfinite(x))
        return fail(out);
    switch (unit)
    {
    case 0:
    case 2:
        out = x;
        return 0;
    // The inverses of the entry factors above, so a pressure comes back as
    // it was entered (rounded factors would show 29.92 inHg as 29.89).
    case 1:
    case 6:
        out = x / 1.3332;
        return 0;
    case 3:
        out = x / 68.9476;
        return 0;
    case 4:
        out = x / 33.8638;
        return 0;
    case 5:
        out = x / 1013.25;
        return 0;
    default:
        return fail(out);
    }
}

// ---- by the settings ---------------------------------------------------------------

short UnitConversionC::displayToSystem(double value, SPL_UNIT kind, short unit, double& out)
{
    switch (kind)
    {
    case SPL_UNIT_ANGLE:
    case SPL_UNIT_HZ_DIRECTION:
        return angleToSystem(value, unit, out);
    case SPL_UNIT_DISTANCE:
    case SPL_UNIT_COORDINATE:
        return lengthToSystem(value, unit, out);
    case SPL_UNIT_TEMPERATURE:
        return temperatureToSystem(value, unit, out);
    case SPL_UNIT_PRESSURE:
        return pressureToSystem(value, unit, out);
    default:
        out = value;
        return 0;
    }
}

short UnitConversionC::convertMmiToSystem(unsigned short, double value, SPL_UNIT kind, double& out)
{
    if (!isValidDouble(value))
    {
        out = value;
        return 0;
    }
    unsigned short status = 0;
    switch (kind)
    {
    case SPL_UNIT_ANGLE:
    case SPL_UNIT_HZ_DIRECTION:
        status = UNITCONVERSION_STA_ANGLE_UNIT;
        break;
    case SPL_UNIT_DISTANCE:
        status = UNITCONVERSION_STA_LENGTH_UNIT;
        break;
    case SPL_UNIT_TEMPERATURE:
        status = STA_TEMPERATURE_UNIT;
        break;
    case SPL_UNIT_PRESSURE:
        status = STA_PRESSURE_UNIT;
        break;
    default:
        // Coordinates and plain numbers are entered in system units.
        out = value;
        return 0;
    }
    short unit = 0;
    if (!unitReadStatus(status, unit))
    {
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Get STA_%d fail.\n", status);
        return fail(out);
    }
    short rc = displayToSystem(value, kind, unit, out);
    if (rc != 0 || kind != SPL_UNIT_HZ_DIRECTION)
        return rc;
    short ccw = 0;
    if (!unitReadStatus(UNITCONVERSION_STA_HZ_COUNTER_CLOCKWISE, ccw))
    {
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Get STA_171 fail.\n");
        return fail(out);
    }
    if (ccw == 1)
        out = wrapCircle(UNITCONVERSION_TWO_PI - out);
    return 0;
}

short UnitConversionC::convertUnitToSystem(double value, SPL_UNIT kind, short unit, double& out)
{
    if (!isValidDouble(value))
    {
        out = value;
        return 0;
    }
    if (kind == SPL_UNIT_HZ_DIRECTION)
        kind = SPL_UNIT_NUMBER; // not among the kinds this one converts
    return displayToSystem(value, kind, unit, out);
}

short UnitConversionC::convertSystemToMmi(unsigned short id, double value, SPL_UNIT kind, double& out, bool)
{
    return systemToDisplay(id, value, kind, true, 0, out, g_readEachTime);
}

short UnitConversionC::convertSystemToMmiWith(unsigned short id, double value, SPL_UNIT kind, StatusReadsT& reads,
                                              double& out)
{
    return systemToDisplay(id, value, kind, true, 0, out,
                           [&reads](unsigned short status, StatusReadsT::SlotT slot, short& v) {
                               return unitReadStatus(status, slot, v, reads);
                           });
}

short UnitConversionC::convertSystemToUnit(unsigned short id, double value, SPL_UNIT kind, short unit, double& out)
{
    return systemToDisplay(id, value, kind, false, unit, out, g_readEachTime);
}

short UnitConversionC::convertSystemToUnitWith(unsigned short id, double value, SPL_UNIT kind, short unit,
                                               StatusReadsT& reads, double& out)
{
    return systemToDisplay(id, value, kind, false, unit, out,
                           [&reads](unsigned short status, StatusReadsT::SlotT slot, short& v) {
                               return unitReadStatus(status, slot, v, reads);
                           });
}

template <class ReadStatusT>
short UnitConversionC::systemToDisplay(unsigned short id, double x, SPL_UNIT kind, bool withSettings, short unit,
                                       double& out, ReadStatusT readStatus)
{
    if (!isValidDouble(x))
    {
        out = x;
        return 0;
    }
    using ReadsT = UnitConversionIC::StatusReadsT;
    unsigned short status = 0;
    ReadsT::SlotT slot = ReadsT::SLOTS;
    switch (kind)
    {
    case SPL_UNIT_ANGLE:
        status = UNITCONVERSION_STA_ANGLE_UNIT;
        slot = ReadsT::ANGLE_UNIT;
        break;
    case SPL_UNIT_DISTANCE:
    case SPL_UNIT_COORDINATE:
        status = UNITCONVERSION_STA_LENGTH_UNIT;
        slot = ReadsT::LENGTH_UNIT;
        break;
    case SPL_UNIT_TEMPERATURE:
        status = STA_TEMPERATURE_UNIT;
        slot = ReadsT::TEMPERATURE_UNIT;
        break;
    case SPL_UNIT_PRESSURE:
        status = STA_PRESSURE_UNIT;
        slot = ReadsT::PRESSURE_UNIT;
        break;
    default:
        out = x;
        return 0;
    }
    if (withSettings && !readStatus(status, slot, unit))
    {
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Get STA_%d fail.\n", status);
        return fail(out);
    }
    switch (kind)
    {
    case SPL_UNIT_DISTANCE:
    case SPL_UNIT_COORDINATE:
        return lengthToDisplay(x, unit, out);
    case SPL_UNIT_TEMPERATURE:
        return temperatureToDisplay(x, unit, out);
    case SPL_UNIT_PRESSURE:
        return pressureToDisplay(x, unit, out);
    default:
        break;
    }

    // Angles.
    if (withSettings && id == ID_HZ)
    {
        short ccw = 0;
        if (!readStatus(UNITCONVERSION_STA_HZ_COUNTER_CLOCKWISE, ReadsT::HZ_COUNTER_CLOCKWISE, ccw))
        {
            plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Get STA_171 fail.\n");
            return fail(out);
        }
        if (ccw == 1)
            x = wrapCircle(UNITCONVERSION_TWO_PI - x);
    }
    else if (withSettings && id == ID_V)
    {
        short vDisplay = 0;
        readStatus(STA_V_DISPLAY, ReadsT::V_DISPLAY, vDisplay); // unreadable: the zenith angle
        if (vDisplay == 1)
        {
            x = x < UNITCONVERSION_PI ? HALF_PI - x : x - THREE_HALF_PI;
        }
        else if (vDisplay == 2)
        {
            if (x < SLOPE_MIN || x > SLOPE_MAX || (x > SLOPE_GAP_LOW && x < SLOPE_GAP_HIGH))
            {
                plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Slop out range.\n");
                out = INVALID_DOUBLE;
                return 0;
            }
            double slope = 100.0 * std::fabs(std::cos(x) / std::sin(x));
            if (2.0 * x > UNITCONVERSION_PI && 2.0 * x < 3.0 * UNITCONVERSION_PI)
                slope = -slope;
            out = slope;
            return 0;
        }
    }
    short rounding = 0, resolution = 0;
    if (!readStatus(STA_ANGLE_RESOLUTION, ReadsT::ANGLE_RESOLUTION, resolution) ||
        !readStatus(STA_ANGLE_ROUNDING, ReadsT::ANGLE_ROUNDING, rounding))
    {
        plat::debugOutput(UNITCONVERSION_SOURCE, UNITCONVERSION_CATEGORY, "Fail! Get STA_50/55 fail.\n");
        return fail(out);
    }
    double v = 0.0;
    if (angleToDisplay(x, unit, resolution, v) != 0)
        return fail(out);
    v = roundAngle(v, rounding, resolution);
    if (unit == ANGLE_GON && v == 400.0)
        v = 0.0;
    else if (unit == ANGLE_DEGREES && v > 359.9999 && v < 360.0001)
        v = 0.0;
    else if (unit == ANGLE_MIL && v == 6400.0)
        v = 0.0;
    out = v;
    return 0;
}

// ---- corrections -------------------------------------------------------------------

short UnitConversionC::convertHgt2Press(double height, double& pressure)
{
    auto proc = torvaneProc<TorvaneConvertProcT>(TORVANE_ORD_HEIGHT_TO_PRESSURE);
    if (proc == nullptr)
        return DEV_RC_FAILED;
    return short(proc(height, &pressure));
}

short UnitConversionC::convertPress2Hgt(double pressure, double& height)
{
    auto proc = torvaneProc<TorvaneConvertProcT>(TORVANE_ORD_PRESSURE_TO_HEIGHT);
    if (proc == nullptr)
        return DEV_RC_FAILED;
    short rc = short(proc(pressure, &height));
    if (rc == 0 && height > -1e-5 && height < 1e-5)
        height = 0.0;
    return rc;
}

short UnitConversionC::atmCorr(bool store, double pressure, double dryTemperature, double wetTemperature,
                               double& ppm)
{
    auto proc = torvaneProc<TorvaneCorrection3ProcT>(TORVANE_ORD_ATMOSPHERIC_CORRECTION);
    if (proc == nullptr)
        return DEV_RC_FAILED;
    short rc = short(proc(pressure, dryTemperature, wetTemperature, &ppm));
    if (rc == 0 && ppm > -0.01 && ppm < 0.01)
        ppm = 0.0;
    if (rc == 0 && store)
    {
        storeInside(SV_ATM_PPM, ppm);
        storeInside(SV_PRESSURE, pressure);
        storeInside(SV_DRY_TEMPERATURE, dryTemperature);
    }
    return rc;
}

short UnitConversionC::geomReduction(bool store, double height, double earthRadius, double& ppm)
{
    auto proc = torvaneProc<TorvaneCorrection2ProcT>(TORVANE_ORD_GEOMETRIC_REDUCTION);
    if (proc == nullptr)
        return DEV_RC_FAILED;
    short rc = short(proc(height, earthRadius, &ppm));
    if (rc == 0 && store)
    {
        storeInside(SV_REDUCTION_HEIGHT, height);
        storeInside(SV_EARTH_RADIUS, earthRadius);
        storeInside(SV_REDUCTION_PPM, ppm);
    }
    return rc;
}

short UnitConversionC::geomProjection(bool store, double offset, double scaleFactor, double earthRadius,
                                      double& ppm)
{
    auto proc = torvaneProc<TorvaneCorrection3ProcT>(TORVANE_ORD_GEOMETRIC_PROJECTION);
    if (proc == nullptr)
        return DEV_RC_FAILED;
    short rc = short(proc(offset, scaleFactor, earthRadius, &ppm));
    // Inputs the library refused are not kept, so a wrong scale factor
    // never becomes the instrument's setting.
    if (rc == 0 && store)
    {
        storeInside(SV_PROJECTION_OFFSET, offset);
        storeInside(SV_PROJECTION_SCALE, scaleFactor);
        storeInside(SV_EARTH_RADIUS, earthRadius);
        storeInside(SV_PROJECTION_PPM, ppm);
    }
    return rc;
}
