#include "devices/remote/TextCommandTableC.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SPLMgr/TPLMgrIC.h"
#include "devices/SystemUtility/UnitConversionIC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/TMCMgr/TMCMgrIC.h"
#include "devices/channels/ComChannelC.h"
#include "platform/CoreTypes.h"

namespace
{
using TcArgsT = TextCommandTableC::ArgumentsT;

constexpr double TC_PI = 3.14159265358979323846;
constexpr int TC_TEMPORARY_ROUNDS = 5;
constexpr int TC_PROGRAM_STOP = 0;
constexpr int TC_PROGRAM_CLEAR = 3;
constexpr int TC_PROGRAM_MEASURE = 14;
constexpr short TC_ABORTED = 8;
constexpr short TC_TILT_OUT_OF_RANGE = 1283;
constexpr int TC_MODEL_BUFFER = 512;
constexpr size_t TC_MODEL_SENT = 20;

// ---- pools -----------------------------------------------------------------------------

short tcStatus(unsigned short id)
{
    short value = 0;
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->getStatus(id, value);
    return value;
}

void tcSetStatus(unsigned short id, short value)
{
    if (StatusPoolIC* pool = StatusPoolIC::instance())
        pool->setStatus(id, value);
}

// The plain read: 0 when the value cannot be read.
double tcValue(unsigned short id)
{
    double display = 0.0, system = 0.0;
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->getSysValue(id, display, system, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
    return system;
}

// The checked read, as the exported interface does: fails for a value not set.
bool tcChecked(unsigned short id, VALUE_RELATION relation, double& value)
{
    double display = 0.0;
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr && spl->getSysValue(id, display, value, SPLMgrIC::CALLER_OUTSIDE, relation) == 0;
}

bool tcSetValue(unsigned short id, double value)
{
    SPLMgrIC* spl = SPLMgrIC::instance();
    return spl != nullptr && spl->setSysValue(id, value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT) == 0;
}

// ---- arguments -----------------------------------------------------------------------------

// Leading digits, the low 16 bits kept (a fractional part is dropped).
short tcInteger(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<short>(static_cast<uint16_t>(static_cast<unsigned long long>(value)));
}

double tcReal(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

bool tcOneOf(short value, std::initializer_list<short> allowed)
{
    for (short a : allowed)
        if (a == value)
            return true;
    return false;
}

double tcGon(double radians)
{
    return radians * 200.0 / TC_PI;
}

// Degrees, minutes and seconds packed as D.MMSS, truncated at each step.
double tcDegreeMinuteSecond(double radians)
{
    const double degrees = radians * 180.0 / TC_PI;
    const double d = std::trunc(degrees);
    const double m = std::trunc(degrees * 60.0 - 60.0 * d);
    const double s = std::trunc(degrees * 3600.0 - 3600.0 * d - 60.0 * m);
    return s / 10000.0 + m / 100.0 + d;
}

// ---- measuring ---------------------------------------------------------------------------

void tcClearDistance()
{
    if (TMCMgrIC* tmc = TMCMgrIC::instance())
    {
        tmc->measDist(TMC_MEASURE_PRG(TC_PROGRAM_CLEAR), true);
    }
}

void tcResetTemporary()
{
    TPLMgrIC* tpl = TPLMgrIC::instance();
    if (tpl == nullptr)
        return;
    const unsigned short numbers1[] = {1006, 1007, 1008};
    const unsigned short numbers2[] = {1002, 1003, 1004};
    for (int round = 0; round < TC_TEMPORARY_ROUNDS; ++round)
    {
        bool ok = true;
        for (unsigned short id : numbers1)
            ok = tpl->setData(id, nullptr, INVALID_DOUBLE, SPL_UNIT(5), 0, false) == 0 && ok;
        ok = tpl->setData(1009, "", 0.0, SPL_UNIT(5), 0, false) == 0 && ok;
        for (unsigned short id : numbers2)
            ok = tpl->setData(id, nullptr, INVALID_DOUBLE, SPL_UNIT(5), 0, false) == 0 && ok;
        ok = tpl->setData(1005, "", 0.0, SPL_UNIT(5), 0, false) == 0 && ok;
        if (ok)
            return;
        tpl->clean();
    }
}

// The distance measurement of the "MEAS/" commands; true when it gave a
// usable distance.
bool tcMeasure()
{
    const short offset = tcStatus(168);
    auto restoreOffset = [offset] {
        if (offset == 1)
            tcSetStatus(168, 1);
    };
    if (tcStatus(174) >= 2)
        return false;
    TMCMgrIC* tmc = TMCMgrIC::instance();
    if (tmc == nullptr)
        return false;
    short rc = tmc->measDist(TMC_MEASURE_PRG(TC_PROGRAM_MEASURE), false);
    if (rc != TC_ABORTED)
        rc = tmc->waitOnDist(0);
    if (rc != 0)
    {
        if (rc != TC_ABORTED)
        {
            if (rc != TC_TILT_OUT_OF_RANGE)
                tcClearDistance();
            tcResetTemporary();
        }
        restoreOffset();
        return false;
    }
    const short mode = tcStatus(161);
    double slope = 0.0;
    if (mode >= 6 && mode <= 9 && tcChecked(31, VALUE_CURRENT, slope))
    {
        const short range = tcStatus(110);
        if ((slope > 30.0 && range == 2) || (slope > 400.0 && range == 3))
            return false;
    }
    double horizontal = 0.0;
    slope = 0.0;
    const bool negative = (tcChecked(32, VALUE_CURRENT, horizontal) && horizontal < 0.0) ||
                          (tcChecked(31, VALUE_CURRENT, slope) && slope < 0.0);
    if (negative)
    {
        tcClearDistance();
        restoreOffset();
        if (TPLMgrIC* tpl = TPLMgrIC::instance())
            tpl->setData(1001, nullptr, 1.0, SPL_UNIT(3), 0, false);
        return false;
    }
    tcResetTemporary();
    return true;
}

// ---- handlers --------------------------------------------------------------------------------

bool tcCoordinates(TextCommandTableC& t, unsigned short first)
{
    const double e = tcValue(first), n = tcValue(first + 1), h = tcValue(first + 2);
    // No point measured yet (or a station without coordinates): refused as
    // a value to return that is not a number, never sent as the marker.
    if (!isValidDouble(e) || !isValidDouble(n) || !isValidDouble(h))
        return t.reply("@E103");
    return t.reply("%.6f,%.6f,%.6f", e, n, h);
}

bool tcGetStation(TextCommandTableC& t, const TcArgsT&) { return tcCoordinates(t, 84); }
bool tcGetPoint(TextCommandTableC& t, const TcArgsT&) { return tcCoordinates(t, 81); }

bool tcGetPrismTypeConstant(TextCommandTableC& t, const TcArgsT&)
{
    double constant = 0.0;
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->getPrismConstant(constant);
    return t.reply("%d,%f", int(tcStatus(130)), constant * 1000.0);
}

bool tcGetEdmMode(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(161))); }
bool tcGetPpm(TextCommandTableC& t, const TcArgsT&) { return t.reply("%.6f", tcValue(525)); }
bool tcGetTargetHeight(TextCommandTableC& t, const TcArgsT&) { return t.reply("%.6f", tcValue(87)); }
bool tcGetInstrumentHeight(TextCommandTableC& t, const TcArgsT&) { return t.reply("%.6f", tcValue(88)); }

bool tcGetCompensator(TextCommandTableC& t, const TcArgsT&)
{
    return t.reply("%d", int(tcStatus(173)) + int(tcStatus(178)));
}

bool tcGetLaserPointer(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(36))); }
bool tcGetLaserPlumb(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(102))); }

