#include "app/data/search/PseStoreFixedPoint.h"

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

FSRecordRefT pseStoreFixedPoint(std::uint8_t itemType, const char* pointId, const char* jobName, double easting,
                                double northing, double height, const char* code, const char* remark,
                                double secondHeight, const FSRecordRefT& replaced)
{
    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool deleted = true;
    if (replaced.isValid())
    {
        if (replaced.type == FS_ITEM_UGT_FIXED_POINT)
        {
            FSUgtFixedPointC old;
            deleted = old.load(replaced);
            if (deleted)
                old.deleteStored();
        }
        else
        {
            FSFixedPointC old;
            deleted = old.load(replaced);
            if (deleted)
                old.deleteStored();
        }
    }
    FSRecordRefT ref = FSRecordRefT::empty();
    if (deleted)
        ref = itemType == FS_ITEM_UGT_FIXED_POINT
                  ? recordFixedPointWithRemark(pointId, jobName, easting, northing, height, code, remark,
                                               secondHeight)
                  : recordFixedPoint(pointId, jobName, easting, northing, height, code);
    if (own)
        storage->transaction(ref.isValid() ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    return ref;
}
