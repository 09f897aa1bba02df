#include "app/graphics/AngleWdgC.h"

AngleWdgC::AngleWdgC(std::int16_t width) : AngleBaseWdgC(TYPE, width)
{
}

AngleWdgC::~AngleWdgC() = default;

bool AngleWdgC::isValid() const
{
    return getType() == TYPE;
}
