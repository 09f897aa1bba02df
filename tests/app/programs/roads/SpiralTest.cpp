// Clothoid spirals against the clothoid's series, their refusals, and the
// one shared frame that several spirals take turns in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "AlignmentTestSupport.h"
#include "app/programs/roads/alignment/SpiralFrameT.h"

using namespace roadtest;

namespace
{

// The clothoid from its origin (heading east, turning left) by its series:
// x = l - l^5/(40 A^4) + ..., y = l^3/(6 A^2) - ...
void clothoid(double l, double a2, double& x, double& y)
{
    // a2 is the square of the parameter A, and t is the angle turned after the length l: for l =
    // 50 and a2 = 5000 it is 2500 / 10000 = 0.25.
    const double t = l * l / (2.0 * a2);
    // x = l * sum (-1)^n t^(2n) / ((4n+1) (2n)!), y = l * sum (-1)^n t^(2n+1) / ((4n+3) (2n+1)!)
    x = 0.0;
    y = 0.0;
    double term = 1.0; // t^k / k!
    // Each term is made from the one before, so no large power or factorial is formed. Even k
    // belong to x and odd k to y, with signs running + + - -. For the angles used here, at most
    // 0.25, thirty terms go far beyond double precision.
    for (int k = 0; k < 30; ++k)
    {
        if (k > 0)
            term *= t / k;
        const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
        if (k % 2 == 0)
            x += sign * term / (2 * k + 1);
        else
            y += sign * term / (2 * k + 1);
    }
    x *= l;
    y *= l;
}

// One evaluation of a spiral: the point, the heading there, the radius signed by the hand of the
// turn, and the return code, 0 for success.
struct SampleT
{
    double x, y, dir, radius;
    int result;
};

SampleT sample(SpiralC& s, double at, double offset)
{
    SampleT out{};
    GmpPointC p;
    out.result = s.evaluate(at, offset, &p, PATH_HORIZONTAL, &out.dir, &out.radius);
    out.x = p.getX();
    out.y = p.getY();
    return out;
}

// Compared exactly on purpose: the same spiral asked the same question must repeat every bit, and
// a tolerance could hide a frame that is slightly off.
void expectSame(const SampleT& a, const SampleT& b)
{
    EXPECT_EQ(a.result, b.result);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.dir, b.dir);
    EXPECT_EQ(a.radius, b.radius);
}
} // namespace

// A spiral of 50 m from a straight to radius 100 has A^2 = 100 * 50 = 5000, so A is 70.7107, and
// it turns by 50 / 200 = 0.25. Both hands are run, a positive radius turning right and so towards
// negative y.
TEST(AlignmentSpiral, FromAStraightToARadiusFollowsTheClothoid)
{
    double ex = 0, ey = 0;
    clothoid(50, 5000, ex, ey);
    for (double hand : {1.0, -1.0})
    {
        // The end as a drawing gives it, to five decimals: the frame turns
        // the clothoid onto that chord (by 4e-8 here) and moves the end
        // onto it.
        SpiralC given;
        ASSERT_EQ(given.setFromPoints(RoadPointC(0, 0), RoadPointC(49.68840, -hand * 4.14810), INVALID_DOUBLE,
                                      hand * 100, 50),
                  1);
        EXPECT_EQ(given.getSpiralType(), 0);
        EXPECT_EQ(given.turnsRight(), hand > 0 ? 1 : 0);
        EXPECT_NEAR(given.getParameter(), 70.7107, 1e-4);
        // The heading may come out just below a full circle instead of just above zero, so the
        // angles are compared by their difference.
        EXPECT_NEAR(angleDifference(given.startAzimuth(), 0.0), 0.0, 1e-7);
        EXPECT_NEAR(angleDifference(given.endAzimuth(), hand > 0 ? GMP_TWO_PI - 0.25 : 0.25), 0.0, 1e-7);
        EXPECT_NEAR(given.getEndPoint().getX(), ex, 1e-5);
        EXPECT_NEAR(given.getEndPoint().getY(), -hand * ey, 1e-5);
        // The straight end has no finite radius and reports 1000000 with the sign of the hand.
        // Farther on the radius is A^2 / l, which is 5000 / 25 = 200 halfway.
        EXPECT_NEAR(sample(given, 0, 0).radius, hand * 1000000, 1e-9);
        EXPECT_NEAR(sample(given, 25, 0).radius, hand * 200, 1e-9);

        // The end on the clothoid: the series to 1e-9.
        SpiralC s;
        ASSERT_EQ(s.setFromPoints(RoadPointC(0, 0), RoadPointC(ex, -hand * ey), INVALID_DOUBLE, hand * 100, 50), 1);
        double x = 0, y = 0;
        EXPECT_NEAR(angleDifference(s.startAzimuth(), 0.0), 0.0, 1e-12);
        EXPECT_NEAR(angleDifference(s.endAzimuth(), hand > 0 ? GMP_TWO_PI - 0.25 : 0.25), 0.0, 1e-12);
        for (double at : {0.0, 10.0, 25.0, 49.5})
        {
            const SampleT got = sample(s, at, 2.0);
            ASSERT_EQ(got.result, 0);
            clothoid(at, 5000, x, y);
            const double dir = -hand * at * at / 10000.0;
            // For a heading dir the unit vector to the right is (sin dir, -cos dir), so an offset
            // of 2 moves the point by twice that for either hand.
            EXPECT_NEAR(got.x, x + 2.0 * std::sin(dir), 1e-9) << at;
            EXPECT_NEAR(got.y, -hand * y - 2.0 * std::cos(dir), 1e-9) << at;
            EXPECT_NEAR(angleDifference(got.dir, dir), 0.0, 1e-12);
            EXPECT_NEAR(got.radius, at > 0 ? hand * 5000 / at : hand * 1000000, 1e-9) << at;
            // And back: the projection finds that chainage and offset.
            GmpPointC p(got.x, got.y);
            double along = 0, offset = 0, d = 0;
            EXPECT_EQ(s.projectPoint(p, PATH_HORIZONTAL, nullptr, &along, &offset, &d), 0) << at;
            EXPECT_NEAR(along, at, 1e-6);
            EXPECT_NEAR(offset, 2.0, 1e-6);
        }
    }
}

