/*
 * Writes the program's two kinds of job record, the offsets of a measured point and a stake-out.
 * Each public function fills in its own values, then repStore adds the common header and turns the
 * outcome into a RepStoreT.
 */
#include "app/programs/reference/plane/RepRecords.h"

#include "app/framework/DevFacade.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSRefPlaneResultC.h"

namespace
{
constexpr unsigned short REPRECORDS_SERIAL = 76;
constexpr unsigned short REPRECORDS_JOB_TEXT = 913;

// The status check comes first, so with serial output the record is neither completed nor stored.
RepStoreT repStore(FSFieldbookItemC& record)
{
    if (devGetStatusOr(REPRECORDS_SERIAL, 0) != 0)
        return REP_STORE_SERIAL;
    char job[DEV_SYS_TEXT_SIZE] = {};
    // An unreadable job name does not stop the record; it goes on with an empty one.
    if (devGetSysAscii(REPRECORDS_JOB_TEXT, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
    record.setAppId(RefPlaneStateT::PROGRAM_CODE);
    record.setAppSubId(0);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
    if (record.store())
        return REP_STORED;
    IntMemoryFullDlgC box;
    box.run();
    return REP_STORE_FAILED;
}
} // namespace

RepStoreT storeRefPlaneResult(const char* pointId, double d, double y, double x, const RLICoordPointC& foot)
{
    FSRefPlaneResultC record;
    record.setPointId(pointId);
    // Values 1 to 6 are d, y, x and the foot's easting, northing and height; the numbering fixes
    // their meaning.
    record.setValue1(d);
    record.setValue2(y);
    record.setValue3(x);
    record.setValue4(foot.easting);
    record.setValue5(foot.northing);
    record.setValue6(foot.height);
    return repStore(record);
}

RepStoreT storeRefPlaneStakeout(const char* pointId, double targetHeight, double reflectorHeight,
                                double distanceDifference, double heightDifference, double angleToTurn)
{
    FSCOGOStoResultC record;
    record.setPointId(pointId);
    // Mind the names: the target's height is the record's design height, and the reflector height
    // its target height.
    record.setDesignHeight(targetHeight);
    record.setTargetHeight(reflectorHeight);
    record.setDistanceDifference(distanceDifference);
    record.setHeightDifference(heightDifference);
    record.setAngleDifference(angleToTurn);
    return repStore(record);
}
