#pragma once
#include <cstdint>

// The remote set-out mode of another maker's field software: its requests
// arrive as pool values (status 215 the request, 216 measure-and-answer or
// enter, 217 the mode, temporary values 24 a direction and 34 the distance to
// the point), and the instrument answers in that maker's lines with the
// three-digit XOR checksum. Application thread only.

// Pool values of the mode.
inline constexpr unsigned short SETOUT_REQUEST_STATUS = 215;
inline constexpr unsigned short SETOUT_ACTION_STATUS = 216;
inline constexpr unsigned short SETOUT_MODE_STATUS = 217;
inline constexpr unsigned short SETOUT_DIRECTION_TEMP = 24;
inline constexpr unsigned short SETOUT_TARGET_TEMP = 34;

// What a request code answers, and how it measures the distance first.
enum SetoutReplyT : std::uint8_t
{
    SETOUT_REPLY_NONE,
    SETOUT_REPLY_ANGLES,
    SETOUT_REPLY_SLOPE,
    SETOUT_REPLY_HORIZONTAL,
    SETOUT_REPLY_COORDINATES,
};

enum SetoutMeasureT : std::uint8_t
{
    SETOUT_MEASURE_NONE,
    SETOUT_MEASURE_TRACKING,
    SETOUT_MEASURE_SINGLE,
};

struct SetoutRequestT
{
    SetoutReplyT reply = SETOUT_REPLY_NONE;
    SetoutMeasureT measure = SETOUT_MEASURE_NONE;
};

// The request of a code; codes 0, below 0 and from 30 on ask nothing.
SetoutRequestT classifySetoutRequest(std::int32_t code);
// The EDM mode (status 161) a distance request wants from the mode in force.
std::int32_t chooseSetoutEdmMode(SetoutMeasureT measure, std::int32_t current);

// Carries out the request of status 215: the EDM mode, the measurement, and
// with reply its line on the serial interface. A line whose measurement
// failed, or one of whose values cannot be read, is not sent. target: the
// distance to the point being set out (0 or INVALID_DOUBLE: none), taken
// off the horizontal distance of the slope and horizontal lines. True for
// the codes 1 to 29.
bool measureAndReplySetout(bool reply, double target);
// One distance under the busy indicator while the compensator is in range;
// a failure clears the distance, keeping the target-offset switch.
bool measureSetoutSingle();
// A running tracking, or else one single distance; true with a readable
// slope distance.
bool measureSetoutTracking();
// Angle unit ddd.mmss (status 40 = 2) and metres (status 41 = 0); when they
// do not take, the units box (8540) and false.
bool checkSetoutUnits();

// ddd.mmss with degrees 0 to 359, minutes and seconds 0 to 59.
bool isPackedSexagesimalAngle(double value);
// A packed ddd.mmss angle in radians.
double packedSexagesimalToRadians(double value);

// The reply line as it leaves before framing: the fields, three checksum
// placeholders and ETX. False when a value is missing (nothing to send).
struct SetoutValuesT
{
    double hz = 0.0;
    double v = 0.0;
    double slope = 0.0;
    double horizontal = 0.0;
    double heightDifference = 0.0;
    double easting = 0.0;
    double northing = 0.0;
    double height = 0.0;
    double ppm = 0.0;
    double prismConstant = 0.0;
    bool compensatorOn = false;
};
bool formatSetoutLine(SetoutReplyT reply, const SetoutValuesT& values, char* line, std::size_t size);
