// The construction program's line computations on a site already in the
// line system: the angle to turn, the layout differences (measured minus
// design along the line of sight), the line shift from the unshifted line
// and the points of the job found by their ids. Values worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "SurveyFixture.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/JobRecording.h"
#include "app/services/PointRecords.h"

namespace
{
using namespace survey;

class ConstructionLinesTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        makeJob("SITE");
        // A base line 50 m long, 1.2 m up, the station 7 m right of it,
        // 12 m behind the start and 0.4 m above it.
        clearBaseLinePoints(m_d);
        m_d.startE = m_d.startN = m_d.startH = 0.0;
        m_d.endE = 0.0, m_d.endN = 50.0, m_d.endH = 1.2;
        m_d.startUnshiftedE = m_d.startUnshiftedN = m_d.startUnshiftedH = 0.0;
        m_d.endUnshiftedE = 0.0, m_d.endUnshiftedN = 50.0, m_d.endUnshiftedH = 1.2;
        m_d.stationE = 7.0, m_d.stationN = -12.0, m_d.stationH = 0.4;
    }
    // The reflector at (E, N, H) of the line system, seen from the station.
    void reflectorAt(double e, double n, double h)
    {
        const double de = e - m_d.stationE;
        const double dn = n - m_d.stationN;
        double hz = std::atan2(de, dn);
        if (hz < 0.0)
            hz += 2.0 * 3.141592653589793;
        m_observation->values[21] = hz;
        m_observation->values[32] = std::hypot(de, dn);
        m_observation->values[33] = h - m_d.stationH;
        m_observation->values[81] = e;
        m_observation->values[82] = n;
        m_observation->values[83] = h;
    }
    void layout(double along, double offset, double height)
    {
        m_d.layoutAlong = along;
        m_d.layoutOffset = offset;
        m_d.layoutHeight = height;
    }
    ConstructionDataT m_d;
};

TEST_F(ConstructionLinesTest, TheAngleToTurnIsClockwiseWithinHalfACircle)
{
    EXPECT_NEAR(angleToTurn(6.2, 0.1), 0.1831853071795865, 1e-12);
    EXPECT_NEAR(angleToTurn(0.1, 6.2), -0.1831853071795865, 1e-12);
    EXPECT_NEAR(angleToTurn(1.0, 1.0 + 3.14159265358979), 3.14159265358979, 1e-12);
    EXPECT_EQ(angleToTurn(INVALID_DOUBLE, 0.1), INVALID_DOUBLE);
    EXPECT_EQ(angleToTurn(0.1, INVALID_DOUBLE), INVALID_DOUBLE);
}

TEST_F(ConstructionLinesTest, LayoutDifferencesAreMeasuredMinusDesignAlongTheLineOfSight)
{
    struct CaseT
    {
        double reflector[3];
        double layout[3]; // along, offset, height
        double longitudinal, lateral, height;
    } const cases[] = {
        // On the line of sight at the measured distance: nothing to move.
        {{3.0, 20.0, 1.0}, {20.0, 3.0, 1.0}, 0.0, 0.0, 0.0},
        // The station looks north along E = 7: the reflector 2 m beyond the
        // point and 1.5 m right of it, 0.3 m above.
        {{7.0, 10.0, 0.8}, {8.0, 5.5, 0.5}, 2.0, 1.5, 0.3},
        {{7.0, 0.0, 0.0}, {4.0, 7.0, 0.25}, -4.0, 0.0, -0.25},
    };
    for (const CaseT& c : cases)
    {
        reflectorAt(c.reflector[0], c.reflector[1], c.reflector[2]);
        layout(c.layout[0], c.layout[1], c.layout[2]);
        computeLayoutDifferences(m_d, 0);
        EXPECT_NEAR(m_d.layoutLongitudinal, c.longitudinal, 1e-9) << c.layout[0];
        EXPECT_NEAR(m_d.layoutLateral, c.lateral, 1e-9) << c.layout[0];
        EXPECT_NEAR(m_d.layoutHeightDiff, c.height, 1e-9) << c.layout[0];
        EXPECT_EQ(m_d.angleToTurn, INVALID_DOUBLE);
    }
    // Before a distance: the angle to turn only (the point is 45 degrees
    // right of the telescope's line).
    reflectorAt(7.0, 0.0, 0.0);
    layout(0.0, 19.0, 0.0);
    computeLayoutDifferences(m_d, 1);
    EXPECT_NEAR(m_d.angleToTurn, std::atan2(12.0, 12.0), 1e-12);
    EXPECT_EQ(m_d.layoutLongitudinal, INVALID_DOUBLE);
    // A layout or station height without value: plan differences only.
    reflectorAt(7.0, 10.0, 0.8);
    layout(8.0, 5.5, INVALID_DOUBLE);
    computeLayoutDifferences(m_d, 0);
    EXPECT_NEAR(m_d.layoutLongitudinal, 2.0, 1e-9);
    EXPECT_NEAR(m_d.layoutLateral, 1.5, 1e-9);
    EXPECT_EQ(m_d.layoutHeightDiff, INVALID_DOUBLE);
    layout(8.0, 5.5, 0.5);
    m_d.stationH = INVALID_DOUBLE;
    computeLayoutDifferences(m_d, 0);
    EXPECT_NEAR(m_d.layoutLateral, 1.5, 1e-9);
    EXPECT_EQ(m_d.layoutHeightDiff, INVALID_DOUBLE);
    // No along: no differences at all.
    layout(INVALID_DOUBLE, 7.0, 0.5);
    computeLayoutDifferences(m_d, 0);
    EXPECT_EQ(m_d.layoutLateral, INVALID_DOUBLE);
}

