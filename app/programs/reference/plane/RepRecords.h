#pragma once
#include <cstdint>

class RLICoordPointC;

// What writing one of the reference plane's records came to. With status
// 76 set records go to the serial interface, and these two have no line
// there: nothing is written or sent.
enum RepStoreT : std::int32_t
{
    REP_STORE_FAILED = 0,
    REP_STORED = 1,
    REP_STORE_SERIAL = 2,
};

// The offsets of a measured point (item 98): id, d, y, x and the foot point.
// A full job shows IntMemoryFullDlgC.
RepStoreT storeRefPlaneResult(const char* pointId, double d, double y, double x, const RLICoordPointC& foot);
// The stake-out of the foot point (item 41).
RepStoreT storeRefPlaneStakeout(const char* pointId, double targetHeight, double reflectorHeight,
                                double distanceDifference, double heightDifference, double angleToTurn);
