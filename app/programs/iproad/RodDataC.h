#pragma once
#include <cstdint>

#include "app/framework/FixStringT.h"
#include "app/programs/iproad/RodRoadPointsC.h"

class FSPrincipalPTC;

// The working data of the intersection-point road program and its road
// geometry. The road is the chain of principal points stored in the
// fixed-point job of the current job's name; the points are read once and
// kept until the job or the storage's rows change (RodRoadPointsC). A point's northing is its first
// coordinate (x) and its easting the second (y); azimuths run from north
// towards east. Transition spirals are clothoids evaluated by their power
// series.
class RodDataC
{
public:
    // The program's own values of pi, used in every comparison and
    // normalisation.
    static constexpr double ROD_PI = 3.14159265358979;
    static constexpr double ROD_HALF_PI = 1.570796326794895;
    static constexpr double ROD_THREE_HALF_PI = 4.712388980384685;
    static constexpr double ROD_TWO_PI = 6.28318530717958;
    // A radius of this size or more is infinite (straights are stored with
    // 99,999,999.999).
    static constexpr double ROD_INFINITE_RADIUS = 999999.0;
    // The length discrepancy of an element the check cannot measure.
    static constexpr double ROD_UNMEASURABLE = 9999.999;
    // Bounds of the iterations, which the definitions leave open.
    static constexpr int ROD_MAX_STEPS = 100;

    enum ElementKindT : std::int32_t
    {
        ROD_STRAIGHT = 0,
        ROD_CURVE = 1,
        ROD_SPIRAL = 2,
        ROD_END_POINT = 3,
    };

    // One element between two principal points: the kind and turning
    // direction (+1 right, -1 left) of its start point, then chainage,
    // northing, easting and absolute radius of its start and of its end.
    struct RodElementT
    {
        std::int32_t kind;
        std::int32_t direction;
        double c1, x1, y1, r1;
        double c2, x2, y2, r2;
    };

    RodDataC();
    ~RodDataC() = default;
    RodDataC(const RodDataC&) = delete;
    RodDataC& operator=(const RodDataC&) = delete;

    void initValues();
    // Station id (system text 912), station easting, northing, height (84,
    // 85, 86) and instrument height (88); each unset when it cannot be read.
    void readStationValues();
    // Reflector height (87), target easting, northing, height (81, 82, 83;
    // the station's when the target has no position) and the angles (21, 22).
    void readTargetValues();

    // The principal points of the job that carry a chainage, in record
    // order: read once and kept until the job or the storage's rows change.
    // The computations take those of the current job.
    const RodRoadPointsC& rodRoadPoints(const char* job);

    // The smallest and largest principal-point chainage of the job.
    void rodReadRoadRange();
    // 0 with the principal points at the start and end of the element that
    // holds the chainage; 1 with fewer than two principal points; 2 outside
    // the road range as last read.
    int rodFindPrincipalPoints(double chainage, FSPrincipalPTC& before, FSPrincipalPTC& after);
    // The point (northing x, easting y) and tangent azimuth at the chainage,
    // moved by the offset in the direction tangent + offset angle; all three
    // unset (and the invalid-input box shown for an element that cannot be
    // evaluated) when not computed.
    bool evaluateRodElement(const RodElementT& element, double chainage, double offset, double offsetAngle,
                            double& x, double& y, double& azimuth) const;
    // Its tangent azimuth alone (the position is not computed): the same
    // value, the same box.
    bool rodTangentOnElement(const RodElementT& element, double chainage, double& azimuth) const;
    // The element between the two principal points.
    static RodElementT rodElementOf(const FSPrincipalPTC& before, const FSPrincipalPTC& after);
    // The same for two of the kept points, with the chainages read with them.
    static RodElementT rodElementOf(const RodRoadPointsC& road, int before, int after);
    // The point at a chainage of the road; unset outside it.
    void rodPointAtChainage(double chainage, double offset, double offsetAngle, double& x, double& y,
                            double& azimuth);
    // The tangent azimuth at the principal point of the chainage, read on
    // the straight beside it when there is one (the one ending there
    // first), else the road's tangent there; false when no principal point
    // has the chainage, it has no neighbour or its element cannot be
    // evaluated. One walk.
    bool rodTangentAtPrincipalPoint(double chainage, double& azimuth);
    // The chainage of the principal point nearest to the point; the value
    // given when the job holds none.
    double rodNearestPrincipalChainage(double x, double y, double none);
    // Fills the located chainage, offset, tangent azimuth and radius: 0 when
    // located, else 1 or 2 (as rodFindPrincipalPoints, 1 also when the
    // search does not settle within ROD_MAX_STEPS).
    int rodChainageOffsetOfPoint(double x, double y);

