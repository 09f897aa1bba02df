#pragma once
// Error-free face readings of a station's targets, for the free-station
// tests: a station, an instrument height and an orientation, and the Hz, V
// and slope distance the instrument would read to each target.
#include <cmath>
#include <numbers>

#include "app/programs/station/FreeStationDataT.h"

namespace stationtest
{

struct FreeStationSceneT
{
    double easting = 1000.0;
    double northing = 2000.0;
    double height = 100.0;
    double instrumentHeight = 1.6;
    double orientation = 0.3;  // azimuth = Hz + orientation

    // Puts a target into place index and reads it in the given face; with
    // refraction 1.0 the library applies no curvature, so the readings fit
    // the station exactly.
    void observe(FreeStationDataT& data, int index, const char* id, double e, double n, double h, int face,
                 bool withDistance, double targetHeight = 1.5) const
    {
        TargetMeasT& t = data.targets[index];
        t.point.setPointId(id);
        t.point.setEast(e);
        t.point.setNorth(n);
        t.point.setHeight(h);
        const double pi = std::numbers::pi;
        const double dE = e - easting;
        const double dN = n - northing;
        const double dH = (isValidDouble(h) ? h : height) + targetHeight - height - instrumentHeight;
        double hz = std::fmod(std::atan2(dE, dN) - orientation + 4.0 * pi, 2.0 * pi);
        double v = std::atan2(std::hypot(dE, dN), dH);
        if (face == 2)
        {
            hz = std::fmod(hz + pi, 2.0 * pi);
            v = 2.0 * pi - v;
        }
        MeasValuesT& m = face == 2 ? t.faceTwo : t.faceOne;
        m.hz = hz;
        m.v = v;
        m.slopeDistance = withDistance ? std::sqrt(dE * dE + dN * dN + dH * dH) : INVALID_DOUBLE;
        m.targetHeight = targetHeight;
        m.firstScale = 0.0;
        m.secondScale = 0.0;
        m.refraction = 1.0;
        m.setMeasured(true);
        if (data.targetCount <= index)
            data.targetCount = static_cast<std::uint16_t>(index + 1);
    }
};

}  // namespace stationtest
