// The shared geometry of the reference line and arc on the real pools: a
// point's along, offset and height difference against the line with shifts,
// rotation and the height rules, the target back from wanted values, lines
// without value, the stake-out bearing, the angle to turn in both faces, the
// distance and height of the target, the arc's length and radial offset and
// the grid counters. Numbers are worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RecordingFixture.h"
#include "app/programs/reference/RLICoordPointC.h"
#include "app/programs/reference/RefGeometryStateT.h"

namespace
{
using namespace recording;

constexpr double GEO_PI = 3.141592653589793;

RLICoordPointC geoPoint(double e, double n, double h = INVALID_DOUBLE)
{
    RLICoordPointC p;
    p.easting = e;
    p.northing = n;
    p.height = h;
    return p;
}

// The status pool as it is, except reads of the ids in failing.
class FailingStatusD : public StatusPoolIC
{
public:
    explicit FailingStatusD(StatusPoolIC* real) : m_real(real) {}
    short getStatus(unsigned short id, short& value) override
    {
        if (failing.count(id) != 0)
            return 5;
        return m_real->getStatus(id, value);
    }
    short setStatus(unsigned short id, short value) override { return m_real->setStatus(id, value); }
    short getStatusInfo(unsigned short id, unsigned short& maximum, bool& readable, bool& writable,
                        bool& fixed) override
    {
        return m_real->getStatusInfo(id, maximum, readable, writable, fixed);
    }
    std::set<unsigned short> failing;

private:
    StatusPoolIC* m_real;
};

class RefLineGeometryTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        refGeometryState() = RefGeometryStateT{};
        setHeightMode(REF_HEIGHT_BASE_1);
    }
    void TearDown() override
    {
        refGeometryState() = RefGeometryStateT{};
        RecordingFixture::TearDown();
    }
    // Every number of the state is a number or no value, never NaN or an
    // infinity.
    static void expectNothingNotFinite(const char* what)
    {
        const RefGeometryStateT& s = refGeometryState();
        const double all[] = {s.lineAzimuth, s.cosDir,     s.negSinDir, s.grade,   s.shiftE,      s.shiftN,
                              s.heightShift, s.stationE,   s.stationN,  s.stationH, s.along,      s.offset,
                              s.heightDiff,  s.targetE,    s.targetN,   s.targetH,  s.stakeE,     s.stakeN,
                              s.stakeH,      s.stakeBearing, s.gridAlongIndex, s.gridOffsetIndex};
        for (double v : all)
            EXPECT_TRUE(std::isfinite(v)) << what;
    }

    // A line due north from (100, 200) to (100, 220), heights 100 and 102.
    const RLICoordPointC m_b1 = geoPoint(100.0, 200.0, 100.0);
    const RLICoordPointC m_b2 = geoPoint(100.0, 220.0, 102.0);
    const RLICoordPointC m_station = geoPoint(50.0, 150.0, 90.0);
};

