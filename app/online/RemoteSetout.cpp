/*
 * Carries out a set-out request: the code in the request status is classified into a reply form
 * and a kind of measurement, the instrument measures, and the values read are formatted into one
 * line for the computer. measureAndReplySetout() runs this chain and gives up silently when a step
 * fails, so no partial line goes out. The line takes the values in display units, which is why
 * checkSetoutUnits() has to have set packed degrees and metres beforehand.
 */
#include "app/online/RemoteSetout.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "app/exchange/export/OutputChannel.h"
#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/online/RemoteSetoutUnitsFailDlgC.h"
#include "app/exchange/serial/SerialHandshake.h"
#include "app/services/EdmPrismServices.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short SETOUT_EDM_MODE = 161;
constexpr unsigned short SETOUT_EDM_ACTIVITY = 167;
constexpr unsigned short SETOUT_TARGET_OFFSET = 168;
constexpr unsigned short SETOUT_COMPENSATOR = 173;
constexpr unsigned short SETOUT_ANGLE_UNIT = 40;
constexpr unsigned short SETOUT_DISTANCE_UNIT = 41;
constexpr short SETOUT_UNIT_PACKED_DEGREES = 2;
constexpr short SETOUT_UNIT_METRE = 0;

constexpr int SETOUT_PROGRAM_CLEAR = 3;
constexpr int SETOUT_PROGRAM_SINGLE = 14;
constexpr long SETOUT_DISTANCE_WAIT_MS = 15000;

// The angles line reads the angles as they stand; the others as measured
// with the distance (relations of the other maker's requests; the pools take
// any relation but the last measurement's as the current value).
constexpr VALUE_RELATION SETOUT_ANGLES_ONLY = VALUE_RELATION(1);
constexpr VALUE_RELATION SETOUT_WITH_DISTANCE = VALUE_RELATION(2);

// A target closer to 0 than this is no target.
constexpr double SETOUT_TARGET_EPSILON = 0.001;

// The three checksum placeholders and ETX every line ends with.
const char SETOUT_LINE_END[] = {SERIAL_CHECKSUM_PLACEHOLDER, SERIAL_CHECKSUM_PLACEHOLDER,
                                SERIAL_CHECKSUM_PLACEHOLDER, SERIAL_ETX, '\0'};

// Gives the display value, not the system one, and leaves out untouched on failure.
bool readAngle(unsigned short id, VALUE_RELATION relation, double& out)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (getSysValueRetry(id, relation, display, system) != 0 || !isValidDouble(display))
        return false;
    out = display;
    return true;
}

bool readMeasured(unsigned short id, double& out)
{
    double display = INVALID_DOUBLE;
    double system = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, system) != 0 || !isValidDouble(display))
        return false;
    out = display;
    return true;
}

// Sets the EDM mode first, and only if it differs, then measures in the way the request asks for.
bool measureFor(SetoutMeasureT measure)
{
    const short current = devGetStatusOr(SETOUT_EDM_MODE, 0);
    const std::int32_t wanted = chooseSetoutEdmMode(measure, current);
    if (wanted != current)
        devSetStatus(SETOUT_EDM_MODE, static_cast<short>(wanted));
    return measure == SETOUT_MEASURE_TRACKING ? measureSetoutTracking() : measureSetoutSingle();
}

// The values the line needs, in the order the line gives them; false when
// one cannot be read.
bool readLineValues(SetoutReplyT reply, double target, SetoutValuesT& values)
{
    switch (reply)
    {
    case SETOUT_REPLY_SLOPE:
    case SETOUT_REPLY_HORIZONTAL:
        // The first value that cannot be read ends the chain, and the line is then not sent at
        // all.
        if (!readMeasured(31, values.slope) || !readMeasured(32, values.horizontal) ||
            !readMeasured(59, values.ppm) || !readMeasured(58, values.prismConstant))
            return false;
        if (reply == SETOUT_REPLY_HORIZONTAL && !readMeasured(33, values.heightDifference))
            return false;
        // The distance becomes the way still to go: 25.5 measured with a target of 25.0 leaves
        // 0.5, sent as +00000500. This applies to the slope line too, which carries the horizontal
        // distance as its second field.
        if (isValidDouble(target) && std::fabs(target) > SETOUT_TARGET_EPSILON)
            values.horizontal -= target;
        values.compensatorOn = devGetStatusOr(SETOUT_COMPENSATOR, 0) != 0;
        return true;
    case SETOUT_REPLY_COORDINATES:
        return readMeasured(81, values.easting) && readMeasured(82, values.northing) &&
               readMeasured(83, values.height);
    // The angles are read by the caller, so an angles line needs nothing more.
    default:
        return true;
    }
}

// "%+09.0f" and the like of a value scaled; false when the text would not be
// a field of the line (a value no reading gives).
bool appendField(char*& at, const char* end, const char* format, double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1e12)
        return false;
    const int n = std::snprintf(at, static_cast<std::size_t>(end - at), format, value);
    // snprintf returns the length the full text would have, so a value not below the room left
    // means it was cut. The position then stays where it was.
    if (n < 0 || n >= end - at)
        return false;
    at += n;
    return true;
}

