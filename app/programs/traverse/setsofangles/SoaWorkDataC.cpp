/*
 * Holds the state of a sets-of-angles measurement in one shared object and does the arithmetic and
 * the tolerance checks on it. combineFaces forms means and face differences inside the table of
 * cycle results, and the checks within a cycle read that table. The checks between cycles and
 * computeTargetResult instead search the job's stored records, so a cycle counts there only once
 * its result has been stored. Targets, cycles and pointing positions are numbered from 1, and a
 * missing value carries INVALID_DOUBLE, which has to be sorted out before any arithmetic.
 */
#include "app/programs/traverse/setsofangles/SoaWorkDataC.h"

#include <cmath>
#include <cstring>

#include "app/framework/BusyStateGuardC.h"
#include "app/framework/DevFacade.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSSoaStnInfoIteratorC.h"
#include "app/storage/FSSoaTgInfoIteratorC.h"
#include "app/storage/FSTypes.h"
#include "platform/CoreTypes.h"

namespace
{
// The literals the face combination is written with.
constexpr double SOAWORK_PI = 3.14159265358979;
// These literals fit SOAWORK_PI digit for digit: twice this one is pi, three times gives
// 4.712388980384685 and four times 6.28318530717958. Replacing just one by a more exact value
// would put a small constant offset into the face combination.
constexpr double SOAWORK_HALF_PI = 1.570796326794895;
constexpr double SOAWORK_THREE_HALF_PI = 4.712388980384685;
constexpr double SOAWORK_TWO_PI = 6.28318530717958;
constexpr unsigned short SOAWORK_TEXT_JOB = 913;

bool soaWorkValid(double v)
{
    // Less-than also makes NaN count as missing, because a comparison with NaN is false.
    return v < INVALID_DOUBLE;
}

// An angle difference into (-pi, pi].
double soaWorkReduceDifference(double d)
{
    // Takes off one turn per step, so callers test their values with soaWorkValid first.
    // Subtracting a turn from a number as large as INVALID_DOUBLE does not change it, and the loop
    // would not end.
    while (d > SOAWORK_PI)
        d -= SOAWORK_TWO_PI;
    while (d <= -SOAWORK_PI)
        d += SOAWORK_TWO_PI;
    return d;
}

// A direction into [0, 2pi).
double soaWorkReduceDirection(double a)
{
    // The negative case has to come first. A tiny negative such as -1e-20 rounds to exactly 2pi
    // when the turn is added, and the second loop then brings it to 0.
    while (a < 0.0)
        a += SOAWORK_TWO_PI;
    while (a >= SOAWORK_TWO_PI)
        a -= SOAWORK_TWO_PI;
    return a;
}

bool soaWorkCurrentJob(char (&job)[DEV_SYS_TEXT_SIZE])
{
    std::memset(job, 0, sizeof job);
    if (devGetSysAscii(SOAWORK_TEXT_JOB, job) != 0)
        return false;
    // Closes the text even if it filled the whole array. An empty name counts as no job.
    job[sizeof job - 1] = 0;
    return job[0] != 0;
}

// The station id as the records hold it; false when it cannot be one (so
// nothing can match it).
bool soaWorkNarrowId(const FixStringT& id, char (&out)[FS_TEXT_CAPACITY])
{
    std::memset(out, 0, sizeof out);
    // An id that is too long is refused, not cut: a cut id could equal that of another station.
    // The strict less-than leaves room for the closing zero.
    return id.length() < FS_TEXT_CAPACITY && id.toNarrow(out, sizeof out);
}

// The first record of the iterator's kind that the test accepts, loaded into
// found; false (found untouched) when none does.
template <class IteratorT, class RecordT, class TestT>
bool soaWorkFindFirst(RecordT& found, TestT accepts)
{
    char job[DEV_SYS_TEXT_SIZE];
    if (!soaWorkCurrentJob(job))
        return false;
    BusyStateGuardC busy;
    IteratorT records;
    records.setWrapAround(false);
    // Every record of the type, the flagged ones skipped here: a walk
    // restricted to unflagged rows counts them all before its first row.
    if (!records.startOn(FS_CONTENT_FIXPOINT, job, RecordT().getItemType(), false, false) ||
        records.getCount() <= 0)
        return false;
    // One record read into again and again: a job holds thousands of them.
    RecordT record;
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        // The order of the tests matters because the record is reused: after a failed load its
        // content does not belong to this reference, so neither the flag bits nor the caller's
        // test may look at it.
        if (ref.isValid() && record.load(ref) && record.getFlagBits() == 0 && accepts(record))
        {
            found = record;
            return true;
        }
    } while (records.next());
    return false;
}
} // namespace