TEST_F(RefLineGeometryTest, AlongAndOffsetWithRotationShiftsAndAnySlantOfLine)
{
    struct CaseT
    {
        RLICoordPointC b2;
        double rotation, alongShift, offsetShift;
        double e, n;
        double along, offset;
    } const cases[] = {
        // Due north; a point 3 m east and 5 m north of base point 1.
        {m_b2, 0.0, 0.0, 0.0, 103.0, 205.0, 5.0, 3.0},
        // Turned a quarter clockwise about base point 1: the line runs east.
        {m_b2, GEO_PI / 2, 0.0, 0.0, 103.0, 205.0, 3.0, -5.0},
        // The origin moved 2 along and 1 to the right.
        {m_b2, 0.0, 2.0, 1.0, 103.0, 205.0, 3.0, 2.0},
        // North-east: 10 m east of base point 1 lies 7.071 along, 7.071 right.
        {geoPoint(110.0, 210.0), 0.0, 0.0, 0.0, 110.0, 200.0, std::sqrt(50.0), std::sqrt(50.0)},
        // South-west, shifted along: the same point now behind and left.
        {geoPoint(90.0, 190.0), 0.0, 1.0, 0.0, 110.0, 200.0, -std::sqrt(50.0) - 1.0, -std::sqrt(50.0)},
        // Due west with the shifts across the unrotated line, then turned:
        // origin (99, 204) after 1 along west and 4 right (north); the line
        // runs south after a quarter counter-clockwise turn, its right is west.
        {geoPoint(80.0, 200.0), -GEO_PI / 2, 1.0, 4.0, 97.0, 198.0, 6.0, 2.0},
    };
    for (const CaseT& c : cases)
    {
        setRefLine(m_b1, c.b2, m_station, c.rotation, c.alongShift, c.offsetShift, 0.0);
        ASSERT_TRUE(refGeometryState().valid);
        lineOffsetsOfPoint(m_b1, c.e, c.n);
        EXPECT_NEAR(getLineAlong(), c.along, 1e-12) << c.e << " " << c.n << " rotation " << c.rotation;
        EXPECT_NEAR(getLineOffset(), c.offset, 1e-12) << c.e << " " << c.n << " rotation " << c.rotation;
        // The wanted position back to the point, within a picometre.
        setLineAlong(c.along);
        setLineOffset(c.offset);
        pointFromLineOffsets(m_b1);
        EXPECT_NEAR(getTargetEasting(), c.e, 1e-12);
        EXPECT_NEAR(getTargetNorthing(), c.n, 1e-12);
    }
    // Any wanted position comes back through the reduction.
    setRefLine(m_b1, geoPoint(137.25, 181.5), m_station, 0.3, -12.5, 4.25, 0.0);
    setLineAlong(12.3);
    setLineOffset(-4.5);
    pointFromLineOffsets(m_b1);
    lineOffsetsOfPoint(m_b1, getTargetEasting(), getTargetNorthing());
    EXPECT_NEAR(getLineAlong(), 12.3, 1e-12);
    EXPECT_NEAR(getLineOffset(), -4.5, 1e-12);
}

TEST_F(RefLineGeometryTest, HeightDifferencesAndTargetHeightsByTheHeightRule)
{
    struct CaseT
    {
        std::int32_t mode;
        RLICoordPointC b1, b2;
        double along;   // left by the reduction or set
        double h;       // the point's height
        double heightDiff;
        double wanted;  // a wanted height difference
        double targetH; // the target's height for it
    };
    const double none = INVALID_DOUBLE;
    const RLICoordPointC noHeight = geoPoint(100.0, 200.0);
    const CaseT cases[] = {
        // Along the grade 0.1: at along 10 the line stands at 101 + 0.5 shift.
        {REF_HEIGHT_GRADE, m_b1, m_b2, 10.0, 101.5, 0.0, 0.25, 101.75},
        {REF_HEIGHT_GRADE, m_b1, m_b2, -5.0, 100.0, 0.0, -1.0, 99.0},
        {REF_HEIGHT_BASE_1, m_b1, m_b2, 10.0, 101.5, 1.0, 0.25, 100.75},
        // Base point 1 without height: mode 1 still has base point 2's.
        {REF_HEIGHT_BASE_2, noHeight, m_b2, 10.0, 101.5, -1.0, 0.25, 102.75},
        {REF_HEIGHT_BASE_1, noHeight, m_b2, 10.0, 101.5, none, 0.25, none},
        // Without along there is no height on the grade.
        {REF_HEIGHT_GRADE, m_b1, m_b2, none, 101.5, none, 0.25, none},
        {REF_HEIGHT_NONE, m_b1, m_b2, 10.0, 101.5, none, 0.25, none},
        {7, m_b1, m_b2, 10.0, 101.5, none, 0.25, none},
    };
    for (const CaseT& c : cases)
    {
        setHeightMode(c.mode);
        setRefLine(c.b1, c.b2, m_station, 0.0, 0.0, 0.0, 0.5);
        setLineAlong(c.along);
        lineHeightOfPoint(c.b1, c.b2, c.h);
        if (c.heightDiff < INVALID_DOUBLE)
            EXPECT_NEAR(getLineHeightDiff(), c.heightDiff, 1e-12) << "mode " << c.mode << " along " << c.along;
        else
            EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE) << "mode " << c.mode << " along " << c.along;
        setLineHeightDiff(c.wanted);
        lineTargetHeight(c.b1, c.b2);
        if (c.targetH < INVALID_DOUBLE)
            EXPECT_NEAR(getTargetHeight(), c.targetH, 1e-12) << "mode " << c.mode;
        else
            EXPECT_EQ(getTargetHeight(), INVALID_DOUBLE) << "mode " << c.mode;
    }
    // A point without height, and a line without a height shift: no value.
    setHeightMode(REF_HEIGHT_BASE_1);
    lineHeightOfPoint(m_b1, m_b2, INVALID_DOUBLE);
    EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE);
    setRefLine(m_b1, m_b2, m_station, 0.0, 0.0, 0.0, std::nan(""));
    lineHeightOfPoint(m_b1, m_b2, 101.0);
    EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE);
    expectNothingNotFinite("no height shift");
}

