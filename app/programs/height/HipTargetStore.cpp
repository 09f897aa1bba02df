/*
 * Gathers the point id, code, coordinates, job name and current time into one record and stores
 * it, moving the caller's point id on along the way.
 */
#include "app/programs/height/HipTargetStore.h"

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/PointIds.h"
#include "app/storage/FSHipTargetC.h"

namespace
{
constexpr unsigned short HIPSTORE_JOB_TEXT = 913;
} // namespace

bool storeHipTarget(FixStringT& pointId, const FixStringT* code, double easting, double northing, double height,
                    std::uint8_t appId)
{
    FSHipTargetC record;
    char text[64] = {};
    pointId.toNarrow(text, POINT_ID_MAX_LENGTH + 1);
    record.setPointId(text);
    if (code != nullptr)
    {
        // The buffer still holds the point id, so it is emptied before the code is read into it.
        text[0] = '\0';
        code->toNarrow(text, sizeof text);
        record.setCode(text);
    }
    // Must follow the toNarrow() above: the record takes the id as it was passed in, and the
    // caller gets the next one.
    incrementPointIdString(pointId, false);
    record.setEasting(easting);
    record.setNorthing(northing);
    record.setHeight(height);
    char job[DEV_SYS_TEXT_SIZE] = {};
    // A failed read leaves the job name empty; the record is still stored.
    if (devGetSysAscii(HIPSTORE_JOB_TEXT, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
    record.setAppId(appId);
    record.setAppSubId(0);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
    return record.store();
}