SoaWorkDataC* SoaWorkDataC::getInstance()
{
    // Never destroyed while the library runs: the limits and targets outlive
    // a run of the program.
    static SoaWorkDataC* instance = new SoaWorkDataC();
    return instance;
}

// The counts start as UNSET, which the code that loops over cycles turns into 0 cycles. With
// closure mode 1, checkCollimationSpread leaves the closing entry out.
SoaWorkDataC::SoaWorkDataC()
    : m_stationSet(0), m_limitsSet(0), m_targetsSet(0), m_cycleCheckFailed(0), m_started(0), m_closingDone(0),
      m_redoMode(0), m_redoCount(0), m_currentTarget(0), m_currentCycle(UNSET), m_face(UNSET),
      m_currentPointing(UNSET), m_cycleCount(UNSET), m_targetCount(UNSET), m_closureMode(1)
{
    for (std::uint16_t& cycle : m_redoList)
        cycle = UNSET;
    for (std::uint16_t& pending : m_cyclePending)
        pending = 1;
    clearPointings();
    clearCycleResults();
}

// Drops what belongs to the measurement at one station. The limits with their mark, the target
// table, the current target, the redo list with its count and mode, and the started and closing
// marks stay. The entries in m_targets therefore outlast m_targetsSet, which falls to 0.
void SoaWorkDataC::resetMeasurement()
{
    m_stationSet = 0;
    m_targetsSet = 0;
    m_cycleCheckFailed = 0;
    m_stationId.clear();
    m_currentCycle = UNSET;
    m_face = UNSET;
    m_currentPointing = UNSET;
    m_cycleCount = UNSET;
    m_targetCount = UNSET;
    m_closureMode = 1;
    clearReadings();
    clearCycleResults();
    clearPointings();
    for (std::uint16_t& pending : m_cyclePending)
        pending = 1;
    clearOutOfTolFlags();
}

// Narrower than resetMeasurement: readings, pointings, cycle results, tolerance flags and the mark
// for set targets are left as they are.
void SoaWorkDataC::clearStation()
{
    m_stationSet = 0;
    m_stationId.clear();
    m_cycleCount = UNSET;
    m_targetCount = UNSET;
    m_closureMode = 1;
}

int SoaWorkDataC::setStation(const FixStringT& stationId)
{
    m_stationId = stationId;
    m_stationSet = 1;
    return 1;
}

int SoaWorkDataC::setLimits(const SoaLimitsT& limits)
{
    m_limits = limits;
    m_limitsSet = 1;
    return 1;
}

void SoaWorkDataC::setCyclePending(int cycle, std::uint16_t value)
{
    // Cycle 1 is entry 0. A number out of range is ignored here and reads as 0 in getCyclePending,
    // so it never looks pending.
    if (cycle >= 1 && cycle <= MAX_CYCLES)
        m_cyclePending[cycle - 1] = value;
}

std::uint16_t SoaWorkDataC::getCyclePending(int cycle) const
{
    return cycle >= 1 && cycle <= MAX_CYCLES ? m_cyclePending[cycle - 1] : 0;
}

std::uint8_t SoaWorkDataC::storeReading(int slot, const SoaSimpleMeasC& reading)
{
    // An invalid reading is stored as well, and its own mark is the answer. A 0 can therefore mean
    // a wrong slot, with nothing stored, or a stored reading that is not valid.
    if (slot < 0 || slot > 1)
        return 0;
    m_readings[slot] = reading;
    return reading.m_valid;
}

void SoaWorkDataC::clearReadings()
{
    for (SoaSimpleMeasC& reading : m_readings)
        reading.clear();
}

const SoaSimpleMeasC& SoaWorkDataC::getReading(int slot) const
{
    // A reference has to be returned in every case, so any slot other than 1 gives the reading of
    // slot 0.
    return m_readings[slot == 1 ? 1 : 0];
}

