/*
 * Turns the measuring run's records into calls of the record writers: narrow texts are widened,
 * the numbers are gathered in an array in the order the writer takes them, and the job name is
 * passed on. Each function hands the writer a local record reference and reports success by
 * whether that reference is valid afterwards. Nothing is kept between calls.
 */
#include "app/programs/traverse/setsofangles/SoaJobRecords.h"

#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"

namespace
{
FixStringT soaJobText(const char* narrow)
{
    FixStringT text;
    text.assignNarrow(narrow);
    return text;
}
} // namespace

bool soaWritePointing(const FixStringT& jobName, const FSSoaMeasC& p)
{
    const double values[6] = {p.m_angle1, p.m_angle2, p.m_angle3, p.m_angle4, p.m_value5, p.m_value6};
    FSRecordRefT ref;
    storeSetsMeasurement(ref, jobName, soaJobText(p.m_id1), soaJobText(p.m_id2), p.m_set, p.m_number2, p.m_number3,
                         values);
    return ref.isValid();
}

bool soaWriteCycleResult(const FixStringT& jobName, const FSSoaResultForCycleC& r)
{
    const double values[12] = {r.m_value1, r.m_value2, r.m_value3, r.m_value4,  r.m_value5,  r.m_value6,
                               r.m_value7, r.m_value8, r.m_value9, r.m_value10, r.m_value11, r.m_value12};
    FSRecordRefT ref;
    storeSetsCycleResult(ref, jobName, soaJobText(r.m_id), r.m_cycle, r.m_number2, values);
    // The reference is the sole sign of failure used here, so callers must look at the result
    // before going on.
    return ref.isValid();
}

bool soaWriteTargetResult(const FixStringT& jobName, const FSSoaResultC& r)
{
    // The writer takes the target before the station and stores values[7],
    // values[6], values[0] to values[5] into results 1 to 8.
    double values[8];
    values[7] = r.m_result1;
    values[6] = r.m_result2;
    values[0] = r.m_result3;
    values[1] = r.m_result4;
    values[2] = r.m_result5;
    values[3] = r.m_result6;
    values[4] = r.m_result7;
    values[5] = r.m_result8;
    FSRecordRefT ref;
    // m_id2 goes in before m_id1, the reverse of soaWritePointing; both are texts, so the compiler
    // would accept a swap.
    storeSetsResult(ref, jobName, soaJobText(r.m_id2), soaJobText(r.m_id1), values);
    return ref.isValid();
}
