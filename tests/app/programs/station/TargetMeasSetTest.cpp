// Face readings, their means and differences, range checks and the counts
// of a target set.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/programs/station/TargMeasSetC.h"
#include "app/programs/station/TargetMeasT.h"
#include "platform/CoreTypes.h"

namespace
{
constexpr double TARGETSET_PI = 3.14159265358979323846;

TargetMeasT namedTarget(const char* id, double e, double n, double h)
{
    TargetMeasT t;
    t.point.setPointId(id);
    t.point.setEast(e);
    t.point.setNorth(n);
    t.point.setHeight(h);
    return t;
}

void measureTestFace(MeasValuesT& face, double hz, double v, double sd, double th = 1.5)
{
    face.hz = hz;
    face.v = v;
    face.slopeDistance = sd;
    face.targetHeight = th;
    face.setMeasured(true);
}

TEST(TargetMeasReductions, FaceMeansAndDifferences)
{
    const struct
    {
        double hz1, hz2;
        short rawMode;
        double mean;
    } cases[] = {
        {0.1, TARGETSET_PI + 0.1, 0, 0.1},
        {INVALID_DOUBLE, TARGETSET_PI + 0.1, 0, 0.1},
        {INVALID_DOUBLE, TARGETSET_PI + 0.1, 1, TARGETSET_PI + 0.1},
        // Either side of zero: the mean stays by the readings, not opposite.
        {0.00002, TARGETSET_PI - 0.00018, 0, 2.0 * TARGETSET_PI - 0.00008},
        {0.3, INVALID_DOUBLE, 0, 0.3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.hz1) + " / " + std::to_string(c.hz2));
        TargetMeasT t;
        if (isValidDouble(c.hz1))
            measureTestFace(t.faceOne, c.hz1, 1.5, 100.0);
        if (isValidDouble(c.hz2))
            measureTestFace(t.faceTwo, c.hz2, 2.0 * TARGETSET_PI - 1.5, 100.0);
        MeasValuesT mean;
        reduceTargetMean(t, mean, c.rawMode);
        EXPECT_NEAR(mean.hz, c.mean, 1e-9);
        EXPECT_TRUE(mean.isMeasured());
    }
    {
        TargetMeasT t;
        measureTestFace(t.faceOne, 0.00002, 1.5, 100.0);
        measureTestFace(t.faceTwo, TARGETSET_PI - 0.00018, 2.0 * TARGETSET_PI - 1.5, 100.0);
        MeasValuesT mean;
        reduceTargetMean(t, mean, 0);
        EXPECT_NEAR(mean.hz, 6.283105, 5e-7);
    }

    // Face I only: its readings, differences 0; the corrections fall back.
    TargetMeasT one;
    measureTestFace(one.faceOne, 1.0, 1.4, 123.4, 1.7);
    MeasValuesT mean;
    reduceTargetMean(one, mean, 0);
    EXPECT_EQ(mean.hz, 1.0);
    EXPECT_EQ(mean.v, 1.4);
    EXPECT_EQ(mean.slopeDistance, 123.4);
    EXPECT_EQ(mean.targetHeight, 1.7);
    EXPECT_EQ(mean.firstScale, 0.0);
    EXPECT_EQ(mean.refraction, 0.13);
    MeasValuesT diff(MeasValuesT::KIND_DIFFERENCE);
    reduceFaceDifferences(one, diff);
    EXPECT_EQ(diff.hz, 0.0);
    EXPECT_EQ(diff.v, 0.0);
    EXPECT_EQ(diff.slopeDistance, 0.0);
    EXPECT_EQ(diff.targetHeight, 0.0);
    EXPECT_EQ(diff.refraction, INVALID_DOUBLE);

    // Both faces: differences and the corrections of face I.
    measureTestFace(one.faceTwo, 1.0 + TARGETSET_PI + 0.0001, 2.0 * TARGETSET_PI - 1.4 + 0.0002, 123.45, 1.7);
    one.faceOne.refraction = 0.2;
    one.faceTwo.refraction = 0.13;
    reduceTargetMean(one, mean, 0);
    EXPECT_NEAR(mean.hz, 1.00005, 1e-12);
    EXPECT_NEAR(mean.v, 1.3999, 1e-12);
    EXPECT_NEAR(mean.slopeDistance, 123.425, 1e-12);
    EXPECT_EQ(mean.refraction, 0.2);
    reduceFaceDifferences(one, diff);
    EXPECT_NEAR(diff.hz, 0.0001, 1e-12);
    EXPECT_NEAR(diff.v, 0.0002, 1e-12);
    EXPECT_NEAR(diff.slopeDistance, -0.05, 1e-12);
    EXPECT_NEAR(diff.refraction, 0.07, 1e-12);

    // Nothing measured: all missing and not measured.
    TargetMeasT none;
    reduceTargetMean(none, mean, 0);
    EXPECT_FALSE(mean.isMeasured());
    EXPECT_EQ(mean.hz, INVALID_DOUBLE);
    EXPECT_EQ(mean.refraction, INVALID_DOUBLE);
}