TEST_F(RefLineGeometryTest, ALineWithoutValueReducesNothingUntilTheNextValidLine)
{
    setRefLine(m_b1, m_b2, m_station, 0.0, 0.0, 0.0, 0.0);
    clearTargetPosition();
    clearTargetHeight();
    clearLineOffsets();
    clearLineHeightDiff();
    struct CaseT
    {
        const char* what;
        RLICoordPointC b1;
        double rotation, alongShift, offsetShift;
    } const cases[] = {
        {"rotation", m_b1, INVALID_DOUBLE, 0.0, 0.0},
        {"along shift", m_b1, 0.0, std::nan(""), 0.0},
        {"offset shift", m_b1, 0.0, 0.0, INVALID_DOUBLE},
        {"base point without northing", geoPoint(100.0, INVALID_DOUBLE, 100.0), 0.0, 0.0, 0.0},
    };
    for (const CaseT& c : cases)
    {
        setRefLine(c.b1, m_b2, m_station, c.rotation, c.alongShift, c.offsetShift, 0.0);
        EXPECT_FALSE(refGeometryState().valid) << c.what;
        lineOffsetsOfPoint(m_b1, 103.0, 205.0);
        EXPECT_EQ(getLineAlong(), INVALID_DOUBLE) << c.what;
        EXPECT_EQ(getLineOffset(), INVALID_DOUBLE) << c.what;
        lineHeightOfPoint(m_b1, m_b2, 101.0);
        EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE) << c.what;
        setLineAlong(1.0);
        setLineOffset(1.0);
        pointFromLineOffsets(m_b1);
        EXPECT_EQ(getTargetEasting(), INVALID_DOUBLE) << c.what;
        // No height either: the height shift kept is the earlier line's.
        setLineHeightDiff(0.5);
        lineTargetHeight(m_b1, m_b2);
        EXPECT_EQ(getTargetHeight(), INVALID_DOUBLE) << c.what;
        // The station is taken even from a line without value.
        EXPECT_EQ(refGeometryState().stationE, 50.0);
    }
    setRefLine(m_b1, m_b2, m_station, 0.0, 0.0, 0.0, 0.0);
    lineOffsetsOfPoint(m_b1, 103.0, 205.0);
    EXPECT_NEAR(getLineAlong(), 5.0, 1e-12);

    // No grade without both base heights or on a base line of no length;
    // nothing not finite enters the state.
    setHeightMode(REF_HEIGHT_GRADE);
    for (const RLICoordPointC& b2 : {geoPoint(100.0, 200.0, 105.0), geoPoint(100.0, 220.0)})
    {
        setRefLine(m_b1, b2, m_station, 0.0, 0.0, 0.0, 0.0);
        EXPECT_EQ(refGeometryState().grade, INVALID_DOUBLE);
        lineOffsetsOfPoint(m_b1, 100.0, 210.0);
        lineHeightOfPoint(m_b1, b2, 101.0);
        EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE);
        setLineHeightDiff(0.0);
        setLineAlong(5.0);
        setLineOffset(0.0);
        setLineStakeTarget(m_b1, b2);
        EXPECT_EQ(getStakeHeight(), INVALID_DOUBLE);
        expectNothingNotFinite("no grade");
    }
}

