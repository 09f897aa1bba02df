#include "app/services/ProgramRecordWriters.h"

#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/storage/FSCssPTC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSProjectionResultC.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaTgInfoC.h"
#include "app/storage/FSStakeoutHeightC.h"
#include "app/storage/FSStakeoutHeightResultC.h"
#include "app/storage/FSStoResultC.h"

namespace
{
const unsigned short PROGRAM_WRITERS_JOB_TEXT = 913;
const std::uint8_t PROGRAM_WRITERS_STAKEOUT_HEIGHT_APP = 126;
const std::uint8_t PROGRAM_WRITERS_PROJECTION_APP = 127;

// An 8-bit text of at most 16 characters ("" when it does not fit 8 bits).
struct WriterTextT
{
    explicit WriterTextT(const FixStringT& text)
    {
        char buffer[64] = {};
        if (!text.toNarrow(buffer, sizeof buffer))
            buffer[0] = '\0';
        // Cut to the record's text size, always ended.
        const std::size_t n = strnlen(buffer, sizeof value - 1);
        std::memcpy(value, buffer, n);
        value[n] = '\0';
    }
    char value[FS_TEXT_CAPACITY] = {};
};

// A job name as given: a name beyond 16 characters must not be cut into
// another job's name (the record refuses it).
struct WriterJobT
{
    explicit WriterJobT(const FixStringT& text)
    {
        if (!text.toNarrow(value, sizeof value))
            value[0] = '\0';
    }
    char value[64] = {};
};

void programWritersCopy(char (&to)[FS_TEXT_CAPACITY], const FixStringT& from)
{
    std::memcpy(to, WriterTextT(from).value, sizeof to);
}

TimeStampT programWritersNow()
{
    TimeStampT stamp;
    makeCurrentTimeStamp(stamp);
    return stamp;
}

// Stores the record; the memory box when that fails. out is the record's
// reference either way.
FSRecordRefT& programWritersStore(FSItemC& record, FSRecordRefT& out)
{
    if (!record.store())
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    out = record.getRecordRef();
    return out;
}

// The measurement-job records take the current job.
void programWritersCurrentJob(FSFieldbookItemC& record)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(PROGRAM_WRITERS_JOB_TEXT, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
}
} // namespace