int SoaWorkDataC::storePointing(int position, const FSSoaMeasC& pointing)
{
    if (position < 1 || position > POSITIONS)
        return 0;
    m_pointings[position - 1] = pointing;
    return 1;
}

void SoaWorkDataC::clearPointings()
{
    for (FSSoaMeasC& pointing : m_pointings)
        pointing.reset();
}

const FSSoaMeasC& SoaWorkDataC::getPointing(int position) const
{
    // A position out of range gives the first pointing, not an error, so a caller that needs the
    // difference has to check the position itself. getCycleResult and getTarget work the same way.
    return m_pointings[position >= 1 && position <= POSITIONS ? position - 1 : 0];
}

void SoaWorkDataC::markPointingForRedo(int position, int group)
{
    if (position < 1 || position > POSITIONS)
        return;
    // Both values of the group are wiped, and that state is what isPointingGroupUnset looks for
    // later. The other two groups of the pointing keep their values.
    FSSoaMeasC& p = m_pointings[position - 1];
    switch (group)
    {
    case GROUP_HZ:
        p.m_angle1 = INVALID_DOUBLE;
        p.m_angle2 = INVALID_DOUBLE;
        break;
    case GROUP_V:
        p.m_angle3 = INVALID_DOUBLE;
        p.m_angle4 = INVALID_DOUBLE;
        break;
    case GROUP_SD:
        p.m_value5 = INVALID_DOUBLE;
        p.m_value6 = INVALID_DOUBLE;
        break;
    default:
        return;
    }
    // Not reached for an unknown group, whose branch returns above, so the number changes only
    // together with a wiped group.
    p.m_number3 = 1;
}

int SoaWorkDataC::isPointingGroupUnset(int position, int group) const
{
    if (position < 1 || position > POSITIONS)
        return 0;
    const FSSoaMeasC& p = m_pointings[position - 1];
    switch (group)
    {
    case GROUP_HZ:
        // Both values must be missing; a group with one of them left does not count as unset. The
        // exact comparison works because the mark is assigned and not computed.
        return p.m_angle1 == INVALID_DOUBLE && p.m_angle2 == INVALID_DOUBLE ? 1 : 0;
    case GROUP_V:
        return p.m_angle3 == INVALID_DOUBLE && p.m_angle4 == INVALID_DOUBLE ? 1 : 0;
    case GROUP_SD:
        return p.m_value5 == INVALID_DOUBLE && p.m_value6 == INVALID_DOUBLE ? 1 : 0;
    default:
        return 0;
    }
}

int SoaWorkDataC::storeCycleResult(int target, const FSSoaResultForCycleC& result)
{
    // The range ends at TARGET_ENTRIES and not at MAX_TARGETS because the closing pointing has an
    // entry of its own after the last target: with 5 targets it is number 6, at index 5.
    if (target < 1 || target > TARGET_ENTRIES)
        return 0;
    m_cycleResults[target - 1] = result;
    return 1;
}

void SoaWorkDataC::clearCycleResults()
{
    for (FSSoaResultForCycleC& result : m_cycleResults)
        result.reset();
}

const FSSoaResultForCycleC& SoaWorkDataC::getCycleResult(int target) const
{
    return m_cycleResults[target >= 1 && target <= TARGET_ENTRIES ? target - 1 : 0];
}

void SoaWorkDataC::clearCycleResultGroup(int target, int group)
{
    if (target < 1 || target > TARGET_ENTRIES)
        return;
    // The face differences m_value11 and m_value12 are not wiped with their group; they keep the
    // old figures until combineFaces runs again for the target.
    FSSoaResultForCycleC& r = m_cycleResults[target - 1];
    switch (group)
    {
    case GROUP_HZ:
        r.m_value1 = r.m_value2 = r.m_value3 = r.m_value4 = INVALID_DOUBLE;
        break;
    case GROUP_V:
        r.m_value5 = r.m_value6 = r.m_value7 = INVALID_DOUBLE;
        break;
    case GROUP_SD:
        r.m_value8 = r.m_value9 = r.m_value10 = INVALID_DOUBLE;
        break;
    default:
        break;
    }
}

