#pragma once
#include <cstdint>

#include "app/programs/station/AppCoordPointAdapterC.h"
#include "app/programs/station/MeasValuesT.h"

// One target of a station set-up: its known point and its readings in both
// faces.
struct TargetMeasT
{
    MeasValuesT faceOne{MeasValuesT::KIND_ABSOLUTE};
    MeasValuesT faceTwo{MeasValuesT::KIND_ABSOLUTE};
    AppCoordPointAdapterC point;
    std::uint8_t disabled = 0;  // 1: left out of the computations

    // The point's id and code fit and both faces are in range.
    bool isValid() const;
    bool hasDistance() const;
    bool isHeightUsable() const;
    bool isMeasured() const { return faceOne.isMeasured() || faceTwo.isMeasured(); }
};

// The mean readings of the target's faces. rawMode 1 keeps a lone face II
// reading as read, 0 turns it into face I.
void reduceTargetMean(const TargetMeasT& target, MeasValuesT& result, short rawMode);
// The differences of the target's two faces (a block of the difference kind).
void reduceFaceDifferences(const TargetMeasT& target, MeasValuesT& result);
