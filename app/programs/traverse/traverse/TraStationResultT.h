#pragma once
#include "app/programs/traverse/traverse/TraPointC.h"
#include "platform/CoreTypes.h"

// The reduced observations of one station: the mean angle (foresight less
// backsight direction), the mean horizontal distances and height
// differences of both legs, the mean foresight direction in face I terms,
// and the three points. Every value starts without value. The foresight
// direction is not stored with the station.
struct TraStationResultT
{
    double angle = INVALID_DOUBLE;
    double backsightDistance = INVALID_DOUBLE;
    double foresightDistance = INVALID_DOUBLE;
    double backsightHeightDiff = INVALID_DOUBLE;
    double foresightHeightDiff = INVALID_DOUBLE;
    double foresightDirection = INVALID_DOUBLE;
    TraPointC stationPoint;
    TraPointC backsightPoint;
    TraPointC foresightPoint;

    // A new station record in the current job: non-zero when inserted, 0
    // when the insertion or the job name failed (nothing stored).
    int store() const;
    // The first (newest false) or newest station record of the current job;
    // false when the job holds none. A record that does not load leaves
    // this one as it was.
    bool load(bool newest);
};
