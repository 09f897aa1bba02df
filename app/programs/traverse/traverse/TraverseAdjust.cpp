/*
 * Turns the computed misclosures of a traverse into adjusted points and stores them in the job.
 * runTraverseAdjustment is the outer frame: in one transaction it writes the due parameters and
 * result, the reference points, and then the adjusted points through adjustTraverse. That function
 * walks the stations, carrying bearing, coordinates and height from leg to leg, and has
 * updateStationAndSideShots place the side shots. Two tables read beforehand serve the walk: the
 * side shots by orientation, and the job's fixed points, which keep an identical point from being
 * stored twice.
 */
#include "app/programs/traverse/traverse/TraverseAdjust.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/programs/traverse/traverse/TraverseCalc.h"
#include "app/framework/DevFacade.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/GmpGeometry.h"
#include "app/services/IntMemoryFullDlgC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"
#include "app/programs/traverse/traverse/TraRecordText.h"

namespace
{
constexpr double TRAADJ_PI = 3.141592653589793;
constexpr std::uint8_t TRAADJ_PROGRAM_CODE = 89;
constexpr std::uint8_t TRAADJ_SIDE_SHOT = 4;
// The measurement's face field: 2 for face II.
constexpr std::uint16_t TRAADJ_FACE_TWO = 2;

bool traAdjHas(double value)
{
    return value < INVALID_DOUBLE;
}

double traAdjNormalized(double angle)
{
    normalizeAngle(angle);
    return angle;
}

TraPointC traAdjStationPoint(const FSTraStationInfoC& station)
{
    FSTraPointC stored;
    station.getPoint(FSTraStationInfoC::STATION, stored);
    FixStringT id;
    id.assignNarrow(stored.getPointId());
    FixStringT code;
    code.assignNarrow(stored.getText());
    return TraPointC(id, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, stored.getTargetHeight(), code, 0);
}
} // namespace

// Gives the share of the plan misclosure that one leg takes, in the sign of the misclosure, to be
// added to the leg. A missing input leaves both shares at 0, so the leg stays as measured.
void computeLegCorrection(const TraCalcStateT& state, double& eastCorrection, double& northCorrection,
                          double legLength, double legEast, double legNorth)
{
    eastCorrection = 0.0;
    northCorrection = 0.0;
    const TraCalcResultT& r = state.getResult();
    const double fE = r.m_eastMisclosure;
    const double fN = r.m_northMisclosure;
    if (!traAdjHas(legLength) || !traAdjHas(legEast) || !traAdjHas(legNorth) || !traAdjHas(fE) || !traAdjHas(fN) ||
        !traAdjHas(r.m_totalLength) || !traAdjHas(r.m_sumAbsEast) || !traAdjHas(r.m_sumAbsNorth))
        return;
    switch (state.getAdjustMethod())
    {
    case TRA_ADJ_BY_DISTANCE:
        // With 0.04 of easting misclosure over 400 of total length, a leg of 100 takes 0.04 / 400
        // * 100 = 0.01.
        eastCorrection = fE / r.m_totalLength * legLength;
        northCorrection = fN / r.m_totalLength * legLength;
        break;
    case TRA_ADJ_BY_COORD_DIFF:
        // A traverse without any easting (northing) movement has nothing to
        // spread it by.
        if (r.m_sumAbsEast != 0.0)
            eastCorrection = fE / r.m_sumAbsEast * std::fabs(legEast);
        // The size of the leg counts, not its direction: with 0.03 over a sum of 300, a leg of
        // -100 takes +0.01, just as one of 100 would.
        if (r.m_sumAbsNorth != 0.0)
            northCorrection = fN / r.m_sumAbsNorth * std::fabs(legNorth);
        break;
    default:
        break;
    }
}

