/*
 * Computes a traverse from its stored station records: the closing errors in angle, plan and
 * height, the scale and the length ratios. computeTraverseResult is the full run: it sets the
 * traverse kind, has computeTraverseCoordinates walk the legs uncorrected for angular misclosure
 * and scale, then walks them again with the angular correction in each bearing. The steps share
 * the state's result object, so the kind must be set before the coordinates and the misclosure
 * before the correction. Angles are in radians, and INVALID_DOUBLE marks a missing value.
 */
#include "app/programs/traverse/traverse/TraverseCalc.h"

#include <cmath>

#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/services/GmpGeometry.h"
#include "app/storage/FSReadTransactionC.h"
#include "app/storage/FSTypes.h"
#include "app/storage/FSUserIteratorC.h"

namespace
{
constexpr double TRACALC_PI = 3.141592653589793;

// A NaN fails this comparison too and so counts as missing.
bool traCalcHas(double value)
{
    return value < INVALID_DOUBLE;
}

double traCalcNormalized(double angle)
{
    normalizeAngle(angle);
    return angle;
}

// The closing point the coordinate errors are formed against: the end point
// with start and end present, the end reference the traverse closes on,
// else none.
const TraPointC* traCalcClosingPoint(const TraCalcStateT& state)
{
    if (!state.isPresent(TRA_CALC_START))
        return nullptr;
    if (state.isPresent(TRA_CALC_END))
        return state.getPoint(TRA_CALC_END);
    if (state.closesOnEndReference())
        return state.getPoint(TRA_CALC_END_REF);
    return nullptr;
}

// With a start orientation, by reference point or azimuth, a known end makes the traverse linked
// or a loop. Without one, a loop counts as open, because it gives no second known point to take
// the orientation from.
std::int32_t traCalcKind(const TraCalcStateT& state)
{
    if (!state.isPresent(TRA_CALC_START))
        return TRA_KIND_OPEN;
    const bool end = state.isPresent(TRA_CALC_END);
    const bool endRef = state.isPresent(TRA_CALC_END_REF);
    const bool loop = state.isLoop();
    if (state.isPresent(TRA_CALC_START_REF) || state.getUseStartAzimuth())
    {
        if (end || endRef)
            return loop ? TRA_KIND_LOOP : TRA_KIND_LINKED;
        return TRA_KIND_OPEN;
    }
    if (end || endRef)
        return loop ? TRA_KIND_OPEN : TRA_KIND_LINKED_UNORIENTED;
    return TRA_KIND_OPEN;
}
} // namespace

std::vector<TraStationRecordT> loadTraverseStations(const char* jobName)
{
    std::vector<TraStationRecordT> stations;
    FSUserIteratorC walk;
    walk.setJobName(jobName);
    walk.addItemType(FS_ITEM_TRAVERSE_STATION);
    walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    walk.setWrapAround(false);
    FSReadTransactionC reading;
    // The do-while below reads a record before it tests for more, so an empty walk has to leave
    // here.
    if (!walk.start(false) || walk.getCount() <= 0)
        return stations;
    do
    {
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        TraStationRecordT station;
        // A record that fails to load keeps its place, so the size still counts it and the index
        // of the last station holds.
        station.loaded = station.record.load(ref);
        stations.push_back(station);
    } while (walk.next());
    return stations;
}

bool computeStartBearing(const TraCalcStateT& state, double& bearing)
{
    bearing = INVALID_DOUBLE;
    double distance = 0.0;
    if (state.isPresent(TRA_CALC_START) && state.isPresent(TRA_CALC_START_REF))
        return pointAzimuthAndDistance(state.getPoint(TRA_CALC_START_REF), state.getPoint(TRA_CALC_START), &bearing,
                                       &distance) == 1;
    TraStationResultT first;
    if (!first.load(false))
        return false;
    double toForesight = INVALID_DOUBLE;
    if (pointAzimuthAndDistance(state.getPoint(TRA_CALC_START), &first.foresightPoint, &toForesight, &distance) != 1 ||
        !traCalcHas(first.angle))
        return false;
    // Worked back so that the first leg meets the foresight point again: with 100 degrees to the
    // foresight and an angle of 250, the start bearing is 100 - 250 + 180 = 30, and 250 + 30 + 180
    // gives 100 after a full turn is taken off.
    bearing = traCalcNormalized(toForesight - first.angle + TRACALC_PI);
    return true;
}