// The point at distance s from this start is the forward clothoid's point at 50 - s. Driving the
// other way adds pi to the heading, giving pi - 0.25 at the start, and turns a right bend into a
// left one.
TEST(AlignmentSpiral, FromARadiusToAStraightIsTheClothoidRunBackwards)
{
    double ex = 0, ey = 0;
    clothoid(50, 5000, ex, ey);
    // The right-turning spiral above driven from its end back to (0, 0):
    // a left turn from radius 100 to the straight.
    SpiralC s;
    ASSERT_EQ(s.setFromPoints(RoadPointC(ex, -ey), RoadPointC(0, 0), -100, INVALID_DOUBLE, 50), 1);
    EXPECT_EQ(s.getSpiralType(), 1);
    EXPECT_NEAR(s.startAzimuth(), GMP_PI - 0.25, 1e-12);
    EXPECT_NEAR(s.endAzimuth(), GMP_PI, 1e-12);
    for (double at : {0.0, 20.0, 50.0})
    {
        const SampleT got = sample(s, at, 0.0);
        ASSERT_EQ(got.result, 0);
        double x = 0, y = 0;
        clothoid(50 - at, 5000, x, y);
        EXPECT_NEAR(got.x, x, 1e-9) << at;
        EXPECT_NEAR(got.y, -y, 1e-9) << at;
        EXPECT_NEAR(got.radius, 50 - at > 1e-6 ? -5000 / (50 - at) : -1000000, 1e-9) << at;
    }
}