void computeLegHeightCorrection(const TraCalcStateT& state, double& correction, double legLength)
{
    correction = 0.0;
    const TraCalcResultT& r = state.getResult();
    const double fH = r.m_heightMisclosure;
    switch (state.getHeightAdjust())
    {
    case TRA_HEIGHT_PER_LEG:
        if (traAdjHas(fH) && r.m_legCount > 1)
        {
            // Without a plan adjustment the misclosure is shared by one leg fewer: 0.02 over 5
            // legs gives 0.02 / 4 = 0.005 each, otherwise 0.004.
            const std::int32_t n = state.getAdjustMethod() == TRA_ADJ_NONE ? r.m_legCount - 1 : r.m_legCount;
            if (n > 0)
                correction = fH / n;
        }
        break;
    case TRA_HEIGHT_BY_LENGTH:
        if (traAdjHas(fH) && traAdjHas(r.m_totalLength) && r.m_totalLength != 0.0 && traAdjHas(legLength))
            correction = legLength / r.m_totalLength * fH;
        break;
    default:
        break;
    }
}

// One pass over the job builds two tables: the side shots under the key of their orientation, and
// for the station records the key and azimuth of the orientation they belong to.
// updateStationAndSideShots joins the two by that key.
TraSideShotMapT collectSideShots(const char* jobName)
{
    TraSideShotMapT map;
    FSUserIteratorC walk;
    walk.setJobName(jobName);
    walk.addItemType(FS_ITEM_ORIENTATION_RESULT);
    walk.addItemType(FS_ITEM_MEASUREMENT);
    walk.addItemType(FS_ITEM_TRAVERSE_STATION);
    // The order matters: the pass remembers the last orientation met and gives it to the station
    // records that follow, which is right only when records come in the order of their ids.
    walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    walk.setWrapAround(false);
    FSReadTransactionC reading;
    if (!walk.start(false) || walk.getCount() <= 0)
        return map;
    bool haveOrientation = false;
    TraSideShotMapT::OrientationT current{-1, INVALID_DOUBLE};
    // A continue in this loop still runs walk.next(), so a skipped record does not stall the walk.
    do
    {
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        if (ref.type == FS_ITEM_ORIENTATION_RESULT)
        {
            FSOrientationResultC orientation;
            if (orientation.load(ref))
            {
                current = {ref.key, orientation.getAzimuth()};
                haveOrientation = true;
            }
            continue;
        }
        if (ref.type == FS_ITEM_TRAVERSE_STATION)
        {
            // The station's orientation is the nearest one before it.
            if (haveOrientation)
                map.orientationOf[ref.key] = current;
            continue;
        }
        FSMeasurementC measurement;
        if (!measurement.load(ref) || measurement.getAppId() != TRAADJ_PROGRAM_CODE ||
            measurement.getPurpose() != TRAADJ_SIDE_SHOT)
            continue;
        FSRecordRefT orientation;
        measurement.getOrientationRef(orientation, true);
        TraSideShotT shot;
        std::snprintf(shot.pointId, sizeof shot.pointId, "%s", measurement.getPointId());
        shot.hz = measurement.getHz();
        shot.v = measurement.getV();
        shot.horizontalDistance = measurement.getHorizontalDistance();
        // The zenith the shot's height is taken from carries the curvature
        // and refraction reduction of every measured height, with the
        // corrections in force for the measurement (its horizontal distance
        // has none without them).
        const FSCorrectionsC* corrections = measurement.getCorrectionsInForce();
        if (corrections != nullptr && traAdjHas(shot.v) && traAdjHas(measurement.getSlopeDistance()))
            shot.v = curvatureReducedZenith(shot.v, measurement.getSlopeDistance(),
                                            corrections->getRefractionCoefficient());
        shot.targetHeight = measurement.getTargetHeight();
        shot.faceTwo = measurement.getFace() == TRAADJ_FACE_TWO;
        map.shots[orientation.isValid() ? orientation.key : -1].push_back(shot);
    } while (walk.next());
    return map;
}

