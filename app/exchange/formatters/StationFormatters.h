#pragma once

class FSStationC;
class FSFreeStationTargetPointC;
class FSHeightTransferTargetPointC;
class FSStationResultC;
class FSStationResidualC;
class FSOrientationTargetPointC;
class FSOrientationResultC;
class FSOrientationResidualC;
class FSCorrectionsC;
class FSHeightTransferResultC;
class FSHeightTransferResidualC;

// The formatters of the set-up records: station, free-station and
// height-transfer targets, their results and residuals, orientation targets,
// results and residuals, and the corrections record (FieldTable.h).
// Entries a record does not write keep the values of the record formatted
// before it.

// 604 no value first; in GSI mode the id goes to 11 and 16 stays as it was.
short formatStation(const FSStationC* station, bool gsiMode);
short formatFreeStationTarget(const FSFreeStationTargetPointC* target, bool gsiMode);
short formatHeightTransferTarget(const FSHeightTransferTargetPointC* target, bool gsiMode);
short formatStationResult(const FSStationResultC* result, bool gsiMode);
short formatStationResidual(const FSStationResidualC* residual, bool gsiMode);
// In GSI mode to 11 and 81 to 83; 670 and 245 not written.
short formatOrientationTarget(const FSOrientationTargetPointC* target, bool gsiMode);
// 10 when no station record loads before it: entry 11 is its id.
short formatOrientationResult(FSOrientationResultC* result, bool gsiMode);
short formatOrientationResidual(const FSOrientationResidualC* residual, bool gsiMode);
short formatCorrections(const FSCorrectionsC* corrections, bool gsiMode);
short formatHeightTransferResult(const FSHeightTransferResultC* result, bool gsiMode);
short formatHeightTransferResidual(const FSHeightTransferResidualC* residual, bool gsiMode);
