#pragma once
#include <cstdint>

#include "app/storage/FSRecordRefT.h"

class FSFixedPointC;

// What a point importer does with a point whose id is already stored in the
// target job. The import dialog keeps the mode and passes it with every
// point; the one-point modes fall back to asking after use.
enum ImportConflictModeT : std::int32_t
{
    IMPORT_NO_CHECK = 0,
    IMPORT_ASK = 1,
    IMPORT_OVERWRITE_ONE = 2,
    IMPORT_OVERWRITE_ALL = 3,
    IMPORT_SKIP_ONE = 4,
    IMPORT_SKIP_ALL = 5,
    IMPORT_RENAME_ONE = 6,
    IMPORT_RENAME_ALL = 7,
};

// Results of storing one imported point.
inline constexpr short IMPORT_STORED = 0;
inline constexpr short IMPORT_NO_ID = 1;
inline constexpr short IMPORT_REFUSED = 2;
inline constexpr short IMPORT_STORE_FAILED = 4;
inline constexpr short IMPORT_SKIPPED = 20;
inline constexpr short IMPORT_CONFLICT = 24;

// Candidates "_1" to "_11" of a renamed point.
inline constexpr int IMPORT_RENAME_LIMIT = 11;

// Whether the job holds a point of the id: the lookup decides what an import
// overwrites, skips or renames, so one that could not read the job (another
// program holds its file, I/O) is neither answer.
enum ImportIdLookupT : std::int32_t
{
    IMPORT_ID_FREE = 0,
    IMPORT_ID_TAKEN = 1,
    IMPORT_ID_UNREAD = 2,
};

// The newest stored point of the job whose id is exactly the text (in ref
// when taken); ids from files and the serial line are never patterns.
ImportIdLookupT lookUpImportedId(const char* jobName, const char* pointId, FSRecordRefT& ref);

// Candidate n of a renamed id: the id, "_" and n, cut to its last 16
// characters. The buffer holds at least 17 characters.
void renamedPointId(const char* pointId, int n, char* out);

// Stores the point (job name and class already given) by the mode: the
// coordinates checked, the id looked up unless the mode is 0, a conflict
// resolved. On 24 the point's id is copied into conflictId when given
// (17 characters). A lookup that could not read the job, or an overwritten
// point that could not be deleted, stores nothing and answers 4.
short storeImportedFixedPoint(FSFixedPointC& point, const char* jobName, std::int32_t& mode, char* conflictId);