void SoaWorkDataC::clearOutOfTolFlags()
{
    for (auto& cycle : m_outOfTol)
        for (SoaAvgOutOfTolInfoC& entry : cycle)
            entry.clear();
}

bool SoaWorkDataC::getOutOfTolFlag(int cycle, int target, int flag) const
{
    // Targets end at MAX_TARGETS here, unlike in the result table: the closing pointing has no
    // flags of its own. Anything out of range reads as not flagged.
    if (cycle < 1 || cycle > MAX_CYCLES || target < 1 || target > MAX_TARGETS || flag < 0 || flag > 3)
        return false;
    return m_outOfTol[cycle - 1][target - 1].m_flags[flag] != 0;
}

void SoaWorkDataC::setOutOfTolFlag(int cycle, int target, int flag)
{
    if (cycle < 1 || cycle > MAX_CYCLES || target < 1 || target > MAX_TARGETS || flag < 0 || flag > 3)
        return;
    m_outOfTol[cycle - 1][target - 1].m_flags[flag] = 1;
}

int SoaWorkDataC::addRedoCycle(std::uint16_t cycle)
{
    // A full list refuses the cycle with 0. Duplicates are not looked for, so a cycle added twice
    // takes two entries.
    if (m_redoCount >= MAX_CYCLES)
        return 0;
    m_redoList[m_redoCount++] = cycle;
    return 1;
}

std::uint16_t SoaWorkDataC::getRedoCycle(int index) const
{
    // Entries from m_redoCount on are answered with UNSET even if the array still holds an older
    // number there.
    return index >= 0 && index < m_redoCount ? m_redoList[index] : UNSET;
}

void SoaWorkDataC::setTarget(int target, const FSSoaTgInfoC& info)
{
    if (target >= 1 && target <= TARGET_ENTRIES)
        m_targets[target - 1] = info;
}

const FSSoaTgInfoC& SoaWorkDataC::getTarget(int target) const
{
    return m_targets[target >= 1 && target <= TARGET_ENTRIES ? target - 1 : 0];
}

int SoaWorkDataC::combineFaces(int target)
{
    if (target < 1 || target > TARGET_ENTRIES)
        return 0;
    // Works in place: the values of both faces are read from the entry, and the means and
    // differences go back into it. Hz uses values 1 and 2, the vertical angle 5 and 6, the
    // distance 8 and 9, so these have to be stored before the call.
    FSSoaResultForCycleC& r = m_cycleResults[target - 1];
    const double hz1 = r.m_value1;
    const double hz2 = r.m_value2;
    const double z1 = r.m_value5;
    const double z2 = r.m_value6;
    const double d1 = r.m_value8;
    const double d2 = r.m_value9;
    // A face without its value leaves the means of its group unset rather
    // than computed from the missing-value mark.
    r.m_value10 = soaWorkValid(d1) && soaWorkValid(d2) ? (d1 + d2) * 0.5 : INVALID_DOUBLE;
    if (soaWorkValid(z1) && soaWorkValid(z2))
    {
        // Both faces are turned into heights above the horizon, then averaged, and half their
        // difference goes to m_value12. With z1 = 80° and z2 = 280.02° the heights are 10° and
        // 10.02°, which gives a mean of 10.01° and a difference value of -0.01°.
        r.m_value7 = ((SOAWORK_HALF_PI - z1) + (z2 - SOAWORK_THREE_HALF_PI)) * 0.5;
        r.m_value12 = ((SOAWORK_HALF_PI - z1) - (z2 - SOAWORK_THREE_HALF_PI)) * 0.5;
    }
    else
    {
        r.m_value7 = INVALID_DOUBLE;
        r.m_value12 = INVALID_DOUBLE;
    }
    if (soaWorkValid(hz1) && soaWorkValid(hz2))
    {
        // Face II turned back by half a turn, its difference to face I taken
        // across north: a target near north gets its mean there, not half a
        // turn off, and 2C stays a small difference.
        const double hz2Turned = hz2 - SOAWORK_PI < 0.0 ? hz2 + SOAWORK_PI : hz2 - SOAWORK_PI;
        // With hz1 = 359.99° and hz2 = 180.01°, the turned value is 0.01° and the raw difference
        // -359.98°, reduced to 0.02°. The mean is then 359.99° + 0.01°, reduced to 0°, and
        // m_value11 becomes -0.02°.
        const double d = soaWorkReduceDifference(hz2Turned - hz1);
        r.m_value3 = soaWorkReduceDirection(hz1 + d * 0.5);
        r.m_value11 = -d;
    }
    else
    {
        r.m_value3 = INVALID_DOUBLE;
        r.m_value11 = INVALID_DOUBLE;
    }
    // The 1 says only that the target number was in range. Each group is decided by itself, so a
    // target without distances still gets its angle means, and the missing ones have to be
    // recognised by their mark.
    return 1;
}

