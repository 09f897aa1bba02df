/*
 * Settles what happens to an imported point whose id the target job may already hold.
 * storeImportedFixedPoint checks the coordinates and looks the id up, then stores a free id at
 * once or lets the mode choose between replacing, skipping, renaming and handing the conflict
 * back. The reference found by the lookup names the record an overwrite deletes, and a rename runs
 * the same lookup on each candidate. A job that could not be read ends in a failure, because
 * taking it for free could store a second point under one id.
 */
#include "app/exchange/fixpoints/ImportConflict.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"

namespace
{
// Loads the stored point as the new point's class (a plain point does not
// load as an extended one, nor the reverse), deletes it and stores the new.
short overwriteImported(FSFixedPointC& point, const FSRecordRefT& ref)
{
    std::unique_ptr<FSFixedPointC> stored;
    if (point.getItemType() == FS_ITEM_UGT_FIXED_POINT)
        stored = std::make_unique<FSUgtFixedPointC>();
    else
        stored = std::make_unique<FSFixedPointC>();
    // An old point that stays would stand beside the new one under its id.
    if (!stored->load(ref) || !stored->deleteStored())
        return IMPORT_STORE_FAILED;
    return point.store() ? IMPORT_STORED : IMPORT_STORE_FAILED;
}

short renameImported(FSFixedPointC& point, const char* jobName)
{
    char base[FS_TEXT_CAPACITY] = {};
    // Each candidate starts from this copy of the first id, so the second try for P1 is P1_2 and
    // not P1_1_2.
    std::snprintf(base, sizeof base, "%s", point.getPointId());
    FSRecordRefT ref;
    for (int n = 1; n <= IMPORT_RENAME_LIMIT; ++n)
    {
        char candidate[FS_TEXT_CAPACITY] = {};
        renamedPointId(base, n, candidate);
        const ImportIdLookupT found = lookUpImportedId(jobName, candidate, ref);
        if (found == IMPORT_ID_UNREAD)
            return IMPORT_STORE_FAILED;
        // The point keeps its own id until a free candidate turns up, so running out of candidates
        // leaves it unchanged.
        if (found == IMPORT_ID_TAKEN)
            continue;
        point.setPointId(candidate);
        return point.store() ? IMPORT_STORED : IMPORT_STORE_FAILED;
    }
    return IMPORT_REFUSED;
}
} // namespace

ImportIdLookupT lookUpImportedId(const char* jobName, const char* pointId, FSRecordRefT& ref)
{
    const FSReadWatchC watch;
    FSFixedPointIteratorC points;
    points.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, false);
    const bool any = points.openExact(jobName, pointId) && points.getCount() > 0;
    if (any)
        points.getCurrentRef(ref);
    // Asked before the count is trusted, since a failed read can look just like a job without the
    // point.
    if (watch.failed())
        return IMPORT_ID_UNREAD;
    return any && ref.isValid() ? IMPORT_ID_TAKEN : IMPORT_ID_FREE;
}

void renamedPointId(const char* pointId, int n, char* out)
{
    char text[FS_TEXT_CAPACITY + 8] = {};
    std::snprintf(text, sizeof text, "%.16s_%d", pointId != nullptr ? pointId : "", n);
    const std::size_t length = std::strlen(text);
    // Cutting from the front keeps the number: ABCDEFGHIJKLMNOP with n 1 makes 18 characters, so
    // from is 2 and the result is CDEFGHIJKLMNOP_1. The copy takes one character more for the
    // terminator.
    const std::size_t from = length > FS_TEXT_MAX ? length - FS_TEXT_MAX : 0;
    std::memcpy(out, text + from, length - from + 1);
}

short storeImportedFixedPoint(FSFixedPointC& point, const char* jobName, std::int32_t& mode, char* conflictId)
{
    if (!point.checkCoordinates())
        return IMPORT_REFUSED;
    FSRecordRefT ref;
    const ImportIdLookupT found =
        mode == IMPORT_NO_CHECK ? IMPORT_ID_FREE : lookUpImportedId(jobName, point.getPointId(), ref);
    if (found == IMPORT_ID_UNREAD)
        return IMPORT_STORE_FAILED;
    if (found == IMPORT_ID_FREE)
        return point.store() ? IMPORT_STORED : IMPORT_STORE_FAILED;
    // Asking, like a mode outside the enum, reaches the default branch and leaves this answer with
    // nothing stored.
    short result = IMPORT_CONFLICT;
    switch (mode)
    {
    case IMPORT_OVERWRITE_ONE:
    case IMPORT_OVERWRITE_ALL:
        result = overwriteImported(point, ref);
        break;
    case IMPORT_SKIP_ONE:
    case IMPORT_SKIP_ALL:
        result = IMPORT_SKIPPED;
        break;
    case IMPORT_RENAME_ONE:
    case IMPORT_RENAME_ALL:
        result = renameImported(point, jobName);
        break;
    default:
        break;
    }
    // Reached for a taken id only, so a one-point mode outlasts points without a conflict and is
    // used up by the first one.
    if (mode == IMPORT_OVERWRITE_ONE || mode == IMPORT_SKIP_ONE || mode == IMPORT_RENAME_ONE)
        mode = IMPORT_ASK;
    if (result == IMPORT_CONFLICT && conflictId != nullptr)
    {
        std::strncpy(conflictId, point.getPointId(), FS_TEXT_MAX);
        conflictId[FS_TEXT_MAX] = '\0';
    }
    return result;
}