TEST(TargetMeasReductions, RangeChecksByKind)
{
    const struct
    {
        std::uint8_t kind;
        double hz, v, sd, k;
        bool inRange;
    } cases[] = {
        {MeasValuesT::KIND_ABSOLUTE, 1.0, 1.0, 10.0, 0.13, true},
        {MeasValuesT::KIND_ABSOLUTE, 1.0, 1.0, -0.001, 0.13, false},
        {MeasValuesT::KIND_ABSOLUTE, 6.28318530717958, 1.0, 1.0, 0.13, false},
        {MeasValuesT::KIND_ABSOLUTE, -0.1, 1.0, 1.0, 0.13, false},
        {MeasValuesT::KIND_ABSOLUTE, 1.0, 1.0, 1.0, 1.2, false},
        {MeasValuesT::KIND_ABSOLUTE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, true},
        {MeasValuesT::KIND_DIFFERENCE, -0.1, -6.0, -5.0, -0.5, true},
        {MeasValuesT::KIND_DIFFERENCE, -6.28318530717958, 0.0, 0.0, 0.0, false},
        {MeasValuesT::KIND_DIFFERENCE, 0.0, 0.0, 0.0, -1.5, false},
    };
    for (const auto& c : cases)
    {
        MeasValuesT m(c.kind);
        m.hz = c.hz;
        m.v = c.v;
        m.slopeDistance = c.sd;
        m.refraction = c.k;
        EXPECT_EQ(m.isInRange(), c.inRange) << int(c.kind) << " " << c.hz << " " << c.v << " " << c.sd << " " << c.k;
    }
    // Clearing the mark clears the values.
    MeasValuesT m;
    measureTestFace(m, 1.0, 1.0, 1.0);
    m.setMeasured(false);
    EXPECT_EQ(m.hz, INVALID_DOUBLE);
    EXPECT_EQ(m.targetHeight, INVALID_DOUBLE);
}

class TargetSetTest : public ::testing::Test
{
protected:
    void SetUp() override { m_set.setTargets(m_targets, 5); }
    TargetMeasT m_targets[5];
    TargMeasSetC m_set;
};

TEST_F(TargetSetTest, CountsObservationsNamesAndHeights)
{
    EXPECT_EQ(m_set.countObservations(), 0);
    m_targets[0] = namedTarget("T1", 100.0, 200.0, 10.0);
    measureTestFace(m_targets[0].faceOne, 0.5, 1.5, 50.0);
    EXPECT_EQ(m_set.countObservations(), 2);
    for (int i = 1; i < 3; ++i)
    {
        m_targets[i] = namedTarget(("T" + std::to_string(i + 1)).c_str(), 100.0 + i, 200.0, INVALID_DOUBLE);
        measureTestFace(m_targets[i].faceTwo, 0.5, 4.5, 50.0);
    }
    EXPECT_EQ(m_set.countObservations(), 6);
    EXPECT_EQ(m_set.countHeightTargets(), 1) << "only T1 has a known height";

    // An empty id, no easting, or nothing measured: no observation.
    m_targets[3] = namedTarget("", 1.0, 2.0, 3.0);
    measureTestFace(m_targets[3].faceOne, 0.5, 1.5, 50.0);
    m_targets[4] = namedTarget("T5", INVALID_DOUBLE, 2.0, 3.0);
    measureTestFace(m_targets[4].faceOne, 0.5, 1.5, 50.0);
    EXPECT_EQ(m_set.countObservations(), 6);
    EXPECT_EQ(m_set.countNamedTargets(), 4);

    // A direction only counts one; a disabled target counts only overall.
    m_targets[2].faceTwo.slopeDistance = INVALID_DOUBLE;
    EXPECT_EQ(m_set.countObservations(), 5);
    m_targets[1].disabled = 1;
    EXPECT_EQ(m_set.countObservations(), 5);
    EXPECT_EQ(m_set.countEnabledObservations(), 3);

    m_set.clearMeasurements();
    EXPECT_EQ(m_set.countObservations(), 0);
    EXPECT_STREQ(m_targets[1].point.getPointId(), "T2");
    EXPECT_EQ(m_targets[1].disabled, 1);
}

TEST_F(TargetSetTest, IndexesBeyondTheCapacityAndValidity)
{
    TargetMeasT t = namedTarget("X", 1.0, 2.0, 3.0);
    measureTestFace(t.faceOne, 0.1, 1.5, 10.0);
    m_set.setTarget(5, t);
    m_set.setTarget(-1, t);
    for (const TargetMeasT& place : m_targets)
        EXPECT_STREQ(place.point.getPointId(), "");

    // The shared empty target: a caller's write does not reach the next caller.
    TargetMeasT& outside = m_set.getTarget(7);
    EXPECT_STREQ(outside.point.getPointId(), "");
    outside.point.setPointId("SCRIBBLE");
    outside.faceOne.setMeasured(true);
    EXPECT_STREQ(m_set.getTarget(9).point.getPointId(), "");
    EXPECT_FALSE(m_set.getTarget(9).faceOne.isMeasured());

    m_set.setTarget(2, t);
    EXPECT_STREQ(m_set.getTarget(2).point.getPointId(), "X");
    EXPECT_TRUE(m_set.isValid());
    m_targets[2].faceOne.slopeDistance = -1.0;
    EXPECT_FALSE(m_set.isValid());
    EXPECT_FALSE(TargMeasSetC().isValid()) << "no array";
    EXPECT_EQ(TargMeasSetC().getCapacity(), 0);
}

}  // namespace
