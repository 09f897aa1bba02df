/*
 * Collects readings to targets of known height, computes the station height from them and records
 * the outcome. A target is first selected with selectOrAddTarget(), but takes its place in the
 * count only when takeMeasurement() accepts a reading; recordMeasurement() then sends or stores
 * that reading. computeStationHeight() fills the shared m_result, from which storeAll() takes the
 * height change and the residuals, and it reopens them for storing. Small flags carry state
 * between these calls: whether the next reading counts a new target, whether its point record is
 * due, and which results are stored.
 */
#include "app/programs/height/HeightTransferModelC.h"

#include <cmath>
#include <string_view>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/programs/station/FstHrMismatchMsgBoxC.h"
#include "app/programs/station/FstHzMismatchMsgBoxC.h"
#include "app/programs/station/FstSDMismatchMsgBoxC.h"
#include "app/programs/station/FstVMismatchMsgBoxC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointIds.h"
#include "app/storage/FSHeightTransferResidualC.h"
#include "app/storage/FSHeightTransferResultC.h"
#include "app/storage/FSHeightTransferTargetPointC.h"
#include "app/storage/FSMeasurementC.h"

namespace
{
constexpr double HEIGHTMODEL_PI = 3.14159265358979323846;
constexpr unsigned short HEIGHTMODEL_STATION_ID = 912;
constexpr unsigned short HEIGHTMODEL_JOB = 913;
constexpr unsigned short HEIGHTMODEL_STATION_HEIGHT = 86;
constexpr unsigned short HEIGHTMODEL_REFLECTOR_HEIGHT = 87;
constexpr unsigned short HEIGHTMODEL_FACE = 122;
constexpr unsigned short HEIGHTMODEL_TO_SERIAL = 76;
// Only heights of 0 or below lie under this start of the search.
constexpr double HEIGHTMODEL_LOWEST_START = 5.0;

// A value whose query does not answer 1 comes back as INVALID_DOUBLE, so callers test validity and
// need no status of their own.
double heightModelValue(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    return getSysValueOrInvalid(id, VALUE_CURRENT, display, value) == 1 ? value : INVALID_DOUBLE;
}

// An invalid difference is not beyond the limit, so a quantity without a valid difference refuses
// nothing. A difference exactly on the limit also passes.
bool heightModelBeyond(double value, double limit)
{
    return isValidDouble(value) && std::fabs(value) > limit;
}

// Record texts keep 16 characters.
struct HeightRecordTextT
{
    explicit HeightRecordTextT(const FixStringT& text)
    {
        // A text that cannot be converted is recorded as empty. The terminator at index 16 then
        // cuts a longer one, whatever the conversion wrote behind it.
        if (!text.toNarrow(buffer, sizeof buffer))
            buffer[0] = '\0';
        buffer[16] = '\0';
    }
    explicit HeightRecordTextT(const char* text)
    {
        std::size_t i = 0;
        for (; text != nullptr && i < 16 && text[i] != '\0'; ++i)
            buffer[i] = text[i];
        buffer[i] = '\0';
    }
    char buffer[64] = {};
};

// The fields common to this program's records. An unreadable job name is recorded as empty and
// does not stop the record.
void heightModelHeader(FSFieldbookItemC& record, std::uint8_t programCode, std::uint8_t subCode)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(HEIGHTMODEL_JOB, job) != 0)
        job[0] = '\0';
    record.setJobName(job);
    record.setAppId(programCode);
    record.setAppSubId(subCode);
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setFlag(false);
}

bool heightModelStore(FSFieldbookItemC& record, FSRecordRefT* ref)
{
    const bool stored = record.store();
    // The reference is written after a successful store, so on failure the caller's reference
    // keeps its old content.
    if (stored && ref != nullptr)
        *ref = record.getRecordRef();
    return stored;
}

std::uint8_t heightModelStatusFlag(unsigned short id)
{
    return devGetStatusOr(id, 0) != 0 ? 1 : 0;
}
} // namespace

// reset() covers the target list, the result, the check and the stored bits. The members set after
// it here keep their values through a later reset(), so a caller starting afresh has to deal with
// the current target, the station and the flags itself.
HeightTransferModelC::HeightTransferModelC()
{
    reset();
    m_searchPending = 0;
    m_countOnNextMeasurement = 0;
    m_existingTarget = 0;
    m_showStoredTarget = 0;
    m_nextTarget = 0;
    m_stationCheckDue = 1;
    m_targetMeasured = 0;
    m_stationEasting = m_stationNorthing = m_stationHeight = INVALID_DOUBLE;
    clearCurrentTarget();
    m_face = 0;
    m_startMode = 1;
    m_targetRecordDue = 0;
}

