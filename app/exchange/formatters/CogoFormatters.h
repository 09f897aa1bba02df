#pragma once

class FSTraEntC;
class FSBBEntC;
class FSBDEntC;
class FSDDEntC;
class FSFPEntC;
class FSDOEntC;
class FSSPDOEntC;
class FSExtenEntC;
class FSCogoPlaneOffsetEnterC;
class FSInvResultC;
class FSXYResultC;
class FSXXYYResultC;
class FSDOResultC;
class FSCOGOStoResultC;
class FSCogoPlaneOffsetResultC;

// The formatters of the COGO input and result records (FieldTable.h). The
// inputs share the ids 1734 to 1756, 2221 and 2222; the results reuse ids
// of the GSI range.

short formatTraEnt(const FSTraEntC* entry, bool gsiMode);
short formatBBEnt(const FSBBEntC* entry, bool gsiMode);
short formatBDEnt(const FSBDEntC* entry, bool gsiMode);
short formatDDEnt(const FSDDEntC* entry, bool gsiMode);
short formatFPEnt(const FSFPEntC* entry, bool gsiMode);
short formatDOEnt(const FSDOEntC* entry, bool gsiMode);
short formatSPDOEnt(const FSSPDOEntC* entry, bool gsiMode);
short formatExtenEnt(const FSExtenEntC* entry, bool gsiMode);
short formatCogoPlaneOffsetEnter(const FSCogoPlaneOffsetEnterC* entry, bool gsiMode);
// The azimuth's seconds (64) as a plain number; 539 the grade text.
short formatInvResult(const FSInvResultC* result, bool gsiMode);
short formatXYResult(const FSXYResultC* result, bool gsiMode);
short formatXXYYResult(const FSXXYYResultC* result, bool gsiMode);
short formatDOResult(const FSDOResultC* result, bool gsiMode);
short formatCOGOStoResult(const FSCOGOStoResultC* result, bool gsiMode);
short formatCogoPlaneOffsetResult(const FSCogoPlaneOffsetResultC* result, bool gsiMode);
