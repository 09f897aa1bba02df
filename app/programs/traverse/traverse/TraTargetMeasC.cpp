#include "app/programs/traverse/traverse/TraTargetMeasC.h"

#include "app/services/JobRecordQueries.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
bool traTargetLoad(const TraTargetMeasC& target, FSMeasurementC& measurement)
{
    return target.isHeld() && measurement.load(target.getRef());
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
    if (traTargetLoad(*this, measurement))
        deleted = deleteMeasurementWithCode(measurement) == 0;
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