TEST_F(RefLineGeometryTest, StakeBearingAndTheAngleToTurnInBothFaces)
{
    FailingStatusD statuses(StatusPoolIC::instance());
    StatusPoolIC* real = StatusPoolIC::instance();
    StatusPoolIC::install(&statuses);
    // Due west of the station: 3 pi / 2, never negative.
    setStakeTarget(geoPoint(40.0, 150.0, 91.0), m_station);
    EXPECT_NEAR(refGeometryState().stakeBearing, 3 * GEO_PI / 2, 1e-15);
    struct CaseT
    {
        short orientationFace; // status 121 when the target was set
        short currentFace;     // status 122; -1 unreadable
        double angle;
    } const cases[] = {
        // Bearing 0.1, Hz 6.2: turn 0.183 clockwise across north.
        {0, 0, 0.1 - 6.2 + 2 * GEO_PI},
        {1, 1, 0.1 - 6.2 + 2 * GEO_PI},
        // The other face than the orientation's: Hz turned by half a turn.
        {0, 1, 0.1 - 6.2 - GEO_PI + 2 * GEO_PI},
        {1, 0, 0.1 - 6.2 - GEO_PI + 2 * GEO_PI},
        // A face that cannot be read counts as face I.
        {0, -1, 0.1 - 6.2 + 2 * GEO_PI},
        {1, -1, 0.1 - 6.2 - GEO_PI + 2 * GEO_PI},
    };
    const RLICoordPointC target = geoPoint(50.0 + 30.0 * std::sin(0.1), 150.0 + 30.0 * std::cos(0.1), 95.0);
    for (const CaseT& c : cases)
    {
        ASSERT_EQ(devSetStatus(121, c.orientationFace), 0);
        setStakeTarget(target, m_station);
        EXPECT_NEAR(refGeometryState().stakeBearing, 0.1, 1e-15);
        statuses.failing.clear();
        if (c.currentFace < 0)
            statuses.failing.insert(122);
        else
            ASSERT_EQ(devSetStatus(122, c.currentFace), 0);
        double angle = 0.0;
        double distance = 0.0;
        stakeDifferences(angle, distance, 26.5, 6.2, true);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.orientationFace << " " << c.currentFace;
        EXPECT_NEAR(distance, 3.5, 1e-12);
        stakeDifferences(angle, distance, 26.5, 6.2, false);
        EXPECT_EQ(distance, INVALID_DOUBLE);
        stakeDifferences(angle, distance, INVALID_DOUBLE, INVALID_DOUBLE, true);
        EXPECT_EQ(angle, INVALID_DOUBLE);
        EXPECT_EQ(distance, INVALID_DOUBLE);
    }
    EXPECT_NEAR(0.1 - 6.2 + 2 * GEO_PI, 0.183, 0.0005);
    EXPECT_NEAR(0.1 - 6.2 - GEO_PI + 2 * GEO_PI, -2.958, 0.0005);
    // A status 121 that cannot be read counts as 0: the flag set.
    statuses.failing = {121};
    ASSERT_EQ(devSetStatus(121, 1), 0);
    setStakeTarget(target, m_station);
    EXPECT_EQ(refGeometryState().faceFlag, 1);
    StatusPoolIC::install(real);
}

