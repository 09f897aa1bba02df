#include "app/graphics/ValueWdgFactory.h"

#include "app/graphics/AngleDifferenceWdgC.h"
#include "app/graphics/AngleWdgC.h"
#include "app/graphics/CoordinateWdgC.h"
#include "app/graphics/DateWdgC.h"
#include "app/graphics/DistanceWdgC.h"
#include "app/graphics/HeightParameterWdgC.h"
#include "app/graphics/LengthDifferenceWdgC.h"
#include "app/graphics/NumericWdgC.h"
#include "app/graphics/PercentWdgC.h"
#include "app/graphics/PointNoWdgC.h"
#include "app/graphics/TimeWdgC.h"

LeafWdgC* createValueWdg(WDG_TYPE type)
{
    switch (type)
    {
    case AngleWdgC::TYPE:
        return new AngleWdgC();
    case AngleDifferenceWdgC::TYPE:
        return new AngleDifferenceWdgC();
    case DistanceWdgC::TYPE:
        return new DistanceWdgC();
    case PointNoWdgC::TYPE:
        return new PointNoWdgC();
    case NumericWdgC::TYPE:
        return new NumericWdgC();
    case CoordinateWdgC::TYPE:
        return new CoordinateWdgC();
    case PercentWdgC::TYPE:
        return new PercentWdgC();
    case TimeWdgC::TYPE:
        return new TimeWdgC();
    case DateWdgC::TYPE:
        return new DateWdgC();
    case HeightParameterWdgC::TYPE:
        return new HeightParameterWdgC();
    case LengthDifferenceWdgC::TYPE:
        return new LengthDifferenceWdgC();
    default:
        return nullptr;
    }
}
