#pragma once
#include <cstdint>

#include "platform/CoreTypes.h"

// The readings of one face of a target, or the differences of its two faces.
struct MeasValuesT
{
    static constexpr std::uint8_t KIND_ABSOLUTE = 0;
    static constexpr std::uint8_t KIND_DIFFERENCE = 1;

    explicit MeasValuesT(std::uint8_t valueKind = KIND_ABSOLUTE) : kind(valueKind) {}

    // Clearing the mark also clears the seven values.
    void setMeasured(bool on);
    bool isMeasured() const { return measured != 0; }
    // INVALID_DOUBLE always passes; absolute readings must lie in their
    // circle and the slope distance must not be negative, differences in
    // (-2 pi, 2 pi) with any slope distance.
    bool isInRange() const;
    // V, slope distance and target height are valid.
    bool isHeightUsable() const;

    double hz = INVALID_DOUBLE;               // rad
    double v = INVALID_DOUBLE;                // zenith angle, rad
    double slopeDistance = INVALID_DOUBLE;    // m
    double targetHeight = INVALID_DOUBLE;     // reflector height at the reading, m
    double firstScale = INVALID_DOUBLE;       // ppm, system value 524
    double secondScale = INVALID_DOUBLE;      // ppm, system value 523
    double refraction = INVALID_DOUBLE;       // coefficient, system value 538
    std::uint8_t measured = 0;
    std::uint8_t kind = KIND_ABSOLUTE;
};
