/*
 * Keeps the texts of a point terminated and marks a missing coordinate with INVALID_DOUBLE, so
 * that the checks need only a comparison.
 */
#include "app/programs/reference/RLICoordPointC.h"

#include <cstring>

#include "platform/CoreTypes.h"

namespace
{
void copyText(char (&to)[RLICoordPointC::TEXT_SIZE], const char* from)
{
    // strncpy writes at most 17 characters and adds no terminator when it cuts; the zero in the
    // last byte comes from here.
    std::memset(to, 0, sizeof to);
    if (from != nullptr)
        std::strncpy(to, from, sizeof to - 1);
}
} // namespace

RLICoordPointC::RLICoordPointC()
{
    RLICoordPointC::clear();
}

void RLICoordPointC::clear()
{
    std::memset(id, 0, sizeof id);
    std::memset(code, 0, sizeof code);
    easting = INVALID_DOUBLE;
    northing = INVALID_DOUBLE;
    height = INVALID_DOUBLE;
    source = 0;
}

bool RLICoordPointC::isPlanValid() const
{
    return easting < INVALID_DOUBLE && northing < INVALID_DOUBLE;
}

bool RLICoordPointC::isComplete() const
{
    return isPlanValid() && height < INVALID_DOUBLE;
}

void RLICoordPointC::setId(const char* text)
{
    copyText(id, text);
}

void RLICoordPointC::setCode(const char* text)
{
    copyText(code, text);
}