// With one straight end the turn is l / (2R) and must stay below a quarter circle, about 1.571:
// 300 / 200 = 1.5 passes and 320 / 200 = 1.6 does not. Equal radii and radii of opposite hand are
// refused too. The end point (40, -3) fits few of these, yet the setter judges the parameters
// alone.
TEST(AlignmentSpiral, RefusesParametersThatMakeNoQuarterTurnSpiral)
{
    struct CaseT
    {
        double r1, r2, l;
        int accepted;
    };
    const CaseT cases[] = {
        {INVALID_DOUBLE, 100, 320, 0},         // turns by 1.6
        {INVALID_DOUBLE, 100, 300, 1},         // by 1.5
        {INVALID_DOUBLE, INVALID_DOUBLE, 50, 0},
        {200, 200.00005, 50, 0},
        {200, -200, 50, 0},
        {INVALID_DOUBLE, 100, 0, 0},
        {INVALID_DOUBLE, 100, NaN, 0},
        {NaN, 100, 50, 0},
        {INVALID_DOUBLE, 0, 50, 0},
        // 6.5 turns: a remainder of a full circle would let it pass.
        {INVALID_DOUBLE, 100, 1300, 0},
        {400, 200, 60, 1},
        {200, 400, 60, 1},
    };
    for (const CaseT& c : cases)
    {
        SpiralC s;
        EXPECT_EQ(s.setFromPoints(RoadPointC(0, 0), RoadPointC(40, -3), c.r1, c.r2, c.l), c.accepted)
            << c.r1 << " " << c.r2 << " " << c.l;
        if (c.accepted == 0)
        {
            // A refused spiral must answer like one that was never set, so the type, a point and a
            // heading are all asked for.
            EXPECT_EQ(s.getSpiralType(), SpiralC::TYPE_UNSET);
            GmpPointC p;
            EXPECT_EQ(s.pointAt(1, 0, &p, PATH_HORIZONTAL), 1);
            EXPECT_EQ(s.startAzimuth(), INVALID_DOUBLE);
        }
    }
    // Before its setter a spiral answers nothing.
    SpiralC unset;
    EXPECT_EQ(unset.getSpiralType(), SpiralC::TYPE_UNSET);
    // Starting from 0 shows that the failed projection really writes INVALID_DOUBLE to its
    // outputs.
    double along = 0, offset = 0, dir = 0;
    GmpPointC foot;
    EXPECT_EQ(unset.projectPoint(RoadPointC(1, 1), PATH_HORIZONTAL, &foot, &along, &offset, &dir), 1);
    for (double v : {along, offset, dir, foot.getX(), unset.endAzimuth(), unset.getParameter(), unset.originLength()})
        EXPECT_EQ(v, INVALID_DOUBLE);
    // By parameter: A^2 / R.
    SpiralC byA;
    ASSERT_EQ(byA.setFromParameter(RoadPointC(0, 0), RoadPointC(49.6884, -4.1481), INVALID_DOUBLE, 100,
                                   std::sqrt(5000.0)),
              1);
    EXPECT_NEAR(byA.length(PATH_HORIZONTAL), 50, 1e-12);
    EXPECT_EQ(byA.length(PATH_VERTICAL), INVALID_DOUBLE);
    SpiralC partial;
    // With both ends curved the length is the difference of two distances from the clothoid's
    // origin: 40000 / 200 - 40000 / 400 = 200 - 100 = 100. originLength is the larger one, up to
    // the sharper end.
    ASSERT_EQ(partial.setFromParameter(RoadPointC(0, 0), RoadPointC(40, -3), 400, 200, 200), 1);
    EXPECT_NEAR(partial.length(PATH_HORIZONTAL), 40000.0 / 400.0, 1e-12);
    EXPECT_NEAR(partial.originLength(), 200, 1e-12);
}

// The setter accepts both ends, so its return value does not tell whether the end fits; isValid
// does. An end 5 mm too far is pulled back onto the clothoid, while one 2 cm too far makes the
// later queries fail.
TEST(AlignmentSpiral, AStoredEndNearTheClothoidIsMovedOntoItAndOneFarOffFailsEveryQuery)
{
    double x = 0, y = 0;
    clothoid(50, 5000, x, y);
    const double chord = std::hypot(x, y);
    for (double beyond : {0.005, 0.02})
    {
        SpiralC s;
        // Turned so that the chord runs east.
        ASSERT_EQ(s.setFromPoints(RoadPointC(0, 0), RoadPointC(chord + beyond, 0), INVALID_DOUBLE, 100, 50), 1);
        GmpPointC p;
        double along = 0, offset = 0;
        if (beyond < 0.01)
        {
            EXPECT_TRUE(s.isValid());
            EXPECT_NEAR(s.getEndPoint().getX(), chord, 1e-9);
            EXPECT_NEAR(s.getEndPoint().getY(), 0, 1e-9);
            EXPECT_EQ(s.pointAt(50, 0, &p, PATH_HORIZONTAL), 0);
            EXPECT_NEAR(p.getX(), chord, 1e-9);
            continue;
        }
        EXPECT_FALSE(s.isValid());
        // An end that is too far off stays exactly as it was given, hence the comparison without
        // tolerance.
        EXPECT_EQ(s.getEndPoint().getX(), chord + beyond);
        EXPECT_EQ(s.startAzimuth(), INVALID_DOUBLE);
        EXPECT_EQ(s.endAzimuth(), INVALID_DOUBLE);
        EXPECT_EQ(s.pointAt(10, 0, &p, PATH_HORIZONTAL), 1);
        EXPECT_EQ(p.getX(), INVALID_DOUBLE);
        EXPECT_EQ(s.projectPoint(RoadPointC(10, 0), PATH_HORIZONTAL, &p, &along, &offset, nullptr), 1);
        EXPECT_EQ(along, INVALID_DOUBLE);
        EXPECT_FALSE(s.originPoint(p));
        EXPECT_FALSE(s.tangentIntersection(p));
    }
}

