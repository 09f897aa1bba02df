#pragma once
#include <cstdint>

// The stake-out of the foot point: what the stake-out dialog computes on
// every refresh from the station, the target (the foot point) and the
// last measurement. Missing inputs (INVALID_DOUBLE) give missing results.
struct RepStakeoutInputT
{
    double stationEasting;
    double stationNorthing;
    double targetEasting;
    double targetNorthing;
    double targetHeight;
    double measuredHeight;   // the measured target's height (83)
    double hz;               // horizontal angle (21), radians
    double v;                // vertical angle (22), radians
    double horizontalDistance; // (32)
    double ppmHeight;        // 523
    double ppmProjection;    // 524
    std::uint8_t face;       // 1 while status 121 is 0
    bool noDistanceYet;      // no distance measured since the dialog opened
};

struct RepStakeoutResultT
{
    double azimuth;
    double reducedDistance;
    double targetDistance;
    double angleToTurn;
    double distanceDifference;
    double heightDifference;
    double distanceToGo;
};

RepStakeoutResultT computeRepStakeout(const RepStakeoutInputT& in);
