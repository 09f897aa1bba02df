/*
 * Holds three coordinates that count as a point when all of them are valid, so a single unset one
 * makes isComplete() false and stops the tip computation.
 */
#include "app/programs/height/HipCoordPointC.h"

#include <cstring>

#include "platform/CoreTypes.h"

HipCoordPointC::HipCoordPointC() : easting(INVALID_DOUBLE), northing(INVALID_DOUBLE), height(INVALID_DOUBLE), name{}
{}

HipCoordPointC::HipCoordPointC(double e, double n, double h) : easting(e), northing(n), height(h), name{}
{}

void HipCoordPointC::clear()
{
    easting = northing = height = INVALID_DOUBLE;
    std::memset(name, 0, sizeof name);
}

bool HipCoordPointC::isComplete() const
{
    return isValidDouble(easting) && isValidDouble(northing) && isValidDouble(height);
}
