#pragma once
#include <cstdint>

#include "app/displays/GraphicAdgC.h"

class CoordPointC;

// The polygon view's field (kind 52): the area program's point array and
// its count (both owned by the program).
class PolygonalAdgC : public GraphicAdgC
{
public:
    static constexpr std::int32_t KIND = 52;

    PolygonalAdgC(std::int16_t id, const CoordPointC* points, const std::uint16_t* count);
    ~PolygonalAdgC() override;

    const CoordPointC* getPoints() const { return m_points; }
    // 0 without a count.
    std::uint16_t getCount() const { return m_count != nullptr ? *m_count : 0; }

private:
    const CoordPointC* m_points;
    const std::uint16_t* m_count;
};