// Puts C before the name, so 12 becomes C12 and the adjusted point stands apart from the measured
// one. A name that toNarrow refuses yields C alone.
FixStringT makeAdjustedPointId(const FixStringT& id)
{
    char narrow[64] = {};
    if (!id.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    char adjusted[FS_TEXT_CAPACITY] = {};
    std::snprintf(adjusted, sizeof adjusted, "C%s", narrow);
    FixStringT result;
    result.assignNarrow(adjusted);
    return result;
}

TraKnownPointsT::TraKnownPointsT(const char* jobName) : m_jobName(jobName != nullptr ? jobName : "")
{
    FSFixedPointIteratorC points;
    points.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    points.setWrapAround(false);
    FSReadTransactionC reading;
    if (!points.open(m_jobName.c_str()) || points.getCount() <= 0)
        return;
    do
    {
        FSRecordRefT ref;
        points.getCurrentRef(ref);
        FSFixedPointC stored;
        if (stored.load(ref))
            m_points.emplace(stored.getPointId(), KnownT{stored.getEasting(), stored.getNorthing(), stored.getHeight()});
    } while (points.next());
}

// A point is skipped only when name and coordinates both match; the same name at another place is
// stored as a further point. After the first failed write nothing more is tried, and hasFailed
// carries the failure to the caller.
void TraKnownPointsT::storeIfNew(const TraPointC& point)
{
    const TraRecordTextT id(point.getName());
    const auto range = m_points.equal_range(id.buffer);
    for (auto it = range.first; it != range.second; ++it)
        if (point.isSameStoredPoint(it->second.easting, it->second.northing, it->second.height))
            return;
    if (m_failed)
        return;
    if (!recordFixedPoint(id.buffer, m_jobName.c_str(), point.getX(), point.getY(), point.getHeight(),
                          TraRecordTextT(point.getCode()).buffer)
             .isValid())
    {
        m_failed = true;
        return;
    }
    // Entering the new point here keeps a second identical one in the same run from being stored.
    m_points.emplace(id.buffer, KnownT{point.getX(), point.getY(), point.getHeight()});
}

void storeAdjustedPoint(const TraCalcStateT&, const TraPointC& point, TraKnownPointsT& known)
{
    TraPointC adjusted = point;
    adjusted.setName(makeAdjustedPointId(point.getName()));
    known.storeIfNew(adjusted);
}

// Stores the station if asked, then places its side shots by polar offsets from it. The height of
// a shot is the station height plus d / tan(v), plus the instrument height, less the reflector
// height: a level sight from 100.0 with 1.5 and 1.3 gives 100.2. The station point must already
// hold its final coordinates.
void updateStationAndSideShots(const TraCalcStateT& state, FSTraStationInfoC& station, const TraPointC& point,
                               double backBearing, bool storeStation, const TraSideShotMapT& sideShots,
                               TraKnownPointsT& known)
{
    if (storeStation)
        storeAdjustedPoint(state, point, known);
    // The shift turns measured directions into bearings: what the orientation called its azimuth
    // must become the back bearing. With azimuth 0 and back bearing 90 degrees, a direction of 90
    // becomes 180.
    double shift = 0.0;
    const auto orientation = sideShots.orientationOf.find(station.getRecordRef().key);
    const bool oriented = orientation != sideShots.orientationOf.end();
    if (oriented)
        shift = backBearing - orientation->second.azimuth;
    if (state.getTraverseKind() == TRA_KIND_LINKED_UNORIENTED)
        shift = traAdjNormalized(shift + state.getFit().getRotation());
    // Side shots without an orientation record of this station's are not
    // this station's.
    if (!oriented)
        return;
    const auto found = sideShots.shots.find(orientation->second.key);
    if (found == sideShots.shots.end())
        return;
    const double scale = state.getResult().m_scale;
    for (const TraSideShotT& shot : found->second)
    {
        double d = shot.horizontalDistance;
        if (!state.getKeepSideShotDistances() && traAdjHas(d) && traAdjHas(scale))
            d *= scale;
        double hz = shot.hz;
        double v = shot.v;
        if (shot.faceTwo)
        {
            // Face II readings are brought to face I: the direction turns by half a circle and the
            // zenith is mirrored, so 190 and 272 degrees become 10 and 88.
            hz = traAdjNormalized(hz - TRAADJ_PI);
            v = traAdjNormalized(2.0 * TRAADJ_PI - v);
        }
        FixStringT id;
        id.assignNarrow(shot.pointId);
        TraPointC side(id, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, FixStringT(), 0);
        if (traAdjHas(d) && traAdjHas(hz) && traAdjHas(point.getX()) && traAdjHas(point.getY()))
        {
            side.setX(point.getX() + std::sin(hz + shift) * d);
            side.setY(point.getY() + std::cos(hz + shift) * d);
        }
        // A height only from what has one: never from a missing station
        // height, instrument or reflector height.
        if (traAdjHas(d) && traAdjHas(v) && traAdjHas(point.getHeight()) && traAdjHas(point.getMarkHeight()) &&
            traAdjHas(shot.targetHeight))
            side.setHeight(point.getHeight() + (d / std::tan(v) + point.getMarkHeight() - shot.targetHeight));
        storeAdjustedPoint(state, side, known);
    }
}

// Walks the stations from the start point, adding up corrected legs. False means that no start
// bearing could be had, and no point is written then; a failed write shows only in writeFailed, so
// a caller that stores must look at both.
bool adjustTraverse(TraCalcStateT& state, bool* writeFailed)
{
    if (writeFailed != nullptr)
        *writeFailed = false;
    std::vector<TraStationRecordT> stations = loadTraverseStations(state.getJobName());
    const double correction = computeAngularCorrection(state);
    double bearing = 0.0;
    if (!computeStartBearing(state, bearing))
        return false;
    const TraSideShotMapT sideShots = collectSideShots(state.getJobName());
    TraKnownPointsT known(state.getJobName());
    const TraCalcResultT& result = state.getResult();
    const TraPointC& start = *state.getPoint(TRA_CALC_START);
    double east = start.getX();
    double north = start.getY();
    double height = start.getHeight();
    FSTraStationInfoC* previous = nullptr;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        if (!stations[i].loaded)
            continue;
        FSTraStationInfoC& current = stations[i].record;
        if (previous == nullptr)
        {
            // The start point is known: not stored again.
            updateStationAndSideShots(state, current, start, correction + bearing + TRAADJ_PI, false, sideShots,
                                      known);
            previous = &current;
            continue;
        }
        TraPointC point = traAdjStationPoint(current);
        const double d = meanLegDistance(*previous, current);
        // The incoming bearing turned by half a circle looks back; adding the angle at the
        // previous station gives the next leg. Coming in at 90 degrees with an angle of 180 gives
        // 90 + 180 + 180 = 450, the same as 90: straight on.
        bearing = traAdjNormalized(previous->getTraverseAngle() + bearing + TRAADJ_PI + correction);
        const double dE = std::sin(bearing) * d;
        const double dN = std::cos(bearing) * d;
        east += dE;
        north += dN;
        if (result.getPlanAdjustable())
        {
            if (state.getTraverseKind() == TRA_KIND_LINKED_UNORIENTED)
            {
                // The fit is applied to the plain running sums, and its outcome goes into the
                // point only; feeding it back would fit the next station twice.
                GmpPointC running(east, north);
                GmpPointC fitted;
                state.getFit().apply(running, fitted);
                point.setX(fitted.getX());
                point.setY(fitted.getY());
            }
            else
            {
                double cE = 0.0;
                double cN = 0.0;
                computeLegCorrection(state, cE, cN, d, dE, dN);
                // Here the corrections enter the running sums, so they build up: three legs with
                // 0.01 each move the third of these stations by 0.03.
                east += cE;
                north += cN;
                point.setX(east);
                point.setY(north);
            }
        }
        else
        {
            point.setX(east);
            point.setY(north);
        }
        double heightCorrection = 0.0;
        if (result.getHeightAdjustable())
            computeLegHeightCorrection(state, heightCorrection, d);
        const double dH = meanLegHeightDifference(*previous, current);
        // A height that is once missing stays missing for the stations after it, since each builds
        // on the one before.
        height = traAdjHas(height) && traAdjHas(dH) ? height + dH + heightCorrection : INVALID_DOUBLE;
        point.setHeight(height);
        const double backBearing = traAdjNormalized(bearing + TRAADJ_PI);
        const bool last = i + 1 == stations.size();
        // The last station's point is left out when the plan is adjustable and the traverse does
        // not close on the end reference; its side shots are computed all the same.
        const bool storeStation = !last || state.closesOnEndReference() || !result.getPlanAdjustable();
        updateStationAndSideShots(state, current, point, backBearing, storeStation, sideShots, known);
        previous = &current;
    }
    if (writeFailed != nullptr)
        *writeFailed = known.hasFailed();
    return true;
}