// The two spirals differ in hand, A^2 (5000 and 18000) and position, so numbers taken from the
// other one's frame could not pass. The reference samples come first, from spirals that have the
// frame to themselves.
TEST(AlignmentSpiral, TheSharedFrameServesEachSpiralAsIfItWereAlone)
{
    double x = 0, y = 0;
    clothoid(50, 5000, x, y);
    double x2 = 0, y2 = 0;
    clothoid(60, 60 * 300, x2, y2);
    auto makeA = [&](SpiralC& s) {
        return s.setFromPoints(RoadPointC(0, 0), RoadPointC(x, -y), INVALID_DOUBLE, 100, 50);
    };
    auto makeB = [&](SpiralC& s) {
        return s.setFromPoints(RoadPointC(500, 200), RoadPointC(500 + x2, 200 + y2), INVALID_DOUBLE, -300, 60);
    };
    const double at[] = {5, 17.5, 33, 48};
    std::vector<SampleT> aloneA, aloneB;
    {
        SpiralC a;
        ASSERT_EQ(makeA(a), 1);
        for (double s : at)
            aloneA.push_back(sample(a, s, 1.5));
    }
    {
        SpiralC b;
        ASSERT_EQ(makeB(b), 1);
        for (double s : at)
            aloneB.push_back(sample(b, s, 1.5));
    }
    // Taking turns.
    SpiralC a, b;
    ASSERT_EQ(makeA(a), 1);
    ASSERT_EQ(makeB(b), 1);
    // Switching after each sample means that the frame was last used by the other spiral whenever
    // one is asked.
    for (std::size_t i = 0; i < 4; ++i)
    {
        expectSame(sample(a, at[i], 1.5), aloneA[i]);
        expectSame(sample(b, at[i], 1.5), aloneB[i]);
    }
    // A spiral set again takes its new frame at once.
    const SampleT before = sample(a, 20, 0);
    ASSERT_EQ(makeB(a), 1);
    expectSame(sample(a, at[1], 1.5), aloneB[1]);
    // Guards the check itself: had the old frame survived the new setting, this point would not
    // have moved.
    EXPECT_NE(before.x, sample(a, 20, 0).x);
    // A new spiral where a deleted one lay gets its own frame.
    alignas(SpiralC) unsigned char place[sizeof(SpiralC)];
    SpiralC* first = new (place) SpiralC;
    ASSERT_EQ(makeA(*first), 1);
    expectSame(sample(*first, at[2], 1.5), aloneA[2]);
    first->~SpiralC();
    SpiralC* second = new (place) SpiralC;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    ASSERT_EQ(makeB(*second), 1);
    expectSame(sample(*second, at[2], 1.5), aloneB[2]);
    second->~SpiralC();
}

// At a centre of curvature neighbouring points of the curve are almost equally near, so a search
// for the foot has hardly anything to steer by. What matters is that it ends and returns a usable
// code.
TEST(AlignmentSpiral, APointAtACentreOfCurvatureGetsAnAnswer)
{
    // A part of a clothoid whose radius grows from 50 to 400: at the centre
    // of curvature of its point 8.5 m along, the steps alternate for ever.
    SpiralC probe;
    // The probe supplies the clothoid's size from its radii and length. Its own end point is a
    // rough guess; integrateLocal then gives the end that fits, which makes the second spiral
    // valid.
    ASSERT_EQ(probe.setFromPoints(RoadPointC(0, 0), RoadPointC(50, -1), 50, 400, 60), 1);
    double ex = 0, ey = 0;
    ASSERT_EQ(probe.integrateLocal(ex, ey, 60, probe.originLength()), 1);
    SpiralC s;
    ASSERT_EQ(s.setFromPoints(RoadPointC(0, 0), RoadPointC(ex, ey), 50, 400, 60), 1);
    ASSERT_TRUE(s.isValid());
    for (double at : {8.5, 30.0, 59.0})
    {
        const SampleT mid = sample(s, at, 0);
        ASSERT_EQ(mid.result, 0);
        // The centre lies one signed radius to the right of the point, so a negative radius would
        // put it on the left.
        const GmpPointC centre(mid.x + mid.radius * std::sin(mid.dir), mid.y - mid.radius * std::cos(mid.dir));
        GmpPointC foot;
        double along = 0, offset = 0, dir = 0;
        const int result = s.projectPoint(centre, PATH_HORIZONTAL, &foot, &along, &offset, &dir);
        EXPECT_GE(result, 0) << at;
        EXPECT_LE(result, 4) << at;
        EXPECT_TRUE(finiteOrInvalid(along) && finiteOrInvalid(offset) && finiteOrInvalid(dir));
        // Here the search has to give up with 1 and no distance along; the other two centres may
        // end with any of the codes.
        if (at == 8.5)
        {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(along, INVALID_DOUBLE);
        }
    }
}
