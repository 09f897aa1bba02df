/*
 * Turns a widget type number into a new widget of the matching class. Each case label is the
 * class's own TYPE, so two classes sharing a number here would not compile. Nothing here keeps the
 * pointer, so the object is left to the caller.
 */
#include "app/displays/DisplayWdgFactory.h"

#include "app/displays/ConstructionWdgC.h"
#include "app/displays/LevelWdgC.h"
#include "app/displays/PlummetWdgC.h"
#include "app/displays/PolygonalWdgC.h"
#include "app/displays/RefArcGraphWdgC.h"
#include "app/displays/RefLineGraphWdgC.h"
#include "app/displays/ReflectorPositionWdgC.h"
#include "app/displays/SetOutPositionWdgC.h"
#include "app/displays/SpiralGraphWdgC.h"
#include "app/displays/StakeoutGraphWdgC.h"

LeafWdgC* createDisplayWdg(WDG_TYPE type)
{
    switch (type)
    {
    case LevelWdgC::TYPE: return new LevelWdgC();
    case PlummetWdgC::TYPE: return new PlummetWdgC();
    case StakeoutGraphWdgC::TYPE: return new StakeoutGraphWdgC();
    case SetOutPositionWdgC::TYPE: return new SetOutPositionWdgC();
    case ConstructionWdgC::TYPE: return new ConstructionWdgC();
    case PolygonalWdgC::TYPE: return new PolygonalWdgC();
    case ReflectorPositionWdgC::TYPE: return new ReflectorPositionWdgC();
    case RefLineGraphWdgC::TYPE: return new RefLineGraphWdgC();
    case RefArcGraphWdgC::TYPE: return new RefArcGraphWdgC();
    case SpiralGraphWdgC::TYPE: return new SpiralGraphWdgC();
    // A type without a case yields null, so the caller must check the result.
    default: return nullptr;
    }
}
