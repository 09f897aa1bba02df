/*
 * Works out how far and which way a reflector must move to reach a stake-out target, and writes
 * the records of the staked point. The read methods copy device values into the public members.
 * The compute methods then turn these into differences, either towards the target point
 * (computeDifferences) or towards a point given by bearing and distance from the station
 * (computeElements). Both write the same delta members, so the last one run decides what an owner
 * sees and what recordResult stores. Missing input travels through as INVALID_DOUBLE instead of
 * stopping a computation, so many callers drop the result of a read and still compute.
 */
#include "app/services/StakeoutCalcC.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/StatusSettingsC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/GmpGeometry.h"
#include "app/services/JobRecording.h"
#include "app/services/MeasuredValues.h"
#include "app/services/MeasurementWrappers.h"
#include "app/services/PointRecords.h"
#include "app/services/RecordLabels.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSStakeoutGivenPointC.h"
#include "app/storage/FSStakeoutResultC.h"
#include "app/storage/FSWriteTransactionC.h"
#include "platform/CoreTypes.h"

namespace
{
const unsigned short STAKEOUTCALC_JOB_TEXT = 913;
const unsigned short STAKEOUTCALC_STATION_TEXT = 912;
// First of nine consecutive texts: readCodeTexts reads 41 to 49.
const unsigned short STAKEOUTCALC_FIRST_CODE_TEXT = 41;
const unsigned short STAKEOUTCALC_SERIAL = 76;
const unsigned short STAKEOUTCALC_TRACKING = 167;
const unsigned short STAKEOUTCALC_OFFSET_ACTIVE = 168;
const unsigned short STAKEOUTCALC_HZ_DIRECTION = 171;
const unsigned short STAKEOUTCALC_OFFSET_ENDS = 214;
const unsigned short STAKEOUTCALC_V_WITHOUT_DISTANCE = 324;
// Compared with the type of a record reference in readTargetPoint; only such a record can stand in
// for missing coordinates with an azimuth.
const std::uint8_t STAKEOUTCALC_ORIENTATION_TARGET = 6;
const std::uint8_t STAKEOUTCALC_PROGRAM_CODE = 106;
const std::int32_t STAKEOUTCALC_FILTER_KIND = 2;
// The bearing counted counter-clockwise is taken from this full circle.
const double STAKEOUTCALC_FULL_CIRCLE_LITERAL = 6.28318530717958;
// Characters without the terminator, so a buffer for a staked id needs 17 bytes.
const std::size_t STAKEOUTCALC_STAKED_ID_MAX = 16;
const std::size_t STAKEOUTCALC_AFFIX_MAX = 5;

// INVALID_DOUBLE is the upper bound of real values. A NaN fails the comparison as well and so
// counts as missing.
bool stakeoutCalcValid(double value)
{
    return value < INVALID_DOUBLE;
}

// One relation-22 read: in mode 1 repeated (a failure counts), else the
// tolerant read, which never fails the caller.
double stakeoutReadCurrent(unsigned short id, std::int32_t mode, bool& ok)
{
    // The flag is only ever lowered, never raised, so a caller can pass one flag through a row of
    // reads and test it at the end.
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (mode == 1)
    {
        if (getSysValueRetry(id, VALUE_CURRENT, display, value) != 0)
        {
            ok = false;
            return INVALID_DOUBLE;
        }
        return value;
    }
    // The return value is dropped on purpose: outside mode 1 a missing current value shows only in
    // the value itself, and the flag stays as it was.
    getSysValueOrInvalid(id, VALUE_CURRENT, display, value);
    return value;
}

// One read of the value saved with the last distance; a failure counts.
double stakeoutReadAtDistance(unsigned short id, bool& ok)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_LAST_MEASUREMENT, display, value) != 0)
    {
        ok = false;
        return INVALID_DOUBLE;
    }
    return value;
}

