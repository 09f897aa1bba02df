#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"
#include "app/programs/survey/AreaPlaneC.h"

// The points, areas, perimeters and volumes of the area program: up to 50
// boundary points (closed from the last back to the first) in a table that
// stays at a fixed place (the polygon view reads it and the count live), the
// 2D results, the 3D results on the reference plane and the volumes from a
// height difference. Results are computed lazily on the next getter call
// after a change of the point list; a missing result is INVALID_DOUBLE.
class AreaCalcC
{
public:
    static constexpr std::uint16_t MAX_POINTS = 50;

    AreaCalcC();

    bool addPoint(double east, double north, double height);
    bool removeLastPoint();
    bool clear();
    std::uint16_t getPointCount() const { return m_count; }
    bool isFull() const { return m_count >= MAX_POINTS; }
    const CoordPointC* getPoints() const { return m_points; }
    const std::uint16_t* getPointCountRef() const { return &m_count; }

    void setHeightDifference(double value) { m_heightDifference = value; }
    double getHeightDifference() const { return m_heightDifference; }
    void setFirstHeight(double value) { m_firstHeight = value; }
    double getFirstHeight() const { return m_firstHeight; }
    // With both heights valid the height difference becomes first minus
    // second.
    void setSecondHeight(double value);
    double getSecondHeight() const { return m_secondHeight; }

    // Signed: positive clockwise in plan (north up), negative counter-clockwise.
    double getArea();
    double getPerimeter();
    double getArea3D();
    double getPerimeter3D();
    double getVolume();
    double getVolume3D();
    void update();
    // The results are recomputed on the next getter call.
    void invalidate() { m_upToDate = 0; }

    AreaPlaneC& getPlane() { return m_plane; }

private:
    void compute3D();

    std::uint8_t m_upToDate;
    std::uint16_t m_count;
    double m_area;
    double m_perimeter;
    double m_heightDifference;
    double m_firstHeight;
    double m_secondHeight;
    double m_area3D;
    double m_perimeter3D;
    AreaPlaneC m_plane;
    CoordPointC m_points[MAX_POINTS];
};