TEST_F(RefLineGeometryTest, DistanceAndHeightOfTheTargetAboveTheLineOfSight)
{
    // The target 30 m away, 5 m above the station.
    setStakeTarget(geoPoint(50.0, 180.0, 95.0), m_station);
    struct CaseT
    {
        double zenith;
        double height;
    } const cases[] = {
        {GEO_PI / 2, 5.0},
        {1.4, 5.0 - 30.0 / std::tan(1.4)},
        {1.7, 5.0 - 30.0 / std::tan(1.7)},
        // Vertical sights have no height at a distance.
        {0.0, INVALID_DOUBLE},
        {5e-10, INVALID_DOUBLE},
        {GEO_PI, INVALID_DOUBLE},
        {GEO_PI - 5e-10, INVALID_DOUBLE},
        {INVALID_DOUBLE, INVALID_DOUBLE},
    };
    for (const CaseT& c : cases)
    {
        double distance = 0.0;
        double height = 0.0;
        stakeDistanceAndHeight(c.zenith, distance, height);
        EXPECT_NEAR(distance, 30.0, 1e-12);
        if (c.height < INVALID_DOUBLE)
            EXPECT_NEAR(height, c.height, 1e-12) << c.zenith;
        else
            EXPECT_EQ(height, INVALID_DOUBLE) << c.zenith;
    }
    // A target without height: the distance only; without plan: neither,
    // and the earlier stake target stays.
    setStakeTarget(geoPoint(50.0, 180.0), m_station);
    double distance = 0.0;
    double height = 0.0;
    stakeDistanceAndHeight(1.4, distance, height);
    EXPECT_NEAR(distance, 30.0, 1e-12);
    EXPECT_EQ(height, INVALID_DOUBLE);
    setStakeTarget(geoPoint(INVALID_DOUBLE, 180.0), m_station);
    EXPECT_EQ(getTargetEasting(), INVALID_DOUBLE);
    EXPECT_EQ(getStakeNorthing(), 180.0);
}

