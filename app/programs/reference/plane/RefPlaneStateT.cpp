/*
 * Holds the single shared state of the plane program and does its geometry. A searched or measured
 * point is written to a slot and checked by finishTake, which empties the slot again if the point
 * is incomplete or repeats an earlier plane point. isPlaneDefined tells whether slots 0 to 2 span
 * a plane. planeOffsetOfPoint then drops the measured point onto it and gives the signed distance,
 * the position along and across the line P1-P2, and the foot point.
 */
#include "app/programs/reference/plane/RefPlaneStateT.h"

#include <cmath>
#include <cstring>

#include "app/framework/DevFacade.h"
#include "app/framework/FixStringT.h"
#include "app/services/PointIds.h"
#include "app/services/PointRecords.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr unsigned short JOB_NAME_TEXT = 913;
// Points closer than this in every axis are one point.
constexpr double IDENTITY_LIMIT = 0.001;
// |t| = m^2 |n| below this: the points lie (nearly) on a line.
constexpr double PLANE_LIMIT = 0.01;
// r |u| below this: the foot point is P1 or P1 and P2 coincide; no x, y.
constexpr double ALONG_LIMIT = 0.0001;

RefPlaneStateT* s_state = nullptr;

struct VecT
{
    double e;
    double n;
    double h;
};

VecT diff(double e1, double n1, double h1, const RLICoordPointC& p)
{
    return {e1 - p.easting, n1 - p.northing, h1 - p.height};
}

VecT diff(const RLICoordPointC& a, const RLICoordPointC& b)
{
    return diff(a.easting, a.northing, a.height, b);
}

// a x b in the order easting, northing, height.
VecT cross(const VecT& a, const VecT& b)
{
    // With a = (0, 10, 0) and b = (10, 0, 0) this gives (0, 0, -100). Swapping the arguments turns
    // the sign, so the order the callers use matters for the signs of d and y.
    return {b.h * a.n - b.n * a.h, b.e * a.h - b.h * a.e, b.n * a.e - b.e * a.n};
}

double dot(const VecT& a, const VecT& b)
{
    return a.e * b.e + a.n * b.n + a.h * b.h;
}

double length(const VecT& a)
{
    return std::sqrt(dot(a, a));
}

// One of the axes where the second vector is not 0 gives a negative ratio.
bool anyRatioNegative(const VecT& num, const VecT& den)
{
    // The callers pass parallel vectors, whose ratios share one sign, so a negative ratio means
    // opposite directions. A zero second vector gives false.
    return (den.e != 0.0 && num.e / den.e < 0.0) || (den.n != 0.0 && num.n / den.n < 0.0) ||
           (den.h != 0.0 && num.h / den.h < 0.0);
}

bool identical(const RLICoordPointC& a, const RLICoordPointC& b)
{
    // Each axis is tested by itself: points 0.0009 apart on all three axes are identical, though
    // their distance is about 0.0016.
    return std::fabs(a.easting - b.easting) < IDENTITY_LIMIT && std::fabs(a.northing - b.northing) < IDENTITY_LIMIT &&
           std::fabs(a.height - b.height) < IDENTITY_LIMIT;
}

// The plane points are compared with the earlier ones; the measured point
// and the first plane point with none.
bool identicalWithEarlier(const RefPlaneStateT& state, std::int32_t slot)
{
    if (slot != 1 && slot != 2)
        return false;
    for (std::int32_t earlier = 0; earlier < slot; ++earlier)
        if (identical(state.points[slot], state.points[earlier]))
            return true;
    return false;
}

bool validSlot(std::int32_t slot)
{
    return slot >= 0 && slot < RefPlaneStateT::POINT_COUNT;
}

