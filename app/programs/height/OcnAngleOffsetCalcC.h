#pragma once
#include "app/programs/height/ChineseOSTCoordPointC.h"
#include "app/programs/height/OCNAngMeasDataC.h"

// The angle offset: the target lies at the horizontal distance of a point
// beside it (measurement 0) in the direction of a pointing at the target
// itself (measurement 1), from the station.
class OcnAngleOffsetCalcC
{
public:
    // The constants as the offsets program has always written them.
    static constexpr double PI_WRITTEN = 3.14159265358979;
    static constexpr double TWO_PI_WRITTEN = 6.28318530717958;
    static constexpr double HALF_PI_WRITTEN = 1.570796326794895;
    static constexpr double THREE_HALF_PI_WRITTEN = 4.712388980384685;

    void reset();
    // True when its easting and northing are set.
    bool setStation(const ChineseOSTCoordPointC& station);
    // Index 0 or 1 (any other changes nothing); true when measurement 0 is
    // complete, whichever was set.
    bool setMeasurement(int index, const OCNAngMeasDataC& measurement);
    // Only with both measurements complete and the station's plan position
    // set; otherwise the result keeps what it held. Without a station or
    // instrument height the result has no height.
    bool compute();

    bool isResultValid() const { return m_result.isPlanValid(); }
    const ChineseOSTCoordPointC& getResult() const { return m_result; }
    const ChineseOSTCoordPointC& getStation() const { return m_station; }
    const OCNAngMeasDataC& getMeasurement(int index) const { return m_measurements[index == 1 ? 1 : 0]; }

private:
    ChineseOSTCoordPointC m_station;
    OCNAngMeasDataC m_measurements[2];
    ChineseOSTCoordPointC m_result;
};
