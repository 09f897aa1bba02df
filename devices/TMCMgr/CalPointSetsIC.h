#pragma once
#include "devices/interface/ProviderSlot.h"

// The calibration point sets and their computations.
class CalPointSetsIC
{
public:
    virtual ~CalPointSetsIC() = default;
    // faceOne: true for face I, false for face II.
    virtual short savePointSets(bool faceOne, short set, long& timeOut) = 0;
    virtual short getPointSets(bool faceOne, short set, double& hz, double& v) = 0;
    virtual short hzCollimationSets(bool store, double& a, double& b) = 0;
    virtual short tiltAxisSets(bool store, double& a, double& b) = 0;
    virtual short verticalIndexSets(bool store, double& a, double& b) = 0;
    virtual short inclineIndexSets(bool store, double& a, double& b, double& c, double& d) = 0;

    DUNV_PROVIDER_SLOT(CalPointSetsIC)
};
