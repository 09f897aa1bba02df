#pragma once
#include <cstdint>

class TargMeasSetIC;

// A processor that turns a target set into the station computation
// library's records, runs it and writes the results into its data.
class MeasSetProcessorIC
{
public:
    // Over the targets first to end (exclusive); offset and flags as the
    // processor needs them.
    virtual bool process(TargMeasSetIC& targets, std::int16_t first, std::int16_t end, double offset,
                         std::uint32_t flags) = 0;
    virtual bool isReady() const = 0;
    virtual ~MeasSetProcessorIC() = default;
};