void HeightTransferModelC::reset()
{
    m_index = 0;
    m_count = 0;
    m_result.reset();
    m_check = TargetCheckT();
    m_targetSet.setTargets(m_targets, TARGETS);
    for (TargetMeasT& target : m_targets)
    {
        target.faceOne.setMeasured(false);
        target.faceTwo.setMeasured(false);
        target.point.setEast(INVALID_DOUBLE);
        target.point.setNorth(INVALID_DOUBLE);
        target.point.setHeight(INVALID_DOUBLE);
        // An empty id marks the slot as unused: heightOffset() passes over such a slot whatever
        // height it holds.
        target.point.setPointId("");
        target.point.setCode("");
        target.disabled = 0;
    }
    m_targetProcessor.setData(&m_check);
    m_heightProcessor.setData(&m_result);
    m_stored = 0;
}

void HeightTransferModelC::clearCurrentTarget()
{
    m_targetId.clear();
    m_coordSource.clear();
    m_targetEasting = m_targetNorthing = m_targetHeight = INVALID_DOUBLE;
    m_targetTime = TimeStampT();
}

// Drops the measured mark of one face and leaves its readings and the other face alone. A status
// of 0, also used as the fallback, means face one.
void HeightTransferModelC::clearCurrentFace()
{
    TargetMeasT& target = currentRecord();
    (devGetStatusOr(HEIGHTMODEL_FACE, 0) == 0 ? target.faceOne : target.faceTwo).setMeasured(false);
}

std::int32_t HeightTransferModelC::selectOrAddTarget(const FixStringT& pointId, double easting, double northing,
                                                     double height)
{
    // Set before any check and taken back below for a listed target or a full list. It stays set
    // when the station itself was chosen.
    m_countOnNextMeasurement = 1;
    if (pointId.equals(m_stationId) && easting == m_stationEasting && northing == m_stationNorthing &&
        height == m_stationHeight)
        return SELECT_STATION;
    char id[64] = {};
    if (!pointId.toNarrow(id, sizeof id))
        id[0] = '\0';
    // The list holds ids cut to 16 characters, so the search must compare the cut id too;
    // otherwise a longer id would not find its own entry. m_targetId keeps the text as given.
    id[16] = '\0';
    const auto makeCurrent = [&]() {
        m_targetId.assign(pointId);
        m_targetEasting = easting;
        m_targetNorthing = northing;
        m_targetHeight = height;
    };
    // A target matches when its id and all three coordinates are exactly equal; the same id with
    // another height becomes a separate target. The loop moves m_index along, so after a match it
    // already points to the found target.
    for (std::uint16_t i = 0; i < m_count && i < TARGETS; ++i)
    {
        m_index = i;
        const AppCoordPointAdapterC& point = m_targets[i].point;
        if (std::string_view(point.getPointId()) == id && point.getEast() == easting &&
            point.getNorth() == northing && point.getHeight() == height)
        {
            makeCurrent();
            m_countOnNextMeasurement = 0;
            m_existingTarget = 1;
            return m_targets[i].isMeasured() ? SELECT_MEASURED : SELECT_CURRENT;
        }
    }
    if (m_count >= TARGETS)
    {
        // With the list full, the index goes to the last target, but the current target's id and
        // coordinates stay as they were because makeCurrent() is not called.
        m_index = TARGETS - 1;
        m_countOnNextMeasurement = 0;
        m_existingTarget = 1;
        return SELECT_LIST_FULL;
    }
    // The new target sits just behind the counted ones and m_count is not raised yet. Selecting
    // another new target before measuring therefore overwrites this slot: with two counted
    // targets, both selections use index 2.
    m_index = m_count;
    m_existingTarget = 0;
    TargetMeasT& target = m_targets[m_index];
    target.faceOne.setMeasured(false);
    target.faceTwo.setMeasured(false);
    target.point.setPointId(id);
    target.point.setEast(easting);
    target.point.setNorth(northing);
    target.point.setHeight(height);
    makeCurrent();
    return SELECT_CURRENT;
}

