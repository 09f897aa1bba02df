#include "app/programs/cogo/CogoRecords.h"

#include "app/data/search/DamOverwriteDataDlgC.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"

namespace
{
constexpr unsigned short COGORECORDS_SERIAL = 76;
constexpr unsigned short COGORECORDS_JOB_TEXT = 913;
constexpr unsigned short COGORECORDS_PLANE_TEXT = 11463;
constexpr int COGORECORDS_MAX_POINTS = 2;

void cogoRecordsJob(char (&out)[DEV_SYS_TEXT_SIZE])
{
    if (devGetSysAscii(COGORECORDS_JOB_TEXT, out) != 0)
        out[0] = '\0';
}

bool cogoRecordsSerial()
{
    return devGetStatusOr(COGORECORDS_SERIAL, 0) != 0;
}

void cogoRecordsMemoryFull()
{
    IntMemoryFullDlgC box;
    box.run();
}
} // namespace

void cogoNarrow(const FixStringT& text, char (&out)[COGO_NARROW_SIZE])
{
    if (!text.toNarrow(out, sizeof out))
        out[0] = '\0';
    out[POINT_ID_MAX_LENGTH] = '\0';
}

void cogoStampRecord(FSFieldbookItemC& record)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    cogoRecordsJob(job);
    record.setJobName(job);
    record.setAppId(COGO_PROGRAM_CODE);
    record.setAppSubId(0);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}

bool cogoStoreEntry(FSFieldbookItemC& record)
{
    if (cogoRecordsSerial())
        return true;
    if (cogoWriteRecord(record))
        return true;
    cogoRecordsMemoryFull();
    return false;
}

bool cogoWriteRecord(FSFieldbookItemC& record)
{
    cogoStampRecord(record);
    return record.store();
}

bool cogoFindFixedPoint(const FixStringT& pointId, FSRecordRefT& found, FixStringT* jobName)
{
    found = FSRecordRefT::empty();
    char job[DEV_SYS_TEXT_SIZE] = {};
    cogoRecordsJob(job);
    if (jobName != nullptr)
        jobName->assignNarrow(job);
    char id[COGO_NARROW_SIZE] = {};
    cogoNarrow(pointId, id);
    // The id as it is: a "*" in it is a character, not a wildcard, so the
    // overwrite question can never delete another point.
    FSFixedPointIteratorC points;
    points.setUnflaggedOnly(1);
    if (!points.openExact(job, id) || points.getCount() <= 0)
        return false;
    points.getCurrentRef(found);
    return found.isValid();
}

bool cogoAskResult(const CogoFixedPointT* points, int count, FSRecordRefT* replaced)
{
    if (count < 0 || count > COGORECORDS_MAX_POINTS)
        return false;
    for (int i = 0; i < count; ++i)
        replaced[i] = FSRecordRefT::empty();
    // Refused before anything is asked or stored: such an id would be
    // stored as a point no search can tell apart from a pattern.
    for (int i = 0; i < count; ++i)
        if (!checkPointIdUsable(*points[i].id, true))
            return false;
    // Records going to the serial interface: nothing is deleted or stored
    // (the old fixed point stays); the caller says so.
    if (cogoRecordsSerial())
        return true;
    for (int i = 0; i < count; ++i)
    {
        // The same id twice is asked for (and replaced) once.
        if (i > 0 && points[i].id->equals(*points[0].id))
            continue;
        if (!cogoFindFixedPoint(*points[i].id, replaced[i], nullptr))
            continue;
        DamOverwriteDataDlgC question;
        if (question.run() != 1)
            return false;
    }
    return true;
}

bool cogoRecordTask(CogoTaskRecordsIC& records, const CogoFixedPointT* points, int count)
{
    FSRecordRefT replaced[COGORECORDS_MAX_POINTS] = {FSRecordRefT::empty(), FSRecordRefT::empty()};
    // Everything asked before anything is written, the entry included: a
    // declined question leaves the job as it was.
    if (!cogoAskResult(points, count, replaced))
        return false;
    if (cogoRecordsSerial())
        return true;
    return cogoWriteTask(records, points, replaced, count);
}

