#pragma once
#include <cstdint>

// What the progress bar reads of the adget that feeds it; the adget
// implements it beside its adget base.
class ProgressBarAdgIC
{
public:
    virtual ~ProgressBarAdgIC() = default;
    // The fraction done, 0 to 1, read at every draw; null for an empty bar.
    virtual const float* getValue() const = 0;
    // 0 shows the fraction; any other value a block that moves.
    virtual std::int32_t getStyle() const = 0;
};
