#include "app/graphics/AngleDifferenceWdgC.h"

AngleDifferenceWdgC::AngleDifferenceWdgC(std::int16_t width) : AngleBaseWdgC(TYPE, width)
{
}

AngleDifferenceWdgC::~AngleDifferenceWdgC() = default;

bool AngleDifferenceWdgC::isValid() const
{
    return getType() == TYPE;
}
