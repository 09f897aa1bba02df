#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "platform/CoreTypes.h"

// The residuals of one target of the free station.
struct ResidualBlockT
{
    double direction = INVALID_DOUBLE;    // rad
    double distance = INVALID_DOUBLE;     // m
    double transverse = INVALID_DOUBLE;   // m: direction residual times the mean slope distance
    double height = INVALID_DOUBLE;       // m
};

// The station solution of the free station: the computed station, its
// orientation, their standard deviations and the residuals. Residual block
// k belongs to the k-th enabled target in set order (the processors'
// numbering).
struct StationSolutionT
{
    static constexpr std::int32_t RESIDUAL_BLOCKS = 5;
    // Result flags: the bit of the last computation's result code.
    static constexpr std::uint16_t FLAG_OTHER = 1;
    static constexpr std::uint16_t FLAG_SUCCESS = 128;

    void reset();
    // Clears the flags and sets the bit of the library's result code.
    void setResultFlag(std::int16_t resultCode);

    FixStringT stationId;
    FixStringT stationCode;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    double instrumentHeight = INVALID_DOUBLE;
    double orientation = INVALID_DOUBLE;  // added to a circle reading gives the azimuth
    double sdEasting = INVALID_DOUBLE;
    double sdNorthing = INVALID_DOUBLE;
    double sdHeight = INVALID_DOUBLE;
    double sdOrientation = INVALID_DOUBLE;
    ResidualBlockT residuals[RESIDUAL_BLOCKS];
    std::uint16_t resultFlags = 0;
};
