#pragma once
#include "app/storage/FSRecordRefT.h"

// Questions about the records of a measurement job, and the temporary
// coordinates handed to formatted output.

// The newest station record of the named job, or of the current job (system
// text 913) for a missing or empty name; invalid when the job cannot be
// loaded or holds no station.
FSRecordRefT getLastStationRef(const char* jobName);
// The newest measurement (item type 10) of the current job (system text
// 913); invalid when the job cannot be loaded or holds none.
FSRecordRefT findLastMeasurementRef();
// 1 when an unflagged measurement of the station has a sub-id other than 5
// and 6 (set-up and orientation records); 0 otherwise.
int stationHasObservations(const char* jobName, const FSRecordRefT& stationRef);

// Temporary-pool entries 423 to 425: easting, northing and height. 0 when
// all three were written.
short storeTempCoordinates(double easting, double northing, double height);
// An entry that cannot be read gives INVALID_DOUBLE.
void readTempCoordinates(double& easting, double& northing, double& height);