FSSoaResultC SoaWorkDataC::computeTargetResult(int target)
{
    const FixStringT station = m_stationId;
    const FSSoaStnInfoC stationInfo = findStationInfo(station);
    const FSSoaTgInfoC targetInfo = findTargetInfo(station, target);
    // An unset count means no cycles, and a larger one is held to MAX_CYCLES.
    const int cycles = m_cycleCount == UNSET ? 0 : (m_cycleCount > MAX_CYCLES ? MAX_CYCLES : m_cycleCount);
    // A cycle without its stored result, or with a value unset, is left out
    // of all three means; the directions are averaged around the first
    // cycle's, so that values on both sides of north do not give half a turn.
    double first = INVALID_DOUBLE;
    double sums[3] = {0.0, 0.0, 0.0};
    int used = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        const FSSoaResultForCycleC r = findCycleResult(station, target, cycle);
        // findCycleResult has no separate sign for a failed search and hands back a newly made
        // record, so the cycle number and the values are tested before anything is added.
        if (r.m_cycle != cycle || !soaWorkValid(r.m_value4) || !soaWorkValid(r.m_value7) ||
            !soaWorkValid(r.m_value10))
            continue;
        if (used == 0)
            first = r.m_value4;
        // Only offsets from the first cycle are summed. For 359.99°, 0.01° and 0.03° they are 0°,
        // 0.02° and 0.04°, with a mean of 0.02°; added to the first value this is 360.01°, reduced
        // to 0.01°.
        sums[0] += soaWorkReduceDifference(r.m_value4 - first);
        sums[1] += r.m_value7;
        sums[2] += r.m_value10;
        ++used;
    }
    FSSoaResultC result;
    std::memcpy(result.m_id1, stationInfo.m_stationId, sizeof result.m_id1);
    std::memcpy(result.m_id2, targetInfo.m_id2, sizeof result.m_id2);
    // If no cycle could be used, the three means stay as the new record was made, and the division
    // by zero is avoided. The ids and the two values below are filled in either way.
    if (used > 0)
    {
        const double k = 1.0 / static_cast<double>(used);
        result.m_result1 = soaWorkReduceDirection(first + k * sums[0]);
        result.m_result2 = k * sums[1];
        result.m_result3 = k * sums[2];
    }
    result.m_result7 = stationInfo.m_value1;
    result.m_result8 = targetInfo.m_value;
    return result;
}

// The finders answer with a newly made record both when nothing matches and when the id cannot be
// narrowed, so the caller has to look at a field to know whether something was found.
FSSoaStnInfoC SoaWorkDataC::findStationInfo(const FixStringT& stationId)
{
    FSSoaStnInfoC found;
    char id[FS_TEXT_CAPACITY];
    if (!soaWorkNarrowId(stationId, id))
        return found;
    soaWorkFindFirst<FSSoaStnInfoIteratorC>(
        found, [&id](const FSSoaStnInfoC& r) { return std::strcmp(r.m_stationId, id) == 0; });
    return found;
}

FSSoaTgInfoC SoaWorkDataC::findTargetInfo(const FixStringT& stationId, std::int32_t target)
{
    FSSoaTgInfoC found;
    char id[FS_TEXT_CAPACITY];
    if (!soaWorkNarrowId(stationId, id))
        return found;
    // Two conditions are needed because target numbers repeat from station to station; the first
    // unflagged record that meets both is taken.
    soaWorkFindFirst<FSSoaTgInfoIteratorC>(
        found, [&id, target](const FSSoaTgInfoC& r) { return std::strcmp(r.m_id1, id) == 0 && r.m_number == target; });
    return found;
}

