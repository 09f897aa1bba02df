#pragma once
#include <cstdint>

struct TargetMeasT;

// The targets of a station set-up with the counts that decide whether a
// computation may run.
class TargMeasSetIC
{
public:
    virtual std::uint16_t getCapacity() const = 0;
    // Places whose point id is not empty.
    virtual std::int16_t countNamedTargets() const = 0;
    // One per target with an id, plan coordinates and a measured face, one
    // more when it has a distance.
    virtual std::int16_t countObservations() const = 0;
    // Targets with a known height, a measured face and a face usable for a height.
    virtual std::int16_t countHeightTargets() const = 0;
    // An index at or beyond the capacity gives the shared empty target.
    virtual TargetMeasT& getTarget(std::int32_t index) const = 0;
    // An index at or beyond the capacity is ignored.
    virtual void setTarget(std::int32_t index, const TargetMeasT& target) = 0;
    // Both faces of every place emptied; points and disabled flags stay.
    virtual void clearMeasurements() = 0;
    virtual bool isValid() const = 0;
    virtual ~TargMeasSetIC() = default;
};
