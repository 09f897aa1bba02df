#include "app/programs/height/OcnPlaneOffsetDataC.h"

#include <cmath>
#include <cstring>

#include "app/data/manager/DamOverwriteDataDlgC.h"
#include "app/data/search/PseStoreFixedPoint.h"
#include "app/framework/DevFacade.h"
#include "app/services/COGOBadCrdDlgC.h"
#include "app/services/CheckCal1DlgC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "app/storage/FSCogoPlaneOffsetEnterC.h"
#include "app/storage/FSCogoPlaneOffsetResultC.h"
#include "app/storage/FSFieldbookItemC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short OCNPLANE_TARGET_E = 81;
constexpr unsigned short OCNPLANE_TARGET_N = 82;
constexpr unsigned short OCNPLANE_TARGET_H = 83;
constexpr unsigned short OCNPLANE_SERIAL = 76;
constexpr unsigned short OCNPLANE_JOB_TEXT = 913;
constexpr std::size_t OCNPLANE_NARROW = 64;

// Two points coincide: the first has a plan position and a height and the
// second lies within the tolerance of it in plan and in height.
bool ocnPlaneSame(const CoordPointC& a, const CoordPointC& b, double tolerance)
{
    if (!isValidDouble(a.getEast()) || !isValidDouble(a.getNorth()) || !isValidDouble(a.getHeight()))
        return false;
    const double de = b.getEast() - a.getEast();
    const double dn = b.getNorth() - a.getNorth();
    return std::sqrt(de * de + dn * dn) < tolerance && std::fabs(b.getHeight() - a.getHeight()) < tolerance;
}

bool ocnPlaneComplete(const CoordPointC& p)
{
    return isValidDouble(p.getEast()) && isValidDouble(p.getNorth()) && isValidDouble(p.getHeight());
}

// The narrow form of a text, cut to the record's 16 characters.
void ocnPlaneNarrow(const FixStringT& text, char (&out)[OCNPLANE_NARROW])
{
    if (!text.toNarrow(out, sizeof out))
        out[0] = '\0';
    out[POINT_ID_MAX_LENGTH] = '\0';
}

void ocnPlaneJobName(char (&out)[DEV_SYS_TEXT_SIZE])
{
    if (devGetSysAscii(OCNPLANE_JOB_TEXT, out) != 0)
        out[0] = '\0';
}

// Program code, sub-code 0, no flag, the current job and time.
void ocnPlaneStamp(FSFieldbookItemC& record)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    ocnPlaneJobName(job);
    record.setJobName(job);
    record.setAppId(OcnPlaneOffsetDataC::PROGRAM_CODE);
    record.setAppSubId(0);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}
} // namespace

OcnPlaneOffsetDataC::OcnPlaneOffsetDataC() : m_distance(INVALID_DOUBLE)
{}

CoordPointC& OcnPlaneOffsetDataC::point(int number)
{
    return number >= 1 && number <= POINT_COUNT ? m_points[number - 1] : m_result;
}

FixStringT& OcnPlaneOffsetDataC::pointId(int number)
{
    return number >= 1 && number <= POINT_COUNT ? m_ids[number - 1] : m_resultId;
}

bool OcnPlaneOffsetDataC::takeMeasuredPoint(int number)
{
    if (number < 1 || number > POINT_COUNT)
        return false;
    double display = 0.0;
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    // Read as they are: a missing value is caught by the check below.
    devGetSysValue(OCNPLANE_TARGET_E, VALUE_CURRENT, display, easting);
    devGetSysValue(OCNPLANE_TARGET_N, VALUE_CURRENT, display, northing);
    devGetSysValue(OCNPLANE_TARGET_H, VALUE_CURRENT, display, height);
    const bool complete = checkPointCoordinates(easting, northing, height);
    CoordPointC& target = m_points[number - 1];
    target.setEast(easting);
    target.setNorth(northing);
    target.setHeight(height);
    target.setTag(SOURCE_MEASURED);
    return complete;
}

bool OcnPlaneOffsetDataC::checkPointCoordinates(double& easting, double& northing, double& height)
{
    if (isValidDouble(easting) && isValidDouble(northing) && isValidDouble(height))
        return true;
    easting = INVALID_DOUBLE;
    northing = INVALID_DOUBLE;
    height = INVALID_DOUBLE;
    devBeepAlarm();
    return false;
}