bool appendText(char*& at, const char* end, const char* text)
{
    const std::size_t n = std::strlen(text);
    // Equal is already too long, as the ending zero needs a place as well.
    if (static_cast<std::ptrdiff_t>(n) >= end - at)
        return false;
    // Copies the zero along, so the line is a valid string after each piece; the next piece
    // overwrites it.
    std::memcpy(at, text, n + 1);
    at += n;
    return true;
}
} // namespace

// The codes form blocks of five from 5 on, and the first code of a block asks for tracking: 15, 20
// and 25 track, while 17 measures once. Codes outside 1 to 29 give the default request.
SetoutRequestT classifySetoutRequest(std::int32_t code)
{
    if (code >= 1 && code <= 4)
        return {SETOUT_REPLY_ANGLES, SETOUT_MEASURE_NONE};
    if (code >= 5 && code <= 9)
        return {SETOUT_REPLY_SLOPE, code == 5 ? SETOUT_MEASURE_TRACKING : SETOUT_MEASURE_SINGLE};
    if (code >= 10 && code <= 14)
        return {SETOUT_REPLY_HORIZONTAL, code == 10 ? SETOUT_MEASURE_TRACKING : SETOUT_MEASURE_SINGLE};
    if (code >= 15 && code <= 29)
        return {SETOUT_REPLY_COORDINATES, code % 5 == 0 ? SETOUT_MEASURE_TRACKING : SETOUT_MEASURE_SINGLE};
    return {};
}

// Stays with the current target type, reflectorless or not, and changes only the way of measuring.
// For a single measurement a mode that already fits is kept: 6 stays 6, but another reflectorless
// mode than 6 or 7 becomes 7. Without a measurement the current mode comes back unchanged.
std::int32_t chooseSetoutEdmMode(SetoutMeasureT measure, std::int32_t current)
{
    const bool reflectorless = isReflectorlessMode(current) == 1;
    if (measure == SETOUT_MEASURE_TRACKING)
        return reflectorless ? 9 : 5;
    if (measure != SETOUT_MEASURE_SINGLE)
        return current;
    if (reflectorless)
        return current == 6 || current == 7 ? current : 7;
    return current == 0 || current == 1 || current == 10 ? current : 0;
}

// Builds the line piece by piece; the && chains stop at the first piece that fails. On failure the
// result is false and the line is empty, provided there is a buffer.
bool formatSetoutLine(SetoutReplyT reply, const SetoutValuesT& values, char* line, std::size_t size)
{
    if (line == nullptr || size == 0)
        return false;
    line[0] = '\0';
    char* at = line;
    const char* end = line + size;
    // Moves the packed degrees, minutes and seconds in front of the decimal point: 45.3000 becomes
    // 453000 and is written as 0453000.
    const double v = values.v * 10000.0;
    const double hz = values.hz * 10000.0;
    bool ok = false;
    switch (reply)
    {
    case SETOUT_REPLY_ANGLES:
        ok = appendText(at, end, "<") && appendField(at, end, "%07.0f", v) && appendField(at, end, "%+08.0f", hz) &&
             appendText(at, end, "+****d");
        break;
    case SETOUT_REPLY_SLOPE:
    case SETOUT_REPLY_HORIZONTAL:
    {
        // Both forms share one layout. The slope line gives slope and horizontal distance, the
        // other one horizontal distance and height difference. Metres are sent as millimetres, so
        // 12.345 is written as +00012345.
        const bool slope = reply == SETOUT_REPLY_SLOPE;
        ok = appendText(at, end, slope ? "?" : "R") &&
             appendField(at, end, "%+09.0f", (slope ? values.slope : values.horizontal) * 1000.0) &&
             appendText(at, end, "m") && appendField(at, end, "%07.0f", v) &&
             appendField(at, end, "%+08.0f", hz) && appendText(at, end, "d") &&
             appendField(at, end, "%+09.0f", (slope ? values.horizontal : values.heightDifference) * 1000.0) &&
             appendText(at, end, values.compensatorOn ? "t**" : "***") &&
             appendField(at, end, "%+03.0f", values.ppm) &&
             appendField(at, end, "%+03.0f", values.prismConstant * 1000.0);
        break;
    }
    case SETOUT_REPLY_COORDINATES:
        // Northing goes before easting, and the horizontal angle has no sign here, unlike in the
        // other lines.
        ok = appendText(at, end, "U") && appendField(at, end, "%+09.0f", values.northing * 1000.0) &&
             appendField(at, end, "%+09.0f", values.easting * 1000.0) &&
             appendField(at, end, "%+09.0f", values.height * 1000.0) && appendText(at, end, "m") &&
             appendField(at, end, "%07.0f", hz) && appendText(at, end, "d");
        break;
    default:
        break;
    }
    ok = ok && appendText(at, end, SETOUT_LINE_END);
    // Wipes the pieces already written, so a caller cannot send half a line.
    if (!ok)
        line[0] = '\0';
    return ok;
}

