#pragma once

class FSTraConfigC;
class FSTraCalcResultC;
class FSTraTargetPointC;
class FSTolTraverseC;
class FSUgtTargetPointC;
class FSUgtResidualC;
class FSUgtResultC;
class FSGradeResultC;
class FSUgtOffsetC;

// The formatters of the traverse and underground survey records
// (FieldTable.h). The traverse configuration and calculation result publish
// the tolerances and adjustment parameters in force: the last of their kind
// in the record's own job, else a new record's values.

short formatTraConfig(const FSTraConfigC* config, bool gsiMode);
// Ratios as "1/%.4f"; "1/%.0f" when that passes 17 characters, "---" when
// that does too or the ratio has no value.
short formatTraCalcResult(const FSTraCalcResultC* result, bool gsiMode);
// In GSI mode to 11 and 81 to 83.
short formatTraTargetPoint(const FSTraTargetPointC* target, bool gsiMode);
short formatTolTraverse(const FSTolTraverseC* tolerance, bool gsiMode);
// 10 when no station record loads before it: 246 is its id.
short formatUgtTargetPoint(FSUgtTargetPointC* target, bool gsiMode);
short formatUgtResidual(const FSUgtResidualC* residual, bool gsiMode);
short formatUgtResult(const FSUgtResultC* result, bool gsiMode);
short formatGradeResult(const FSGradeResultC* result, bool gsiMode);
short formatUgtOffset(const FSUgtOffsetC* offset, bool gsiMode);

// "1/%.4f" of a ratio in at most 17 characters (see formatTraCalcResult).
const char* makeRatioText(double ratio, char (&text)[64]);
