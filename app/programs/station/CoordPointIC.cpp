/*
 * Gives coordinate points their shared copying, comparing and checking, built on the virtual
 * getters and setters so that differently stored points can be mixed.
 */
#include "app/programs/station/CoordPointIC.h"

#include <cstring>

#include "app/programs/station/StationTexts.h"

void CoordPointIC::assign(const CoordPointIC& other)
{
    if (&other == this)
        return;
    setEast(other.getEast());
    setNorth(other.getNorth());
    setHeight(other.getHeight());
    const char* id = other.getPointId();
    // A missing id is passed on as empty text, so setPointId gets no null pointer from here.
    setPointId(id != nullptr ? id : "");
}

bool CoordPointIC::equals(const CoordPointIC& other) const
{
    // Compared exactly, without a tolerance.
    if (getEast() != other.getEast() || getNorth() != other.getNorth() || getHeight() != other.getHeight())
        return false;
    const char* a = getPointId();
    const char* b = other.getPointId();
    // A missing id equals only another missing id, not an empty one.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

bool CoordPointIC::isValid() const
{
    return isValidValue(getEast()) && isValidValue(getNorth()) && isValidValue(getHeight()) &&
           isValidPointId(getPointId());
}

bool CoordPointIC::hasValidId() const
{
    return stationtext::isShortText(getPointId());
}
