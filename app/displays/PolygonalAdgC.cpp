/*
 * Keeps the given pointers without copying, so getCount follows later changes.
 */
#include "app/displays/PolygonalAdgC.h"

PolygonalAdgC::PolygonalAdgC(std::int16_t id, const CoordPointC* points, const std::uint16_t* count)
    : GraphicAdgC(KIND, id), m_points(points), m_count(count)
{
}

PolygonalAdgC::~PolygonalAdgC() = default;
