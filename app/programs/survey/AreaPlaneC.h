#pragma once
#include <cstdint>

#include "app/framework/CoordPointC.h"

// The inclined reference plane of the area program: three defining points
// (their table stays at a fixed place), the one with the least easting as
// reference, and the height change per metre of easting and northing.
class AreaPlaneC
{
public:
    static constexpr std::uint16_t POINTS = 3;

    AreaPlaneC();

    // Stores the next defining point; false when full or the point lacks a
    // plan position or height (its slot is then taken by the next one).
    bool addPoint(double east, double north, double height);
    // Empty again; gradients and reference index stay but are not used.
    void reset();
    // The plane's height at the point's plan position; 0 while invalid.
    double heightAt(const CoordPointC& point) const;
    // The plan distance, with the plane's height difference while valid.
    double distance3D(const CoordPointC& first, const CoordPointC& second) const;
    void compute();

    std::uint16_t getPointCount() const { return m_count; }
    std::int16_t getReferenceIndex() const { return m_reference; }
    bool isValid() const { return m_valid != 0; }
    double getEastGradient() const { return m_eastGradient; }
    double getNorthGradient() const { return m_northGradient; }
    const CoordPointC* getPoints() const { return m_points; }

private:
    std::uint16_t m_count;
    std::int16_t m_reference;
    std::uint8_t m_valid;
    double m_eastGradient;
    double m_northGradient;
    CoordPointC m_points[POINTS];
};
