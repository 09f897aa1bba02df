#include "app/programs/station/TargetMeasT.h"

#include "app/programs/station/calc/FaceReductions.h"

namespace
{
constexpr double TARGETMEAS_DEFAULT_REFRACTION = 0.13;

double targetMeasFirstValid(double first, double second, double fallback)
{
    if (isValidDouble(first))
        return first;
    if (isValidDouble(second))
        return second;
    return fallback;
}

double targetMeasDifference(double first, double second)
{
    return isValidDouble(first) && isValidDouble(second) ? first - second : INVALID_DOUBLE;
}
}  // namespace

bool TargetMeasT::isValid() const
{
    return point.hasValidId() && faceOne.isInRange() && faceTwo.isInRange();
}

bool TargetMeasT::hasDistance() const
{
    return isValidDouble(faceOne.slopeDistance) || isValidDouble(faceTwo.slopeDistance);
}

bool TargetMeasT::isHeightUsable() const
{
    return faceOne.isHeightUsable() || faceTwo.isHeightUsable();
}

void reduceTargetMean(const TargetMeasT& target, MeasValuesT& result, short rawMode)
{
    using namespace stationcalc;
    const MeasValuesT& one = target.faceOne;
    const MeasValuesT& two = target.faceTwo;
    // The library's mean of the faces: half of the short-way difference
    // added to face I, so readings on either side of zero do not average to
    // the opposite direction.
    result.hz = meanHzOfFaces(one.hz, two.hz, rawMode);
    result.v = meanZenithOfFaces(one.v, two.v, rawMode);
    result.slopeDistance = meanOfFaces(one.slopeDistance, two.slopeDistance);
    result.targetHeight = meanOfFaces(one.targetHeight, two.targetHeight);
    result.firstScale = targetMeasFirstValid(one.firstScale, two.firstScale, 0.0);
    result.secondScale = targetMeasFirstValid(one.secondScale, two.secondScale, 0.0);
    result.refraction = targetMeasFirstValid(one.refraction, two.refraction, TARGETMEAS_DEFAULT_REFRACTION);
    result.setMeasured(target.isMeasured());
}

void reduceFaceDifferences(const TargetMeasT& target, MeasValuesT& result)
{
    using namespace stationcalc;
    const MeasValuesT& one = target.faceOne;
    const MeasValuesT& two = target.faceTwo;
    result.kind = MeasValuesT::KIND_DIFFERENCE;
    result.hz = hzRepeatDeviation(one.hz, two.hz);
    result.v = zenithIndexDeviation(one.v, two.v);
    result.slopeDistance = differenceOfFaces(one.slopeDistance, two.slopeDistance);
    result.targetHeight = differenceOfFaces(one.targetHeight, two.targetHeight);
    result.firstScale = targetMeasDifference(one.firstScale, two.firstScale);
    result.secondScale = targetMeasDifference(one.secondScale, two.secondScale);
    result.refraction = targetMeasDifference(one.refraction, two.refraction);
    result.setMeasured(target.isMeasured());
}
