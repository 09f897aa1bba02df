#include "app/programs/traverse/traverse/TraTargetMeasC.h"

#include <cstring>

#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSReadWatchC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr std::uint8_t TRATARGET_PROGRAM_CODE = 89;
constexpr std::uint8_t TRATARGET_ORIENTATION_SUB_ID = 6;

bool traTargetLoad(const TraTargetMeasC& target, FSMeasurementC& measurement)
{
    return target.isHeld() && measurement.load(target.getRef());
}

// A station's first backsight is stored after the orientation it sets (the
// target, then the result, then the measurement, in one transaction), so
// the orientation is the nearest before it, with its target right before
// that, and no measurement of the station before lies between. Deleted
// with the measurement: the next first backsight writes its own, and no
// record of an earlier station is taken. True when there is none to go.
bool traTargetDeleteOrientation(FSMeasurementC& measurement)
{
    if (measurement.getAppId() != TRATARGET_PROGRAM_CODE ||
        measurement.getAppSubId() != TRATARGET_ORIENTATION_SUB_ID || measurement.getPurpose() != 1)
        return true;
    FSRecordRefT orientationRef;
    FSOrientationResultC orientation;
    if (!measurement.findPrecedingRecord(FS_ITEM_ORIENTATION_RESULT, orientationRef, true) ||
        !orientation.load(orientationRef) || orientation.getAppId() != TRATARGET_PROGRAM_CODE ||
        orientation.getAppSubId() != TRATARGET_ORIENTATION_SUB_ID ||
        std::strcmp(orientation.getPointId(), measurement.getPointId()) != 0)
        return true;
    FSRecordRefT before;
    if (measurement.findPrecedingRecord(FS_ITEM_MEASUREMENT, before, true) && before.rowId() > orientationRef.rowId())
        return true;
    FSRecordRefT targetRef;
    FSOrientationTargetPointC target;
    const bool withTarget = orientation.findPrecedingRecord(FS_ITEM_ORIENTATION_TARGET, targetRef, true) &&
                            (!before.isValid() || targetRef.rowId() > before.rowId()) && target.load(targetRef) &&
                            target.getAppId() == TRATARGET_PROGRAM_CODE &&
                            std::strcmp(target.getPointId(), orientation.getPointId()) == 0;
    return orientation.deleteStored() && (!withTarget || target.deleteStored());
}
} // namespace

bool TraTargetMeasC::exists() const
{
    FSMeasurementC measurement;
    return traTargetLoad(*this, measurement);
}

double TraTargetMeasC::getHz() const
{
    FSMeasurementC measurement;
    return traTargetLoad(*this, measurement) ? measurement.getHz() : INVALID_DOUBLE;
}

double TraTargetMeasC::getHorizontalDistance() const
{
    FSMeasurementC measurement;
    return traTargetLoad(*this, measurement) ? measurement.getHorizontalDistance() : INVALID_DOUBLE;
}

double TraTargetMeasC::getHeightDifference() const
{
    FSMeasurementC measurement;
    return traTargetLoad(*this, measurement) ? measurement.getHeightDifference() : INVALID_DOUBLE;
}

bool TraTargetMeasC::hasDistance() const
{
    FSMeasurementC measurement;
    return traTargetLoad(*this, measurement) && measurement.hasDistance();
}

FixStringT TraTargetMeasC::getPointId() const
{
    FSMeasurementC measurement;
    FixStringT id;
    if (traTargetLoad(*this, measurement))
        id.assignNarrow(measurement.getPointId());
    return id;
}

FSRecordRefT TraTargetMeasC::getCodingRef() const
{
    FSMeasurementC measurement;
    FSRecordRefT ref = FSRecordRefT::empty();
    if (traTargetLoad(*this, measurement))
        measurement.getLinkedRef(ref);
    return ref;
}

bool TraTargetMeasC::deleteStored()
{
    FSMeasurementC measurement;
    bool deleted = true;
    // A measurement (or its orientation) that could not be read may be
    // there still: that is a failed delete, never one with nothing to do.
    const FSReadWatchC watch;
    if (traTargetLoad(*this, measurement))
    {
        // The measurement, its coding and (a first backsight) its
        // orientation: all or none (inside a caller's transaction, the
        // caller's commit decides).
        FSWriteTransactionC whole(nullptr, {});
        deleted = traTargetDeleteOrientation(measurement) && deleteMeasurementWithCode(measurement) == 0 &&
                  !watch.failed() && whole.commit();
    }
    else if (isHeld() && watch.failed())
    {
        deleted = false;
    }
    // A measurement that stays in the job stays held: measuring the target
    // again deletes it then, and no second one is left beside it.
    if (deleted)
        m_ref = FSRecordRefT::empty();
    return deleted;
}

bool TraTargetMeasC::takeLastMeasurement()
{
    m_ref = findLastMeasurementRef();
    return isHeld() && m_ref.type == FS_ITEM_MEASUREMENT && exists();
}
