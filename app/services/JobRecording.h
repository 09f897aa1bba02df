#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"
#include "app/storage/FSWriteTransactionC.h"

class CodeListManagerC;
class FixStringT;
class FSCodingValueC;
class FSMeasurementC;

// Recording a measurement into the current job (system text 913) and the
// single record writers around it. A record is written again only when it
// differs from the newest one of its kind in the job; each writer shows the
// memory box when its store fails and reports failure. Records written
// before a failing step stay unless the caller's transaction holds them: a
// program that stores more records for the same key press runs all of them
// in one (FSWriteTransactionC) and drops them together.
// Results are truth values (true = success) unless told otherwise.

// The transaction of the records one key press stores in the current job
// (text 913): its measurement file, and with fixedPoints its fixed-point
// file, made and attached first (none while records go to the serial
// interface, status 76). Rolled back unless committed by commitJobAction.
FSWriteTransactionC beginJobAction(bool fixedPoints = false);
// Commits; the memory box and false when the commit failed (nothing of the
// action is in the job then).
bool commitJobAction(FSWriteTransactionC& action);

// Records the current measurement with what it depends on (corrections,
// station, orientation, code block, 3-D offset), all in one transaction
// (beginJobAction), advances the point id and beeps. With status 76 set nothing is recorded. An angle or distance that
// cannot be read or is no finite number shows its box before anything is
// written. False when a store failed (its box shown); true when recorded
// or nothing was to be.
bool recordMeasurement(std::uint8_t code, std::uint8_t subId, bool recordFlag, FixStringT& pointId,
                       CodeListManagerC* codeManager, bool withDistance, bool codeWithPointId);

// A station record when the job has none or the station changed.
bool recordStationIfNeeded(std::uint8_t code, std::uint8_t subId, FSRecordRefT* out);
// The first station of a job: unset coordinates become 0.0. Codes 116 to
// 119 write no station (false).
bool recordStationForProgram(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out);
bool recordStation(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out);

bool recordOrientationIfNeeded(std::uint8_t code, std::uint8_t subId, bool recordFlag, FSRecordRefT* out,
                               const FSRecordRefT& correctionsRef, const FSRecordRefT& stationRef);
// Target point (sub-id 5), with withTargetMeasurement its measurement
// (sub-id 5, no orientation link), then the orientation result, in one
// transaction (beginJobAction): a failure leaves none of them.
bool recordOrientation(std::uint8_t code, std::uint8_t subId, bool recordFlag, double hz, double resultValue,
                       std::uint8_t targetKind, FSRecordRefT* out, const FSRecordRefT& correctionsRef,
                       const FSRecordRefT& stationRef, bool withTargetMeasurement);
// The stored orientation has the target id (text 72), azimuth (value 426,
// +- 0.00002) and face of the current one.
bool isOrientationUnchanged(const FSRecordRefT& ref);
// The station in force for the orientation is the given one (else the
// job's newest station).
bool isOrientationStationUnchanged(const char* jobName, const FSRecordRefT& orientationRef,
                                   const FSRecordRefT& stationRef);

// The code records of the manager's current code (when it holds one or was
// changed); true when nothing had to be written.
bool recordCodeBlock(std::uint8_t code, std::uint8_t subId, const char* pointId, CodeListManagerC* codeManager,
                     bool withPointId, FSRecordRefT* out);
// The 3-D offset record while target offsets are active (status 168), for
// the programs that measure with them; true when none is due. A failed store
// shows the memory box unless the caller shows one for its whole action.
bool recordOffsetIfActive(std::uint8_t code, std::uint8_t subId, const char* pointId, bool recordFlag,
                          bool showBox = true);
// The angles and the distance of the current measurement as the record
// takes them (hz INVALID_DOUBLE reads value 21; the distance when status 160
// says one was measured, with the retries status 324 asks for); false when
// one cannot be read or is no finite number.
bool readRecordObservation(bool withDistance, double& hz, double& v, double& slope);
// The measurement record itself. hz INVALID_DOUBLE reads value 21. An
// angle or distance that cannot be read or is no finite number shows its
// box and stores nothing.
bool recordMeasurementData(std::uint8_t code, std::uint8_t subId, bool recordFlag, const char* pointId,
                           bool withDistance, bool offsetFirst, double hz, FSRecordRefT* out,
                           const FSRecordRefT& codeRef, const FSRecordRefT& correctionsRef,
                           const FSRecordRefT& stationRef, const FSRecordRefT& orientationRef);

// Fixed points of the fixed-point job jobName: the stored point's reference,
// invalid on failure.
FSRecordRefT recordFixedPoint(const char* pointId, const char* jobName, double easting, double northing,
                              double height, const char* code);
FSRecordRefT recordFixedPointWithRemark(const char* pointId, const char* jobName, double easting, double northing,
                                        double height, const char* code, const char* remark, double secondHeight);

// The measurement with the coding linked to it and that coding's scheme;
// the coding value with its scheme. Each in one transaction: 0 when
// deleted, -1 when a delete failed (nothing deleted then).
int deleteMeasurementWithCode(FSMeasurementC& measurement);
int deleteCodingValueWithScheme(FSCodingValueC& codingValue);

// Sends the measurement of the point id to the serial interface (its
// "#MeasRec#" record); on failure the serial information once per start.
// True when sent; false without a point id.
bool sendMeasRecordRs232(const FixStringT* pointId);