bool tcGetLaserIntensity(TextCommandTableC& t, const TcArgsT&)
{
    const short v = tcStatus(105);
    const int step = v == 25 ? 1 : v == 50 ? 2 : v == 75 ? 3 : v == 100 ? 4 : v;
    return t.reply("%d", step);
}

bool tcGetTempPressure(TextCommandTableC& t, const TcArgsT&) { return t.reply("%f,%f", tcValue(532), tcValue(531)); }
bool tcGetRefraction(TextCommandTableC& t, const TcArgsT&) { return t.reply("%f", tcValue(538)); }

bool tcGetModel(TextCommandTableC& t, const TcArgsT&)
{
    char model[TC_MODEL_BUFFER] = {};
    if (SPLMgrIC* spl = SPLMgrIC::instance())
        spl->getSysAscii(13, model, SPLMgrIC::CALLER_INSIDE);
    model[TC_MODEL_BUFFER - 1] = '\0';
    const std::string sent(model, std::min(std::strlen(model), TC_MODEL_SENT));
    return t.reply("%s", sent.c_str());
}

bool tcGetBattery(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(90))); }
bool tcGetFace(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(170))); }

bool tcGetContrastIllumination(TextCommandTableC& t, const TcArgsT&)
{
    return t.reply("%d,%d", tcStatus(32) / 10, tcStatus(33) == 100 && tcStatus(37) == 100 ? 1 : 0);
}

