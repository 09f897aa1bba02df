#pragma once
#include <cstdint>

class FSCodingSchemeC;
class FSFreeCodingValueC;
class FSThematicCodingValueC;
class FSCodelistC;

// The formatters of codes: the attribute names of a coding scheme
// (642 to 649), which stay in the pool for the codes after it, the code,
// description and values of free and thematic codes (41 to 49, 661), and the
// entries of a code list (FieldTable.h).
// keptSince: the rows kept of FieldWalkC, for a record whose values were
// written before that pool stamp (0 writes every row). stampFollows: the
// scheme's time stamp is left out, for a caller that writes the same time
// stamp with the record it writes next.
short formatCodingScheme(const FSCodingSchemeC* scheme, bool gsiMode, std::uint64_t keptSince = 0,
                         bool stampFollows = false);
// Whether the pool shows every text entry a coding scheme and a thematic
// code write unchanged since the stamp, all but the code's point id (11,
// which the measurement after a code rewrites anyway): the walks of the
// pair with keptSince would then write the point id and the time stamp
// alone. False for stamp 0 or no pool.
bool codePairTextsUnchangedSince(std::uint64_t stamp);
short formatFreeCodingValue(const FSFreeCodingValueC* code, bool gsiMode);
short formatThematicCodingValue(const FSThematicCodingValueC* code, bool gsiMode, std::uint64_t keptSince = 0);
// Names and values of all eight attributes, empty ones too; no time stamp.
short formatCodelistEntry(const FSCodelistC* entry, bool gsiMode);