FSSoaResultForCycleC SoaWorkDataC::findCycleResult(const FixStringT& stationId, std::int32_t target,
                                                   std::int32_t cycle)
{
    FSSoaResultForCycleC found;
    char id[FS_TEXT_CAPACITY];
    if (!soaWorkNarrowId(stationId, id))
        return found;
    // Each call walks the records from the start up to the match. computeTargetResult with four
    // cycles therefore makes six walks, counting those for the station and the target.
    soaWorkFindFirst<FSSoaResultForCycleIteratorC>(found, [&id, target, cycle](const FSSoaResultForCycleC& r) {
        return std::strcmp(r.m_id, id) == 0 && r.m_number2 == target && r.m_cycle == cycle;
    });
    return found;
}

void SoaWorkDataC::loadTargets(const FixStringT& stationId)
{
    char job[DEV_SYS_TEXT_SIZE];
    char id[FS_TEXT_CAPACITY];
    if (!soaWorkCurrentJob(job) || !soaWorkNarrowId(stationId, id))
        return;
    BusyStateGuardC busy;
    FSSoaTgInfoIteratorC records;
    records.setWrapAround(false);
    if (!records.open(job, false) || records.getCount() <= 0)
        return;
    // The table is not cleared beforehand, so a target without a stored record keeps its earlier
    // entry. If a number occurs twice, the record read last stays. Flagged records are left to the
    // iterator here, without a test of their own.
    do
    {
        FSRecordRefT ref;
        records.getCurrentRef(ref);
        FSSoaTgInfoC record;
        if (ref.isValid() && record.load(ref) && std::strcmp(record.m_id1, id) == 0 && record.m_number >= 1 &&
            record.m_number <= MAX_TARGETS)
            m_targets[record.m_number - 1] = record;
    } while (records.next());
    // The closing pointing's entry: target 1 under the closing name, for as
    // many targets as the table holds.
    if (m_targetCount >= 1 && m_targetCount <= MAX_TARGETS)
    {
        // Used as an index, the count points just past the last target: with 5 targets it is entry
        // 5, number 6. The count must therefore be set before this method is called, and the copy
        // follows the loop so that it takes target 1 as just loaded.
        FSSoaTgInfoC& closing = m_targets[m_targetCount];
        closing = m_targets[0];
        // strncpy writes no closing zero when the source fills the length it is given. The cleared
        // array and the one character held back supply it.
        std::memset(closing.m_id2, 0, sizeof closing.m_id2);
        std::strncpy(closing.m_id2, CLOSING_ID, sizeof closing.m_id2 - 1);
    }
}

namespace
{
constexpr double SOAWORK_ARC_SECOND = 4.848136811095356e-06;

// An absolute angle difference folded into 0..pi.
double soaWorkFoldedDifference(double a, double b)
{
    // For 359.99° and 0.01° the plain difference is 359.98°, and the shorter way round gives
    // 0.02°. Both directions must lie within one turn; beyond that the result could turn negative
    // and pass every limit.
    double d = std::fabs(a - b);
    if (d > SOAWORK_TWO_PI - d)
        d = SOAWORK_TWO_PI - d;
    return d;
}
} // namespace

double SoaWorkDataC::limitRadians(int role) const
{
    // Meant for the angle limits, which are kept in arc seconds: 8" becomes about 3.88e-5 rad. The
    // distance limits are in metres and are compared without this factor.
    return m_limits.values[role] * SOAWORK_ARC_SECOND;
}

double SoaWorkDataC::meanOfHzReadings(double hz1, double hz2)
{
    const double d = std::fabs(hz1 - hz2);
    // Readings on both sides of north are averaged there. 359.98° and 0.04° add up to 360.02°,
    // with the extra turn 720.02°; half of it is 360.01°, reduced to 0.01°, where the plain mean
    // would be 180.01°.
    if (d > SOAWORK_TWO_PI - d)
    {
        double m = (hz1 + hz2 + SOAWORK_TWO_PI) / 2.0;
        if (m > SOAWORK_TWO_PI)
            m -= SOAWORK_TWO_PI;
        return m;
    }
    return (hz1 + hz2) / 2.0;
}