// False means only that the status holds no known request. True is also returned when the
// measurement or a reading failed or no reply was wanted, so it does not prove that a line went
// out.
bool measureAndReplySetout(bool reply, double target)
{
    const SetoutRequestT request = classifySetoutRequest(devGetStatusOr(SETOUT_REQUEST_STATUS, 0));
    if (request.reply == SETOUT_REPLY_NONE)
        return false;
    if (request.reply == SETOUT_REPLY_ANGLES)
        devMeasAngle();
    else if (!measureFor(request.measure))
        return true;

    SetoutValuesT values;
    const VALUE_RELATION relation = request.reply == SETOUT_REPLY_ANGLES ? SETOUT_ANGLES_ONLY : SETOUT_WITH_DISTANCE;
    const bool anglesRead = readAngle(22, relation, values.v) && readAngle(21, relation, values.hz);
    if (!reply)
        return true;
    // Formatted in a local buffer first, so a failure leaves the shared output buffer as it was.
    char line[OUTPUT_LINE_SIZE] = {};
    if (!anglesRead || !readLineValues(request.reply, target, values) ||
        !formatSetoutLine(request.reply, values, line, sizeof line))
        return true;

    // The set-out handshake is entered for this one line and reset right after it, so it does not
    // carry over to later traffic.
    enterSetoutHandshake();
    std::memcpy(outputLineBuffer(), line, std::strlen(line) + 1);
    writeOutputLine();
    resetSerialHandshake();
    return true;
}

// Takes one distance and waits up to 15 seconds for it. With the compensator out of range it fails
// before the distance measurement is started.
bool measureSetoutSingle()
{
    BusyStateGuardC busy;
    // Read before measuring, because the failure path below sets it again after the clear.
    const bool offsetOn = devGetStatusOr(SETOUT_TARGET_OFFSET, 0) == 1;
    if (checkCompensatorInRange(false) == 0)
        return false;
    if (devMeasDist(static_cast<TMC_MEASURE_PRG>(SETOUT_PROGRAM_SINGLE), false) == 0 &&
        devWaitOnDist(SETOUT_DISTANCE_WAIT_MS) == 0)
        return true;
    // Reached when the start or the wait failed: the measurement is cleared, so that none is left
    // pending.
    devMeasDist(static_cast<TMC_MEASURE_PRG>(SETOUT_PROGRAM_CLEAR), true);
    if (offsetOn)
        devSetStatus(SETOUT_TARGET_OFFSET, 1);
    return false;
}

// With the EDM idle a single measurement has to succeed first; with it active only the last slope
// distance is read. The distance itself is dropped here, as readLineValues() reads it again for
// the line.
bool measureSetoutTracking()
{
    if (devGetStatusOr(SETOUT_EDM_ACTIVITY, 0) == 0 && !measureSetoutSingle())
        return false;
    double slope = 0.0;
    return readMeasured(31, slope);
}

bool checkSetoutUnits()
{
    devSetStatus(SETOUT_ANGLE_UNIT, SETOUT_UNIT_PACKED_DEGREES);
    devSetStatus(SETOUT_DISTANCE_UNIT, SETOUT_UNIT_METRE);
    // The units are read back, since the results of the two writes are not looked at. The start
    // value -1 matches neither unit.
    short angle = -1;
    short distance = -1;
    const bool taken = devGetStatus(SETOUT_ANGLE_UNIT, angle) == 0 && angle == SETOUT_UNIT_PACKED_DEGREES &&
                       devGetStatus(SETOUT_DISTANCE_UNIT, distance) == 0 && distance == SETOUT_UNIT_METRE;
    if (!taken)
    {
        RemoteSetoutUnitsFailDlgC box;
        box.run();
    }
    return taken;
}

bool isPackedSexagesimalAngle(double value)
{
    // Written with ! so that NaN is refused too, since it fails the comparison.
    if (!(value >= 0.0) || value >= 360.0)
        return false;
    const long long packed = std::llround(value * 10000.0);
    const long long minutes = packed / 100 % 100;
    const long long seconds = packed % 100;
    // The degrees are tested again after rounding: 359.99999 passes the first test but rounds to
    // 360.0000.
    return packed / 10000 <= 359 && minutes <= 59 && seconds <= 59;
}

// Does not test its argument; isPackedSexagesimalAngle() is the check for that.
double packedSexagesimalToRadians(double value)
{
    // Whole seconds from the rounded form, so 45.3000 is 45 30' 00", not
    // 45 29' 59.99"; what is left over is the part of a second.
    const long long packed = std::llround(value * 10000.0);
    // The left-over part is negative when the rounding went up: 12.34567 packs to 123457, and 57 -
    // 0.3 gives 56.7 seconds.
    const double seconds = static_cast<double>(packed % 100) + (value * 10000.0 - static_cast<double>(packed));
    const double degrees = static_cast<double>(packed / 10000) + static_cast<double>(packed / 100 % 100) / 60.0 +
                           seconds / 3600.0;
    return degrees * std::numbers::pi / 180.0;
}
