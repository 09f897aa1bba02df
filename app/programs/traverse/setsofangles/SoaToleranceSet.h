#pragma once

#include "app/programs/traverse/setsofangles/SoaLimitsT.h"

class FSCodelistC;
class SoaWorkDataC;

// The limits kept between runs as the code "SOA" of the code list: its eight
// attributes carry name and value ("%.10f", type 2, flag 0) of HzDiff,
// Hz2CDif, HzDifC, MisCl, VDif, VXDif, VDifC and SdDif, its description the
// value of SdDifC (angles in arc seconds, distances in metres).

inline constexpr const char* SOA_TOLERANCE_CODE = "SOA";

// The default of the limit with the role (arc seconds, or metres for the two
// distance limits).
double soaDefaultLimit(int role);
// Every stored code "SOA" replaced by one built from the limits, in one
// storage transaction; on a failed insert the old codes stay, the memory box
// is shown and the answer is false.
bool storeSoaToleranceSet(const SoaLimitsT& limits);
// The nine values of a stored code into the limits, with the nine names and
// an empty title. The code list is filled from outside files too: a text
// that is not a finite number leaves its limit at the default, with a trace
// line naming the limit and the text.
void readSoaToleranceCode(const FSCodelistC& code, SoaLimitsT& limits);
// The first stored code "SOA" into the work data's limits; 0 without one.
int loadSoaToleranceSet(SoaWorkDataC& workData);
