#pragma once
#include "app/programs/traverse/traverse/TraPointC.h"
#include "platform/CoreTypes.h"

// The reduced observations of one station: the mean angle (foresight less
// backsight direction), the mean horizontal distances and height
// differences of both legs, the mean foresight direction in face I terms,
// and the three points. Every value starts without value.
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
};
