#pragma once
#include <cstdint>

#include "app/programs/roads/alignment/RoadPointC.h"

class SpiralC;

// The frame of the spiral queried last: its clothoid's origin and direction
// in the plan, its end directions and the intersection of its end tangents.
// One record for the program (application thread only), computed again
// whenever another spiral, or the same spiral set again, is asked about.
struct SpiralFrameT
{
    double originLength = INVALID_DOUBLE;
    double startDirection = INVALID_DOUBLE;
    double endDirection = INVALID_DOUBLE;
    RoadPointC origin;
    double originDirection = INVALID_DOUBLE;
    double referenceRadius = INVALID_DOUBLE;
    RoadPointC tangentIntersection;
    // The spiral the frame was computed for, told apart from a later one at
    // the same address (or the same one set again) by its serial number.
    const SpiralC* spiral = nullptr;
    std::uint64_t serial = 0;
    bool outcome = false;

    // Computes the frame for that spiral unless it is the one held; may move
    // the spiral's end point (up to 0.01 per coordinate) onto the computed
    // clothoid. True when the frame could be computed.
    bool update(SpiralC& spiral);
    // Forgets the spiral held.
    void reset();
};

// The program's spiral frame, made on first use and destroyed at exit.
SpiralFrameT& spiralFrame();
