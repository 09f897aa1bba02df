#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

class TimeStampT;

// Reading a point from whatever record of a job holds it: station (2),
// orientation target (6), measurement (10, its computed target), fixed point
// (18), mining target and fixed point (53, 56), hidden-point target (71).
// Fixed points have no time stamp (the invalid one); a measurement has no
// code (empty).

// True when the record was read; every out argument may be null; id and
// code buffers hold 18 bytes. An invalid reference, a record that does not
// load or of another type, and with usableOnly a measurement that is no
// point, leave the outputs untouched.
bool readPointRecord(const FSRecordRefT& ref, char* pointId, double* easting, double* northing, double* height,
                     TimeStampT* timeStamp, char* code, std::int32_t* coordSource, bool usableOnly);
// True when the reference is a measurement that loads and is usable as a
// point.
bool readMeasurementRecord(const FSRecordRefT& ref);
