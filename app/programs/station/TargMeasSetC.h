#pragma once
#include <cstdint>

#include "app/programs/station/TargMeasSetIC.h"

// A target set over an array its owner keeps (the free station: five targets).
class TargMeasSetC : public TargMeasSetIC
{
public:
    TargMeasSetC() = default;
    ~TargMeasSetC() override = default;

    // The owner's array and its number of places.
    void setTargets(TargetMeasT* targets, std::uint16_t capacity);

    std::uint16_t getCapacity() const override { return m_capacity; }
    std::int16_t countNamedTargets() const override;
    std::int16_t countObservations() const override;
    std::int16_t countHeightTargets() const override;
    TargetMeasT& getTarget(std::int32_t index) const override;
    void setTarget(std::int32_t index, const TargetMeasT& target) override;
    void clearMeasurements() override;
    bool isValid() const override;
    // countObservations over the targets that are not disabled.
    std::int16_t countEnabledObservations() const;

private:
    std::int16_t observations(bool enabledOnly) const;

    std::uint16_t m_capacity = 0;
    TargetMeasT* m_targets = nullptr;
};