int SoaWorkDataC::checkHzReadings(double hz1, double hz2) const
{
    // 1 means within the limit, and a difference equal to the limit still passes. The spread
    // checks further down answer the other way round, with 0 for nothing found.
    return soaWorkFoldedDifference(hz1, hz2) <= limitRadians(SoaLimitsT::HZ_DIFF) ? 1 : 0;
}

int SoaWorkDataC::checkVReadings(double v1, double v2) const
{
    // Compared as plain numbers, without the folding across a full turn that the Hz readings get.
    return std::fabs(v1 - v2) <= limitRadians(SoaLimitsT::V_DIF) ? 1 : 0;
}

int SoaWorkDataC::checkSdReadings(double sd1, double sd2) const
{
    return std::fabs(sd1 - sd2) <= m_limits.values[SoaLimitsT::SD_DIF] ? 1 : 0;
}

int SoaWorkDataC::checkMisclosure(int face) const
{
    // 0 covers a missing value and an unusable target count as well as a misclosure over the
    // limit, so it does not prove that the limit was exceeded.
    if (m_targetCount < 1 || m_targetCount > MAX_TARGETS)
        return 0;
    const FSSoaResultForCycleC& first = m_cycleResults[0];
    // The entry after the last target belongs to the closing pointing. Its direction is compared
    // with that of target 1 in the same face, using the raw face values, so combineFaces is not
    // needed first.
    const FSSoaResultForCycleC& closing = m_cycleResults[m_targetCount];
    const double a = face == 0 ? first.m_value1 : first.m_value2;
    const double e = face == 0 ? closing.m_value1 : closing.m_value2;
    if (!soaWorkValid(a) || !soaWorkValid(e))
        return 0;
    return soaWorkFoldedDifference(a, e) <= limitRadians(SoaLimitsT::MIS_CL) ? 1 : 0;
}

int SoaWorkDataC::checkSpread(const double* values, int count, double limit) const
{
    // The largest difference between any two values decides whether the limit is broken; only then
    // is the value farthest from the mean named, counted from 1. For 1, 2 and 9 with limit 5 the
    // largest difference is 8, the mean 4 and the deviations 3, 2 and 5, so the answer is 3.
    if (count < 1)
        return 0;
    double sum = 0.0;
    double largest = 0.0;
    for (int i = 0; i < count; ++i)
    {
        sum += values[i];
        for (int j = i + 1; j < count; ++j)
        {
            const double d = std::fabs(values[i] - values[j]);
            if (d > largest)
                largest = d;
        }
    }
    if (largest <= limit)
        return 0;
    const double mean = sum / count;
    int worst = 0;
    double worstDeviation = std::fabs(values[0] - mean);
    for (int i = 1; i < count; ++i)
    {
        const double deviation = std::fabs(values[i] - mean);
        // The strict comparison keeps the earlier value on a tie: of 0 and 8, both 4 away from the
        // mean, the first is named.
        if (deviation > worstDeviation)
        {
            worst = i;
            worstDeviation = deviation;
        }
    }
    return worst + 1;
}

int SoaWorkDataC::checkCollimationSpread() const
{
    if (m_targetCount < 1 || m_targetCount > MAX_TARGETS)
        return 0;
    // In closure mode 0 the closing pointing takes part as one more value, so the answer can be
    // the target count plus one. The values are those combineFaces left in m_value11, which has to
    // have run for each entry counted.
    const int count = m_closureMode == 0 ? m_targetCount + 1 : m_targetCount;
    double values[TARGET_ENTRIES];
    for (int i = 0; i < count; ++i)
        values[i] = m_cycleResults[i].m_value11;
    return checkSpread(values, count, limitRadians(SoaLimitsT::HZ_2C_DIF));
}

int SoaWorkDataC::checkIndexSpread() const
{
    if (m_targetCount < 1 || m_targetCount > MAX_TARGETS)
        return 0;
    double values[TARGET_ENTRIES];
    // The closing entry is left out here whatever the closure mode is, so an answer above 0 is
    // always the number of a real target. combineFaces supplies m_value12.
    for (int i = 0; i < m_targetCount; ++i)
        values[i] = m_cycleResults[i].m_value12;
    return checkSpread(values, m_targetCount, limitRadians(SoaLimitsT::VX_DIF));
}

