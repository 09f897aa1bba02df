// The reference arc's constructions: the centre from a chord and a signed
// radius (and the half circle at the radius dialog's tolerance), line
// intersections, the circle through three points, the turn of three points,
// and the data object's checks of the entered points. Numbers by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingFixture.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefArcConstruction.h"

namespace
{
using namespace recording;

constexpr double ARC_PI = 3.141592653589793;

RLICoordPointC arcPoint(double e, double n, double h = INVALID_DOUBLE)
{
    RLICoordPointC p;
    p.easting = e;
    p.northing = n;
    p.height = h;
    return p;
}

TEST(RefArcConstruction, CentreFromAChordOfEitherSign)
{
    struct CaseT
    {
        RLICoordPointC s, p;
        double radius;
        double e, n; // INVALID_DOUBLE: no centre
    } const cases[] = {
        // Due north, 10 long: the centre right (east) or left of it.
        {arcPoint(0, 0, 7), arcPoint(0, 10), 10.0, 5 * std::sqrt(3.0), 5.0},
        {arcPoint(0, 0, 7), arcPoint(0, 10), -10.0, -5 * std::sqrt(3.0), 5.0},
        // Due east: right of it is south.
        {arcPoint(0, 0, 7), arcPoint(10, 0), 10.0, 5.0, -5 * std::sqrt(3.0)},
        // The half circle: the chord's middle, also within the dialog's
        // 0.00001 below half the chord.
        {arcPoint(0, 0, 7), arcPoint(0, 10), 5.0, 0.0, 5.0},
        {arcPoint(0, 0, 7), arcPoint(0, 10), -(5.0 - 0.000005), 0.0, 5.0},
        // A radius 1 m short of half the chord, no radius, a point without
        // plan position, coincident points: no centre.
        {arcPoint(0, 0, 7), arcPoint(0, 10), 4.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {arcPoint(0, 0, 7), arcPoint(0, 10), 0.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {arcPoint(0, 0, 7), arcPoint(0, 10), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
        {arcPoint(0, INVALID_DOUBLE, 7), arcPoint(0, 10), 10.0, INVALID_DOUBLE, INVALID_DOUBLE},
        {arcPoint(3, 4, 7), arcPoint(3, 4), 10.0, INVALID_DOUBLE, INVALID_DOUBLE},
    };
    for (const CaseT& c : cases)
    {
        RLICoordPointC centre = arcPoint(99, 99, 99);
        centre.setId("C1");
        centreFromChord(centre, c.s, c.p, c.radius);
        EXPECT_STREQ(centre.id, "C1") << "the id is left";
        if (c.e < INVALID_DOUBLE)
        {
            // The half circle by the formula's own 1e-9 lies 0.00007 off
            // the middle.
            EXPECT_NEAR(centre.easting, c.e, 1e-4) << c.radius;
            EXPECT_NEAR(centre.northing, c.n, 1e-4) << c.radius;
            EXPECT_EQ(centre.height, 7.0);
        }
        else
        {
            EXPECT_EQ(centre.easting, INVALID_DOUBLE) << c.radius;
            EXPECT_EQ(centre.northing, INVALID_DOUBLE) << c.radius;
        }
    }
    EXPECT_NEAR(5 * std::sqrt(3.0), 8.660, 0.0005);
}

TEST(RefArcConstruction, IntersectionsOfLinesByDirectionFromEast)
{
    RLICoordPointC out;
    double alongA = 0.0;
    double alongB = 0.0;
    // North-south through (5, 0) with east-west through (0, 3).
    EXPECT_EQ(intersectLines(out, arcPoint(5, 0), ARC_PI / 2, arcPoint(0, 3), 0.0, &alongA, &alongB), REF_ARC_OK);
    EXPECT_NEAR(out.easting, 5.0, 1e-12);
    EXPECT_NEAR(out.northing, 3.0, 1e-12);
    EXPECT_NEAR(alongA, 3.0, 1e-9);
    EXPECT_NEAR(alongB, 5.0, 1e-9);
    // The other way round, and pointing away: negative distances.
    EXPECT_EQ(intersectLines(out, arcPoint(0, 3), ARC_PI, arcPoint(5, 0), 3 * ARC_PI / 2, &alongA, &alongB),
              REF_ARC_OK);
    EXPECT_NEAR(out.easting, 5.0, 1e-9);
    EXPECT_NEAR(out.northing, 3.0, 1e-9);
    EXPECT_NEAR(alongA, -5.0, 1e-9);
    EXPECT_NEAR(alongB, -3.0, 1e-9);
    // Two slanted lines: y = x and y = -x + 4 meet at (2, 2).
    EXPECT_EQ(intersectLines(out, arcPoint(0, 0), ARC_PI / 4, arcPoint(4, 0), 3 * ARC_PI / 4, nullptr, &alongB),
              REF_ARC_OK);
    EXPECT_NEAR(out.easting, 2.0, 1e-12);
    EXPECT_NEAR(out.northing, 2.0, 1e-12);
    EXPECT_NEAR(alongB, std::sqrt(8.0), 1e-12);
    // A line through the intersection has no distance to it.
    EXPECT_EQ(intersectLines(out, arcPoint(5, 3), ARC_PI / 2, arcPoint(0, 3), 0.0, &alongA, &alongB), REF_ARC_OK);
    EXPECT_EQ(alongA, INVALID_DOUBLE);
    EXPECT_NEAR(alongB, 5.0, 1e-12);

    // Parallel (also both north-south, also opposite): -2, the out point
    // reset; a point without easting: -1.
    struct RefusedT
    {
        RLICoordPointC a;
        double dirA;
        RLICoordPointC b;
        double dirB;
        int code;
    } const refused[] = {
        {arcPoint(0, 0), 0.3, arcPoint(5, 5), 0.3, REF_ARC_PARALLEL},
        {arcPoint(0, 0), 0.3, arcPoint(5, 5), 0.3 + ARC_PI, REF_ARC_PARALLEL},
        {arcPoint(0, 0), ARC_PI / 2, arcPoint(5, 5), 3 * ARC_PI / 2, REF_ARC_PARALLEL},
        {arcPoint(INVALID_DOUBLE, 0), 0.3, arcPoint(5, 5), 1.0, REF_ARC_NO_PLAN},
        {arcPoint(0, 0), 0.3, arcPoint(5, std::nan("")), 1.0, REF_ARC_NO_PLAN},
    };
    for (const RefusedT& r : refused)
    {
        out = arcPoint(1, 2, 3);
        out.setId("X");
        alongA = 0.0;
        EXPECT_EQ(intersectLines(out, r.a, r.dirA, r.b, r.dirB, &alongA, nullptr), r.code) << r.dirA << " " << r.dirB;
        EXPECT_EQ(out.easting, INVALID_DOUBLE);
        EXPECT_EQ(out.northing, INVALID_DOUBLE);
        EXPECT_STREQ(out.id, "");
        EXPECT_EQ(alongA, INVALID_DOUBLE);
    }
}

TEST(RefArcConstruction, CircleThroughThreePointsAndItsTurn)
{
    const double s = std::sqrt(50.0);
    RLICoordPointC centre = arcPoint(9, 9, 9);
    // Start (0, 10), end (10, 0), between them (7.07, 7.07): about the origin.
    EXPECT_EQ(centreFromThreePoints(centre, arcPoint(0, 10, 4), arcPoint(10, 0), arcPoint(s, s)), REF_ARC_OK);
    EXPECT_NEAR(centre.easting, 0.0, 1e-9);
    EXPECT_NEAR(centre.northing, 0.0, 1e-9);
    EXPECT_EQ(centre.height, 4.0);
    // Off the origin, through points on the axes of the circle about (3, -2).
    EXPECT_EQ(centreFromThreePoints(centre, arcPoint(3, 3), arcPoint(-2, -2), arcPoint(8, -2)), REF_ARC_OK);
    EXPECT_NEAR(centre.easting, 3.0, 1e-9);
    EXPECT_NEAR(centre.northing, -2.0, 1e-9);
    // Collinear or coincident points, a point without plan: the code, the
    // out point unchanged.
    struct RefusedT
    {
        RLICoordPointC a, b, c;
        int code;
    } const refused[] = {
        {arcPoint(0, 0), arcPoint(10, 10), arcPoint(5, 5), REF_ARC_PARALLEL},
        {arcPoint(0, 0), arcPoint(0, 10), arcPoint(0, 5), REF_ARC_PARALLEL},
        {arcPoint(0, 0), arcPoint(0, 10), arcPoint(0, 0), REF_ARC_PARALLEL},
        {arcPoint(0, 0), arcPoint(4, 3), arcPoint(4, 3), REF_ARC_PARALLEL},
        {arcPoint(2, 2), arcPoint(2, 2), arcPoint(7, 1), REF_ARC_PARALLEL},
        {arcPoint(0, 0), arcPoint(4, INVALID_DOUBLE), arcPoint(7, 1), REF_ARC_NO_PLAN},
    };
    for (const RefusedT& r : refused)
    {
        centre = arcPoint(9, 8, 7);
        EXPECT_EQ(centreFromThreePoints(centre, r.a, r.b, r.c), r.code) << r.b.easting << " " << r.c.easting;
        EXPECT_EQ(centre.easting, 9.0);
        EXPECT_EQ(centre.northing, 8.0);
        EXPECT_EQ(centre.height, 7.0);
    }
    // Start -> between -> end turns clockwise on this arc; reversed it does not.
    EXPECT_TRUE(turnsClockwise(arcPoint(0, 10), arcPoint(10, 0), arcPoint(7.07, 7.07)));
    EXPECT_FALSE(turnsClockwise(arcPoint(10, 0), arcPoint(0, 10), arcPoint(7.07, 7.07)));
    // Across the east direction: up then down is clockwise.
    EXPECT_TRUE(turnsClockwise(arcPoint(-5, 0), arcPoint(5, 0), arcPoint(0, 1)));
    EXPECT_FALSE(turnsClockwise(arcPoint(-5, 0), arcPoint(5, 0), arcPoint(0, -1)));

    double direction = -1.0;
    double distance = -1.0;
    EXPECT_EQ(directionAndDistance(arcPoint(3, 0), arcPoint(3, 4), &direction, &distance), 4.0);
    EXPECT_EQ(direction, 3 * ARC_PI / 2);
    EXPECT_EQ(distance, 4.0);
    EXPECT_EQ(directionAndDistance(arcPoint(0, 0), arcPoint(3, 4), &direction, nullptr), 5.0);
    EXPECT_NEAR(direction, std::atan2(-4.0, -3.0) + 2 * ARC_PI, 1e-15);
}

class RefArcDataChecks : public RecordingFixture
{
protected:
    void TearDown() override
    {
        RLIDataC::release();
        RecordingFixture::TearDown();
    }
    RLIDataC& data()
    {
        RLIDataC* d = RLIDataC::getInstance();
        EXPECT_NE(d, nullptr);
        return *d;
    }
};

TEST_F(RefArcDataChecks, PointsApartRadiusToAPointAndFromTheCentre)
{
    RLIDataC& d = data();
    // Exactly 0.01 apart: the base line takes it, the arc points do not.
    d.points[0] = arcPoint(0, 0);
    d.points[1] = arcPoint(0, 0.01);
    EXPECT_TRUE(d.firstTwoPointsApart());
    EXPECT_FALSE(d.pointsApart(0, 1));
    d.points[1] = arcPoint(0, 0.0099);
    EXPECT_FALSE(d.firstTwoPointsApart());
    d.points[1] = arcPoint(0, 0.0101);
    EXPECT_TRUE(d.pointsApart(0, 1));
    EXPECT_FALSE(d.pointsApart(0, 7)) << "no such point";
    d.points[2] = arcPoint(3, INVALID_DOUBLE);
    EXPECT_FALSE(d.pointsApart(1, 2));
    d.points[2] = arcPoint(3, 4);
    d.points[3] = arcPoint(3, 4.005);
    EXPECT_TRUE(d.threePointsApart(0, 1, 2));
    EXPECT_FALSE(d.threePointsApart(1, 2, 3));

    // The radius to the start or end point; 0.0 for another choice.
    d.points[1] = arcPoint(6, 8);
    EXPECT_EQ(d.radiusToPoint(1), 10.0);
    EXPECT_EQ(d.getRadius(), 10.0);
    EXPECT_EQ(d.radiusToPoint(2), 5.0);
    EXPECT_EQ(d.radiusToPoint(3), 0.0);
    d.points[2] = arcPoint(INVALID_DOUBLE, 4);
    EXPECT_EQ(d.radiusToPoint(2), INVALID_DOUBLE);

    // Centre (0, 0), start (0, 10): an end at 10.003 is on the arc (radius
    // the mean), at 10.005 it is not.
    d.points[1] = arcPoint(0, 10);
    d.points[2] = arcPoint(10.003, 0);
    EXPECT_TRUE(d.radiusFromCentre());
    EXPECT_NEAR(d.getRadius(), 10.0015, 1e-12);
    d.points[2] = arcPoint(10.005, 0);
    EXPECT_FALSE(d.radiusFromCentre());
    EXPECT_NEAR(d.getRadius(), 10.0025, 1e-12);
    d.setRadius(3.0);
    d.points[2] = arcPoint(10.0, INVALID_DOUBLE);
    EXPECT_FALSE(d.radiusFromCentre());
    EXPECT_EQ(d.getRadius(), 3.0) << "left as it was";
}
} // namespace
