/*
 * Gives jobs copying, comparison and validity checks built on their name and kind accessors.
 */
#include "app/programs/station/JobIC.h"

#include <cstring>

#include "app/programs/station/StationTexts.h"

void JobIC::assign(const JobIC& other)
{
    if (&other == this)
        return;
    const char* name = other.getName();
    // Only the name is copied, a missing one as empty text.
    setName(name != nullptr ? name : "");
}

bool JobIC::equals(const JobIC& other) const
{
    const char* a = getName();
    const char* b = other.getName();
    // Two missing names count as equal.
    const bool namesEqual = (a == nullptr || b == nullptr) ? a == b : std::strcmp(a, b) == 0;
    return namesEqual && getKind() == other.getKind();
}

bool JobIC::isValid() const
{
    return isValidName(getName()) && getKind() != 0;
}

bool JobIC::hasValidNames() const
{
    return stationtext::isShortText(getName());
}
