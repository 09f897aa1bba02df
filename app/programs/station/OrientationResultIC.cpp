/*
 * Copies, compares and checks orientation results through the virtual getters and setters alone,
 * so the same code works on any implementation, wherever it keeps its values.
 */
#include "app/programs/station/OrientationResultIC.h"

#include <cstring>

#include "app/programs/station/StationTexts.h"
#include "app/programs/station/calc/StationCalcTypes.h"

void OrientationResultIC::assign(const OrientationResultIC& other)
{
    if (&other == this)
        return;
    const char* id = other.getTargetPointId();
    setTargetPointId(id != nullptr ? id : "");
    setOrientation(other.getOrientation());
    setSecondResultValue(other.getSecondResultValue());
    setFirstFlag(other.getFirstFlag());
    setSecondFlag(other.getSecondFlag());
}

bool OrientationResultIC::equals(const OrientationResultIC& other) const
{
    const char* a = getTargetPointId();
    const char* b = other.getTargetPointId();
    // Two null ids count as equal, a null and a text do not, and strcmp is reached only with two
    // texts.
    const bool idsEqual = (a == nullptr || b == nullptr) ? a == b : std::strcmp(a, b) == 0;
    return idsEqual && getOrientation() == other.getOrientation() && getFirstFlag() == other.getFirstFlag() &&
           getSecondFlag() == other.getSecondFlag();
}

bool OrientationResultIC::isValid() const
{
    // The range is half open: 0.0 passes, TWO_PI does not.
    const double orientation = getOrientation();
    return isValidPointId(getTargetPointId()) && isValidValue(orientation) && orientation >= 0.0 &&
           orientation < stationcalc::TWO_PI;
}

bool OrientationResultIC::hasValidId() const
{
    return stationtext::isShortText(getTargetPointId());
}
