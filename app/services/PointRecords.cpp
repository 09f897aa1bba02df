/*
 * Reads a point record of any of seven item types and returns its data in one common form. A
 * loader suited to the type fills an intermediate structure, and only after success is this copied
 * to the outputs the caller asked for. Measurements can also be held to a usability test, which is
 * offered separately for callers that need only the yes or no.
 */
#include "app/services/PointRecords.h"

#include <cstring>

#include "app/framework/TimeStampT.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSHipTargetC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStationC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUgtFixedPointC.h"
#include "app/storage/FSUgtTargetPointC.h"

namespace
{
// Size of the id and code buffers, terminator included.
const std::size_t POINT_RECORDS_TEXT_SIZE = 18;

// What one point record gives.
struct PointRecordT
{
    // The two text pointers are borrowed from the loaded record and are valid only as long as it
    // is. They start as empty texts, not null.
    const char* pointId = "";
    double easting = 0.0;
    double northing = 0.0;
    double height = 0.0;
    TimeStampT timeStamp;
    const char* code = "";
};

// Works for any record type with these five getters; the time stamp is left to the callers because
// not every type supplies one here.
template <class RecordT>
void pointRecordsTake(RecordT& record, PointRecordT& point)
{
    point.pointId = record.getPointId();
    point.easting = record.getEasting();
    point.northing = record.getNorthing();
    point.height = record.getHeight();
    point.code = record.getCode();
}

void pointRecordsCopy(char* to, const char* from)
{
    if (to == nullptr)
        return;
    // strncpy fills the rest with zeros, so even "A1" writes all 18 bytes and the caller's buffer
    // must be that large.
    std::strncpy(to, from != nullptr ? from : "", POINT_RECORDS_TEXT_SIZE - 1);
    to[POINT_RECORDS_TEXT_SIZE - 1] = '\0';
}

// For records that carry their own time stamp.
template <class RecordT>
bool pointRecordsLoadFieldbook(const FSRecordRefT& ref, RecordT& record, PointRecordT& point)
{
    if (!record.load(ref))
        return false;
    pointRecordsTake(record, point);
    point.timeStamp = record.getTimeStamp();
    return true;
}

// For fixed points, which are given an invalid time stamp.
template <class RecordT>
bool pointRecordsLoadFixed(const FSRecordRefT& ref, RecordT& record, PointRecordT& point)
{
    if (!record.load(ref))
        return false;
    pointRecordsTake(record, point);
    point.timeStamp = TimeStampT(TIME_INVALID);
    return true;
}
} // namespace

// On false, no output has been written. Each output pointer may be null if the value is not
// wanted.
bool readPointRecord(const FSRecordRefT& ref, char* pointId, double* easting, double* northing, double* height,
                     TimeStampT* timeStamp, char* code, std::int32_t* coordSource, bool usableOnly)
{
    if (!ref.isValid())
        return false;
    PointRecordT point;
    // The records live until the outputs are copied.
    FSStationC station;
    FSOrientationTargetPointC target;
    FSMeasurementC measurement;
    FSFixedPointC fixed;
    FSUgtTargetPointC miningTarget;
    FSUgtFixedPointC miningFixed;
    FSHipTargetC hidden;
    bool read = false;
    switch (ref.type)
    {
    case FS_ITEM_STATION:
        read = pointRecordsLoadFieldbook(ref, station, point);
        break;
    case FS_ITEM_ORIENTATION_TARGET:
        read = pointRecordsLoadFieldbook(ref, target, point);
        break;
    case FS_ITEM_MEASUREMENT:
        // The load comes first because the usability test examines the loaded data. usableOnly
        // affects measurements alone; the other types ignore it.
        read = measurement.load(ref) && (!usableOnly || isMeasurementUsableAsPoint(measurement) != 0);
        if (read)
        {
            point.pointId = measurement.getPointId();
            point.easting = measurement.getEasting();
            point.northing = measurement.getNorthing();
            point.height = measurement.getHeight();
            point.timeStamp = measurement.getTimeStamp();
            point.code = "";
        }
        break;
    case FS_ITEM_FIXED_POINT:
        read = pointRecordsLoadFixed(ref, fixed, point);
        break;
    case FS_ITEM_UGT_TARGET_POINT:
        read = pointRecordsLoadFieldbook(ref, miningTarget, point);
        break;
    case FS_ITEM_UGT_FIXED_POINT:
        read = pointRecordsLoadFixed(ref, miningFixed, point);
        break;
    case FS_ITEM_HIDDEN_POINT_TARGET:
        read = pointRecordsLoadFieldbook(ref, hidden, point);
        break;
    // An unknown type leaves read false and the call fails.
    default:
        break;
    }
    if (!read)
        return false;
    pointRecordsCopy(pointId, point.pointId);
    pointRecordsCopy(code, point.code);
    if (easting != nullptr)
        *easting = point.easting;
    if (northing != nullptr)
        *northing = point.northing;
    if (height != nullptr)
        *height = point.height;
    if (timeStamp != nullptr)
        *timeStamp = point.timeStamp;
    // Derived from the item type alone, not from the record's contents.
    if (coordSource != nullptr)
        getCoordSourceOfItemType(ref.type, *coordSource);
    return true;
}

// Applies the same test as readPointRecord with usableOnly, but returns no data. Another item type
// is turned away before any load.
bool readMeasurementRecord(const FSRecordRefT& ref)
{
    if (!ref.isValid() || ref.type != FS_ITEM_MEASUREMENT)
        return false;
    FSMeasurementC measurement;
    return measurement.load(ref) && isMeasurementUsableAsPoint(measurement) != 0;
}