    // The road check: the largest break of the tangent azimuth at a
    // principal point and the largest difference between an element's
    // chainage length and its geometric length.
    void rodCheckRoad(double& azimuthBreak, double& lengthDiscrepancy);
    static void checkRodSpiralLength(double& lengthDiscrepancy, const RodElementT& element);
    // Distance from the clothoid's origin to its point at arc length l, for
    // A^2 = R l.
    static double rodSpiralChord(double l, double r);
    // Distance between the clothoid points at l1 (A^2 = R1 l1) and at l2
    // (A^2 = R2 l2).
    static double rodSpiralEndsChord(double l1, double r1, double l2, double r2);

    // Basic operations.
    static double rodAzimuth(double x1, double y1, double x2, double y2);
    static double rodDistance(double x1, double y1, double x2, double y2);
    static double rodAngleDifference(double a1, double a2);
    static double rodPower(double x, int n);
    static double rodFactorial(int n);
    // The clothoid with A^2 = a b at arc length l from its origin: u along
    // the origin tangent, v square to it; terms of 0.0001 or less end each
    // sum.
    static void rodSpiralCoordinates(double l, double a, double b, double& u, double& v);
    static void rodNormalize(double& azimuth);

    // The chainage of a principal point, its id read as a number; false when
    // the id holds none.
    static bool rodChainageOf(const FSPrincipalPTC& point, double& chainage);

    // Moves the stake chainage by the interval onto the interval's grid,
    // stopping on a passed curve midpoint ("QZ") or on the one principal
    // point a step passes, and fills the recording label (the element's
    // word, or the two letters Z/Y/H of the elements meeting at the point).
    // Nothing moves with interval 0 or outside the road; a step below the
    // road start leaves chainage and label as they were.
    void rodStepStakeChainage(FixStringT& label);
    // The display label of the stake chainage (texts 13636 to 13639);
    // unchanged outside the road.
    void rodCurrentPointLabel(FixStringT& label);
    // The packed point id of a stake result or cross-section point:
    // chainage and offset in millimetres (rounded), base 62 over
    // "0-9A-Za-z", the sign of the offset between them. False (id cleared)
    // when they do not fit: a chainage below 0 or of 4294967.2955 and more,
    // an offset of 14776.3355 and more in magnitude, or a missing value.
    static bool makeRodPointId(double chainage, double offset, FixStringT& id);
    // The chainage and offset of a packed point id, read from its end; a
    // name without a sign gives chainage 0 and its whole value as offset.
    static void unpackRodPointId(const char* id, double& chainage, double& offset);

    double m_roadStart;
    double m_roadEnd;
    double m_stakeChainage;
    std::int32_t m_interval;
    double m_offset;
    double m_offsetAngle;
    double m_targetNorthing;
    double m_targetEasting;
    double m_targetHeight;
    double m_reflectorHeight;
    double m_horizontalAngle;
    double m_verticalAngle;
    double m_locatedChainage;
    double m_locatedOffset;
    double m_locatedAzimuth;
    double m_locatedRadius;
    // The turning direction of the located element (+1 right, -1 left): the
    // curve's located radius is unsigned.
    std::int32_t m_locatedDirection;
    FixStringT m_stationId;
    double m_stationEasting;
    double m_stationNorthing;
    double m_stationHeight;
    double m_instrumentHeight;
    std::int16_t m_faceSetting;

private:
    // Both: x and y computed (and moved by the offset) only with position.
    bool evaluateOnRodElement(const RodElementT& element, double chainage, double offset, double offsetAngle,
                              bool position, double& x, double& y, double& azimuth) const;
    // The kinds of the principal point at the chainage (the element that
    // starts there) and of the one before it on the road (the element that
    // ends there); false when no point has the chainage or none lies
    // before it.
    bool rodKindsAt(double chainage, std::int32_t& starting, std::int32_t& ending);
    // The principal points of the current job, read again when changed.
    const RodRoadPointsC& readRoad();
    // rodFindPrincipalPoints on the points as kept, by their indices (-1
    // none).
    int findInRoad(double chainage, int& before, int& after) const;
    void readFaceSetting();

    RodRoadPointsC m_road;
    // The ends of the spiral evaluated last (their coordinates on the
    // clothoid), by the lengths and radii they were computed from.
    struct RodSpiralEndsT
    {
        bool valid;
        double lb, rb, ls, rs;
        double ub, vb, us, vs;
    };
    mutable RodSpiralEndsT m_spiralEnds{};
    // Principal points with a chainage, as the last range read counted them.
    std::int32_t m_pointCount;
};