// Stores the points that are present, each as a fixed point and as a target with its role. The
// first failure ends the loop; what was written by then rests with the caller's transaction, which
// is not committed in that case.
bool storeReferencePoints(const TraCalcStateT& state)
{
    const std::pair<std::int32_t, std::int16_t> points[] = {
        {TRA_CALC_START, TRA_ROLE_START_POINT},
        {TRA_CALC_START_REF, TRA_ROLE_START_REFERENCE},
        {TRA_CALC_END, TRA_ROLE_END_POINT},
        {TRA_CALC_END_REF, TRA_ROLE_END_REFERENCE},
    };
    for (const auto& [code, role] : points)
    {
        if (!state.isPresent(code))
            continue;
        const TraPointC& point = *state.getPoint(code);
        // The fixed point's store shows its box when it fails.
        if (point.storeAsFixedPoint() == 0)
            return false;
        if (point.storeTargetPoint(role) == 0)
        {
            IntMemoryFullDlgC box;
            box.run();
            return false;
        }
    }
    return true;
}

bool storeAdjustmentParameters(const TraCalcStateT& state)
{
    char job[DEV_SYS_TEXT_SIZE] = {};
    if (devGetSysAscii(913, job) != 0 || job[0] == '\0')
        return true;
    FSTraAdjParametersC record;
    TimeStampT now;
    makeCurrentTimeStamp(now);
    record.setTimeStamp(now);
    record.setAppId(89);
    record.setAdjustmentMethod(static_cast<std::int16_t>(state.getAdjustMethod()));
    record.setHeightDistribution(static_cast<std::int16_t>(state.getHeightAdjust()));
    // The record holds the opposite sense: keeping the distances is stored as 0, scaling them as
    // 1.
    record.setApplyScale(state.getKeepSideShotDistances() ? 0 : 1);
    record.setUseStartAzimuth(state.getUseStartAzimuth() ? 1 : 0);
    record.setJobName(job);
    if (record.store())
        return true;
    IntMemoryFullDlgC box;
    box.run();
    return false;
}

