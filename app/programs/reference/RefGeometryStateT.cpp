/*
 * Holds one shared geometry state and computes with it the coordinates of a point relative to a
 * reference line or arc, and the values for staking a target out. Measuring functions turn a
 * position into along, offset and height difference; target functions go the other way and pass
 * the result on to the stake fields, from which angle and distance to go are derived. For line
 * work setRefLine has to come first, and the along value has to be in place before a height by
 * grade is asked for. Missing inputs travel through as INVALID_DOUBLE, so a result is either a
 * usable number or marked as absent.
 */
#include "app/programs/reference/RefGeometryStateT.h"

#include <cmath>

#include "app/framework/DevFacade.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/services/GmpGeometry.h"
#include "platform/CoreTypes.h"

namespace
{
// Two separate status entries: this one is read when a stake target is set, the next one each time
// the differences to it are computed.
constexpr unsigned short REFGEOMETRY_ORIENTATION_FACE = 121;
constexpr unsigned short REFGEOMETRY_CURRENT_FACE = 122;
constexpr double REFGEOMETRY_PI = 3.141592653589793;
constexpr double REFGEOMETRY_TWO_PI = 2.0 * REFGEOMETRY_PI;
// A sight closer than this to the zenith or nadir has no height at a distance.
constexpr double REFGEOMETRY_VERTICAL = 1e-9;

// Zero at load: no line, grid counters at 0.
RefGeometryStateT g_refGeometry;

// Both comparisons are strict and false for NaN, so NaN, both infinities and INVALID_DOUBLE of
// either sign all count as no value.
bool refHas(double v)
{
    return v < INVALID_DOUBLE && v > -INVALID_DOUBLE;
}

// What enters the state: a number, or no value for anything not finite.
double refValue(double v)
{
    return refHas(v) ? v : INVALID_DOUBLE;
}

// Height is left out on purpose of the test: a point without height still defines a line, a centre
// or a target in plan.
bool refPlan(const RLICoordPointC& p)
{
    return refHas(p.easting) && refHas(p.northing);
}

// East goes first into atan2, which makes the angle start at north and grow towards east. Its
// negative half is lifted by a full circle: dE = -1, dN = 0 gives -pi/2 and is returned as 3/2 pi.
// Two equal points give 0.
double refBearing(double dE, double dN)
{
    double bearing = std::atan2(dE, dN);
    if (bearing < 0.0)
        bearing += REFGEOMETRY_TWO_PI;
    return bearing;
}

// Each coordinate is screened on its own, so a station without height still serves for bearing and
// distance.
void refCopyStation(const RLICoordPointC& station)
{
    RefGeometryStateT& s = g_refGeometry;
    s.stationE = refValue(station.easting);
    s.stationN = refValue(station.northing);
    s.stationH = refValue(station.height);
}

// The face the orientation was recorded in, and the bearing from the
// station to the stake target.
void refStakeTail()
{
    RefGeometryStateT& s = g_refGeometry;
    short face = 0;
    if (devGetStatus(REFGEOMETRY_ORIENTATION_FACE, face) != 0)
        face = 0;
    // The flag is the inverse of the face: face 0 stores 1 and face 1 stores 0. Any other reading
    // leaves the flag of the previous target.
    if (face == 0)
        s.faceFlag = 1;
    else if (face == 1)
        s.faceFlag = 0;
    if (!refHas(s.stakeE) || !refHas(s.stakeN) || !refHas(s.stationE) || !refHas(s.stationN))
        s.stakeBearing = INVALID_DOUBLE;
    else
        s.stakeBearing = refValue(refBearing(s.stakeE - s.stationE, s.stakeN - s.stationN));
}

// Computed from the state at each call and not stored, so it follows whatever station and stake
// target were set last.
double refStakeDistance()
{
    const RefGeometryStateT& s = g_refGeometry;
    if (!refHas(s.stakeE) || !refHas(s.stakeN) || !refHas(s.stationE) || !refHas(s.stationN))
        return INVALID_DOUBLE;
    return refValue(std::hypot(s.stakeE - s.stationE, s.stakeN - s.stationN));
}
} // namespace

// Hands out the state itself for writing; values stored this way do not pass through refValue.
RefGeometryStateT& refGeometryState()
{
    return g_refGeometry;
}