bool tcGetIllumination(TextCommandTableC& t, const TcArgsT&)
{
    const short v = tcStatus(32);
    const int step = v == 20 ? 1 : v == 40 ? 2 : v == 60 ? 3 : v == 80 ? 4 : v == 100 ? 5 : 0;
    return t.reply("%d", step);
}

bool tcGetAngleUnit(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(40))); }
bool tcGetDistanceUnit(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(41))); }
bool tcGetPressureUnit(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(43))); }
bool tcGetTempUnit(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(42))); }
bool tcGetHzCorrection(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(179))); }
bool tcGetHzDirection(TextCommandTableC& t, const TcArgsT&) { return t.reply("%d", int(tcStatus(171))); }

bool tcGetSerialNumber(TextCommandTableC& t, const TcArgsT&)
{
    return t.reply("%07u", static_cast<unsigned>(tcValue(12) + 0.5));
}

bool tcGetTrackingData(TextCommandTableC& t, const TcArgsT&)
{
    double slope = 0.0;
    if (!tcChecked(31, VALUE_LAST_MEASUREMENT, slope))
        return false;
    return t.reply("%.6f", slope);
}

bool tcGetTrackingDataAll(TextCommandTableC& t, const TcArgsT&)
{
    const double hz = tcGon(tcValue(21));
    const double v = tcGon(tcValue(22));
    double slope = 0.0;
    if (!tcChecked(31, VALUE_LAST_MEASUREMENT, slope))
        return false;
    return t.reply("%f,%f,%f", slope, hz, v);
}

bool tcMeasAngleDegree(TextCommandTableC& t, const TcArgsT&)
{
    return t.reply("%.4f,%.4f", tcDegreeMinuteSecond(tcValue(21)), tcDegreeMinuteSecond(tcValue(22)));
}

bool tcMeasAngleGon(TextCommandTableC& t, const TcArgsT&)
{
    return t.reply("%.4f,%.4f", tcGon(tcValue(21)), tcGon(tcValue(22)));
}

bool tcCompensatorOut(TextCommandTableC& t)
{
    if (tcStatus(174) < 2)
        return false;
    t.reply("@E151");
    return true;
}

bool tcMeasDistance(TextCommandTableC& t, const TcArgsT&)
{
    if (tcCompensatorOut(t))
        return true;
    if (!tcMeasure())
        return t.reply("@E139");
    double slope = 0.0;
    if (!tcChecked(31, VALUE_LAST_MEASUREMENT, slope))
        return false;
    return t.reply("%.6f", slope);
}

bool tcMeasPoint(TextCommandTableC& t, const TcArgsT& a)
{
    if (tcCompensatorOut(t))
        return true;
    if (!tcMeasure())
        return t.reply("@E139");
    return tcGetPoint(t, a);
}

bool tcMeasAll(TextCommandTableC& t, const TcArgsT&)
{
    if (tcCompensatorOut(t))
        return true;
    const double hz = tcGon(tcValue(21));
    const double v = tcGon(tcValue(22));
    if (!tcMeasure())
        return t.reply("@E139");
    double slope = 0.0;
    if (!tcChecked(31, VALUE_LAST_MEASUREMENT, slope))
        slope = 0.0;
    return t.reply("%f,%f,%f", slope, hz, v);
}

bool tcMeasTiltAll(TextCommandTableC& t, const TcArgsT&)
{
    const double first = tcValue(61);
    const double second = tcValue(62);
    // No number for a tilt that is not finite (either sign), nor for the
    // invalid value, which marks a missing tilt.
    if (!(std::fabs(first) < INVALID_DOUBLE) || !(std::fabs(second) < INVALID_DOUBLE))
        return t.reply("@E103");
    return t.reply("%f,%f", first, second);
}