// One attempt at the current value; a failure shows only as INVALID_DOUBLE.
double stakeoutReadOnce(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (devGetSysValue(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}

// Like stakeoutReadOnce, but through the repeating read.
double stakeoutReadRetried(unsigned short id)
{
    double display = INVALID_DOUBLE;
    double value = INVALID_DOUBLE;
    if (getSysValueRetry(id, VALUE_CURRENT, display, value) != 0)
        return INVALID_DOUBLE;
    return value;
}

// A text that cannot be read becomes empty; false then.
bool stakeoutReadText(unsigned short id, FixStringT& text)
{
    char buffer[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(id, buffer) != 0)
    {
        text.clear();
        return false;
    }
    // Ends the text even if the call filled the whole buffer, since assignNarrow gets no length.
    buffer[DEV_SYS_TEXT_SIZE - 1] = '\0';
    text.assignNarrow(buffer);
    return true;
}

// A null text leaves the old content in place rather than emptying it. Longer texts are cut: of 20
// characters the first 17 are kept, and byte 18 takes the terminator.
void stakeoutCopyText(char (&to)[StakeoutPointRecT::TEXT_SIZE], const char* text)
{
    if (text == nullptr)
        return;
    const std::size_t n = strnlen(text, StakeoutPointRecT::TEXT_SIZE - 1);
    std::memcpy(to, text, n);
    to[n] = '\0';
}

// A text that cannot be converted comes out empty. The size must be at least 1, because the last
// byte is written in any case.
void stakeoutNarrow(const FixStringT& text, char* out, std::size_t size)
{
    if (!text.toNarrow(out, static_cast<std::uint32_t>(size)))
        out[0] = '\0';
    out[size - 1] = '\0';
}
} // namespace

void StakeoutPointRecT::clear()
{
    // Works only while the struct holds nothing but plain data; a member with a constructor or a
    // virtual method would be overwritten. The coordinates become 0.0, not INVALID_DOUBLE, so a
    // caller with a missing coordinate has to set it afterwards.
    std::memset(this, 0, sizeof *this);
}

void StakeoutPointRecT::setPointId(const char* text)
{
    stakeoutCopyText(pointId, text);
}

void StakeoutPointRecT::setCode(const char* text)
{
    stakeoutCopyText(code, text);
}

// Reads nothing from the device: the numbers stay missing until init or one of the reads. An owner
// that wants no automatic target must switch m_selectOnInit off between construction and init.
StakeoutCalcC::StakeoutCalcC()
    : m_reflectorHeight(INVALID_DOUBLE), m_instrumentHeight(INVALID_DOUBLE), m_targetHorizDist(INVALID_DOUBLE),
      m_deltaHz(INVALID_DOUBLE), m_deltaHorizDist(INVALID_DOUBLE), m_deltaHeight(INVALID_DOUBLE),
      m_deltaAlong(INVALID_DOUBLE), m_deltaAcross(INVALID_DOUBLE), m_deltaEasting(INVALID_DOUBLE),
      m_deltaNorthing(INVALID_DOUBLE), m_hz(INVALID_DOUBLE), m_hzAtDistance(INVALID_DOUBLE),
      m_targetAzimuth(INVALID_DOUBLE), m_azimuthGiven(false), m_polarBearing(INVALID_DOUBLE), m_v(INVALID_DOUBLE),
      m_vAtDistance(INVALID_DOUBLE), m_horizDist(INVALID_DOUBLE), m_horizDistAtDistance(INVALID_DOUBLE),
      m_horizDistKept(INVALID_DOUBLE), m_scaledHorizDist(INVALID_DOUBLE), m_stationTargetDist(INVALID_DOUBLE),
      m_sightedHeightDiff(INVALID_DOUBLE), m_polarDistance(INVALID_DOUBLE), m_slopeDistAtDistance(INVALID_DOUBLE),
      m_slopeDistKept(INVALID_DOUBLE), m_slopeDist(INVALID_DOUBLE), m_heightDiff(INVALID_DOUBLE),
      m_heightDiffAtDistance(INVALID_DOUBLE), m_heightDiffKept(INVALID_DOUBLE),
      m_station{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_target{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_targetTime(), m_polarTarget{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
      m_measured{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, m_heightAddend(INVALID_DOUBLE),
      m_atmosphericPpm(INVALID_DOUBLE), m_heightReductionPpm(INVALID_DOUBLE), m_projectionPpm(INVALID_DOUBLE),
      m_prismConstant(INVALID_DOUBLE), m_refraction(INVALID_DOUBLE), m_prismType(0), m_status122IsZero(false),
      m_secondFaceAbovePi(false), m_targetFound(false), m_noManualCoords(true), m_selectOnInit(true),
      m_savedItemType(0)
{}

void StakeoutCalcC::init()
{
    stakeoutReadText(STAKEOUTCALC_JOB_TEXT, m_jobName);
    m_polarPointId.clear();
    m_targetId.clear();
    m_targetCode.clear();
    // Must be set before selectFirstPoint below, which searches with this pattern.
    m_pointPattern.assignNarrow("*");

    // Has to be reset before the target is read further down: readTargetPoint may store the
    // azimuth of a direction-only target here, and a later reset would lose it.
    m_targetAzimuth = INVALID_DOUBLE;
    m_scaledHorizDist = INVALID_DOUBLE;
    m_stationTargetDist = INVALID_DOUBLE;
    m_sightedHeightDiff = INVALID_DOUBLE;
    for (double* result : {&m_targetHorizDist, &m_deltaHz, &m_deltaHorizDist, &m_deltaHeight, &m_deltaAlong,
                           &m_deltaAcross, &m_deltaEasting, &m_deltaNorthing})
        *result = INVALID_DOUBLE;

    // A failed read does not stop the start; the member concerned is simply missing, so this flag
    // is never looked at.
    bool ignored = true;
    m_hz = stakeoutReadRetried(21);
    m_hzAtDistance = stakeoutReadAtDistance(21, ignored);
    m_v = stakeoutReadRetried(22);

    // Only the angles are read at start. Distances and height differences stay missing until the
    // first readMeasurement.
    for (double* value : {&m_vAtDistance, &m_horizDist, &m_horizDistAtDistance, &m_horizDistKept, &m_polarBearing,
                          &m_polarDistance, &m_slopeDist, &m_slopeDistAtDistance, &m_slopeDistKept, &m_heightDiff,
                          &m_heightDiffAtDistance, &m_heightDiffKept})
        *value = INVALID_DOUBLE;

    for (FixStringT& code : m_codeTexts)
        code.clear();
    stakeoutReadText(STAKEOUTCALC_STATION_TEXT, m_stationId);

    m_station = {stakeoutReadOnce(84), stakeoutReadOnce(85), stakeoutReadOnce(86)};
    m_instrumentHeight = stakeoutReadOnce(88);

    m_target = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    m_polarTarget = m_target;
    // Until a measurement is read, the reflector is taken to stand on the station. With the
    // station at E 100, N 200 and a target at E 103, N 204, the differences are then 3 and 4, the
    // whole way from the station.
    m_measured = m_station;
    // Zero, not missing: computeOffsetsTo adds it to the height difference.
    m_heightAddend = 0.0;

    readCorrections();

    // Only the target is read here. The differences stay missing until one of the compute methods
    // runs, and with the selection off m_targetFound keeps its former value.
    if (m_selectOnInit)
    {
        selectFirstPoint();
        m_targetFound = readTargetPoint(FSRecordRefT::empty());
    }
}

void StakeoutCalcC::selectFirstPoint()
{
    // The first usable point in the list's order (statuses 309 and 303).
    m_lookup.searchById(m_pointPattern, STAKEOUTCALC_FILTER_KIND);
    // The loop condition reads the point the iterator stands on before each step, so the iterator
    // rests on the first valid one. With three points of which only the third is usable, it steps
    // twice and stops. The count bounds the loop when none is usable, and an empty list reads
    // nothing.
    PseIteratorC& points = m_lookup.getIterator();
    points.rewindToFirst();
    const int count = points.getCount();
    for (int step = 0; step < count && !m_lookup.readFoundPoint().isValid(); ++step)
        points.next();
}

// An unreadable job name ends the update at once, with station, corrections and measurement left
// at their former values. After that the result speaks for the measurement alone; a missing
// station or correction shows only in its member.
bool StakeoutCalcC::update(std::int32_t mode)
{
    if (!stakeoutReadText(STAKEOUTCALC_JOB_TEXT, m_jobName))
        return false;
    readCorrections();
    readStation();
    readCodeTexts();
    return readMeasurement(mode);
}

// Every read runs even after one has failed, so the members that could be read are fresh and the
// others are missing. Mode 1 repeats the current values and counts their failures; the values
// saved with the last distance count in every mode, so even a tolerant call returns false without
// them.
bool StakeoutCalcC::readMeasurement(std::int32_t mode)
{
    bool ok = true;
    m_hz = stakeoutReadCurrent(21, mode, ok);
    m_hzAtDistance = stakeoutReadAtDistance(21, ok);
    m_v = stakeoutReadCurrent(22, mode, ok);
    m_vAtDistance = stakeoutReadAtDistance(22, ok);
    m_slopeDistAtDistance = stakeoutReadAtDistance(31, ok);
    // The kept members are refreshed together with the values they copy, here and for the
    // horizontal distance and the height difference below.
    m_slopeDistKept = m_slopeDistAtDistance;
    m_slopeDist = stakeoutReadCurrent(31, mode, ok);
    m_horizDist = stakeoutReadCurrent(32, mode, ok);
    m_horizDistAtDistance = stakeoutReadAtDistance(32, ok);
    m_horizDistKept = m_horizDistAtDistance;
    m_heightDiff = stakeoutReadCurrent(33, mode, ok);
    m_heightDiffAtDistance = stakeoutReadAtDistance(33, ok);
    m_heightDiffKept = m_heightDiffAtDistance;
    m_measured.e = stakeoutReadCurrent(81, mode, ok);
    m_measured.n = stakeoutReadCurrent(82, mode, ok);
    m_measured.h = stakeoutReadCurrent(83, mode, ok);
    return ok;
}

// Returns true whatever the reads gave. These values feed the scale, the face decision and the
// sighted height, so they must be read before a computation that should use new settings.
bool StakeoutCalcC::readCorrections()
{
    m_reflectorHeight = stakeoutReadOnce(87);
    m_atmosphericPpm = stakeoutReadOnce(522);
    m_heightReductionPpm = stakeoutReadOnce(523);
    m_projectionPpm = stakeoutReadOnce(524);
    m_prismConstant = stakeoutReadOnce(58);
    m_refraction = stakeoutReadOnce(538);
    short prism = 0;
    // -1 marks a prism type that could not be read.
    m_prismType = devGetStatus(130, prism) == 0 ? prism : static_cast<std::int16_t>(-1);
    // A status other than 0 or 1 changes nothing, so the flag keeps what an earlier read set; the
    // next status is handled the same way.
    const short face = devGetStatusOr(122, 0);
    if (face == 0)
        m_status122IsZero = true;
    else if (face == 1)
        m_status122IsZero = false;
    // Decides on which side of pi a vertical angle means the second face; faceCorrectedHz relies
    // on it.
    const short faceSet = devGetStatusOr(121, 0);
    if (faceSet == 0)
        m_secondFaceAbovePi = true;
    else if (faceSet == 1)
        m_secondFaceAbovePi = false;
    return true;
}

// Repeats the coordinate reads, where init tries each once, because every direction and distance
// starts from them. The result is true even when a coordinate is missing.
bool StakeoutCalcC::readStation()
{
    stakeoutReadText(STAKEOUTCALC_STATION_TEXT, m_stationId);
    m_station = {stakeoutReadRetried(84), stakeoutReadRetried(85), stakeoutReadRetried(86)};
    m_instrumentHeight = stakeoutReadOnce(88);
    return true;
}

// A text that cannot be read becomes empty and does not affect the result.
bool StakeoutCalcC::readCodeTexts()
{
    for (unsigned short i = 0; i < 9; ++i)
        stakeoutReadText(static_cast<unsigned short>(STAKEOUTCALC_FIRST_CODE_TEXT + i), m_codeTexts[i]);
    return true;
}

// Leaves m_targetAzimuth alone. readTargetPoint has already dropped m_azimuthGiven by then, so the
// next computeDifferences replaces the old azimuth with a missing one.
void StakeoutCalcC::clearTarget()
{
    m_target = {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    m_targetTime = TimeStampT();
    m_targetId.clear();
    m_targetCode.clear();
    m_coordSourceText.clear();
}

bool StakeoutCalcC::readTargetPoint(const FSRecordRefT& given)
{
    // Dropped before anything else, so the azimuth of an earlier direction-only target cannot pass
    // for one of the new target, even if the read fails.
    m_azimuthGiven = false;
    FSRecordRefT ref = given;
    // A reference without a usable key or type means the point the lookup currently stands on.
    if (ref.key < 0 || ref.type == 0)
        ref = m_lookup.readFoundPoint();
    char id[StakeoutPointRecT::TEXT_SIZE] = {};
    char code[StakeoutPointRecT::TEXT_SIZE] = {};
    TripleT point{INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE};
    TimeStampT time;
    std::int32_t source = 0;
    // On failure the old target is cleared rather than kept, so nothing is computed towards a
    // point that is no longer selected.
    if (!readPointRecord(ref, id, &point.e, &point.n, &point.h, &time, code, &source, false))
    {
        clearTarget();
        return false;
    }
    id[sizeof id - 1] = '\0';
    code[sizeof code - 1] = '\0';
    m_target = point;
    m_targetTime = time;
    // Both coordinates must be missing. If either is there, the record is treated as an ordinary
    // point and no azimuth is fetched.
    if (ref.type == STAKEOUTCALC_ORIENTATION_TARGET && !stakeoutCalcValid(point.e) && !stakeoutCalcValid(point.n))
    {
        // A direction-only target: the azimuth of its orientation result.
        FSOrientationTargetPointC target;
        // If the target or its result cannot be loaded, the method still succeeds, only without an
        // azimuth; isPointReady then decides whether what was read is enough.
        if (target.load(ref))
        {
            // Its result follows it in the job, as the orientation writers
            // store them.
            FSRecordRefT resultRef;
            target.getOrientationRef(resultRef, false);
            FSOrientationResultC result;
            if (result.load(resultRef))
            {
                // The azimuth may itself be missing; computeDifferences checks it and drops the
                // flag in that case.
                m_targetAzimuth = result.getAzimuth();
                m_azimuthGiven = true;
            }
        }
    }
    m_targetId.assignNarrow(id);
    m_targetCode.assignNarrow(code);
    getCoordSourceText(source, m_coordSourceText);
    return true;
}

// The bearing counts clockwise from north, hence sine for easting and cosine for northing. From a
// station at E 1000, N 2000, a distance of 100 at bearing pi/2 gives E 1100, N 2000. Each
// coordinate needs only its own station coordinate, so one can be valid while the other is
// missing.
void StakeoutCalcC::placeByPolar(TripleT& point) const
{
    const bool polar = stakeoutCalcValid(m_polarDistance) && stakeoutCalcValid(m_polarBearing);
    point.e = polar && stakeoutCalcValid(m_station.e) ? m_station.e + m_polarDistance * std::sin(m_polarBearing)
                                                      : INVALID_DOUBLE;
    point.n = polar && stakeoutCalcValid(m_station.n) ? m_station.n + m_polarDistance * std::cos(m_polarBearing)
                                                      : INVALID_DOUBLE;
}

void StakeoutCalcC::setTargetFromPolar()
{
    placeByPolar(m_target);
    // A bearing and a plan distance say nothing about height, so an earlier target's height must
    // not remain.
    m_target.h = INVALID_DOUBLE;
}

double StakeoutCalcC::horizontalDistance(double e1, double n1, double e2, double n2)
{
    if (!stakeoutCalcValid(e1) || !stakeoutCalcValid(n1) || !stakeoutCalcValid(e2) || !stakeoutCalcValid(n2))
        return INVALID_DOUBLE;
    return planDistance(e1, n1, e2, n2);
}

double StakeoutCalcC::azimuthToTarget() const
{
    if (!stakeoutCalcValid(m_target.e) || !stakeoutCalcValid(m_station.e) || !stakeoutCalcValid(m_target.n) ||
        !stakeoutCalcValid(m_station.n))
        return INVALID_DOUBLE;
    // Easting comes first, which makes this an azimuth from north, between -pi and pi. A target 10
    // due west of the station gives -pi/2, not 3/2 pi.
    return std::atan2(m_target.e - m_station.e, m_target.n - m_station.n);
}

double StakeoutCalcC::angleDifference(double a, double b)
{
    // The leading "::" picks the shared function; without it the member would call itself without
    // end.
    return ::angleDifference(a, b);
}

// Height of the line of sight above the station point at the target's distance, less the reflector
// height. The vertical angle counts from the zenith, so pi/2 adds nothing. With distance 100,
// angle pi/4, instrument height 1.5 and reflector height 1.3 the result is 100 + 1.5 - 1.3 =
// 100.2. m_stationTargetDist must be up to date before the call.
double StakeoutCalcC::sightedHeightDifference() const
{
    if (!stakeoutCalcValid(m_stationTargetDist) || !stakeoutCalcValid(m_v) || !stakeoutCalcValid(m_instrumentHeight) ||
        !stakeoutCalcValid(m_reflectorHeight))
        return INVALID_DOUBLE;
    return m_stationTargetDist / std::tan(m_v) + m_instrumentHeight - m_reflectorHeight;
}

void StakeoutCalcC::computeScaledHorizDist()
{
    if (!stakeoutCalcValid(m_projectionPpm) || !stakeoutCalcValid(m_heightReductionPpm) || !stakeoutCalcValid(m_horizDist))
    {
        m_scaledHorizDist = INVALID_DOUBLE;
        return;
    }
    // Both corrections are parts per million and are summed before scaling. With 50 and -30, a
    // distance of 1000 becomes 1.00002 * 1000 = 1000.02.
    m_scaledHorizDist = (1.0 + (m_projectionPpm + m_heightReductionPpm) * 1e-6) * m_horizDist;
}

double StakeoutCalcC::faceCorrectedHz() const
{
    if (!stakeoutCalcValid(m_hz) || !stakeoutCalcValid(m_v))
        return m_hz;
    // m_secondFaceAbovePi says which half of the vertical circle is the second face. At an angle
    // of 3/2 pi, Hz is turned by pi if the flag is set and left alone if not; at pi/2 it is the
    // other way round. The sum may exceed a full circle. Without a vertical angle the face is
    // unknown and Hz is returned as read.
    const bool secondFace = (m_v > GMP_PI && m_secondFaceAbovePi) || (m_v <= GMP_PI && !m_secondFaceAbovePi);
    return secondFace ? m_hz + GMP_PI : m_hz;
}

void StakeoutCalcC::computeOffsetsTo(const TripleT& target)
{
    m_targetHorizDist = horizontalDistance(m_station.e, m_station.n, target.e, target.n);
    // Positive when the target lies above the measured point. A missing addend counts as zero
    // instead of making the result missing. Target 105, measured 103.5 and addend 0.2 give 1.7.
    m_deltaHeight = stakeoutCalcValid(target.h) && stakeoutCalcValid(m_measured.h)
                        ? (target.h - m_measured.h) + (stakeoutCalcValid(m_heightAddend) ? m_heightAddend : 0.0)
                        : INVALID_DOUBLE;
    m_deltaEasting =
        stakeoutCalcValid(target.e) && stakeoutCalcValid(m_measured.e) ? target.e - m_measured.e : INVALID_DOUBLE;
    m_deltaNorthing =
        stakeoutCalcValid(target.n) && stakeoutCalcValid(m_measured.n) ? target.n - m_measured.n : INVALID_DOUBLE;

    // Along and across the line from the station through the reflector.
    if (!stakeoutCalcValid(target.e) || !stakeoutCalcValid(m_station.e) || !stakeoutCalcValid(m_measured.e) ||
        !stakeoutCalcValid(target.n) || !stakeoutCalcValid(m_measured.n) || !stakeoutCalcValid(m_station.n))
    {
        m_deltaAlong = INVALID_DOUBLE;
        m_deltaAcross = INVALID_DOUBLE;
        return;
    }
    // Turns the target into the frame of the line from station to reflector. With the station at
    // 0, 0, the reflector at E 0, N 100 and the target at E 30, N 120, across is 30 and along is
    // 120 - 100 = 20. Positive means to the right as seen from the station, and farther away. The
    // angle needs no reduction to one circle, as sine and cosine repeat.
    const double azMeasured = std::atan2(m_measured.e - m_station.e, m_measured.n - m_station.n);
    const double azTarget = std::atan2(target.e - m_station.e, target.n - m_station.n);
    const double dMeasured = horizontalDistance(m_station.e, m_station.n, m_measured.e, m_measured.n);
    const double dTarget = horizontalDistance(m_station.e, m_station.n, target.e, target.n);
    const double delta = azTarget - azMeasured;
    m_deltaAcross = dTarget * std::sin(delta);
    m_deltaAlong = dTarget * std::cos(delta) - dMeasured;
}

// The order matters: the azimuth must be settled before m_deltaHz, and the station distance before
// the sighted height. A direction-only target keeps its given azimuth and still yields m_deltaHz,
// while everything that needs its coordinates is missing. Returns true in every case.
bool StakeoutCalcC::computeDifferences()
{
    if (m_azimuthGiven && !stakeoutCalcValid(m_targetAzimuth))
        m_azimuthGiven = false;
    if (!m_azimuthGiven)
        m_targetAzimuth = azimuthToTarget();
    computeScaledHorizDist();
    m_stationTargetDist = horizontalDistance(m_station.e, m_station.n, m_target.e, m_target.n);
    m_sightedHeightDiff = sightedHeightDifference();
    m_deltaHz = angleDifference(faceCorrectedHz(), m_targetAzimuth);
    // Positive when the reflector must move away from the station. The measured distance is scaled
    // first so that it compares with a distance taken from coordinates.
    m_deltaHorizDist = stakeoutCalcValid(m_stationTargetDist) && stakeoutCalcValid(m_scaledHorizDist)
                           ? m_stationTargetDist - m_scaledHorizDist
                           : INVALID_DOUBLE;
    computeOffsetsTo(m_target);
    return true;
}

// Writes the same deltas as computeDifferences, but leaves m_targetAzimuth, m_stationTargetDist
// and m_sightedHeightDiff untouched.
void StakeoutCalcC::computeElements()
{
    // The polar target's height stays as it was.
    placeByPolar(m_polarTarget);
    computeScaledHorizDist();

    // With angles counted counter-clockwise the bearing is mirrored before the comparison, pi/2
    // becoming 3/2 pi, and the sign of the difference is turned back afterwards. The polar point
    // itself is placed with the bearing as it stands.
    const bool counterClockwise = devGetStatusOr(STAKEOUTCALC_HZ_DIRECTION, 0) == 1;
    double bearing = m_polarBearing;
    if (counterClockwise && stakeoutCalcValid(bearing))
        bearing = STAKEOUTCALC_FULL_CIRCLE_LITERAL - bearing;
    m_deltaHz = angleDifference(faceCorrectedHz(), bearing);
    if (counterClockwise && stakeoutCalcValid(m_deltaHz))
        m_deltaHz = -m_deltaHz;

    m_deltaHorizDist = stakeoutCalcValid(m_polarDistance) && stakeoutCalcValid(m_scaledHorizDist)
                           ? m_polarDistance - m_scaledHorizDist
                           : INVALID_DOUBLE;
    computeOffsetsTo(m_polarTarget);
}

// The result of the read is dropped: a failed read shows as missing differences, not in the return
// value.
bool StakeoutCalcC::readMeasurementAndCompute(std::int32_t mode)
{
    readMeasurement(mode);
    return computeDifferences();
}

bool StakeoutCalcC::readCorrectionsAndCompute(std::int32_t mode)
{
    readCorrections();
    readMeasurement(mode);
    return computeDifferences();
}

bool StakeoutCalcC::readStationAndCompute()
{
    readStation();
    return computeDifferences();
}

// A failed read has cleared the target, so the computation wipes the old differences instead of
// leaving them on show. The return value does not tell of the failure.
bool StakeoutCalcC::readTargetAndCompute(const FSRecordRefT& ref)
{
    readTargetPoint(ref);
    m_stationTargetDist = horizontalDistance(m_station.e, m_station.n, m_target.e, m_target.n);
    return computeDifferences();
}

// Computes even after a failed update. If the job name could not be read, this works on the
// station and measurement already held.
bool StakeoutCalcC::updateAndCompute(std::int32_t mode)
{
    const bool updated = update(mode);
    computeDifferences();
    return updated;
}

bool StakeoutCalcC::updateAndComputeElements()
{
    const bool updated = update(0);
    computeElements();
    return updated;
}

// computeElements runs last, so the shared deltas end up being those of the polar target.
void StakeoutCalcC::updateAndComputeAll()
{
    update(1);
    computeDifferences();
    computeElements();
}

void StakeoutCalcC::readMeasurementAndComputeElements(std::int32_t mode)
{
    readMeasurement(mode);
    computeElements();
}

void StakeoutCalcC::readCorrectionsAndComputeElements(std::int32_t mode)
{
    readCorrections();
    readMeasurement(mode);
    computeElements();
}

void StakeoutCalcC::readStationAndComputeElements()
{
    readStation();
    computeElements();
}

// The old distance is cleared only while status 167 is 0, and before the read, which would
// otherwise pick up that distance again. Mode 1 then repeats the reads of the current values.
void StakeoutCalcC::remeasureAndCompute()
{
    if (devGetStatusOr(STAKEOUTCALC_TRACKING, 0) == 0)
        clearDistanceMeasurement();
    readMeasurement(1);
    computeDifferences();
    computeElements();
}

bool StakeoutCalcC::isUsablePointId(const FixStringT& id)
{
    if (id.isEmpty())
        return false;
    // Wider than the longest accepted id, so that a longer one can be measured and refused: 20
    // characters count as 20 here. A "*" is refused because it is the search pattern.
    char narrow[64] = {};
    if (!id.toNarrow(narrow, sizeof narrow))
        return false;
    narrow[sizeof narrow - 1] = '\0';
    const std::size_t n = strnlen(narrow, sizeof narrow);
    return n > 0 && n <= StakeoutPointRecT::TEXT_SIZE && std::strchr(narrow, '*') == nullptr;
}

// Ready with both plan coordinates, with a height and neither plan coordinate, or with a given
// azimuth. Height plus easting alone is not enough.
bool StakeoutCalcC::isPointReady() const
{
    if (!isUsablePointId(m_targetId))
        return false;
    if (stakeoutCalcValid(m_target.e) && stakeoutCalcValid(m_target.n))
        return true;
    if (stakeoutCalcValid(m_target.h) && !stakeoutCalcValid(m_target.e) && !stakeoutCalcValid(m_target.n))
        return true;
    return m_azimuthGiven && stakeoutCalcValid(m_targetAzimuth);
}

bool StakeoutCalcC::isPolarPointReady() const
{
    return isUsablePointId(m_polarPointId) && stakeoutCalcValid(m_polarDistance) && stakeoutCalcValid(m_polarBearing);
}

// The station height is not required; without it the plan differences still work.
bool StakeoutCalcC::isStationReady() const
{
    return isUsablePointId(m_stationId) && stakeoutCalcValid(m_station.e) && stakeoutCalcValid(m_station.n);
}

void StakeoutCalcC::buildStakedPointId(char* out, const StakeoutPointRecT& point)
{
    out[0] = '\0';
    char id[StakeoutPointRecT::TEXT_SIZE] = {};
    const std::size_t n = strnlen(point.pointId, StakeoutPointRecT::TEXT_SIZE - 1);
    std::memcpy(id, point.pointId, n);
    short mode = 0;
    // If the setting cannot be read, the id is used without an affix.
    if (StatusSettingsC::getInstance().getStatus301(mode) != 0)
        mode = 0;
    if (mode == 0)
    {
        const std::size_t kept = n > STAKEOUTCALC_STAKED_ID_MAX ? STAKEOUTCALC_STAKED_ID_MAX : n;
        std::memcpy(out, id, kept);
        out[kept] = '\0';
        return;
    }
    char affix[STAKEOUTCALC_AFFIX_MAX + 1] = {};
    StatusSettingsC::getInstance().getText405(affix);
    const std::size_t k = strnlen(affix, STAKEOUTCALC_AFFIX_MAX);
    // To fit 16 characters the id loses its beginning, not its end or the affix. "ABCDEFGHIJKLMNO"
    // has 15 characters; with the affix "STK" 13 remain, and mode 1 gives "STKCDEFGHIJKLMNO". As
    // the affix has at most 5 characters, at least 11 are left for the id. In mode 0 the end is
    // cut instead.
    const char* kept = id;
    std::size_t keptLength = n;
    if (n + k > STAKEOUTCALC_STAKED_ID_MAX)
    {
        keptLength = STAKEOUTCALC_STAKED_ID_MAX - k;
        kept = id + (n - keptLength);
    }
    if (mode == 1)
    {
        std::memcpy(out, affix, k);
        std::memcpy(out + k, kept, keptLength);
    }
    else if (mode == 2)
    {
        std::memcpy(out, kept, keptLength);
        std::memcpy(out + keptLength, affix, k);
    }
    else
        return;
    // Reached only in modes 1 and 2; any other mode has returned with the empty id set at the top.
    out[k + keptLength] = '\0';
}

void StakeoutCalcC::readRecordFlags(FSMeasurementC& measurement) const
{
    // Follows the distance saved with the last measurement, the same one recordResult stores, not
    // the current reading.
    measurement.setHasDistance(stakeoutCalcValid(m_slopeDistAtDistance));
    measurement.setHzRight(devGetStatusOr(STAKEOUTCALC_HZ_DIRECTION, 0) == 0);
    measurement.setCompensatorOn(devGetStatusOr(173, 0) != 0);
    measurement.setStatus178Flag(devGetStatusOr(178, 0) != 0);
    measurement.setStatus179Flag(devGetStatusOr(179, 0) != 0);
    measurement.setStatus176Flag(devGetStatusOr(176, 0) != 0);
    measurement.setReflectorConstant(stakeoutReadOnce(58));
    measurement.setEdmType(devGetStatusOr(161, 0));
    measurement.setReflectorKind(devGetStatusOr(130, 0));
}

// Stores the deltas as the last computation left them, so the caller must have run the one that
// fits the point beforehand.
bool StakeoutCalcC::recordResult(const StakeoutPointRecT& point, std::uint8_t applicationId)
{
    char staked[STAKEOUTCALC_STAKED_ID_MAX + 1] = {};
    buildStakedPointId(staked, point);
    char job[StakeoutPointRecT::TEXT_SIZE + 1] = {};
    stakeoutNarrow(m_jobName, job, StakeoutPointRecT::TEXT_SIZE + 1);
    // The given point, the offset, the measurement and the result of one
    // stake-out reach the job together or not at all.
    FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT});

    TimeStampT now;
    FSStakeoutGivenPointC given;
    given.setJobName(job);
    makeCurrentTimeStamp(now);
    given.setTimeStamp(now);
    given.setAppId(applicationId);
    given.setAppSubId(0);
    given.setPointId(staked);
    given.setEasting(point.easting);
    given.setNorthing(point.northing);
    given.setHeight(point.height);
    const bool givenStored = given.store();

    FSMeasurementC measurement;
    readRecordFlags(measurement);
    short withoutDistance = 1;
    // An unreadable status counts as 1, which selects the current vertical angle below.
    if (devGetStatus(STAKEOUTCALC_V_WITHOUT_DISTANCE, withoutDistance) != 0)
        withoutDistance = 1;
    measurement.setJobName(job);
    makeCurrentTimeStamp(now);
    measurement.setTimeStamp(now);
    measurement.setAppId(applicationId);
    measurement.setAppSubId(0);
    measurement.setPointId(staked);
    measurement.setKindBits(0);
    measurement.setTargetHeight(m_reflectorHeight);
    measurement.setHz(m_hz);
    measurement.setSlopeDistance(m_slopeDistAtDistance);
    const bool hasDistance = stakeoutCalcValid(m_slopeDistAtDistance);
    // The angle saved with the distance is used only if there is a distance and status 324 is 0.
    // Hz is the current reading either way.
    measurement.setV(!hasDistance || withoutDistance != 0 ? m_v : m_vAtDistance);
    short face = 0;
    // Stored one higher than the status, 0 as 1 and 1 as 2, which leaves 0 for a face that could
    // not be read.
    measurement.setFace(devGetStatus(122, face) == 0 ? static_cast<std::uint16_t>(face + 1) : 0);

    bool stored = givenStored;
    // With status 76 other than 0, neither offset nor measurement is written; the given point and
    // the result alone make up the stake-out.
    if (devGetStatusOr(STAKEOUTCALC_SERIAL, 0) == 0)
    {
        // The offset goes under the target's id, the measurement under the
        // staked id. A stake-out is never kept without the offset it was
        // measured with: a failed offset fails the whole action (the caller
        // shows the box).
        stored = givenStored &&
                 recordOffsetIfActive(STAKEOUTCALC_PROGRAM_CODE, 0, point.pointId, false, false) &&
                 measurement.store();
        // The use counts once the stake-out is in the job.
        if (stored)
            FSWriteTransactionC::afterCommit([]() { countProgramUse(STAKEOUTCALC_PROGRAM_CODE); });
    }

    FSStakeoutResultC result;
    result.setJobName(job);
    makeCurrentTimeStamp(now);
    result.setTimeStamp(now);
    result.setAppId(applicationId);
    result.setAppSubId(0);
    result.setDeltaEasting(m_deltaEasting);
    result.setDeltaNorthing(m_deltaNorthing);
    result.setDeltaHeight(m_deltaHeight);
    // The chain stops at the first failure, so the commit is reached only when every earlier store
    // has succeeded.
    const bool resultStored = stored && result.store() && whole.commit();

    // A once-only offset ends with the stake-out it went into: kept for the
    // next try when nothing was stored, and given back when an action
    // around this one rolls back.
    if (resultStored && devGetStatusOr(STAKEOUTCALC_OFFSET_ACTIVE, 0) == 1 &&
        devGetStatusOr(STAKEOUTCALC_OFFSET_ENDS, 0) == 1)
    {
        // Done after the commit, so a failed store leaves both statuses for the next attempt.
        devSetStatus(STAKEOUTCALC_OFFSET_ACTIVE, 0);
        devSetStatus(STAKEOUTCALC_OFFSET_ENDS, 0);
        FSWriteTransactionC::onRollback([]() {
            devSetStatus(STAKEOUTCALC_OFFSET_ENDS, 1);
            devSetStatus(STAKEOUTCALC_OFFSET_ACTIVE, 1);
        });
    }
    return resultStored;
}

bool StakeoutCalcC::sendMeasRecord()
{
    // The passage through this buffer limits the id to 56 characters; an id that cannot be
    // converted is sent as an empty text.
    char id[57] = {};
    stakeoutNarrow(m_targetId, id, sizeof id);
    FixStringT text;
    text.assignNarrow(id);
    return sendMeasRecordRs232(&text);
}
