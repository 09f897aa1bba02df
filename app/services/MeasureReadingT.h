#pragma once

#include "platform/CoreTypes.h"

// What the dialogs that measure one point (the plane method's and the COGO
// program's, layout 11048) show of the instrument: the angles, the
// horizontal and the kept distance, and the target's plan position with the
// angles (relation 22) and as measured (relation 23). Their fields are bound
// to these values; both dialogs refresh them the same way.
struct MeasureReadingT
{
    // The zenith angle (value 22) and the horizontal direction (value 21).
    double v = INVALID_DOUBLE;
    double hz = INVALID_DOUBLE;
    // The horizontal distance (value 32) and the distance kept from it.
    double distance[2] = {INVALID_DOUBLE, INVALID_DOUBLE};
    // Target easting and northing (values 81, 82) with the angles.
    double live[2] = {INVALID_DOUBLE, INVALID_DOUBLE};
    // The same of the last measurement.
    double measured[2] = {INVALID_DOUBLE, INVALID_DOUBLE};

    // Angles and, with a distance measured (status 160), the relation-22
    // plan position; without one the position is missing.
    void refreshLive();
    // With a distance measured, its relation-23 values; without one the
    // measured position is missing and the distances keep what they showed.
    void refreshMeasured();
};