bool OcnPlaneOffsetDataC::setInputPoint(int number, double easting, double northing, double height,
                                        std::int32_t source)
{
    if (number < 1 || number > POINT_COUNT)
        return false;
    CoordPointC& point = m_points[number - 1];
    point.setEast(easting);
    point.setNorth(northing);
    point.setHeight(height);
    point.setTag(source);
    return true;
}

bool OcnPlaneOffsetDataC::compute()
{
    m_result.setEast(INVALID_DOUBLE);
    m_result.setNorth(INVALID_DOUBLE);
    for (const CoordPointC& point : m_points)
        if (!ocnPlaneComplete(point))
            return false;
    const CoordPointC& a = m_points[0];
    const CoordPointC& b = m_points[1];
    const CoordPointC& c = m_points[2];
    const CoordPointC& p = m_points[3];
    const double uE = b.getEast() - a.getEast();
    const double uN = b.getNorth() - a.getNorth();
    const double uH = b.getHeight() - a.getHeight();
    const double vE = c.getEast() - a.getEast();
    const double vN = c.getNorth() - a.getNorth();
    const double vH = c.getHeight() - a.getHeight();
    // n = v x u in the order (E, N, H).
    const double nE = uH * vN - vH * uN;
    const double nN = vH * uE - uH * vE;
    const double nH = vE * uN - uE * vN;
    const double squared = nH * nH + nE * nE + nN * nN;
    const double length = std::sqrt(squared);
    double w = 0.0;
    // Ties go to northing, then easting.
    if (std::fabs(nN) >= std::fabs(nE) && std::fabs(nN) >= std::fabs(nH))
    {
        m_axis = CoordPointC(/*north*/ 1.0, /*east*/ 0.0, 0.0, 0);
        w = 0.5 * (vE * uH - vH * uE) * (2.0 * nN) * length;
    }
    else if (std::fabs(nE) >= std::fabs(nN) && std::fabs(nE) >= std::fabs(nH))
    {
        m_axis = CoordPointC(/*north*/ 0.0, /*east*/ 1.0, 0.0, 0);
        w = 0.5 * (uN * vH - vN * uH) * (2.0 * nE) * length;
    }
    else
    {
        m_axis = CoordPointC(/*north*/ 0.0, /*east*/ 0.0, 1.0, 0);
        w = 0.5 * (uN * vE - vN * uE) * (2.0 * nH) * length;
    }
    m_lastTest = w;
    if (w > -PLANE_LIMIT && w < PLANE_LIMIT)
        return false;
    const double dE = p.getEast() - a.getEast();
    const double dN = p.getNorth() - a.getNorth();
    const double dH = p.getHeight() - a.getHeight();
    const double t = -(dH * nH + dE * nE + dN * nN) / squared;
    const double fE = p.getEast() + t * nE;
    const double fN = p.getNorth() + t * nN;
    const double fH = p.getHeight() + t * nH;
    const double rE = p.getEast() - fE;
    const double rN = p.getNorth() - fN;
    const double rH = p.getHeight() - fH;
    m_result.setEast(fE);
    m_result.setNorth(fN);
    m_result.setHeight(fH);
    m_distance = std::sqrt(rH * rH + rE * rE + rN * rN);
    return true;
}

bool OcnPlaneOffsetDataC::areAllPointsIdentical() const
{
    static constexpr int PAIRS[5][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}};
    for (const auto& pair : PAIRS)
    {
        const CoordPointC& a = m_points[pair[0]];
        const CoordPointC& b = m_points[pair[1]];
        if (!(std::fabs(a.getEast() - b.getEast()) < SAME_POINT) ||
            !(std::fabs(a.getNorth() - b.getNorth()) < SAME_POINT) ||
            !(std::fabs(a.getHeight() - b.getHeight()) < SAME_POINT))
            return false;
    }
    return true;
}

bool OcnPlaneOffsetDataC::checkDistinctPoints()
{
    static constexpr int PAIRS[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : PAIRS)
    {
        if (!ocnPlaneSame(m_points[pair[0]], m_points[pair[1]], SAME_POINT))
            continue;
        for (const int index : pair)
        {
            setInputPoint(index + 1, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, m_points[index].getTag());
            m_ids[index].clear();
        }
        CheckCal1DlgC box;
        box.run();
        return false;
    }
    return true;
}