// Defines the line from two base points, moved by the shifts and then turned by the rotation.
// Later calls need only the stored sine, cosine and shift, plus base point 1, which the caller
// must pass again unchanged.
void setRefLine(const RLICoordPointC& base1, const RLICoordPointC& base2, const RLICoordPointC& station,
                double rotation, double alongShift, double offsetShift, double heightShift)
{
    RefGeometryStateT& s = g_refGeometry;
    // Stored before the line is checked, so the station is current even when the line is refused.
    refCopyStation(station);
    if (!refPlan(base1) || !refPlan(base2) || !refHas(rotation) || !refHas(alongShift) || !refHas(offsetShift))
    {
        // The shifts of the earlier line stay in the state here; the valid flag is what keeps the
        // line functions from using them.
        s.lineAzimuth = INVALID_DOUBLE;
        s.negSinDir = INVALID_DOUBLE;
        s.cosDir = INVALID_DOUBLE;
        s.grade = INVALID_DOUBLE;
        s.valid = false;
        return;
    }
    const double dE = base2.easting - base1.easting;
    const double dN = base2.northing - base1.northing;
    const double length = std::hypot(dN, dE);
    s.lineAzimuth = std::atan2(dE, dN);
    // Only the direction takes the rotation. The azimuth stays that of the base line, because the
    // shifts below are measured along it.
    const double direction = s.lineAzimuth + rotation;
    s.negSinDir = -std::sin(direction);
    s.cosDir = std::cos(direction);
    // Without both heights, or on a base line of no length, there is no
    // grade: nothing not finite enters the state.
    if (refHas(base1.height) && refHas(base2.height) && length > 0.0)
        s.grade = refValue((base2.height - base1.height) / length);
    else
        s.grade = INVALID_DOUBLE;
    // Turns the shifts from line axes into east and north. For a line due east (sin 1, cos 0), an
    // along shift of 2 and an offset shift of 1 give shiftE = 2 and shiftN = -1, since right of
    // east is south.
    const double sinA = std::sin(s.lineAzimuth);
    const double cosA = std::cos(s.lineAzimuth);
    s.shiftE = refValue(alongShift * sinA + offsetShift * cosA);
    s.shiftN = refValue(alongShift * cosA - offsetShift * sinA);
    s.heightShift = refValue(heightShift);
    // A missing height shift does not make the line invalid; the height functions test it
    // themselves.
    s.valid = refHas(s.shiftE) && refHas(s.shiftN);
}

void lineOffsetsOfPoint(const RLICoordPointC& base1, double easting, double northing)
{
    RefGeometryStateT& s = g_refGeometry;
    if (!s.valid || !refHas(easting) || !refHas(northing) || !refPlan(base1))
    {
        s.along = INVALID_DOUBLE;
        s.offset = INVALID_DOUBLE;
        return;
    }
    // Moves the point to the shifted origin, then projects it on the line and its normal. With a
    // line due east (cosDir 0, negSinDir -1), dE = 5 and dN = -2 give along 5 and offset 2.
    const double dE = easting - base1.easting - s.shiftE;
    const double dN = northing - base1.northing - s.shiftN;
    s.along = refValue(dN * s.cosDir - dE * s.negSinDir);
    s.offset = refValue(dE * s.cosDir + dN * s.negSinDir);
}

void lineHeightOfPoint(const RLICoordPointC& base1, const RLICoordPointC& base2, double height)
{
    RefGeometryStateT& s = g_refGeometry;
    // Cleared first, so that every early exit and every height mode without a case leaves no value
    // instead of the last point's.
    s.heightDiff = INVALID_DOUBLE;
    if (!s.valid || !refHas(height) || !refHas(s.heightShift))
        return;
    switch (s.heightMode)
    {
    case REF_HEIGHT_BASE_1:
        if (refHas(base1.height))
            s.heightDiff = refValue(height - base1.height - s.heightShift);
        break;
    case REF_HEIGHT_BASE_2:
        if (refHas(base2.height))
            s.heightDiff = refValue(height - base2.height - s.heightShift);
        break;
    // Uses the along value in the state, so lineOffsetsOfPoint must have run for the same point.
    // With grade 0.02, along 50, base height 100 and no shift, a height of 101.5 gives 101.5 - 100
    // - 1 = 0.5.
    case REF_HEIGHT_GRADE:
        if (refHas(base1.height) && refHas(s.along) && refHas(s.grade))
            s.heightDiff = refValue(height - base1.height - s.grade * s.along - s.heightShift);
        break;
    default:
        break;
    }
}

