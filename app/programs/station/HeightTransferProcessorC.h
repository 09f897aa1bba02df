#pragma once
#include <cstdint>

#include "app/programs/station/MeasSetProcessorIC.h"

struct StationSolutionT;

// The station height from the enabled targets of the range, with the plan
// position of the solution held fixed. Flag bit 0 must be set and bit 1
// clear; bit 2 makes a target height of exactly 0.0 count as missing. The
// offset is added to every target height and taken off the result.
class HeightTransferProcessorC : public MeasSetProcessorIC
{
public:
    static constexpr std::uint32_t FLAG_RUN = 1;
    static constexpr std::uint32_t FLAG_REFUSE = 2;
    static constexpr std::uint32_t FLAG_ZERO_IS_MISSING = 4;

    bool process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double offset,
                 std::uint32_t flags) override;
    bool isReady() const override { return true; }
    void setData(StationSolutionT* data) { m_data = data; }

private:
    StationSolutionT* m_data = nullptr;
};