// Completeness comes first because the identity test needs all coordinates. A refused point is
// cleared, so the slot ends up with a complete point or an empty one.
std::int32_t finishTake(RefPlaneStateT& state, std::int32_t slot)
{
    RLICoordPointC& point = state.points[slot];
    if (!point.isComplete())
    {
        point.clear();
        return REF_PLANE_INCOMPLETE;
    }
    if (identicalWithEarlier(state, slot))
    {
        point.clear();
        return REF_PLANE_IDENTICAL;
    }
    return REF_PLANE_TAKEN;
}

bool planePointsComplete(const RefPlaneStateT& state)
{
    return state.points[0].isComplete() && state.points[1].isComplete() && state.points[2].isComplete();
}
} // namespace

RefPlaneStateT::RefPlaneStateT() : jobName{}, pointIndex(0), programCode(PROGRAM_CODE), step(0)
{
}

RefPlaneStateT* getRefPlaneState()
{
    // Holders are not counted: one release frees the state for everyone with the pointer, and the
    // next request makes a new one.
    if (s_state == nullptr)
        s_state = new RefPlaneStateT();
    return s_state;
}

void releaseRefPlaneState()
{
    delete s_state;
    s_state = nullptr;
}

void refreshPlaneJobName(RefPlaneStateT& state)
{
    char name[DEV_SYS_TEXT_SIZE] = {};
    // A failed read leaves the job name empty rather than keeping the previous one.
    if (devGetSysAscii(JOB_NAME_TEXT, name) != 0)
        name[0] = '\0';
    // Job names fit the field; the copy stays bounded and terminated anyway.
    std::memset(state.jobName, 0, sizeof state.jobName);
    std::memcpy(state.jobName, name, ::strnlen(name, sizeof state.jobName - 1));
}

std::int32_t takeSearchedPlanePoint(RefPlaneStateT& state, std::int32_t slot, const FSRecordRefT& found,
                                    std::int32_t coordSource)
{
    if (!validSlot(slot))
        return REF_PLANE_INCOMPLETE;
    RLICoordPointC& point = state.points[slot];
    // Emptied before reading, so an invalid or unreadable record leaves no old coordinates and
    // finishTake reports REF_PLANE_INCOMPLETE.
    point.clear();
    char id[RLICoordPointC::TEXT_SIZE] = {};
    char code[RLICoordPointC::TEXT_SIZE] = {};
    double easting = INVALID_DOUBLE;
    double northing = INVALID_DOUBLE;
    double height = INVALID_DOUBLE;
    std::int32_t source = 0;
    if (found.isValid() &&
        readPointRecord(found, id, &easting, &northing, &height, nullptr, code, &source, false))
    {
        point.setId(id);
        point.setCode(code);
        point.easting = easting;
        point.northing = northing;
        point.height = height;
        // The caller's source stands in only when the record gives 0.
        point.source = source != 0 ? source : coordSource;
    }
    const std::int32_t result = finishTake(state, slot);
    if (result == REF_PLANE_TAKEN)
    {
        FixStringT taken;
        taken.assignNarrow(point.id);
        suggestNextPlanePointId(taken);
    }
    return result;
}

std::int32_t takeMeasuredPlanePoint(RefPlaneStateT& state, std::int32_t slot, const FixStringT& id, double easting,
                                    double northing, double height)
{
    if (!validSlot(slot))
        return REF_PLANE_INCOMPLETE;
    RLICoordPointC& point = state.points[slot];
    point.clear();
    char narrow[RLICoordPointC::TEXT_SIZE] = {};
    // The copy is cut to one character less than the buffer to leave room for the terminator. An
    // id that cannot be narrowed is stored empty and does not by itself refuse the point.
    FixStringT shortId(id);
    shortId.substring(0, RLICoordPointC::TEXT_SIZE - 1);
    if (!shortId.toNarrow(narrow, sizeof narrow))
        narrow[0] = '\0';
    point.setId(narrow);
    point.easting = easting;
    point.northing = northing;
    point.height = height;
    return finishTake(state, slot);
}

void suggestNextPlanePointId(const FixStringT& id)
{
    FixStringT next(id);
    incrementPointIdString(next, false);
    checkDoublePointId(next, 0, true, false);
}

