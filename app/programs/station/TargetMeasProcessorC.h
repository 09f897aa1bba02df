#pragma once
#include <cstdint>

#include "app/programs/station/MeasSetProcessorIC.h"
#include "app/programs/station/MeasValuesT.h"

// The check of the current target: its face differences and what it lacks.
struct TargetCheckT
{
    static constexpr std::uint16_t FLAG_UNUSABLE_POINT = 1;  // coordinates or point id not usable
    static constexpr std::uint16_t FLAG_FACE_ONE_ONLY = 2;
    static constexpr std::uint16_t FLAG_FACE_TWO_ONLY = 4;
    static constexpr std::uint16_t FLAG_NOT_MEASURED = 8;

    MeasValuesT values{MeasValuesT::KIND_DIFFERENCE};
    std::uint16_t flags = 0;
};

// Checks the target at the first index and writes its check.
class TargetMeasProcessorC : public MeasSetProcessorIC
{
public:
    bool process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double offset,
                 std::uint32_t flags) override;
    bool isReady() const override { return true; }
    void setData(TargetCheckT* data) { m_data = data; }

private:
    TargetCheckT* m_data = nullptr;
};