// Writes to the same along, offset and height fields as the line functions and so replaces their
// results. lineAzimuth becomes the bearing from the centre to the point, while the line's sine,
// cosine and valid flag stay.
void arcOffsetsOfPoint(const RLICoordPointC& centre, const RLICoordPointC& start, double radius, double easting,
                       double northing, double height)
{
    RefGeometryStateT& s = g_refGeometry;
    // The arc functions do not look at the line's validity; a point, centre
    // or start without plan position has no arc coordinates.
    if (!refPlan(centre) || !refPlan(start) || !refHas(radius) || !refHas(easting) || !refHas(northing))
    {
        s.lineAzimuth = INVALID_DOUBLE;
        s.along = INVALID_DOUBLE;
        s.offset = INVALID_DOUBLE;
    }
    else
    {
        const double dE = easting - centre.easting;
        const double dN = northing - centre.northing;
        const double distance = std::hypot(dN, dE);
        // Positive inside the circle: radius 10 and distance 8 give 2.
        s.offset = refValue(radius - distance);
        // The centre itself lies at no place along the arc.
        s.lineAzimuth = distance > 0.0 ? refBearing(dE, dN) : INVALID_DOUBLE;
        s.along = INVALID_DOUBLE;
        if (distance > 0.0)
        {
            const double startBearing =
                refBearing(start.easting - centre.easting, start.northing - centre.northing);
            // The turn is counted clockwise from the start. A start at 350 degrees and a point at
            // 10 degrees give -340, lifted to 20. A point just before the start therefore lies
            // almost a full circle along.
            double turned = s.lineAzimuth - startBearing;
            if (turned < 0.0)
                turned += REFGEOMETRY_TWO_PI;
            s.along = refValue(turned * radius);
        }
    }
    // Independent of the plan result, and taken from the centre's height without height mode or
    // height shift.
    s.heightDiff = refHas(height) && refHas(centre.height) ? refValue(height - centre.height) : INVALID_DOUBLE;
}

void pointFromLineOffsets(const RLICoordPointC& base1)
{
    RefGeometryStateT& s = g_refGeometry;
    if (!s.valid || !refHas(s.along) || !refHas(s.offset) || !refPlan(base1))
    {
        s.targetE = INVALID_DOUBLE;
        s.targetN = INVALID_DOUBLE;
        return;
    }
    // The inverse of lineOffsetsOfPoint: on a line due east, along 5 and offset 2 lead back to 5
    // east and 2 south of the shifted origin.
    s.targetE = refValue(base1.easting - s.negSinDir * s.along + s.cosDir * s.offset + s.shiftE);
    s.targetN = refValue(base1.northing + s.negSinDir * s.offset + s.cosDir * s.along + s.shiftN);
}

void lineTargetHeight(const RLICoordPointC& base1, const RLICoordPointC& base2)
{
    RefGeometryStateT& s = g_refGeometry;
    s.targetH = INVALID_DOUBLE;
    // A line that is not defined has no height: its height shift may be an
    // earlier line's.
    if (!s.valid || !refHas(s.heightDiff) || !refHas(s.heightShift))
        return;
    switch (s.heightMode)
    {
    case REF_HEIGHT_BASE_1:
        if (refHas(base1.height))
            s.targetH = refValue(base1.height + s.heightShift + s.heightDiff);
        break;
    case REF_HEIGHT_BASE_2:
        if (refHas(base2.height))
            s.targetH = refValue(base2.height + s.heightShift + s.heightDiff);
        break;
    // Here along is the wanted position on the line, so it must be set before this call, as
    // pointFromLineOffsets also requires.
    case REF_HEIGHT_GRADE:
        if (refHas(base1.height) && refHas(s.along) && refHas(s.grade))
            s.targetH = refValue(s.grade * s.along + base1.height + s.heightShift + s.heightDiff);
        break;
    default:
        break;
    }
}

