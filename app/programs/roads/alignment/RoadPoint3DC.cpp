/*
 * Keeps a height beside the plan point held by the base class, and clears both together so that no
 * old height survives.
 */
#include "app/programs/roads/alignment/RoadPoint3DC.h"

RoadPoint3DC::RoadPoint3DC() = default;

RoadPoint3DC::RoadPoint3DC(const FixStringT& name, double x, double y, double height)
    : RoadPointC(name, x, y), m_height(height)
{
}

RoadPoint3DC::RoadPoint3DC(double x, double y, double height) : RoadPointC(x, y), m_height(height) {}

void RoadPoint3DC::clear()
{
    RoadPointC::clear();
    m_height = INVALID_DOUBLE;
}