// An instrument height of exactly 0 is accepted; a missing or negative one is not.
bool HeightTransferModelC::isStationUsable() const
{
    const double instrument = m_result.instrumentHeight;
    return checkPointIdUsable(m_stationId, false) && isValidDouble(instrument) && instrument >= 0.0;
}

bool HeightTransferModelC::isTargetUsable() const
{
    const AppCoordPointAdapterC& point = currentRecord().point;
    FixStringT id;
    id.assignNarrow(point.getPointId());
    const double reflector = heightModelValue(HEIGHTMODEL_REFLECTOR_HEIGHT);
    return checkPointIdUsable(id, false) && isValidDouble(point.getHeight()) && !(reflector < 0.0);
}

bool HeightTransferModelC::checkTargetFaces()
{
    // First and last index are the same, so the check covers just the current target. The
    // differences between its faces arrive in m_check, which the constructor and reset() hand to
    // the processor.
    const bool processed = m_targetProcessor.process(m_targetSet, static_cast<std::int16_t>(m_index),
                                                     static_cast<std::int16_t>(m_index), 0.0, 1);
    return processed && m_index < TARGETS;
}

double HeightTransferModelC::heightOffset() const
{
    double lowest = HEIGHTMODEL_LOWEST_START;
    for (const TargetMeasT& target : m_targets)
        if (target.point.getPointId()[0] != '\0' && isValidDouble(target.point.getHeight()) &&
            target.point.getHeight() < lowest)
            lowest = target.point.getHeight();
    // Shifts the lowest known height to 1.0 when it is not positive: heights of -3.2 and 10.0 give
    // 1.0 + 3.2 = 4.2. With 2.0 and 8.0 the lowest is above 0 and the offset is 0.
    return lowest <= 0.0 ? 1.0 - lowest : 0.0;
}

bool HeightTransferModelC::computeStationHeight()
{
    const std::int16_t listed = countListed();
    // More counted targets than named ones makes the answer false, even when the processor solves.
    const bool usable = listed <= TARGETS && m_count <= static_cast<std::uint16_t>(listed);
    // The old height is invalidated first, so that a failed computation does not leave an earlier
    // result looking current.
    m_result.height = INVALID_DOUBLE;
    m_heightProcessor.setData(&m_result);
    // A new computation may be stored again.
    m_stored = 0;
    const bool solved = m_heightProcessor.process(m_targetSet, 0, static_cast<std::int16_t>(m_count), heightOffset(),
                                                  HeightTransferProcessorC::FLAG_RUN);
    return solved && usable;
}

bool HeightTransferModelC::takeMeasurement(const MeasValuesT& face)
{
    TargetMeasT& target = currentRecord();
    // Copies of everything the reading may change, taken before the first change, because the
    // check needs the reading already in place and a refusal has to undo it.
    const TargetMeasT before = target;
    const std::uint16_t countBefore = m_count;
    const std::uint8_t countFlagBefore = m_countOnNextMeasurement;
    const std::uint8_t recordDueBefore = m_targetRecordDue;
    const std::uint8_t measuredBefore = m_targetMeasured;

    MeasValuesT taken = face;
    // The face follows from the reading's own zenith angle, not from the face status; an angle of
    // exactly pi counts as face two.
    taken.setMeasured(true);
    (taken.v < HEIGHTMODEL_PI ? target.faceOne : target.faceTwo) = taken;
    m_targetMeasured = 1;
    if (m_countOnNextMeasurement != 0)
    {
        // A new target enters the count with its first reading, and its point record becomes due
        // at the same moment. Further readings of it, in either face, leave both alone.
        ++m_count;
        m_countOnNextMeasurement = 0;
        m_targetRecordDue = 1;
    }
    checkTargetFaces();
    const MeasValuesT& d = m_check.values;
    FixStringT limit;
    const FixStringT empty;
    // The first exceeded limit decides which box is shown. A direction difference of 0.02 is above
    // 0.01570796 and gives 1, even when the distance is off as well.
    int refused = 0;
    if (heightModelBeyond(d.hz, LIMIT_ANGLE))
        refused = 1;
    else if (heightModelBeyond(d.v, LIMIT_ANGLE))
        refused = 2;
    else if (heightModelBeyond(d.slopeDistance, LIMIT_DISTANCE))
        refused = 3;
    else if (heightModelBeyond(d.targetHeight, LIMIT_TARGET_HEIGHT))
        refused = 4;
    if (refused == 0)
        return true;
    // The refused reading must not feed a computation: the face keeps what
    // it held before, the count and the indicators too.
    target.faceOne = before.faceOne;
    target.faceTwo = before.faceTwo;
    m_count = countBefore;
    m_countOnNextMeasurement = countFlagBefore;
    m_targetRecordDue = recordDueBefore;
    m_targetMeasured = measuredBefore;
    m_showStoredTarget = 1;
    const FixStringT& id = m_targetId;
    switch (refused)
    {
    case 1:
    {
        limit.format("%f", LIMIT_ANGLE);
        FstHzMismatchMsgBoxC box(id, limit, empty);
        box.run();
        break;
    }
    case 2:
    {
        limit.format("%f", LIMIT_ANGLE);
        FstVMismatchMsgBoxC box(id, limit, empty);
        box.run();
        break;
    }
    case 3:
    {
        limit.format("%f", LIMIT_DISTANCE);
        FstSDMismatchMsgBoxC box(id, limit, empty);
        box.run();
        break;
    }
    default:
    {
        limit.format("%f", LIMIT_TARGET_HEIGHT);
        FstHrMismatchMsgBoxC box(id, limit, empty);
        box.run();
        break;
    }
    }
    return false;
}