// Takes no station: bearing and distance refer to the one stored last, for instance by setRefLine.
// The target must be computed before it is copied, and the copy made before the bearing is derived
// from it.
void setLineStakeTarget(const RLICoordPointC& base1, const RLICoordPointC& base2)
{
    RefGeometryStateT& s = g_refGeometry;
    pointFromLineOffsets(base1);
    lineTargetHeight(base1, base2);
    s.stakeE = s.targetE;
    s.stakeN = s.targetN;
    s.stakeH = s.targetH;
    refStakeTail();
}

void setArcStakeTarget(const RLICoordPointC& centre, const RLICoordPointC& start, const RLICoordPointC& station,
                       double radius, double arcLength, double radialOffset)
{
    RefGeometryStateT& s = g_refGeometry;
    // This exit clears the target only; station and stake fields keep what they held.
    if (!refPlan(centre) || !refPlan(start))
    {
        s.targetE = INVALID_DOUBLE;
        s.targetN = INVALID_DOUBLE;
        s.targetH = INVALID_DOUBLE;
        return;
    }
    refCopyStation(station);
    // The 1e-8 keeps a zero radius from dividing by zero. Arcs are staked
    // out in plan: the target height is left as it is.
    s.targetE = INVALID_DOUBLE;
    s.targetN = INVALID_DOUBLE;
    const double divisor = radius + 1e-8;
    if (refHas(radius) && refHas(arcLength) && refHas(radialOffset) && divisor != 0.0)
    {
        // A positive offset shortens the radius, the same sign as in arcOffsetsOfPoint. With
        // radius 10, offset 2, the start due north of the centre and an arc length of 15.708, the
        // angle is about pi/2 and the target lies 8 east of the centre.
        const double r = radius - radialOffset;
        const double a =
            std::atan2(start.easting - centre.easting, start.northing - centre.northing) + arcLength / divisor;
        if (refHas(r) && refHas(a))
        {
            s.targetE = refValue(centre.easting + r * std::sin(a));
            s.targetN = refValue(centre.northing + r * std::cos(a));
        }
    }
    s.stakeE = s.targetE;
    s.stakeN = s.targetN;
    s.stakeH = s.targetH;
    refStakeTail();
}

// Fills the stake fields directly from a known point. On success the computed target fields are
// not touched, so the two sets may then differ.
void setStakeTarget(const RLICoordPointC& target, const RLICoordPointC& station)
{
    RefGeometryStateT& s = g_refGeometry;
    if (!refPlan(target))
    {
        s.targetE = INVALID_DOUBLE;
        s.targetN = INVALID_DOUBLE;
        s.targetH = INVALID_DOUBLE;
        return;
    }
    refCopyStation(station);
    s.stakeE = target.easting;
    s.stakeN = target.northing;
    s.stakeH = refValue(target.height);
    refStakeTail();
}

// A half turn is needed when the faces differ. As faceFlag 1 stands for a recording in face 0,
// current face 1 with flag 1 turns the reading, and current face 1 with flag 0 does not.
void stakeDifferences(double& angle, double& distance, double measuredDistance, double measuredHz,
                      bool distanceMeasured)
{
    const RefGeometryStateT& s = g_refGeometry;
    // A face that cannot be read counts as face I, as the recording takes it.
    short face = 0;
    if (devGetStatus(REFGEOMETRY_CURRENT_FACE, face) != 0 || face != 1)
        face = 0;
    // Turned by half a turn when the current face is not the one the
    // orientation was recorded in.
    const bool halfTurn = (face == 1 && s.faceFlag != 0) || (face == 0 && s.faceFlag == 0);
    double hz = refValue(measuredHz);
    if (halfTurn && refHas(hz))
        hz += REFGEOMETRY_PI;
    angle = refValue(angleDifference(hz, s.stakeBearing));
    const double toTarget = refStakeDistance();
    // Positive while the target is farther away than the measured point: 25 to the target and 20
    // measured leave 5. A negative result means the point is too far out.
    if (!distanceMeasured || !refHas(measuredDistance) || !refHas(toTarget))
        distance = INVALID_DOUBLE;
    else
        distance = refValue(toTarget - measuredDistance);
}

