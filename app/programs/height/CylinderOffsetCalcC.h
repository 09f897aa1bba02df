#pragma once
#include "app/programs/height/CylinderMeasDataC.h"
#include "app/programs/height/OSTCoordPointC.h"

// Centre and radius of a cylinder from the directions of its two tangents
// and one distance to its front, from a known station. The cylinder offset
// application holds one for its whole run, so the added distance, the
// station and the last centre survive the change of dialogs.
class CylinderOffsetCalcC
{
public:
    // The constants as the computation has always used them.
    static constexpr double PI_WRITTEN = 3.14159265358979;
    static constexpr double TWO_PI_WRITTEN = 6.28318530717958;
    static constexpr double HALF_PI_WRITTEN = 1.570796326794895;
    static constexpr double THREE_HALF_PI_WRITTEN = 4.712388980384685;

    CylinderOffsetCalcC();

    // Measurement, station, centre and radius cleared; the added distance stays.
    void reset();
    // True when the measurement copied in is complete.
    bool setMeasurement(const CylinderMeasDataC& measurement);
    // True when the station's easting and northing are set.
    bool setStation(const OSTCoordPointC& station);
    // The centre and radius of the measurement; true when the centre's
    // easting and northing are set. The previous centre is cleared first, so
    // a failed computation never leaves an older centre to be stored.
    bool computeCylinderCenter();
    // The arithmetic of the centre alone, shared with the offsets program's
    // cylinder method so that both give the same centre for the same
    // readings: false (centre and radius untouched) for incomplete readings
    // or tangents half a turn apart. Without a station (or instrument)
    // height the centre's height stays as it was.
    static bool centreFromReadings(const CylinderMeasDataC& readings, const OSTCoordPointC& station,
                                   OSTCoordPointC& centre, double& radius);

    const OSTCoordPointC& getCentre() const { return m_centre; }
    const OSTCoordPointC& getStation() const { return m_station; }
    const CylinderMeasDataC& getMeasurement() const { return m_measurement; }
    double getRadius() const { return m_radius; }
    double getAddedDistance() const { return m_addedDistance; }
    void setAddedDistance(double value) { m_addedDistance = value; }

private:
    CylinderMeasDataC m_measurement;
    OSTCoordPointC m_station;
    OSTCoordPointC m_centre;
    double m_radius;
    double m_addedDistance;
};
