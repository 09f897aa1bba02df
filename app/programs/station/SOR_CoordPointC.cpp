/*
 * Fills, copies and checks a point whose two texts sit in fixed arrays. Both setters share one
 * helper that cuts and zero-pads the text, and both copy operations end in assign().
 */
#include "app/programs/station/SOR_CoordPointC.h"

#include <cstring>

#include "platform/CoreTypes.h"

namespace
{
// A text of 20 characters is cut to 17, which leaves the last byte for the terminator. The source
// must not lie in the destination array, because that is cleared before the source is read.
void sorCoordPointCopyText(char (&to)[SOR_CoordPointC::TEXT_SIZE], const char* from)
{
    std::memset(to, 0, sizeof to);
    if (from == nullptr)
        return;
    const std::size_t length = strnlen(from, SOR_CoordPointC::TEXT_SIZE - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}
}  // namespace

SOR_CoordPointC::SOR_CoordPointC()
    : pointId{}, code{}, easting(INVALID_DOUBLE), northing(INVALID_DOUBLE), height(INVALID_DOUBLE), timeStamp(),
      recordRef()
{}

SOR_CoordPointC::~SOR_CoordPointC() = default;

SOR_CoordPointC::SOR_CoordPointC(const SOR_CoordPointC& other) : SOR_CoordPointC()
{
    assign(other);
}

SOR_CoordPointC& SOR_CoordPointC::operator=(const SOR_CoordPointC& other)
{
    if (this != &other)
        assign(other);
    return *this;
}

void SOR_CoordPointC::assign(const SOR_CoordPointC& other)
{
    std::memcpy(pointId, other.pointId, sizeof pointId);
    std::memcpy(code, other.code, sizeof code);
    easting = other.easting;
    northing = other.northing;
    height = other.height;
    timeStamp = other.timeStamp;
    recordRef = other.recordRef;
}

void SOR_CoordPointC::setPointId(const char* text)
{
    sorCoordPointCopyText(pointId, text);
}

void SOR_CoordPointC::setCode(const char* text)
{
    sorCoordPointCopyText(code, text);
}

bool SOR_CoordPointC::hasPlanPosition() const
{
    // The height is not asked for, so a point without one still qualifies.
    return easting != INVALID_DOUBLE && northing != INVALID_DOUBLE;
}