TEST_F(RefLineGeometryTest, ArcLengthRadialOffsetAndTheArcTarget)
{
    const RLICoordPointC centre = geoPoint(0.0, 0.0, 50.0);
    const RLICoordPointC north = geoPoint(0.0, 10.0);
    struct CaseT
    {
        double radius, e, n;
        double along, offset, azimuth;
    } const cases[] = {
        {10.0, 8.0, 0.0, 5 * GEO_PI, 2.0, GEO_PI / 2},
        {10.0, 0.0, -12.0, 10 * GEO_PI, -2.0, GEO_PI},
        {10.0, -10.0, 0.0, 15 * GEO_PI, 0.0, 3 * GEO_PI / 2},
        // Just west of north: almost the whole circle.
        {10.0, -1e-9, 10.0, 20 * GEO_PI, 0.0, 2 * GEO_PI},
        // A negative radius counts the other way.
        {-10.0, 8.0, 0.0, -5 * GEO_PI, -18.0, GEO_PI / 2},
    };
    for (const CaseT& c : cases)
    {
        arcOffsetsOfPoint(centre, north, c.radius, c.e, c.n, 52.5);
        EXPECT_NEAR(getLineAlong(), c.along, 1e-8) << c.e << " " << c.n;
        EXPECT_NEAR(getLineOffset(), c.offset, 1e-12) << c.e << " " << c.n;
        EXPECT_NEAR(refGeometryState().lineAzimuth, c.azimuth, 1e-9);
        EXPECT_NEAR(getLineHeightDiff(), 2.5, 1e-12);
    }
    EXPECT_NEAR(5 * GEO_PI, 15.708, 0.0005);
    EXPECT_NEAR(10 * GEO_PI, 31.416, 0.0005);
    // The centre itself lies nowhere along the arc, a radius away from it.
    arcOffsetsOfPoint(centre, north, 10.0, 0.0, 0.0, 50.0);
    EXPECT_EQ(getLineAlong(), INVALID_DOUBLE);
    EXPECT_EQ(getLineOffset(), 10.0);
    EXPECT_EQ(getLineHeightDiff(), 0.0);
    // A point without plan position has no arc values, nothing not finite.
    arcOffsetsOfPoint(centre, north, 10.0, INVALID_DOUBLE, 5.0, INVALID_DOUBLE);
    EXPECT_EQ(getLineAlong(), INVALID_DOUBLE);
    EXPECT_EQ(getLineOffset(), INVALID_DOUBLE);
    EXPECT_EQ(getLineHeightDiff(), INVALID_DOUBLE);

    // A quarter round from north, 2 m towards the centre: (8, 0), seen from
    // the station at (0, -20).
    clearTargetHeight();
    ASSERT_EQ(devSetStatus(121, 0), 0);
    setArcStakeTarget(centre, north, geoPoint(0.0, -20.0, 48.0), 10.0, 5 * GEO_PI, 2.0);
    EXPECT_NEAR(getTargetEasting(), 8.0, 1e-7);
    EXPECT_NEAR(getTargetNorthing(), 0.0, 1e-7);
    EXPECT_EQ(getStakeHeight(), INVALID_DOUBLE) << "arcs are staked out in plan";
    EXPECT_NEAR(refGeometryState().stakeBearing, std::atan2(8.0, 20.0), 1e-8);
    EXPECT_EQ(refGeometryState().stationH, 48.0);
    // The centre itself, and an arc without start: no target.
    setStakeTarget(centre, geoPoint(0.0, -20.0, 48.0));
    EXPECT_NEAR(refGeometryState().stakeBearing, 0.0, 1e-15);
    EXPECT_EQ(getStakeHeight(), 50.0);
    setArcStakeTarget(centre, geoPoint(INVALID_DOUBLE, 10.0), m_station, 10.0, 1.0, 0.0);
    EXPECT_EQ(getTargetEasting(), INVALID_DOUBLE);
    EXPECT_EQ(getTargetHeight(), INVALID_DOUBLE);
    setArcStakeTarget(centre, north, m_station, -1e-8, 1.0, 0.0);
    EXPECT_EQ(getTargetEasting(), INVALID_DOUBLE);
    expectNothingNotFinite("arc");
}

TEST_F(RefLineGeometryTest, GridCountersStepBothWaysAndKeepTheirPlaceWithoutAStep)
{
    EXPECT_EQ(gridAlong(5.0, 2.0), 5.0);
    EXPECT_EQ(stepGridAlong(5.0, 2.0, true), 7.0);
    EXPECT_EQ(stepGridAlong(5.0, 2.0, true), 9.0);
    EXPECT_EQ(stepGridAlong(5.0, 2.0, false), 7.0);
    EXPECT_EQ(gridAlong(5.0, 2.0), 7.0);
    EXPECT_EQ(stepGridAlong(5.0, INVALID_DOUBLE, true), INVALID_DOUBLE);
    EXPECT_EQ(stepGridAlong(INVALID_DOUBLE, 2.0, true), INVALID_DOUBLE);
    EXPECT_EQ(gridAlong(5.0, 2.0), 7.0) << "no step without a value";
    EXPECT_EQ(stepGridOffset(1.5, false), -1.5);
    EXPECT_EQ(stepGridOffset(1.5, false), -3.0);
    EXPECT_EQ(stepGridOffset(INVALID_DOUBLE, true), INVALID_DOUBLE);
    EXPECT_EQ(gridOffset(1.5), -3.0);
    EXPECT_EQ(gridOffset(INVALID_DOUBLE), INVALID_DOUBLE);
    refGeometryState().gridAlongIndex = 0.0;
    EXPECT_EQ(gridAlong(5.0, 2.0), 5.0);
}
} // namespace