bool tcMeasStopTracking(TextCommandTableC& t, const TcArgsT&)
{
    if (TMCMgrC* tmc = TMCMgrC::existingInstance())
        tmc->measDist(TC_PROGRAM_STOP, false, TMCMgrC::SLOT_TEXT);
    return t.reply("?");
}

// ---- SET handlers --------------------------------------------------------------------------

bool tcSetStation(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 3)
        return t.reply("@E103");
    const double v[3] = {tcReal(a[0]), tcReal(a[1]), tcReal(a[2])};
    const double limits[3] = {99999999.999, 99999999.999, 9999.999};
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(v[i]) <= limits[i]))
            return t.reply("@E103");
    for (int i = 0; i < 3; ++i)
        if (!tcSetValue(static_cast<unsigned short>(84 + i), v[i]))
            return t.reply("@E194");
    return t.reply("?");
}

// One real within +-limit written to a system value.
bool tcSetBoundedValue(TextCommandTableC& t, const TcArgsT& a, double limit, unsigned short id)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const double v = tcReal(a[0]);
    if (!(std::fabs(v) <= limit))
        return t.reply("@E103");
    tcSetValue(id, v);
    return t.reply("?");
}

bool tcSetPpm(TextCommandTableC& t, const TcArgsT& a) { return tcSetBoundedValue(t, a, 999.0, 525); }
bool tcSetTargetHeight(TextCommandTableC& t, const TcArgsT& a) { return tcSetBoundedValue(t, a, 99.999, 87); }
bool tcSetInstrumentHeight(TextCommandTableC& t, const TcArgsT& a) { return tcSetBoundedValue(t, a, 99.999, 88); }

// The client writes the constant the EDM settings show, relative to the
// standard prism, as values 58 and 422 hold it.
bool tcSetPrismConstant(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const double millimetres = tcReal(a[0]);
    if (!(std::fabs(millimetres) <= 999.0))
        return t.reply("@E103");
    const double constant = millimetres / 1000.0;
    tcSetValue(58, constant);
    tcSetValue(422, constant);
    if (tcStatus(130) == 0)
        tcSetValue(58, tcValue(422));
    return t.reply("?");
}

bool tcReflectorless(short mode)
{
    return mode >= 6 && mode <= 9;
}

bool tcSetEdmMode(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const short mode = tcInteger(a[0]);
    if (!tcOneOf(mode, {0, 1, 5, 7, 9, 10}))
        return t.reply("@E103");
    const short before = tcStatus(161);
    tcSetStatus(161, mode);
    // The prism type follows the mode.
    if (tcReflectorless(before))
    {
        if (!tcReflectorless(mode))
            tcSetStatus(130, 0);
    }
    else if (tcReflectorless(mode))
    {
        tcSetStatus(130, 5);
    }
    else if (mode == 10)
    {
        tcSetStatus(130, 4);
    }
    else if (tcStatus(130) == 4)
    {
        tcSetStatus(130, 0);
    }
    return t.reply("?");
}

bool tcSetPrismType(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const short type = tcInteger(a[0]);
    if (!tcOneOf(type, {0, 1, 2, 3, 6, 7}) || tcOneOf(tcStatus(161), {7, 9, 10}))
        return t.reply("@E103");
    tcSetStatus(130, type);
    return t.reply("?");
}

bool tcSetCompensator(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const short mode = tcInteger(a[0]);
    if (mode < 0 || mode > 2)
        return t.reply("@E103");
    tcSetStatus(178, mode == 2 ? 1 : 0);
    tcSetStatus(173, mode == 0 ? 0 : 1);
    return t.reply("?");
}

// One integer from a list written to a status.
bool tcSetListedStatus(TextCommandTableC& t, const TcArgsT& a, std::initializer_list<short> allowed, unsigned short id)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const short v = tcInteger(a[0]);
    if (!tcOneOf(v, allowed))
        return t.reply("@E103");
    tcSetStatus(id, v);
    return t.reply("?");
}