bool cogoWriteTask(CogoTaskRecordsIC& records, const CogoFixedPointT* points, const FSRecordRefT* replaced,
                   int count)
{
    if (count < 0 || count > COGORECORDS_MAX_POINTS)
        return false;
    char job[DEV_SYS_TEXT_SIZE] = {};
    cogoRecordsJob(job);
    // The entry, the old points' delete, the new points and the result in
    // one transaction: a failed write or a cut between two of them leaves
    // none of them and keeps the old points. The job's files are made and
    // attached before it begins (the fixed-point file only when a point is
    // stored).
    bool stored = true;
    bool boxShown = false;
    {
        FSWriteTransactionC whole = beginJobAction(count > 0);
        stored = records.storeEntry();
        for (int i = 0; i < count && stored; ++i)
            stored = !replaced[i].isValid() || pseDeleteFixedPoint(replaced[i]);
        for (int i = 0; i < count && stored; ++i)
        {
            char id[COGO_NARROW_SIZE] = {};
            cogoNarrow(*points[i].id, id);
            // The fixed point's own write shows its box when it fails.
            stored = recordFixedPoint(id, job, points[i].east, points[i].north, INVALID_DOUBLE,
                                      points[i].code != nullptr ? points[i].code : "")
                         .isValid();
            boxShown = !stored;
        }
        stored = stored && records.storeResult();
        // Not committed: rolled back as the block ends, before the box.
        stored = stored && whole.commit();
    }
    if (!stored && !boxShown)
        cogoRecordsMemoryFull();
    return stored;
}

bool cogoWritePlaneOffsetEntry(const FixStringT& id1, const FixStringT& id2, const FixStringT& id3,
                               const FixStringT& id4)
{
    FSCogoPlaneOffsetEnterC record;
    record.setPlanePointId1(CogoNarrowT(id1).text);
    record.setPlanePointId2(CogoNarrowT(id2).text);
    record.setPlanePointId3(CogoNarrowT(id3).text);
    record.setPointId(CogoNarrowT(id4).text);
    FixStringT label;
    label.loadText(COGORECORDS_PLANE_TEXT);
    record.setTaskLabel(CogoNarrowT(label).text);
    return cogoWriteRecord(record);
}

bool cogoWritePlaneOffsetResult(const FixStringT& resultId, const CoordPointC& foot, double distance)
{
    FSCogoPlaneOffsetResultC record;
    record.setPointId(CogoNarrowT(resultId).text);
    record.setEasting(foot.getEast());
    record.setNorthing(foot.getNorth());
    record.setHeight(foot.getHeight());
    record.setOffset(distance);
    return cogoWriteRecord(record);
}

namespace
{
// The plane method's records for the transaction.
class CogoPlaneOffsetRecordsC final : public CogoTaskRecordsIC
{
public:
    CogoPlaneOffsetRecordsC(const FixStringT& id1, const FixStringT& id2, const FixStringT& id3,
                            const FixStringT& id4, const FixStringT& resultId, const CoordPointC& foot,
                            double distance)
        : m_id1(id1), m_id2(id2), m_id3(id3), m_id4(id4), m_resultId(resultId), m_foot(foot), m_distance(distance)
    {
    }
    bool storeEntry() override { return cogoWritePlaneOffsetEntry(m_id1, m_id2, m_id3, m_id4); }
    bool storeResult() override { return cogoWritePlaneOffsetResult(m_resultId, m_foot, m_distance); }

private:
    const FixStringT& m_id1;
    const FixStringT& m_id2;
    const FixStringT& m_id3;
    const FixStringT& m_id4;
    const FixStringT& m_resultId;
    const CoordPointC& m_foot;
    double m_distance;
};
} // namespace

bool cogoRecordPlaneOffset(const FixStringT& id1, const FixStringT& id2, const FixStringT& id3, const FixStringT& id4,
                           const FixStringT& resultId, const CoordPointC& point4,
                           const CoordPointC& foot, double distance)
{
    CogoPlaneOffsetRecordsC records(id1, id2, id3, id4, resultId, foot, distance);
    // The fixed point lies at point 4's plan position without height, as
    // the plane method has always recorded it.
    const CogoFixedPointT point = {&resultId, point4.getEast(), point4.getNorth(), ""};
    return cogoRecordTask(records, &point, 1);
}