bool isPlaneDefined(const RefPlaneStateT& state)
{
    if (!planePointsComplete(state))
        return false;
    // u runs from P1 to P2 and v from P1 to P3, so |n| is twice the triangle's area. Horizontal
    // legs of 10 at a right angle give |n| = 100 and t = 1000000, a plane. Legs of 0.1 give |n| =
    // 0.01 and t = 0.000001, so a very small triangle is refused like points on a line.
    const VecT u = diff(state.points[1], state.points[0]);
    const VecT v = diff(state.points[2], state.points[0]);
    const VecT n = cross(v, u);
    // m becomes the component of n with the largest magnitude; its sign drops out when it is
    // squared.
    double m = n.h;
    if (std::fabs(n.n) >= std::fabs(n.e) && std::fabs(n.n) >= std::fabs(n.h))
        m = n.n;
    else if (std::fabs(n.e) >= std::fabs(n.h))
        m = n.e;
    const double t = m * m * length(n);
    return !(t > -PLANE_LIMIT && t < PLANE_LIMIT);
}

bool planeOffsetOfPoint(RefPlaneStateT& state, double& d, double& y, double& x)
{
    // Results are invalidated first, so an early return leaves no values from an earlier point.
    d = INVALID_DOUBLE;
    y = INVALID_DOUBLE;
    x = INVALID_DOUBLE;
    state.foot.easting = INVALID_DOUBLE;
    state.foot.northing = INVALID_DOUBLE;
    state.foot.height = INVALID_DOUBLE;
    const RLICoordPointC& q = state.points[RefPlaneStateT::MEASURED_SLOT];
    if (!planePointsComplete(state) || !q.isComplete())
        return false;
    const RLICoordPointC& p1 = state.points[0];
    const VecT u = diff(state.points[1], p1);
    const VecT v = diff(state.points[2], p1);
    const VecT n = cross(v, u);
    const VecT w = diff(q, p1);
    const double nn = dot(n, n);
    if (!(nn > 0.0))
        return false;
    // Moves Q along the normal onto the plane. With P1 (0, 0, 0), P2 (10, 0, 0), P3 (0, 10, 0) and
    // Q (3, 4, 5), n is (0, 0, -100), lambda is 500 / 10000 = 0.05 and the foot is (3, 4, 0).
    const double lambda = -dot(w, n) / nn;
    const double fe = q.easting + lambda * n.e;
    const double fn = q.northing + lambda * n.n;
    const double fh = q.height + lambda * n.h;
    const VecT toQ = {q.easting - fe, q.northing - fn, q.height - fh};
    const double dist = length(toQ);
    d = dist;
    const VecT a = {fe - p1.easting, fn - p1.northing, fh - p1.height};
    const double r = length(a);
    const double s = dot(a, u);
    const double ul = length(u);
    // This also keeps the division below from a zero divisor. d already holds the distance, still
    // without a sign, while x, y and the foot stay INVALID_DOUBLE.
    if (r * ul < ALONG_LIMIT)
        return false;
    // x is measured from P1 along P1-P2 and y at right angles to it within the plane. In the
    // example r = 5, s = 30 and ul = 10, so x = 3 and y = sqrt(25 - 9) = 4.
    x = r * (s / (ul * r));
    // Rounding can make the radicand slightly negative for a foot point on
    // the line P1-P2, where the geometry gives 0.
    const double radicand = r * r - x * x;
    y = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    // y is positive on P3's side of the line, because for P3 itself the cross product is n.
    if (anyRatioNegative(n, cross(a, u)))
        y = -y;
    // d is positive on the side n points to. In the example n.h / toQ.h is -100 / 5, so d becomes
    // -5.
    if (anyRatioNegative(n, toQ))
        d = -dist;
    state.foot.easting = fe;
    state.foot.northing = fn;
    state.foot.height = fh;
    return true;
}
