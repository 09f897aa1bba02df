/*
 * Finds, deletes and stores the fixed points of a job. Storing deletes the replaced point and
 * records the new one within one transaction, and an invalid reference reports failure.
 */
#include "app/data/search/PseStoreFixedPoint.h"

#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"

FSRecordRefT pseFindFixedPoint(const char* jobName, const char* pointId)
{
    FSFixedPointIteratorC points;
    FSRecordRefT ref = FSRecordRefT::empty();
    if (points.openWithPattern(jobName, pointId) && points.getCount() > 0)
        points.getCurrentRef(ref);
    return ref;
}

bool pseDeleteFixedPoint(const FSRecordRefT& ref)
{
    if (ref.type == FS_ITEM_UGT_FIXED_POINT)
    {
        FSUgtFixedPointC old;
        // Loading comes first: a record that cannot be loaded is not deleted.
        return old.load(ref) && old.deleteStored();
    }
    FSFixedPointC old;
    return old.load(ref) && old.deleteStored();
}

FSRecordRefT pseStoreFixedPoint(std::uint8_t itemType, const char* pointId, const char* jobName, double easting,
                                double northing, double height, const char* code, const char* remark,
                                double secondHeight, const FSRecordRefT& replaced)
{
    FSStorageC* storage = FSStorageC::getInstance();
    // When no transaction begins here, the delete and the store still run, but neither commit nor
    // rollback is called.
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    // An invalid reference means nothing to replace and counts as deleted; a failed delete skips
    // the store.
    const bool deleted = !replaced.isValid() || pseDeleteFixedPoint(replaced);
    FSRecordRefT ref = FSRecordRefT::empty();
    if (deleted)
        ref = itemType == FS_ITEM_UGT_FIXED_POINT
                  ? recordFixedPointWithRemark(pointId, jobName, easting, northing, height, code, remark,
                                               secondHeight)
                  : recordFixedPoint(pointId, jobName, easting, northing, height, code);
    // A commit that fails is no stored point, and says so as a failed
    // store does.
    if (own && ref.isValid() && !storage->transaction(FSStorageC::TRANSACTION_COMMIT))
    {
        ref = FSRecordRefT::empty();
        IntMemoryFullDlgC box;
        box.run();
    }
    // The empty reference covers a failed delete, store and commit alike, so one rollback serves
    // all three.
    if (own && !ref.isValid())
        storage->transaction(FSStorageC::TRANSACTION_ROLLBACK);
    return ref;
}
