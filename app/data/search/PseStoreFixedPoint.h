#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

// Stores an entered fixed point (item type 18, or 56 with remark and second
// height) into the job, replacing the stored point of that id when there is
// one, in one storage transaction: a failed store (after the memory box)
// rolls back and keeps the old point. The new record's reference, invalid
// on failure.
FSRecordRefT pseStoreFixedPoint(std::uint8_t itemType, const char* pointId, const char* jobName, double easting,
                                double northing, double height, const char* code, const char* remark,
                                double secondHeight, const FSRecordRefT& replaced);
// The first stored fixed point (18 or 56) of the id in the job; key -1 for
// none.
FSRecordRefT pseFindFixedPoint(const char* jobName, const char* pointId);
// Deletes the stored fixed point (18 or 56) of the reference; false when it
// cannot be loaded or its delete fails (nothing is deleted then).
bool pseDeleteFixedPoint(const FSRecordRefT& ref);