bool tcSetLaserPointer(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1}, 36); }
bool tcSetLaserPlumb(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1}, 102); }
bool tcSetAngleUnit(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1, 2, 3}, 40); }
bool tcSetDistanceUnit(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1, 2, 7}, 41); }
bool tcSetPressureUnit(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1, 2, 4}, 43); }
bool tcSetTempUnit(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1}, 42); }
bool tcSetHzCorrection(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1}, 179); }
bool tcSetHzDirection(TextCommandTableC& t, const TcArgsT& a) { return tcSetListedStatus(t, a, {0, 1}, 171); }

// A step from 1 to count written to a status as step times factor.
bool tcSetStep(TextCommandTableC& t, const TcArgsT& a, short count, short factor, unsigned short id)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const short step = tcInteger(a[0]);
    if (step < 1 || step > count)
        return t.reply("@E103");
    tcSetStatus(id, short(step * factor));
    return t.reply("?");
}

bool tcSetLaserIntensity(TextCommandTableC& t, const TcArgsT& a) { return tcSetStep(t, a, 4, 25, 105); }
bool tcSetIllumination(TextCommandTableC& t, const TcArgsT& a) { return tcSetStep(t, a, 5, 20, 32); }

bool tcSetTempPressure(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() < 2)
        return t.reply("@E103");
    const double temperature = tcReal(a[0]);
    const double pressure = tcReal(a[1]);
    if (!(temperature >= -50.0 && temperature <= 70.0) || !(pressure >= 300.0 && pressure <= 1300.0))
        return t.reply("@E103");
    tcSetValue(532, temperature);
    tcSetValue(531, pressure);
    // The distance carries the atmospheric ppm of this air: computed and
    // stored as the instrument's atmosphere settings do, with the wet
    // temperature the pool holds.
    if (UnitConversionIC* conversion = UnitConversionIC::instance())
    {
        double ppm = 0.0;
        conversion->atmCorr(true, pressure, temperature, tcValue(533), ppm);
    }
    return t.reply("?");
}

bool tcSetRefraction(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    const double k = tcReal(a[0]);
    if (!(k >= 0.06 && k <= 0.16))
        return t.reply("@E103");
    tcSetValue(538, k);
    return t.reply("?");
}

bool tcSetHzAngle(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 1)
        return t.reply("@E103");
    // A text of many digits reads as infinity: no angle, nothing changes.
    const double angle = tcReal(a[0]);
    if (!std::isfinite(angle))
        return t.reply("@E103");
    const short offset = tcStatus(168);
    tcClearDistance();
    if (offset == 1)
        tcSetStatus(168, 1);
    SPLMgrIC* spl = SPLMgrIC::instance();
    if (spl != nullptr && spl->setHzAngle(angle, false) == 0)
    {
        tcSetStatus(121, tcStatus(122));
        tcSetValue(426, angle);
    }
    return t.reply("?");
}

bool tcSetContrastIllumination(TextCommandTableC& t, const TcArgsT& a)
{
    if (a.size() != 2)
        return t.reply("@E103");
    const short level = tcInteger(a[0]);
    const short on = tcInteger(a[1]);
    if (level < 0 || level > 10 || (on != 0 && on != 1))
        return t.reply("@E103");
    tcSetStatus(32, on == 1 ? short(level * 10) : 0);
    tcSetStatus(33, on == 1 ? 100 : 0);
    tcSetStatus(37, on == 1 ? 100 : 0);
    return t.reply("?");
}

struct TcEntryT
{
    const char* word;
    TextCommandTableC::HandlerT handler;
};