bool HeightTransferModelC::recordMeasurement(const MeasValuesT& face)
{
    bool written = false;
    {
        BusyStateGuardC busy;
        // On the serial line the target's point record stays due, so it still goes into the job
        // with a later reading if recording switches back.
        if (devGetStatusOr(HEIGHTMODEL_TO_SERIAL, 0) != 0)
        {
            written = sendMeasRecordRs232(&m_targetId);
        }
        else
        {
            // The target point's record goes with its first measurement:
            // both or neither.
            FSWriteTransactionC whole = beginJobAction();
            bool targetStored = true;
            if (m_targetRecordDue != 0)
                targetStored = storeTargetPoint(static_cast<std::int16_t>(m_index), PROGRAM_CODE, 0, nullptr);
            if (targetStored)
            {
                FSMeasurementC record;
                record.setKindBits(0);
                record.setTargetHeight(face.targetHeight);
                record.setHz(face.hz);
                record.setV(face.v);
                record.setSlopeDistance(face.slopeDistance);
                record.setHasDistance(true);
                short status = 0;
                // The record counts faces from 1: status 0 becomes 1 and status 1 becomes 2, while
                // 0 stands for a status that could not be read.
                record.setFace(devGetStatus(HEIGHTMODEL_FACE, status) == 0 ? static_cast<std::uint16_t>(status + 1)
                                                                           : 0);
                record.setHzRight(devGetStatusOr(171, 0) == 0);
                record.setStatus179Flag(heightModelStatusFlag(179) != 0);
                record.setStatus178Flag(heightModelStatusFlag(178) != 0);
                record.setCompensatorOn(heightModelStatusFlag(173) != 0);
                record.setStatus176Flag(heightModelStatusFlag(176) != 0);
                record.setReflectorConstant(heightModelValue(58));
                record.setEdmType(devGetStatusOr(161, 0));
                record.setReflectorKind(devGetStatusOr(130, 0));
                record.setPointId(HeightRecordTextT(m_targetId).buffer);
                heightModelHeader(record, PROGRAM_CODE, 0);
                // The due flag is cleared after the commit, not after the store. If either fails,
                // the next attempt writes the point record again together with the measurement.
                written = record.store() && commitJobAction(whole);
                if (written)
                    m_targetRecordDue = 0;
            }
        }
    }
    if (written)
    {
        devBeepLong();
        // The distance is cleared after a successful recording; after a failure it is left in
        // place here.
        clearDistanceMeasurement();
    }
    else
    {
        devBeepAlarm();
    }
    return written;
}

bool HeightTransferModelC::storeTargetPoint(std::int16_t index, std::uint8_t programCode, std::uint8_t subCode,
                                            FSRecordRefT* ref)
{
    if (index < 0 || index >= TARGETS)
        return false;
    const AppCoordPointAdapterC& point = m_targets[index].point;
    FSHeightTransferTargetPointC record;
    heightModelHeader(record, programCode, subCode);
    record.setPointId(HeightRecordTextT(point.getPointId()).buffer);
    record.setCode(HeightRecordTextT(point.getCode()).buffer);
    record.setStationId(HeightRecordTextT(m_result.stationId).buffer);
    record.setEasting(point.getEast());
    record.setNorthing(point.getNorth());
    record.setHeight(point.getHeight());
    return heightModelStore(record, ref);
}

