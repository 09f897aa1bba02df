/*
 * Copies a reduced station between TraStationResultT and its storage record, in both directions.
 * store builds a fresh record on each call, so storing twice leaves two, while load picks the
 * first or the newest one through traFindRecord. Both pass the points through the two helpers,
 * which convert between the fixed strings used here and the narrow text of the record.
 */
#include "app/programs/traverse/traverse/TraStationResultT.h"

#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/storage/FSTraPointC.h"
#include "app/storage/FSTraStationInfoC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr std::uint8_t TRARESULT_PROGRAM_CODE = 89;
constexpr unsigned short TRARESULT_JOB = 913;

FSTraPointC traResultPoint(const TraPointC& point)
{
    return FSTraPointC(TraRecordTextT(point.getName()).buffer, point.getX(), point.getY(), point.getHeight(),
                       point.getSourceItemType(), point.getMarkHeight(), TraRecordTextT(point.getCode()).buffer);
}

// The two point types order their constructor arguments differently: the point flag goes last
// here, but before the target height in traResultPoint, so the two calls must not be copied from
// one another.
TraPointC traResultPointOf(const FSTraPointC& stored)
{
    FixStringT id;
    id.assignNarrow(stored.getPointId());
    FixStringT code;
    code.assignNarrow(stored.getText());
    return TraPointC(id, stored.getEasting(), stored.getNorthing(), stored.getHeight(), stored.getTargetHeight(), code,
                     stored.getPointFlag());
}
} // namespace

int TraStationResultT::store() const
{
    FSTraStationInfoC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(TRARESULT_PROGRAM_CODE);
    record.setTraverseAngle(angle);
    record.setDistance(true, backsightDistance);
    record.setDistance(false, foresightDistance);
    record.setHeight(true, backsightHeightDiff);
    record.setHeight(false, foresightHeightDiff);
    record.setPoint(FSTraStationInfoC::STATION, traResultPoint(stationPoint));
    record.setPoint(FSTraStationInfoC::BACKSIGHT, traResultPoint(backsightPoint));
    record.setPoint(FSTraStationInfoC::FORESIGHT, traResultPoint(foresightPoint));
    char job[DEV_SYS_TEXT_SIZE] = {};
    // Without a job nothing is stored, and the caller must not take the
    // station for a stored one.
    if (devGetSysAscii(TRARESULT_JOB, job) != 0)
        return 0;
    record.setJobName(job);
    return record.store() ? 1 : 0;
}

bool TraStationResultT::load(bool newest)
{
    const FSRecordRefT ref = traFindRecord(FS_ITEM_TRAVERSE_STATION, newest);
    if (!ref.isValid())
        return false;
    FSTraStationInfoC record;
    // A record that is there but does not load still answers true, because the answer tells
    // whether the job holds a station, not whether the members were filled.
    if (!record.load(ref))
        return true;
    angle = record.getTraverseAngle();
    backsightDistance = record.getDistance(true);
    foresightDistance = record.getDistance(false);
    backsightHeightDiff = record.getHeight(true);
    foresightHeightDiff = record.getHeight(false);
    // One point serves for the three reads; a member is overwritten only when getPoint succeeds,
    // so a point missing from the record keeps its former value.
    FSTraPointC point;
    if (record.getPoint(FSTraStationInfoC::BACKSIGHT, point))
        backsightPoint = traResultPointOf(point);
    if (record.getPoint(FSTraStationInfoC::FORESIGHT, point))
        foresightPoint = traResultPointOf(point);
    if (record.getPoint(FSTraStationInfoC::STATION, point))
        stationPoint = traResultPointOf(point);
    return true;
}
