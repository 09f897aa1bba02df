#pragma once
#include "app/programs/roads/alignment/RoadPointC.h"

// A road point with a height: measured points and design points.
class RoadPoint3DC : public RoadPointC
{
public:
    RoadPoint3DC();
    RoadPoint3DC(const FixStringT& name, double x, double y, double height);
    RoadPoint3DC(double x, double y, double height);
    RoadPoint3DC(const RoadPoint3DC& other) = default;
    RoadPoint3DC& operator=(const RoadPoint3DC& other) = default;
    ~RoadPoint3DC() override = default;

    // Clears the plan point and the height.
    void clear() override;
    double getHeight() const { return m_height; }
    void setHeight(double height) { m_height = height; }

private:
    double m_height = INVALID_DOUBLE;
};