void stakeDistanceAndHeight(double zenith, double& distance, double& height)
{
    const RefGeometryStateT& s = g_refGeometry;
    distance = refStakeDistance();
    height = INVALID_DOUBLE;
    if (!refHas(distance) || !refHas(zenith) || !refHas(s.stakeH) || !refHas(s.stationH))
        return;
    // A vertical sight has no height at a distance.
    const double fromZenith = std::fmod(std::fabs(zenith), REFGEOMETRY_PI);
    // The remainder lies between 0 and pi, so a sight near the nadir may fall just above 0 or just
    // below pi. Both ends are tested, because the tangent below goes to zero at each of them.
    if (fromZenith < REFGEOMETRY_VERTICAL || REFGEOMETRY_PI - fromZenith < REFGEOMETRY_VERTICAL)
        return;
    // The sight rises by distance / tan(zenith). With a target 5 above the station at distance 20,
    // a level sight gives 5, and one at zenith pi/4 gives 5 - 20 = -15.
    height = refValue(s.stakeH - s.stationH - distance / std::tan(zenith));
}

double stepGridAlong(double start, double step, bool forward)
{
    RefGeometryStateT& s = g_refGeometry;
    if (!refHas(step) || !refHas(start))
        return INVALID_DOUBLE;
    // The counter moves only after both inputs were found usable. The position is formed anew from
    // the counter, so steps add up no rounding error: start 10 and step 5 give 15, then 20, and
    // one step back 15.
    s.gridAlongIndex += forward ? 1.0 : -1.0;
    return refValue(start + s.gridAlongIndex * step);
}

// The offset grid has no start value; it is counted from the line itself.
double stepGridOffset(double step, bool forward)
{
    RefGeometryStateT& s = g_refGeometry;
    if (!refHas(step))
        return INVALID_DOUBLE;
    s.gridOffsetIndex += forward ? 1.0 : -1.0;
    return refValue(s.gridOffsetIndex * step);
}

// Gives the current grid position without moving the counter, for the same inputs as
// stepGridAlong.
double gridAlong(double start, double step)
{
    if (!refHas(step) || !refHas(start))
        return INVALID_DOUBLE;
    return refValue(start + g_refGeometry.gridAlongIndex * step);
}

double gridOffset(double step)
{
    if (!refHas(step))
        return INVALID_DOUBLE;
    return refValue(g_refGeometry.gridOffsetIndex * step);
}

double getLineAlong()
{
    return g_refGeometry.along;
}

double getLineOffset()
{
    return g_refGeometry.offset;
}

double getLineHeightDiff()
{
    return g_refGeometry.heightDiff;
}

void setLineAlong(double value)
{
    g_refGeometry.along = refValue(value);
}

void setLineOffset(double value)
{
    g_refGeometry.offset = refValue(value);
}

void setLineHeightDiff(double value)
{
    g_refGeometry.heightDiff = refValue(value);
}

void clearLineOffsets()
{
    g_refGeometry.along = INVALID_DOUBLE;
    g_refGeometry.offset = INVALID_DOUBLE;
}

void clearLineHeightDiff()
{
    g_refGeometry.heightDiff = INVALID_DOUBLE;
}

// Clears the computed target only; a stake target copied from it earlier stays in force.
void clearTargetPosition()
{
    g_refGeometry.targetE = INVALID_DOUBLE;
    g_refGeometry.targetN = INVALID_DOUBLE;
}

void clearTargetHeight()
{
    g_refGeometry.targetH = INVALID_DOUBLE;
}

double getTargetEasting()
{
    return g_refGeometry.targetE;
}

double getTargetNorthing()
{
    return g_refGeometry.targetN;
}

double getTargetHeight()
{
    return g_refGeometry.targetH;
}

double getStakeEasting()
{
    return g_refGeometry.stakeE;
}

double getStakeNorthing()
{
    return g_refGeometry.stakeN;
}

double getStakeHeight()
{
    return g_refGeometry.stakeH;
}

std::int32_t getHeightMode()
{
    return g_refGeometry.heightMode;
}

// Stored unchecked. A mode without a case in the height functions leads to no height.
void setHeightMode(std::int32_t mode)
{
    g_refGeometry.heightMode = mode;
}
