#include "app/graphics/CoordinateWdgC.h"


CoordinateWdgC::CoordinateWdgC() : LeafWdgC(TYPE, -1)
{
}

CoordinateWdgC::~CoordinateWdgC() = default;

bool CoordinateWdgC::deserialize(UIiStreamC& in)
{
    return deserializeValueField(in, false);
}