TraAdjustmentRunT runTraverseAdjustment(TraCalcStateT& state)
{
    const std::uint8_t due = state.getRecordsDue();
    bool adjusted = false;
    bool stored = false;
    {
        FSWriteTransactionC whole = beginJobAction(true);
        // The parameters first, then the result, as the keys stored them.
        stored = (due & TraCalcStateT::DUE_PARAMETERS) == 0 || storeAdjustmentParameters(state);
        // The result's store shows its box when it fails.
        stored = stored && ((due & TraCalcStateT::DUE_RESULT) == 0 || state.getResult().storeToJob() == 1);
        stored = stored && storeReferencePoints(state);
        bool writeFailed = false;
        // A failed step makes the later ones be skipped. A missing start bearing is no failure:
        // stored stays true, what was written before is committed, and the answer is
        // TRA_RUN_NOT_ADJUSTED.
        adjusted = stored && adjustTraverse(state, &writeFailed);
        // A point's failed store has shown its box; a failed commit shows
        // it here.
        stored = stored && !writeFailed && commitJobAction(whole);
    }
    // The due marks stay set here, so the next run writes the same records again.
    if (!stored)
        return TRA_RUN_NOT_STORED;
    // Written: not due again.
    state.setRecordsDue(0);
    return adjusted ? TRA_RUN_ADJUSTED : TRA_RUN_NOT_ADJUSTED;
}
