#pragma once

#include "app/framework/FixStringT.h"

class FSSoaMeasC;
class FSSoaResultC;
class FSSoaResultForCycleC;

// The measuring run's records into the job named (the current job's
// fixed-point job), each field of the program's record passed to the
// writer argument that stores it in the same field: a pointing (stamped
// with the time by its writer), the result of a target in a cycle, the
// result of a target over the cycles. False when the store failed (the
// writer has shown its box).
bool soaWritePointing(const FixStringT& jobName, const FSSoaMeasC& pointing);
bool soaWriteCycleResult(const FixStringT& jobName, const FSSoaResultForCycleC& result);
bool soaWriteTargetResult(const FixStringT& jobName, const FSSoaResultC& result);