FSRecordRefT& storePrincipalPoint(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName,
                                  std::int32_t elementKind, double a, double b, double c, std::int16_t number)
{
    FSPrincipalPTC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setValue1(c);
    record.setValue2(b);
    record.setValue3(a);
    record.setNumber(number);
    record.setElementKind(elementKind);
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeIpStakeoutResult(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName, double a,
                                    double b, double c, const FixStringT& remark)
{
    FSStoResultC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setValue1(b);
    record.setValue2(a);
    record.setValue3(c);
    record.setRemark(WriterTextT(remark).value);
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeCrossSectionPoint(FSRecordRefT& out, const FixStringT& pointId, const FixStringT& jobName,
                                     double a, const FixStringT& text)
{
    FSCssPTC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setValue(a);
    record.setSecondText(WriterTextT(text).value);
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeSetsStationInfo(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& stationId,
                                   double a, std::int32_t i, std::int32_t j, std::int16_t s, double b)
{
    FSSoaStnInfoC record;
    programWritersCopy(record.m_stationId, stationId);
    record.m_value1 = a;
    record.m_count1 = i;
    record.m_count2 = j;
    record.m_number = s;
    record.m_value2 = b;
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeSetsTargetInfo(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& firstId,
                                  const FixStringT& secondId, double a, std::int32_t i)
{
    FSSoaTgInfoC record;
    programWritersCopy(record.m_id1, firstId);
    programWritersCopy(record.m_id2, secondId);
    record.m_value = a;
    record.m_number = i;
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeSetsMeasurement(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& firstId,
                                   const FixStringT& secondId, std::int32_t i, std::int16_t s, std::int16_t u,
                                   const double (&values)[6])
{
    FSSoaMeasC record;
    programWritersCopy(record.m_id1, firstId);
    programWritersCopy(record.m_id2, secondId);
    record.m_set = i;
    record.m_number2 = s;
    record.m_number3 = u;
    record.m_angle1 = values[0];
    record.m_angle2 = values[1];
    record.m_angle3 = values[2];
    record.m_angle4 = values[3];
    record.m_value5 = values[4];
    record.m_value6 = values[5];
    record.setOwnJobName(WriterJobT(jobName).value);
    record.setTimeStamp(programWritersNow());
    return programWritersStore(record, out);
}

FSRecordRefT& storeSetsResult(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& secondId,
                              const FixStringT& firstId, const double (&values)[8])
{
    // The key text is the third argument, the second text the second one;
    // the doubles h and g come before a to f.
    FSSoaResultC record;
    programWritersCopy(record.m_id1, firstId);
    record.m_result1 = values[7];
    record.m_result2 = values[6];
    record.m_result3 = values[0];
    record.m_result4 = values[1];
    record.m_result5 = values[2];
    record.m_result6 = values[3];
    record.m_result7 = values[4];
    record.m_result8 = values[5];
    programWritersCopy(record.m_id2, secondId);
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeSetsCycleResult(FSRecordRefT& out, const FixStringT& jobName, const FixStringT& id, std::int32_t i,
                                   std::int32_t j, const double (&values)[12])
{
    FSSoaResultForCycleC record;
    record.m_cycle = i;
    programWritersCopy(record.m_id, id);
    record.m_number2 = j;
    double* fields[12] = {&record.m_value1, &record.m_value2, &record.m_value3,  &record.m_value4,
                          &record.m_value5, &record.m_value6, &record.m_value7,  &record.m_value8,
                          &record.m_value9, &record.m_value10, &record.m_value11, &record.m_value12};
    for (int k = 0; k < 12; ++k)
        *fields[k] = values[k];
    record.setOwnJobName(WriterJobT(jobName).value);
    return programWritersStore(record, out);
}

FSRecordRefT& storeStakeoutHeight(FSRecordRefT& out, const FixStringT& pointId, double a, double b)
{
    FSStakeoutHeightC record;
    record.setFirstValue(b);
    record.setSecondValue(a);
    record.setPointId(WriterTextT(pointId).value);
    programWritersCurrentJob(record);
    return programWritersStore(record, out);
}

FSRecordRefT& storeStakeoutHeightResult(FSRecordRefT& out, const FixStringT& pointId, double a)
{
    FSStakeoutHeightResultC record;
    record.setResultValue(a);
    record.setPointId(WriterTextT(pointId).value);
    record.setTimeStamp(programWritersNow());
    record.setAppId(PROGRAM_WRITERS_STAKEOUT_HEIGHT_APP);
    programWritersCurrentJob(record);
    return programWritersStore(record, out);
}

FSRecordRefT& storeProjectionGivenPoint(FSRecordRefT& out, const FixStringT& pointId, double a, double b, double c)
{
    FSProjectionGivenPointC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setEasting(b);
    record.setNorthing(a);
    record.setHeight(c);
    record.setTimeStamp(programWritersNow());
    record.setAppId(PROGRAM_WRITERS_PROJECTION_APP);
    programWritersCurrentJob(record);
    return programWritersStore(record, out);
}

FSRecordRefT& storeProjectionPoint(FSRecordRefT& out, const FixStringT& pointId, double a, double b, double c)
{
    FSProjectionProPointC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setEasting(b);
    record.setNorthing(a);
    record.setHeight(c);
    record.setTimeStamp(programWritersNow());
    record.setAppId(PROGRAM_WRITERS_PROJECTION_APP);
    programWritersCurrentJob(record);
    return programWritersStore(record, out);
}

FSRecordRefT& storeProjectionResult(FSRecordRefT& out, const FixStringT& pointId, const double (&values)[6])
{
    FSProjectionResultC record;
    record.setPointId(WriterTextT(pointId).value);
    record.setFootEasting(values[1]);
    record.setFootNorthing(values[0]);
    record.setFootHeight(values[2]);
    record.setAlong(values[3]);
    record.setOffset(values[4]);
    record.setHeightDifference(values[5]);
    record.setTimeStamp(programWritersNow());
    record.setAppId(PROGRAM_WRITERS_PROJECTION_APP);
    programWritersCurrentJob(record);
    return programWritersStore(record, out);
}
