#pragma once
#include <cstdint>

#include "app/programs/station/MeasSetProcessorIC.h"

struct StationSolutionT;

// The plan position (easting, northing, orientation) of the station from the
// enabled targets of the range, by the library's resection adjustment.
class PlanPositionProcessorC : public MeasSetProcessorIC
{
public:
    bool process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double offset,
                 std::uint32_t flags) override;
    bool isReady() const override { return true; }
    void setData(StationSolutionT* data) { m_data = data; }

private:
    StationSolutionT* m_data = nullptr;
};
