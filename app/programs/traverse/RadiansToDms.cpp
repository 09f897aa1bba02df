/*
 * Splits an angle into degrees, minutes and seconds packed into one number.
 */
#include "app/programs/traverse/RadiansToDms.h"

#include <cmath>

double radiansToDms(double radians)
{
    const double d = radians * 57.29577951308239;
    const double degrees = std::trunc(d);
    const double minutesAll = (d - degrees) * 60.0;
    const double minutes = std::trunc(minutesAll);
    const double seconds = (minutesAll - minutes) * 60.0;
    // For 30.5125 degrees: 30 + 0.30 + 0.0045 = 30.3045.
    return degrees + minutes * 0.01 + seconds * 0.0001;
}