const TcEntryT TC_ENTRIES[] = {
    {"GET/STATION_COOR", tcGetStation},
    {"GET/POINT_COOR", tcGetPoint},
    {"GET/TRACKING_DATA_COOR", tcGetPoint},
    {"GET/PRISM_TYPECONS", tcGetPrismTypeConstant},
    {"GET/EDM_MODE", tcGetEdmMode},
    {"GET/PPM", tcGetPpm},
    {"GET/TARGET_H", tcGetTargetHeight},
    {"GET/INSTRUMENT_H", tcGetInstrumentHeight},
    {"GET/COMPENSATOR", tcGetCompensator},
    {"GET/TILT_CORRECTION", tcGetCompensator},
    {"GET/LASER_POINTER", tcGetLaserPointer},
    {"GET/LASER_PLUMB", tcGetLaserPlumb},
    {"GET/LASER_PL_INTENSITY", tcGetLaserIntensity},
    {"GET/TEMP_PRESSURE", tcGetTempPressure},
    {"GET/REFRACTION_COEFF", tcGetRefraction},
    {"GET/INSTRUMENT_MODEL", tcGetModel},
    {"GET/BATTERY_LEVEL", tcGetBattery},
    {"GET/CURRENT_FACE", tcGetFace},
    {"GET/DISPLAY_CONTRAST_ILLU", tcGetContrastIllumination},
    {"GET/DISPLAY_ILLUMINATION", tcGetIllumination},
    {"GET/ANGLE_UNIT", tcGetAngleUnit},
    {"GET/DISTANCE_UNIT", tcGetDistanceUnit},
    {"GET/PRESSURE_UNIT", tcGetPressureUnit},
    {"GET/TEMP_UNIT", tcGetTempUnit},
    {"GET/HZ_CORRECTION", tcGetHzCorrection},
    {"GET/HZ_DIRECTION", tcGetHzDirection},
    {"GET/SN", tcGetSerialNumber},
    {"GET/TRACKING_DATA", tcGetTrackingData},
    {"GET/TRACKING_DATA_ALL", tcGetTrackingDataAll},
    {"MEAS/ANGLE_DEGREE", tcMeasAngleDegree},
    {"MEAS/ANGLE_GON", tcMeasAngleGon},
    {"MEAS/DISTANCE_S", tcMeasDistance},
    {"MEAS/POINT_COOR", tcMeasPoint},
    {"MEAS/ALL", tcMeasAll},
    {"MEAS/TILT_ALL", tcMeasTiltAll},
    {"MEAS/STOP_TRACKING", tcMeasStopTracking},
    {"SET/STATION_COOR", tcSetStation},
    {"SET/PPM", tcSetPpm},
    {"SET/PRISM_CONS", tcSetPrismConstant},
    {"SET/EDM_MODE", tcSetEdmMode},
    {"SET/PRISM_TYPE", tcSetPrismType},
    {"SET/COMPENSATOR", tcSetCompensator},
    {"SET/TILT_CORRECTION", tcSetCompensator},
    {"SET/TARGET_H", tcSetTargetHeight},
    {"SET/INSTRUMENT_H", tcSetInstrumentHeight},
    {"SET/LASER_POINTER", tcSetLaserPointer},
    {"SET/LASER_PLUMB", tcSetLaserPlumb},
    {"SET/LASER_PL_INTENSITY", tcSetLaserIntensity},
    {"SET/TEMP_PRESSURE", tcSetTempPressure},
    {"SET/REFRACTION_COEFF", tcSetRefraction},
    {"SET/HZ_ANGLE", tcSetHzAngle},
    {"SET/DISPLAY_CONTRAST_ILLU", tcSetContrastIllumination},
    {"SET/DISPLAY_ILLUMINATION", tcSetIllumination},
    {"SET/ANGLE_UNIT", tcSetAngleUnit},
    {"SET/DISTANCE_UNIT", tcSetDistanceUnit},
    {"SET/PRESSURE_UNIT", tcSetPressureUnit},
    {"SET/TEMP_UNIT", tcSetTempUnit},
    {"SET/HZ_CORRECTION", tcSetHzCorrection},
    {"SET/HZ_DIRECTION", tcSetHzDirection},
};
} // namespace

void TextCommandTableC::build()
{
    m_handlers.clear();
    for (const TcEntryT& e : TC_ENTRIES)
        m_handlers[e.word] = e.handler;
}

TextCommandTableC::HandlerT TextCommandTableC::find(const std::string& word) const
{
    auto it = m_handlers.find(word);
    return it == m_handlers.end() ? nullptr : it->second;
}

std::vector<std::string> TextCommandTableC::words() const
{
    std::vector<std::string> out;
    for (const auto& entry : m_handlers)
        out.push_back(entry.first);
    return out;
}

bool TextCommandTableC::reply(const char* format, ...)
{
    char text[REPLY_LIMIT + 1] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return m_channel != nullptr && m_channel->sendText(text) == ComChannelC::SEND_OK;
}
