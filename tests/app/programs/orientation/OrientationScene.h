#pragma once
// Working data of the set orientation filled as the measuring dialog fills
// it: a station, backsight targets and their face readings, error-free for
// a given orientation (azimuth = Hz + orientation) unless the test adds an
// error.
#include <cmath>
#include <numbers>

#include "app/programs/station/SetOrientationDataT.h"
#include "app/storage/FSStationC.h"
#include "platform/CoreTypes.h"

namespace orientationtest
{
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

struct OrientationSceneT
{
    double easting = 1000.0;
    double northing = 2000.0;
    double height = 100.0;
    double instrumentHeight = 1.5;
    double orientation = 0.3;

    void setStation(SetOrientationDataT& data) const
    {
        data.station.setPointId("ST1");
        data.station.easting = easting;
        data.station.northing = northing;
        data.station.height = height;
        data.station.instrumentHeight = instrumentHeight;
        data.corrections = SorCorrectionsT{0.0, 0.0, 1.0};
    }
    // Enters the target and reads it in face 1 or 2 (hzError added to the
    // reading), as storeObservation files it; completes it.
    int observe(SetOrientationDataT& data, const char* id, double e, double n, double h, int face,
                double hzError = 0.0, bool withDistance = true, double reflector = 1.3) const
    {
        SOR_CoordPointC point;
        point.setPointId(id);
        point.easting = e;
        point.northing = n;
        point.height = h;
        const int index = data.addTarget(point);
        if (index < 0)
            return index;
        const double dE = e - easting;
        const double dN = n - northing;
        const double dH = h + reflector - height - instrumentHeight;
        MeasurementC m;
        double hz = std::fmod(std::atan2(dE, dN) - orientation + 4.0 * PI, TWO_PI) + hzError;
        double v = std::atan2(std::hypot(dE, dN), dH);
        if (face == 2)
        {
            hz = std::fmod(hz + PI, TWO_PI);
            v = TWO_PI - v;
        }
        m.setHz(hz);
        m.setV(v);
        m.setSlopeDistance(withDistance ? std::sqrt(dE * dE + dN * dN + dH * dH) : INVALID_DOUBLE);
        m.setReflectorHeight(reflector);
        data.storeObservation(1, m, SorMeasConditionsT{});
        data.markTargetCompleted();
        data.updateRunningOrientation();
        return index;
    }
};

// A station record of the id in the job; coordinates left out stay at the
// record's own 0.0. True when it was stored.
inline bool storeStationRecord(const char* job, const char* id, double easting = 0.0, double northing = 0.0,
                               double height = 0.0)
{
    FSStationC station;
    station.setJobName(job);
    station.setPointId(id);
    station.setEasting(easting);
    station.setNorthing(northing);
    station.setHeight(height);
    return station.store();
}
}  // namespace orientationtest