bool OcnPlaneOffsetDataC::takePickedPoint(int number)
{
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    std::int32_t source = 0;
    FixStringT id;
    m_lookup.takeResult(&id);
    const FSRecordRefT ref = m_lookup.readFoundPoint();
    if (!ref.isValid())
        return false;
    char recordId[OCNPLANE_NARROW] = {};
    if (readPointRecord(ref, recordId, &easting, &northing, &height, nullptr, nullptr, &source, false))
        id.assignNarrow(recordId);
    const bool plan = isValidDouble(easting) && isValidDouble(northing);
    const bool inputPoint = number >= 1 && number <= POINT_COUNT;
    if (!plan || (inputPoint && !isValidDouble(height)))
    {
        COGOBadCrdDlgC box;
        box.run();
        return false;
    }
    if (!id.isEmpty())
    {
        pointId(number).assign(id);
        setInputPoint(number, easting, northing, height, source);
    }
    return true;
}

bool OcnPlaneOffsetDataC::findFixedPoint(const FixStringT& pointId, FSRecordRefT& found)
{
    found = FSRecordRefT::empty();
    char job[DEV_SYS_TEXT_SIZE] = {};
    ocnPlaneJobName(job);
    m_work[0].assignNarrow(job);
    m_work[1].assign(pointId);
    char id[OCNPLANE_NARROW] = {};
    ocnPlaneNarrow(pointId, id);
    // The id as it is: a "*" in it is a character, not a wildcard.
    FSFixedPointIteratorC points;
    points.setUnflaggedOnly(1);
    if (!points.openExact(job, id) || points.getCount() <= 0)
        return false;
    points.getCurrentRef(found);
    return found.isValid();
}

bool OcnPlaneOffsetDataC::storeEntry()
{
    if (devGetStatusOr(OCNPLANE_SERIAL, 0) != 0)
        return true;
    FSCogoPlaneOffsetEnterC record;
    char text[OCNPLANE_NARROW] = {};
    ocnPlaneNarrow(m_ids[0], text);
    record.setPlanePointId1(text);
    ocnPlaneNarrow(m_ids[1], text);
    record.setPlanePointId2(text);
    ocnPlaneNarrow(m_ids[2], text);
    record.setPlanePointId3(text);
    ocnPlaneNarrow(m_ids[3], text);
    record.setPointId(text);
    FixStringT label;
    label.loadText(TASK_TEXT);
    ocnPlaneNarrow(label, text);
    record.setTaskLabel(text);
    ocnPlaneStamp(record);
    if (record.store())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

bool OcnPlaneOffsetDataC::storeResult()
{
    // Records going to the serial interface: nothing is deleted or stored
    // (the old fixed point stays); the caller says so.
    if (devGetStatusOr(OCNPLANE_SERIAL, 0) != 0)
        return true;
    FSRecordRefT existing = FSRecordRefT::empty();
    if (!m_resultId.isEmpty() && findFixedPoint(m_resultId, existing))
    {
        DamOverwriteDataDlgC question;
        if (question.run() != 1)
            return false;
    }
    char job[DEV_SYS_TEXT_SIZE] = {};
    ocnPlaneJobName(job);
    char id[OCNPLANE_NARROW] = {};
    ocnPlaneNarrow(m_resultId, id);
    // The old point goes only together with the new point and the result:
    // a failed write rolls all three back.
    FSStorageC* storage = FSStorageC::getInstance();
    const bool own = storage != nullptr && storage->transaction(FSStorageC::TRANSACTION_BEGIN);
    bool stored = !existing.isValid() || pseDeleteFixedPoint(existing);
    // The fixed point's own write shows its box when it fails.
    const bool pointFailed =
        stored && !recordFixedPoint(id, job, m_points[3].getEast(), m_points[3].getNorth(), INVALID_DOUBLE, "")
                       .isValid();
    stored = stored && !pointFailed;
    if (stored)
    {
        FSCogoPlaneOffsetResultC result;
        result.setPointId(id);
        result.setEasting(m_result.getEast());
        result.setNorthing(m_result.getNorth());
        result.setHeight(m_result.getHeight());
        result.setOffset(m_distance);
        ocnPlaneStamp(result);
        stored = result.store();
    }
    if (own)
        storage->transaction(stored ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
    if (!stored && !pointFailed)
    {
        IntMemoryFullDlgC box;
        box.run();
    }
    return stored;
}