// Averages both sightings of one leg, taken from its two ends; without a backsight distance the
// foresight stands alone.
double meanLegDistance(const FSTraStationInfoC& previous, const FSTraStationInfoC& current)
{
    const double foresight = previous.getDistance(false);
    const double backsight = current.getDistance(true);
    return traCalcHas(backsight) ? (foresight + backsight) * 0.5 : foresight;
}

// A foresight of +1.50 and a backsight of -1.48 give +1.49.
double meanLegHeightDifference(const FSTraStationInfoC& previous, const FSTraStationInfoC& current)
{
    const double foresight = previous.getHeight(false);
    const double backsight = current.getHeight(true);
    // The backsight runs from this station back to the previous one.
    return traCalcHas(backsight) ? (foresight - backsight) * 0.5 : foresight;
}

bool computeTraverseCoordinates(TraCalcStateT& state)
{
    const std::vector<TraStationRecordT> stations = loadTraverseStations(state.getJobName());
    double startBearing = INVALID_DOUBLE;
    if (!computeStartBearing(state, startBearing))
        return false;
    TraCalcResultT& result = state.getResult();
    result.m_stationCount = static_cast<std::int32_t>(stations.size());
    double sumE = 0.0;
    double sumN = 0.0;
    double angleSum = 0.0;
    double bearing = startBearing;
    const FSTraStationInfoC* previous = nullptr;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        if (!stations[i].loaded)
            continue;
        const FSTraStationInfoC& current = stations[i].record;
        if (traCalcHas(current.getTraverseAngle()))
            angleSum += current.getTraverseAngle();
        if (previous != nullptr)
        {
            const double d = meanLegDistance(*previous, current);
            // The angle counts from the backsight, which points against the arriving bearing,
            // hence the half turn. The leg into this station is turned at the previous one.
            bearing = traCalcNormalized(previous->getTraverseAngle() + bearing + TRACALC_PI);
            sumE += d * std::sin(bearing);
            sumN += d * std::cos(bearing);
        }
        // Closing on the end reference, the last foresight is a leg of its own, with no later
        // station to average it with.
        if (i + 1 == stations.size() && state.closesOnEndReference())
        {
            bearing = traCalcNormalized(current.getTraverseAngle() + bearing + TRACALC_PI);
            const double d = current.getDistance(false);
            sumE += d * std::sin(bearing);
            sumN += d * std::cos(bearing);
        }
        previous = &current;
    }

    result.m_angularMisclosure = INVALID_DOUBLE;
    if (state.hasAngularClosure())
    {
        double known = 0.0;
        double distance = 0.0;
        pointAzimuthAndDistance(state.getPoint(TRA_CALC_END), state.getPoint(TRA_CALC_END_REF), &known, &distance);
        // Every station adds its angle and a half turn to the bearing. Subtracting the half turns
        // instead differs only by full turns, which the normalising removes.
        const double computed =
            traCalcNormalized(startBearing + angleSum - result.m_stationCount * TRACALC_PI);
        // Bearings either side of north must give a small misclosure, not
        // nearly a full turn.
        double misclosure = known - computed;
        normalizeAnglePi(misclosure);
        // Exactly minus half a turn becomes plus half a turn. A known 1 degree against a computed
        // 359 gives -358, which ends as +2.
        if (misclosure <= -TRACALC_PI)
            misclosure += 2.0 * TRACALC_PI;
        result.m_angularMisclosure = misclosure;
    }

    const TraPointC& start = *state.getPoint(TRA_CALC_START);
    GmpPointC computed;
    FixStringT blank;
    blank.assignNarrow(" ");
    computed.setName(blank);
    computed.setX(start.getX() + sumE);
    computed.setY(start.getY() + sumN);
    switch (state.getTraverseKind())
    {
    case TRA_KIND_LINKED:
    {
        const TraPointC* known =
            state.getPoint(state.closesOnEndReference() ? TRA_CALC_END_REF : TRA_CALC_END);
        // Known over computed distance from the start: 500.00 against 499.90 gives about 1.0002,
        // so a value above 1 means the legs came out short.
        result.m_scale = pointDistance(&start, known) / pointDistance(&start, &computed);
        break;
    }
    case TRA_KIND_LINKED_UNORIENTED:
    {
        const TraPointC* known =
            state.getPoint(state.isPresent(TRA_CALC_END) ? TRA_CALC_END : TRA_CALC_END_REF);
        // The start maps onto itself and the computed end onto the known one; these two pairs
        // supply the missing orientation along with the scale.
        const GmpPointC source[2] = {start, computed};
        const GmpPointC target[2] = {start, *known};
        state.getFit().fit(source, target, 2, true);
        result.m_scale = state.getFit().getScale();
        break;
    }
    default:
        // A loop ends where it began, so its distances say nothing about scale, and an open
        // traverse has no known end to compare with.
        result.m_scale = 1.0;
        break;
    }
    return true;
}

