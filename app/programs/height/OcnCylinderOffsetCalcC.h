#pragma once
#include "app/programs/height/ChineseCylinderMeasDataC.h"
#include "app/programs/height/ChineseOSTCoordPointC.h"

// The cylinder method of the offsets program: the centre and radius of a
// vertical cylinder from its two tangents and a distance to its front along
// the bisector, with the cylinder offset's own arithmetic.
class OcnCylinderOffsetCalcC
{
public:
    OcnCylinderOffsetCalcC();

    // Input, station and centre cleared; the radius stays (setRadius).
    void reset();
    bool setMeasurement(const ChineseCylinderMeasDataC& input);
    bool setStation(const ChineseOSTCoordPointC& station);
    // The centre is cleared first, so a computation that fails never leaves
    // an older centre to be recorded.
    bool compute();

    bool isResultValid() const { return m_result.isPlanValid(); }
    const ChineseOSTCoordPointC& getResult() const { return m_result; }
    const ChineseOSTCoordPointC& getStation() const { return m_station; }
    double getRadius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }

private:
    ChineseCylinderMeasDataC m_input;
    ChineseOSTCoordPointC m_station;
    ChineseOSTCoordPointC m_result;
    double m_radius;
};
