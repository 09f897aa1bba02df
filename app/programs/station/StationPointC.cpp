/*
 * Builds and copies a coordinate point with its instrument height, which starts as INVALID_DOUBLE;
 * assignment hands the base part to assign() and skips self-assignment.
 */
#include "app/programs/station/StationPointC.h"

#include "platform/CoreTypes.h"

StationPointC::StationPointC() : instrumentHeight(INVALID_DOUBLE)
{}

StationPointC::~StationPointC() = default;

StationPointC::StationPointC(const StationPointC& other) : SOR_CoordPointC(other), instrumentHeight(other.instrumentHeight)
{}

StationPointC& StationPointC::operator=(const StationPointC& other)
{
    if (this != &other)
    {
        assign(other);
        instrumentHeight = other.instrumentHeight;
    }
    return *this;
}