bool HeightTransferModelC::storeResult(std::uint8_t programCode, std::uint8_t subCode, FSRecordRefT* ref)
{
    FSHeightTransferResultC record;
    heightModelHeader(record, programCode, subCode);
    record.setSigmaHeight(m_result.sdHeight);
    // The change is taken against the station height set at this moment, so the result has to be
    // stored before writeStationHeight() replaces it. A computed 412.35 over a current 412.30
    // records 0.05; stored afterwards it would record 0.
    const double current = heightModelValue(HEIGHTMODEL_STATION_HEIGHT);
    record.setHeightChange(isValidDouble(m_result.height) && isValidDouble(current) ? m_result.height - current
                                                                                     : INVALID_DOUBLE);
    const bool stored = heightModelStore(record, ref);
    // The use counts once the result is in the job.
    if (stored)
        FSWriteTransactionC::afterCommit([programCode]() { countProgramUse(programCode); });
    return stored;
}

bool HeightTransferModelC::storeResidual(std::int16_t index, std::uint8_t programCode, std::uint8_t subCode,
                                         FSRecordRefT* ref)
{
    if (index < 0 || index >= TARGETS)
        return false;
    FSHeightTransferResidualC record;
    heightModelHeader(record, programCode, subCode);
    record.setResidual(m_result.residuals[index].height);
    // The record's second value is left invalid, as this program supplies the height residual
    // alone.
    record.setSecondValue(INVALID_DOUBLE);
    record.setPointId(HeightRecordTextT(m_targets[index].point.getPointId()).buffer);
    return heightModelStore(record, ref);
}

bool HeightTransferModelC::storeAll()
{
    // Nothing goes into the job while records go to the serial line.
    if (devGetStatusOr(HEIGHTMODEL_TO_SERIAL, 0) != 0)
        return true;
    // The result and its residuals reach the job together: a failed one
    // leaves none of this attempt's records, and the next stores them all.
    // The caller shows the memory box. Inside a caller's action its commit
    // decides: a rollback there marks them to be stored again.
    FSWriteTransactionC whole = beginJobAction();
    const std::uint16_t before = m_stored;
    // The callback covers a rollback that comes after this method has returned, when an enclosing
    // action fails. It captures this, so the model must outlive that action.
    FSWriteTransactionC::onRollback([this, before]() { m_stored = before; });
    bool all = true;
    if ((m_stored & 1U) == 0)
    {
        if (storeResult(PROGRAM_CODE, 0, nullptr))
            m_stored |= 1U;
        else
            all = false;
    }
    const std::int16_t listed = countListed();
    for (std::int16_t k = 0; k < listed && k < TARGETS; ++k)
    {
        // Target 0 uses bit value 2 and target 4 uses 32. With three listed targets, a full store
        // leaves m_stored at 1 + 2 + 4 + 8 = 15.
        const std::uint16_t bit = static_cast<std::uint16_t>(1U << (k + 1));
        if ((m_stored & bit) != 0)
            continue;
        if (storeResidual(k, PROGRAM_CODE, 0, nullptr))
            m_stored |= bit;
        else
            all = false;
    }
    if (!all || !whole.commit())
    {
        // Bits set during this attempt are taken back, since their records do not reach the job.
        // Leaving them set would make the next call skip those records.
        m_stored = before;
        return false;
    }
    return true;
}

bool HeightTransferModelC::writeStationHeight(double height)
{
    char id[64] = {};
    if (!m_result.stationId.toNarrow(id, sizeof id))
        id[0] = '\0';
    id[16] = '\0';
    // The id written is that of the computed result, cut to 16 characters. It is set before the
    // height, and the station record follows once the height is accepted.
    devSetSysAscii(HEIGHTMODEL_STATION_ID, id);
    if (devSetSysValue(HEIGHTMODEL_STATION_HEIGHT, height, false) != 0)
    {
        // As when its record fails: one memory box, from here.
        IntMemoryFullDlgC box;
        box.run();
        return false;
    }
    return recordStation(PROGRAM_CODE, 0, false, nullptr);
}
