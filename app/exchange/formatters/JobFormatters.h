#pragma once

class FSJobC;
class FSMeasurementC;
class FS3DOffsetC;
class FSHipTargetC;
class FSFixedPointC;
class FSUgtFixedPointC;

// The formatters of the job header, the measurements, the offsets kept for
// the next measurement, the hidden-point targets and the fixed points: each
// writes its record's values into the temporary pool (FieldTable.h) and
// answers 0, 10 without a record, or the first failing write's code.

// Block counters A and B go to 311 and 312; the time stamp is the job's
// creation time. An unreadable serial number leaves 214 unwritten.
short formatJob(const FSJobC* job, double counterA, double counterB, bool gsiMode);
// writeCoordinates false (sub-id 5) writes 81 to 83 as no value. In GSI mode
// status 171 follows the measurement's Hz direction: the exporters save it
// when they start and write it back when they end.
short formatMeasurement(FSMeasurementC* measurement, bool gsiMode, bool writeCoordinates);
short format3DOffset(const FS3DOffsetC* offset, bool gsiMode);
short formatHipTarget(const FSHipTargetC* target, bool gsiMode);
short formatFixedPoint(const FSFixedPointC* point, bool gsiMode);
short formatUgtFixedPoint(const FSUgtFixedPointC* point, bool gsiMode);
