/*
 * Adds the instrument height to the equality, validity and assignment of a coordinate point, with
 * CoordPointIC doing its part first.
 */
#include "app/programs/station/StationIC.h"

#include "app/programs/station/StationTexts.h"

bool StationIC::equals(const CoordPointIC& other) const
{
    if (!CoordPointIC::equals(other))
        return false;
    const auto* station = dynamic_cast<const StationIC*>(&other);
    // The heights must match exactly, and a point that is not a station is unequal even at the
    // same coordinates.
    return station != nullptr && station->getInstrumentHeight() == getInstrumentHeight();
}

bool StationIC::isValid() const
{
    return CoordPointIC::isValid() && isValidValue(getInstrumentHeight());
}

void StationIC::assign(const StationIC& other)
{
    if (&other == this)
        return;
    CoordPointIC::assign(other);
    setInstrumentHeight(other.getInstrumentHeight());
}