int SoaWorkDataC::checkBetweenCycles(int target, int flag, int role)
{
    const int cycles = m_cycleCount == UNSET ? 0 : (m_cycleCount > MAX_CYCLES ? MAX_CYCLES : m_cycleCount);
    if (target < 1 || target > MAX_TARGETS || cycles < 2)
        return 0;
    const bool direction = flag == SoaAvgOutOfTolInfoC::FLAG_HZ;
    // The flag chooses both the value compared and the unit of the limit: angles are converted
    // from arc seconds, the distance limit stays in metres. Flag and role therefore have to belong
    // together, as in the three callers below.
    const double limit = direction || flag == SoaAvgOutOfTolInfoC::FLAG_V ? limitRadians(role) : m_limits.values[role];
    // The values of the stored cycle results; a cycle without its stored
    // value is left out of the comparison. Directions are taken around the
    // first one found, so that 359°59'59" and 0°00'01" differ by 2".
    double values[MAX_CYCLES];
    int cycleOf[MAX_CYCLES];
    int count = 0;
    double first = INVALID_DOUBLE;
    for (int cycle = 1; cycle <= cycles; ++cycle)
    {
        const FSSoaResultForCycleC r = findCycleResult(m_stationId, target, cycle);
        const double v = direction ? r.m_value4 : (flag == SoaAvgOutOfTolInfoC::FLAG_V ? r.m_value7 : r.m_value10);
        if (r.m_cycle != cycle || r.m_number2 != target || !soaWorkValid(v))
            continue;
        if (direction)
        {
            if (count == 0)
                first = v;
            // The result may lie below 0 or above a full turn, as 360°00'01" does after a first
            // value of 359°59'59". That does no harm, since checkSpread uses only differences and
            // deviations.
            values[count] = first + soaWorkReduceDifference(v - first);
        }
        else
        {
            values[count] = v;
        }
        // Skipped cycles shift the positions, so the cycle number is kept beside each value. If
        // cycle 2 is missing, cycle 3 sits in second place, and a worst value of 2 leads back to
        // cycle 3.
        cycleOf[count] = cycle;
        ++count;
    }
    const int worst = checkSpread(values, count, limit);
    if (worst == 0)
        return 0;
    const int cycle = cycleOf[worst - 1];
    // One call flags only the worst cycle, even if others are far off too. Flags add up from call
    // to call until clearOutOfTolFlags removes them.
    setOutOfTolFlag(cycle, target, flag);
    setOutOfTolFlag(cycle, target, SoaAvgOutOfTolInfoC::FLAG_ANY);
    // A cycle that fails at target 1 is flagged for all targets up to the target count, so the
    // flag of another target does not prove that its own values were out.
    if (target == 1)
    {
        for (int u = 1; u <= m_targetCount && u <= MAX_TARGETS; ++u)
        {
            setOutOfTolFlag(cycle, u, flag);
            setOutOfTolFlag(cycle, u, SoaAvgOutOfTolInfoC::FLAG_ANY);
        }
    }
    return cycle;
}

int SoaWorkDataC::checkHzBetweenCycles(int target)
{
    return checkBetweenCycles(target, SoaAvgOutOfTolInfoC::FLAG_HZ, SoaLimitsT::HZ_DIF_C);
}

int SoaWorkDataC::checkVBetweenCycles(int target)
{
    return checkBetweenCycles(target, SoaAvgOutOfTolInfoC::FLAG_V, SoaLimitsT::V_DIF_C);
}

int SoaWorkDataC::checkSdBetweenCycles(int target)
{
    return checkBetweenCycles(target, SoaAvgOutOfTolInfoC::FLAG_SD, SoaLimitsT::SD_DIF_C);
}

std::unique_ptr<SoaWorkDataC::StateT> SoaWorkDataC::saveState() const
{
    // The copy takes in the whole object, including limits, targets and redo list, and belongs to
    // the caller. restoreState writes all of it back into the same object, so pointers from
    // getInstance stay valid, while each change made since the copy is lost.
    return std::make_unique<StateT>(*this);
}

void SoaWorkDataC::restoreState(const StateT& state)
{
    *this = state.data;
}