// Spreads the angular misclosure evenly over the stations: 0.0010 over 5 stations is 0.0002 each.
// Zero leaves the bearings as measured.
double computeAngularCorrection(const TraCalcStateT& state)
{
    const TraCalcResultT& result = state.getResult();
    if (state.getAdjustMethod() == TRA_ADJ_NONE || !state.hasAngularClosure() ||
        !traCalcHas(result.m_angularMisclosure) || result.m_stationCount == 0)
        return 0.0;
    return result.m_angularMisclosure / result.m_stationCount;
}

int computeTraverseResult(TraCalcStateT& state)
{
    TraCalcResultT& result = state.getResult();
    // The code below only clears the two adjustable flags and never sets them, so their starting
    // state must come from here.
    result.reset();
    state.setTraverseKind(traCalcKind(state));
    const TraPointC* start = state.getPoint(TRA_CALC_START);
    const TraPointC* end = state.getPoint(TRA_CALC_END);
    const TraPointC* endRef = state.getPoint(TRA_CALC_END_REF);
    const bool closesOnRef = state.closesOnEndReference();
    // Heights need a known height at the start and at the point the traverse closes on, which is
    // the end reference or else the end point.
    if (!traCalcHas(start->getHeight()) || (!traCalcHas(end->getHeight()) && !closesOnRef) ||
        (closesOnRef && !traCalcHas(endRef->getHeight())))
        result.setHeightAdjustable(false);
    if (state.getTraverseKind() == TRA_KIND_OPEN)
        result.setPlanAdjustable(false);

    double correction = 0.0;
    double bearing = 0.0;
    if (result.getPlanAdjustable())
    {
        // This call has to come first, since it stores the misclosure and station count the
        // correction is formed from.
        if (computeTraverseCoordinates(state))
            correction = computeAngularCorrection(state);
        if (!computeStartBearing(state, bearing))
            return 0;
    }

    const std::vector<TraStationRecordT> stations = loadTraverseStations(state.getJobName());
    const std::int32_t n = static_cast<std::int32_t>(stations.size());
    result.m_stationCount = n;
    // Five stations make four legs when the end point is present; otherwise the last foresight
    // counts as the fifth.
    result.m_legCount = state.isPresent(TRA_CALC_END) ? n - 1 : n;

    double length = 0.0;
    double sumH = 0.0;
    double sumE = 0.0;
    double sumN = 0.0;
    double sumAbsE = 0.0;
    double sumAbsN = 0.0;
    const FSTraStationInfoC* previous = nullptr;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        if (!stations[i].loaded)
            continue;
        const FSTraStationInfoC& current = stations[i].record;
        if (previous == nullptr)
        {
            previous = &current;
            continue;
        }
        const double t = meanLegDistance(*previous, current);
        if (traCalcHas(length))
            length += t;
        if (traCalcHas(sumH))
            sumH += meanLegHeightDifference(*previous, current);
        const bool last = i + 1 == stations.size();
        if (last && closesOnRef)
        {
            // The closing leg has no second sighting to fall back on. Clearing the plan flag
            // before the plan block below keeps a missing distance out of the coordinate sums.
            if (!traCalcHas(current.getDistance(false)) || !traCalcHas(current.getHeight(false)))
            {
                result.setPlanAdjustable(false);
                result.setHeightAdjustable(false);
                length = INVALID_DOUBLE;
                sumH = INVALID_DOUBLE;
            }
            else
            {
                length += current.getDistance(false);
                sumH += current.getHeight(false);
            }
        }
        if (result.getPlanAdjustable())
        {
            // The correction builds up along the traverse: with 0.0002 per station, the third leg
            // is turned by 0.0006.
            bearing = traCalcNormalized(previous->getTraverseAngle() + bearing + correction + TRACALC_PI);
            const double dE = std::sin(bearing) * t;
            const double dN = std::cos(bearing) * t;
            sumE += dE;
            sumN += dN;
            // Absolute parts do not cancel: east parts of +30 and -20 give a sum of 10 but an
            // absolute sum of 50.
            sumAbsE += std::fabs(dE);
            sumAbsN += std::fabs(dN);
            if (last && closesOnRef)
            {
                bearing = traCalcNormalized(current.getTraverseAngle() + bearing + correction + TRACALC_PI);
                const double closing = current.getDistance(false);
                const double cE = std::sin(bearing) * closing;
                const double cN = std::cos(bearing) * closing;
                sumE += cE;
                sumN += cN;
                sumAbsE += std::fabs(cE);
                sumAbsN += std::fabs(cN);
            }
        }
        previous = &current;
    }
    result.m_totalLength = length;

    const TraPointC* closing = traCalcClosingPoint(state);
    if (result.getPlanAdjustable())
    {
        result.m_sumAbsEast = sumAbsE;
        result.m_sumAbsNorth = sumAbsN;
        const double fE = closing != nullptr ? (closing->getX() - start->getX()) - sumE : INVALID_DOUBLE;
        const double fN = closing != nullptr ? (closing->getY() - start->getY()) - sumN : INVALID_DOUBLE;
        // An unoriented traverse runs on a provisional start bearing, so its coordinate
        // differences would mostly show the missing orientation.
        if (state.getTraverseKind() != TRA_KIND_LINKED_UNORIENTED && closing != nullptr)
        {
            result.m_eastMisclosure = fE;
            result.m_northMisclosure = fN;
            result.m_linearMisclosure = std::sqrt(fN * fN + fE * fE);
            // A length of 1000 with a misclosure of 0.05 gives 20000, read as 1:20000. A perfect
            // closure has no finite ratio and is stored as invalid.
            if (traCalcHas(length))
                result.m_planRatio =
                    result.m_linearMisclosure != 0.0 ? std::fabs(length / result.m_linearMisclosure) : INVALID_DOUBLE;
        }
    }
    // Heights do not depend on the bearings, so this can hold a result even when the plan part was
    // left out.
    if (result.getHeightAdjustable() && closing != nullptr && traCalcHas(sumH))
    {
        const double fH = (closing->getHeight() - start->getHeight()) - sumH;
        result.m_heightMisclosure = fH;
        result.m_heightRatio = fH != 0.0 && traCalcHas(length) ? std::fabs(length / fH) : INVALID_DOUBLE;
    }
    // Reports that the run finished, not that the traverse closes; the adjustable flags and
    // misclosures tell that.
    return 1;
}