TEST_F(ConstructionLinesTest, AsBuiltValuesAreAlongOffsetAndHeightAgainstTheStart)
{
    reflectorAt(-2.5, 31.0, 0.9);
    computeAsBuilt(m_d);
    EXPECT_NEAR(m_d.asBuiltAlong, 31.0, 1e-12);
    EXPECT_NEAR(m_d.asBuiltOffset, -2.5, 1e-12);
    EXPECT_NEAR(m_d.asBuiltHeightDiff, 0.9, 1e-12);
    m_observation->failing[83] = 5;
    computeAsBuilt(m_d);
    EXPECT_NEAR(m_d.asBuiltAlong, 31.0, 1e-12);
    EXPECT_EQ(m_d.asBuiltHeightDiff, INVALID_DOUBLE);
}

TEST_F(ConstructionLinesTest, AShiftAlwaysStartsFromTheUnshiftedLine)
{
    struct CaseT
    {
        double offset, along, height;
        double start[3], end[3];
    } const cases[] = {
        {0.0, 0.0, 0.0, {0.0, 0.0, 0.0}, {0.0, 50.0, 0.0}},
        {2.0, 3.0, 0.5, {2.0, 3.0, 0.5}, {2.0, 53.0, 0.5}},
        {2.0, 3.0, 0.5, {2.0, 3.0, 0.5}, {2.0, 53.0, 0.5}}, // the same again: not twice
        {INVALID_DOUBLE, 0.0, 0.25, {0.0, 0.0, 0.25}, {0.0, 50.0, 0.25}},
        {0.0, 0.0, INVALID_DOUBLE, {0.0, 0.0, INVALID_DOUBLE}, {0.0, 50.0, INVALID_DOUBLE}},
    };
    for (const CaseT& c : cases)
    {
        m_d.shiftOffset = c.offset;
        m_d.shiftAlong = c.along;
        m_d.shiftHeight = c.height;
        shiftBaseLine(m_d);
        const double got[6] = {m_d.startE, m_d.startN, m_d.startH, m_d.endE, m_d.endN, m_d.endH};
        const double want[6] = {c.start[0], c.start[1], c.start[2], c.end[0], c.end[1], c.end[2]};
        for (int i = 0; i < 6; ++i)
        {
            if (want[i] == INVALID_DOUBLE)
                EXPECT_EQ(got[i], INVALID_DOUBLE) << c.offset << " " << i;
            else
                EXPECT_NEAR(got[i], want[i], 1e-12) << c.offset << " " << i;
        }
    }
    // Both plan values without value: nothing happens.
    m_d.shiftOffset = m_d.shiftAlong = INVALID_DOUBLE;
    m_d.shiftHeight = 9.0;
    m_d.startE = 4.0;
    shiftBaseLine(m_d);
    EXPECT_EQ(m_d.startE, 4.0);
}

TEST_F(ConstructionLinesTest, JobPointsAreFoundByTheirExactId)
{
    ASSERT_TRUE(recordFixedPoint("F1", "SITE", 3.0, 20.0, 1.0, "").isValid());
    m_observation->values[81] = -1.5;
    m_observation->values[82] = 12.25;
    m_observation->values[83] = 0.75;
    FixStringT m1;
    m1.assignNarrow("M1");
    recordMeasurement(ConstructionDataT::PROGRAM_CODE, 0, false, m1, nullptr, true, true);
    struct CaseT
    {
        const char* id;
        int fixed, measured;
    } const cases[] = {{"F1", 1, 0}, {"M1", 0, 1}, {"F", 0, 0}, {"M1 ", 0, 0}, {"*", 0, 0}};
    for (const CaseT& c : cases)
    {
        FixStringT id;
        id.assignNarrow(c.id);
        EXPECT_EQ(findFixedPointById(m_d, id), c.fixed) << c.id;
        EXPECT_EQ(findMeasuredPointById(m_d, id), c.measured) << c.id;
    }
    FixStringT f1;
    f1.assignNarrow("F1");
    findFixedPointById(m_d, f1);
    EXPECT_EQ(m_d.foundFixedE, 3.0);
    EXPECT_EQ(m_d.foundFixedN, 20.0);
    EXPECT_EQ(m_d.foundFixedH, 1.0);
    FixStringT measured;
    measured.assignNarrow("M1");
    findMeasuredPointById(m_d, measured);
    // The point as the job reads the measurement.
    const std::vector<RecordingRowT> stored = rows("SITE");
    ASSERT_FALSE(stored.empty());
    double e = INVALID_DOUBLE, n = INVALID_DOUBLE, h = INVALID_DOUBLE;
    ASSERT_TRUE(readPointRecord(refOf(stored.back()), nullptr, &e, &n, &h, nullptr, nullptr, nullptr, true));
    EXPECT_EQ(m_d.foundMeasuredE, e);
    EXPECT_EQ(m_d.foundMeasuredN, n);
    EXPECT_EQ(m_d.foundMeasuredH, h);
}

} // namespace
