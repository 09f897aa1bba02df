// The traverse computation on station records stored as the program stores
// them: the state and its result block, the start bearing and the
// propagation, the kind, the closing errors and ratios, the leg corrections
// and the adjusted points of a link traverse (figures worked by hand).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TraverseFixture.h"
#include "app/exchange/formatters/TraverseFormatters.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/programs/traverse/traverse/TraverseAdjust.h"
#include "app/programs/traverse/traverse/TraverseCalc.h"
#include "app/services/CurrentJob.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraTargetPointC.h"

namespace
{
using namespace traverse;

constexpr double CALC_PI = 3.141592653589793;
constexpr double CALC_DEG = CALC_PI / 180.0;
constexpr double CALC_SEC = CALC_DEG / 3600.0;

TraPointC calcPoint(const char* id, double e, double n, double h = INVALID_DOUBLE)
{
    return TraPointC(text(id), e, n, h, INVALID_DOUBLE, text(""), 0);
}

struct CalcStationT
{
    const char* id;
    double angle;
    double bsDistance;
    double fsDistance;
    double bsHeight;
    double fsHeight;
    // The foresight point's plan position, where the station knows it.
    double fsEast = INVALID_DOUBLE;
    double fsNorth = INVALID_DOUBLE;
};

class TraverseCalcTest : public TraverseFixture
{
protected:
    void TearDown() override
    {
        destroyTraverseCalcState();
        TraverseFixture::TearDown();
    }
    // An orientation record of the traverse in the job; its reference.
    static FSRecordRefT storeOrientation(const char* job, double azimuth)
    {
        FSOrientationResultC orientation;
        orientation.setJobName(job);
        orientation.setAppId(89);
        orientation.setAzimuth(azimuth);
        EXPECT_TRUE(orientation.store());
        return orientation.getRecordRef();
    }
    // A side shot of the traverse (purpose 4) in the job: a slope distance
    // measured in the face given (2: face II).
    static void storeSideShot(const char* job, const char* id, double hz, double v, std::uint16_t face,
                              double distance, double targetHeight)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setAppId(89);
        m.setPurpose(4);
        m.setPointId(id);
        m.setHz(hz);
        m.setV(v);
        m.setSlopeDistance(distance);
        m.setHasDistance(true);
        m.setTargetHeight(targetHeight);
        m.setFace(face);
        EXPECT_TRUE(m.store()) << id;
    }
    static void storeStations(const std::vector<CalcStationT>& stations)
    {
        for (const CalcStationT& s : stations)
        {
            TraStationResultT r;
            r.angle = s.angle;
            r.backsightDistance = s.bsDistance;
            r.foresightDistance = s.fsDistance;
            r.backsightHeightDiff = s.bsHeight;
            r.foresightHeightDiff = s.fsHeight;
            r.stationPoint = calcPoint(s.id, INVALID_DOUBLE, INVALID_DOUBLE);
            r.foresightPoint = calcPoint("FS", s.fsEast, s.fsNorth);
            r.stationPoint.setMarkHeight(1.5);
            ASSERT_EQ(r.store(), 1) << s.id;
        }
    }
    // The link traverse: A (1000, 1000, 50) with reference R (1000, 900), a
    // new point B, end point E (1100, 1100, 52) with reference S (1200,
    // 1100).
    static std::vector<CalcStationT> linkStations()
    {
        return {
            {"A", 270.0 * CALC_DEG, INVALID_DOUBLE, 100.010, INVALID_DOUBLE, 1.000},
            {"B", 90.0 * CALC_DEG + 10.0 * CALC_SEC, 100.000, 99.990, -1.002, 0.990},
            {"E", 270.0 * CALC_DEG, 100.000, INVALID_DOUBLE, -1.000, INVALID_DOUBLE},
        };
    }
    static TraCalcStateT& linkState()
    {
        TraCalcStateT& state = getTraverseCalcState();
        state.reset();
        state.setPoint(calcPoint("A", 1000.0, 1000.0, 50.0), TRA_CALC_START);
        state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
        state.setPoint(calcPoint("E", 1100.0, 1100.0, 52.0), TRA_CALC_END);
        state.setPoint(calcPoint("S", 1200.0, 1100.0), TRA_CALC_END_REF);
        return state;
    }
    struct FixedT
    {
        std::string id;
        double e;
        double n;
        double h;
    };
    std::vector<FixedT> fixedNamed(const std::string& id) const
    {
        std::vector<FixedT> out;
        for (const StoredPointT& p : fixedPoints())
            if (p.id == id)
                out.push_back({p.id, p.easting, p.northing, p.height});
        return out;
    }
};
} // namespace

TEST_F(TraverseCalcTest, TheStateKeepsItsPointsAndSettingsUntilReset)
{
    TraCalcStateT& state = getTraverseCalcState();
    EXPECT_EQ(&state, &getTraverseCalcState());
    EXPECT_EQ(state.getPoint(3), nullptr);
    state.setPoint(calcPoint("X", 1.0, 2.0), 3);
    for (std::int32_t code : {TRA_CALC_START, TRA_CALC_START_REF, TRA_CALC_END, TRA_CALC_END_REF})
        EXPECT_FALSE(state.isPresent(code)) << code;
    state.setPoint(calcPoint("A", 1.0, 2.0), TRA_CALC_START);
    state.setAdjustMethod(TRA_ADJ_NONE);
    state.setHeightAdjust(TRA_HEIGHT_BY_LENGTH);
    state.setKeepSideShotDistances(true);
    state.setUseStartAzimuth(true);
    state.getResult().m_scale = 2.0;
    state.reset();
    EXPECT_FALSE(state.isPresent(TRA_CALC_START));
    EXPECT_EQ(state.getHeightAdjust(), TRA_HEIGHT_PER_LEG);
    EXPECT_EQ(state.getAdjustMethod(), TRA_ADJ_BY_DISTANCE);
    EXPECT_FALSE(state.getKeepSideShotDistances());
    EXPECT_FALSE(state.getUseStartAzimuth());
    EXPECT_EQ(state.getTraverseKind(), TRA_KIND_LINKED);
    EXPECT_FALSE(state.getResult().m_scale < INVALID_DOUBLE);
    EXPECT_TRUE(state.getResult().getPlanAdjustable());
    EXPECT_TRUE(state.getResult().getHeightAdjustable());
    EXPECT_STREQ(state.getJobName(), TRAVERSE_JOB);

    // A loop: the end point within 0.001 m of the start in both axes.
    struct LoopT
    {
        double de;
        double dn;
        bool loop;
    } loops[] = {{0.0009, 0.0009, true}, {0.0011, 0.0, false}, {0.0, -0.0011, false}};
    for (const LoopT& l : loops)
    {
        state.reset();
        state.setPoint(calcPoint("A", 1000.0, 2000.0), TRA_CALC_START);
        state.setPoint(calcPoint("E", 1000.0 + l.de, 2000.0 + l.dn), TRA_CALC_END);
        EXPECT_EQ(state.isLoop(), l.loop) << l.de << " " << l.dn;
    }
}

TEST_F(TraverseCalcTest, TheResultBlockIsStoredWithItsCoordinateErrorsNegated)
{
    TraCalcResultT result;
    result.m_stationCount = 4;
    result.m_eastMisclosure = 0.012;
    result.m_northMisclosure = -0.003;
    result.m_heightMisclosure = INVALID_DOUBLE;
    result.m_totalLength = 321.5;
    result.setText1(text("A"));
    EXPECT_EQ(result.storeToJob(), 1);
    TraCalcResultT back;
    ASSERT_TRUE(back.loadFromJob());
    EXPECT_EQ(back.m_eastMisclosure, -0.012);
    EXPECT_EQ(back.m_northMisclosure, 0.003);
    EXPECT_FALSE(back.m_heightMisclosure < INVALID_DOUBLE);
    EXPECT_EQ(back.m_stationCount, 4);
    EXPECT_EQ(back.m_totalLength, 321.5);
    EXPECT_EQ(narrow(back.getText1()), "A");
    EXPECT_EQ(records(FS_ITEM_TRAVERSE_RESULT).size(), 1u);

    // Without a job name nothing is stored, and the answer is still 1.
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    EXPECT_EQ(result.storeToJob(), 1);
    ASSERT_EQ(devSetSysAscii(913, TRAVERSE_JOB), 0);
    EXPECT_EQ(records(FS_ITEM_TRAVERSE_RESULT).size(), 1u);
}

TEST_F(TraverseCalcTest, TheStartBearingAndTheSquare)
{
    TraCalcStateT& state = getTraverseCalcState();
    state.reset();
    double bearing = 0.0;
    // No start reference and no station record.
    state.setPoint(calcPoint("A", 1000.0, 1000.0), TRA_CALC_START);
    EXPECT_FALSE(computeStartBearing(state, bearing));
    state.getResult().m_scale = 7.0;
    EXPECT_FALSE(computeTraverseCoordinates(state));
    EXPECT_EQ(state.getResult().m_scale, 7.0) << "the block untouched";
    // A start reference within 1e-4 m of the start.
    state.setPoint(calcPoint("R", 1000.00005, 1000.00005), TRA_CALC_START_REF);
    EXPECT_FALSE(computeStartBearing(state, bearing));
    // Due south: bearing 0; a clockwise square of 100 m legs, every
    // station angle 3 pi / 2, first leg due east, back to the start.
    state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
    ASSERT_TRUE(computeStartBearing(state, bearing));
    EXPECT_NEAR(bearing, 0.0, 1e-12);
    storeStations({{"P1", 1.5 * CALC_PI, INVALID_DOUBLE, 100.0, INVALID_DOUBLE, 0.0},
                   {"P2", 1.5 * CALC_PI, 100.0, 100.0, 0.0, 0.0},
                   {"P3", 1.5 * CALC_PI, 100.0, 100.0, 0.0, 0.0},
                   {"P4", 1.5 * CALC_PI, 100.0, 100.0, 0.0, 0.0},
                   {"P1", 1.5 * CALC_PI, 100.0, INVALID_DOUBLE, 0.0, INVALID_DOUBLE}});
    state.setPoint(calcPoint("P1", 1000.0, 1000.0), TRA_CALC_END);
    ASSERT_EQ(computeTraverseResult(state), 1);
    EXPECT_EQ(state.getTraverseKind(), TRA_KIND_LOOP);
    EXPECT_NEAR(state.getResult().m_eastMisclosure, 0.0, 1e-9);
    EXPECT_NEAR(state.getResult().m_northMisclosure, 0.0, 1e-9);
    EXPECT_EQ(state.getResult().m_legCount, 4);
    EXPECT_NEAR(state.getResult().m_totalLength, 400.0, 1e-9);
    // The first leg runs due east: its easting sum is the two east legs.
    EXPECT_NEAR(state.getResult().m_sumAbsEast, 200.0, 1e-9);
}

TEST_F(TraverseCalcTest, AMisclosureAcrossNorthIsSmall)
{
    // Closing bearings 6.2830 computed, 0.0005 known: +0.000685, not
    // -6.2825. One station on the start; the angle sets the computed
    // closing bearing: start bearing 0 + angle - pi.
    TraCalcStateT& state = getTraverseCalcState();
    state.reset();
    state.setPoint(calcPoint("A", 1000.0, 1000.0, 10.0), TRA_CALC_START);
    state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
    state.setPoint(calcPoint("E", 1000.0, 1100.0, 10.0), TRA_CALC_END);
    state.setPoint(calcPoint("S", 1000.0 + 100.0 * std::sin(0.0005), 1100.0 + 100.0 * std::cos(0.0005)), TRA_CALC_END_REF);
    storeStations({{"A", 6.2830 + CALC_PI - 2.0 * CALC_PI, INVALID_DOUBLE, 100.0, INVALID_DOUBLE, 0.0},
                   {"E", CALC_PI, 100.0, INVALID_DOUBLE, 0.0, INVALID_DOUBLE}});
    ASSERT_TRUE(computeTraverseCoordinates(state));
    // Computed: start bearing 0 + angle sum (6.2830 - pi + pi) - 2 pi,
    // which is 6.2830 in [0, 2 pi).
    EXPECT_NEAR(state.getResult().m_angularMisclosure, 0.0005 - 6.2830 + 2.0 * CALC_PI, 1e-9);
}

TEST_F(TraverseCalcTest, TheKindFollowsTheKnownPoints)
{
    // A straight line north; the first foresight (B) known, so a start
    // without orientation has its bearing.
    storeStations({{"A", CALC_PI, INVALID_DOUBLE, 100.0, INVALID_DOUBLE, 1.0, 1000.0, 1100.0},
                   {"B", CALC_PI, 100.0, 100.0, -1.0, 1.0},
                   {"C", CALC_PI, 100.0, 100.0, -1.0, 1.0}});
    struct CaseT
    {
        const char* what;
        bool start;
        bool startRef;
        bool azimuth;
        TraPointC end;
        TraPointC endRef;
        std::int32_t kind;
        bool plan;
    } cases[] = {
        {"no start point", false, true, false, calcPoint("E", 1000.0, 1200.0), TraPointC(), TRA_KIND_OPEN, false},
        {"end 0.0005 m from the start", true, true, false, calcPoint("E", 1000.0005, 1000.0), TraPointC(), TRA_KIND_LOOP,
         true},
        {"end 0.002 m from the start", true, true, false, calcPoint("E", 1000.002, 1000.0), TraPointC(), TRA_KIND_LINKED,
         true},
        {"unoriented, end reference apart", true, false, false, TraPointC(), calcPoint("S", 1000.0, 1300.0),
         TRA_KIND_LINKED_UNORIENTED, true},
        {"unoriented, end reference on the start", true, false, false, TraPointC(), calcPoint("S", 1000.0, 1000.0),
         TRA_KIND_OPEN, false},
        {"start azimuth instead of a reference", true, false, true, calcPoint("E", 1000.0, 1200.0), TraPointC(),
         TRA_KIND_LINKED, true},
        {"no closing point", true, true, false, TraPointC(), TraPointC(), TRA_KIND_OPEN, false},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        TraCalcStateT& state = getTraverseCalcState();
        state.reset();
        if (c.start)
            state.setPoint(calcPoint("A", 1000.0, 1000.0, 50.0), TRA_CALC_START);
        if (c.startRef)
            state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
        state.setUseStartAzimuth(c.azimuth);
        state.setPoint(c.end, TRA_CALC_END);
        state.setPoint(c.endRef, TRA_CALC_END_REF);
        computeTraverseResult(state);
        EXPECT_EQ(state.getTraverseKind(), c.kind);
        EXPECT_EQ(state.getResult().getPlanAdjustable(), c.plan);
        if (c.kind == TRA_KIND_LINKED_UNORIENTED)
        {
            // Length and heights, no plan errors.
            EXPECT_FALSE(state.getResult().m_eastMisclosure < INVALID_DOUBLE);
            EXPECT_FALSE(state.getResult().m_linearMisclosure < INVALID_DOUBLE);
            EXPECT_NEAR(state.getResult().m_totalLength, 200.0 + 100.0, 1e-9);
        }
        if (!c.start)
            EXPECT_FALSE(state.getResult().getHeightAdjustable());
    }
    // Legs: with an end point one fewer than the stations, else as many.
    TraCalcStateT& state = getTraverseCalcState();
    state.reset();
    state.setPoint(calcPoint("A", 1000.0, 1000.0, 50.0), TRA_CALC_START);
    state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
    state.setPoint(calcPoint("E", 1000.0, 1200.0, 50.0), TRA_CALC_END);
    computeTraverseResult(state);
    EXPECT_EQ(state.getResult().m_legCount, 2);
    state.setPoint(TraPointC(), TRA_CALC_END);
    computeTraverseResult(state);
    EXPECT_EQ(state.getResult().m_legCount, 3);
}

TEST_F(TraverseCalcTest, ClosingOnAReferenceWithoutTheLastDistanceDropsBoth)
{
    storeStations({{"A", CALC_PI, INVALID_DOUBLE, 100.0, INVALID_DOUBLE, 1.0},
                   {"B", CALC_PI, 100.0, INVALID_DOUBLE, -1.0, INVALID_DOUBLE}});
    TraCalcStateT& state = getTraverseCalcState();
    state.reset();
    state.setPoint(calcPoint("A", 1000.0, 1000.0, 50.0), TRA_CALC_START);
    state.setPoint(calcPoint("R", 1000.0, 900.0), TRA_CALC_START_REF);
    state.setPoint(calcPoint("S", 1000.0, 1300.0, 51.0), TRA_CALC_END_REF);
    ASSERT_EQ(computeTraverseResult(state), 1);
    EXPECT_FALSE(state.getResult().getPlanAdjustable());
    EXPECT_FALSE(state.getResult().getHeightAdjustable());
    EXPECT_FALSE(state.getResult().m_totalLength < INVALID_DOUBLE);
}

TEST_F(TraverseCalcTest, TheLinkTraverseGivesTheFiguresWorkedByHand)
{
    storeStations(linkStations());
    TraCalcStateT& state = linkState();
    ASSERT_EQ(computeTraverseResult(state), 1);
    const TraCalcResultT& r = state.getResult();
    EXPECT_EQ(state.getTraverseKind(), TRA_KIND_LINKED);
    EXPECT_EQ(r.m_stationCount, 3);
    EXPECT_EQ(r.m_legCount, 2);
    EXPECT_NEAR(r.m_angularMisclosure, -10.0 * CALC_SEC, 1e-12);
    EXPECT_NEAR(r.m_totalLength, 200.0, 1e-9);
    EXPECT_NEAR(r.m_eastMisclosure, -0.0066160, 5e-8);
    EXPECT_NEAR(r.m_northMisclosure, 0.0033839, 5e-8);
    EXPECT_NEAR(r.m_linearMisclosure, 0.0074311, 5e-8);
    EXPECT_NEAR(r.m_heightMisclosure, 0.004, 1e-9);
    char ratio[64] = {};
    EXPECT_STREQ(makeRatioText(r.m_planRatio, ratio), "1/26913.8527");
    EXPECT_STREQ(makeRatioText(r.m_heightRatio, ratio), "1/50000.0000");

    // Stored, the record the formatters and viewers read: doubles 6 to 8
    // negated, the same ratio texts.
    ASSERT_EQ(r.storeToJob(), 1);
    const std::vector<FSRecordRefT> refs = records(FS_ITEM_TRAVERSE_RESULT);
    ASSERT_EQ(refs.size(), 1u);
    FSTraCalcResultC record;
    ASSERT_TRUE(record.load(refs[0]));
    EXPECT_NEAR(record.getEastingCorrection(), 0.006616, 5e-7);
    EXPECT_NEAR(record.getNorthingCorrection(), -0.003384, 5e-7);
    EXPECT_NEAR(record.getHeightCorrection(), -0.004, 1e-9);
    EXPECT_STREQ(makeRatioText(record.getPlanPrecision(), ratio), "1/26913.8527");
    EXPECT_STREQ(makeRatioText(record.getHeightPrecision(), ratio), "1/50000.0000");
    EXPECT_EQ(formatTraCalcResult(&record, true), 0);
}

TEST_F(TraverseCalcTest, TheLinkTraverseAdjustedByCompassAndByTransit)
{
    storeStations(linkStations());
    struct CaseT
    {
        std::int32_t method;
        double east;
        double north;
    } cases[] = {{TRA_ADJ_BY_DISTANCE, 1100.0017, 1000.0033}, {TRA_ADJ_BY_COORD_DIFF, 1099.9984, 1000.0016}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.method);
        TraCalcStateT& state = linkState();
        state.setAdjustMethod(c.method);
        ASSERT_EQ(computeTraverseResult(state), 1);
        storeReferencePoints(state);
        ASSERT_TRUE(adjustTraverse(state));
        const std::vector<FixedT> cb = fixedNamed("CB");
        ASSERT_FALSE(cb.empty());
        EXPECT_NEAR(cb.back().e, c.east, 5e-5);
        EXPECT_NEAR(cb.back().n, c.north, 5e-5);
        EXPECT_NEAR(cb.back().h, 51.0030, 5e-5);
        EXPECT_TRUE(fixedNamed("CE").empty()) << "the end point is known";
        EXPECT_TRUE(fixedNamed("CA").empty()) << "the start point is known";
        for (const char* id : {"A", "R", "E", "S"})
            EXPECT_EQ(fixedNamed(id).size(), 1u) << id;
    }
    // The reference points are target points of roles 0 to 3 (stored once a
    // run).
    std::vector<std::int16_t> roles;
    for (const FSRecordRefT& ref : records(FS_ITEM_TRAVERSE_TARGET_POINT))
    {
        FSTraTargetPointC target;
        ASSERT_TRUE(target.load(ref));
        roles.push_back(target.getRole());
    }
    EXPECT_EQ(roles, (std::vector<std::int16_t>{0, 1, 2, 3, 0, 1, 2, 3}));
    // A "C" point already stored within 0.001 m is not stored again: the
    // compass run's CB and the transit run's differ by more, so two; the
    // compass run once more adds none.
    EXPECT_EQ(fixedNamed("CB").size(), 2u);
    TraCalcStateT& again = linkState();
    again.setAdjustMethod(TRA_ADJ_BY_DISTANCE);
    ASSERT_EQ(computeTraverseResult(again), 1);
    ASSERT_TRUE(adjustTraverse(again));
    EXPECT_EQ(fixedNamed("CB").size(), 2u);
}

TEST_F(TraverseCalcTest, AStartAzimuthGivesTheSameTraverseAsItsStartReference)
{
    // The link traverse with A's foresight where the station computation
    // puts it (B, 100.010 m due east of A): without R the start bearing
    // comes from that foresight and A's station angle.
    std::vector<CalcStationT> stations = linkStations();
    stations[0].fsEast = 1100.010;
    stations[0].fsNorth = 1000.0;
    storeStations(stations);
    struct OutT
    {
        double angular;
        double east;
        double north;
        double height;
        std::vector<FixedT> cb;
    };
    const auto run = [&](bool withReference) {
        OutT out{};
        TraCalcStateT& state = linkState();
        if (!withReference)
        {
            state.setPoint(TraPointC(), TRA_CALC_START_REF);
            state.setUseStartAzimuth(true);
        }
        state.setAdjustMethod(TRA_ADJ_BY_DISTANCE);
        EXPECT_EQ(computeTraverseResult(state), 1);
        EXPECT_EQ(state.getTraverseKind(), TRA_KIND_LINKED);
        EXPECT_TRUE(adjustTraverse(state));
        const TraCalcResultT& r = state.getResult();
        out.angular = r.m_angularMisclosure;
        out.east = r.m_eastMisclosure;
        out.north = r.m_northMisclosure;
        out.height = r.m_heightMisclosure;
        out.cb = fixedNamed("CB");
        return out;
    };
    const OutT reference = run(true);
    EXPECT_NEAR(reference.angular, -10.0 * CALC_SEC, 1e-12);
    ASSERT_EQ(reference.cb.size(), 1u);
    EXPECT_NEAR(reference.cb[0].e, 1100.0017, 5e-5);
    EXPECT_NEAR(reference.cb[0].n, 1000.0033, 5e-5);
    const OutT azimuth = run(false);
    EXPECT_NEAR(azimuth.angular, reference.angular, 1e-12);
    EXPECT_NEAR(azimuth.east, reference.east, 1e-9);
    EXPECT_NEAR(azimuth.north, reference.north, 1e-9);
    EXPECT_NEAR(azimuth.height, reference.height, 1e-9);
    // The adjusted B of the second run lies on the first: a "C" point
    // within 0.001 m of one held is not stored again.
    EXPECT_EQ(azimuth.cb.size(), 1u);
}

TEST_F(TraverseCalcTest, LegCorrectionsByTheRules)
{
    TraCalcStateT& state = getTraverseCalcState();
    state.reset();
    TraCalcResultT& r = state.getResult();
    r.m_totalLength = 1000.0;
    r.m_eastMisclosure = 0.10;
    r.m_northMisclosure = -0.06;
    r.m_sumAbsEast = 800.0;
    r.m_sumAbsNorth = 600.0;
    double e = 0.0, n = 0.0;
    state.setAdjustMethod(TRA_ADJ_BY_DISTANCE);
    computeLegCorrection(state, e, n, 250.0, 200.0, -150.0);
    EXPECT_NEAR(e, 0.025, 1e-12);
    state.setAdjustMethod(TRA_ADJ_BY_COORD_DIFF);
    computeLegCorrection(state, e, n, 250.0, 200.0, -150.0);
    EXPECT_NEAR(n, -0.015, 1e-12);
    state.setAdjustMethod(TRA_ADJ_NONE);
    computeLegCorrection(state, e, n, 250.0, 200.0, -150.0);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(n, 0.0);
    state.setAdjustMethod(TRA_ADJ_BY_DISTANCE);
    computeLegCorrection(state, e, n, INVALID_DOUBLE, 200.0, -150.0);
    EXPECT_EQ(e, 0.0);

    // Heights: equal per leg over 4 legs; over 3 with the plan method none;
    // nothing with one leg.
    r.m_heightMisclosure = 0.02;
    r.m_legCount = 4;
    double h = 0.0;
    computeLegHeightCorrection(state, h, 250.0);
    EXPECT_NEAR(h, 0.005, 1e-12);
    state.setAdjustMethod(TRA_ADJ_NONE);
    computeLegHeightCorrection(state, h, 250.0);
    EXPECT_NEAR(h, 0.02 / 3.0, 1e-12);
    r.m_legCount = 1;
    computeLegHeightCorrection(state, h, 250.0);
    EXPECT_EQ(h, 0.0);
    state.setHeightAdjust(TRA_HEIGHT_BY_LENGTH);
    computeLegHeightCorrection(state, h, 250.0);
    EXPECT_NEAR(h, 0.005, 1e-12);
}

TEST_F(TraverseCalcTest, TheFitOfIdenticalPointsIsTheIdentity)
{
    const GmpPointC points[2] = {GmpPointC(1000.0, 2000.0), GmpPointC(1100.0, 2100.0)};
    TraHelmert2DT fit;
    EXPECT_TRUE(fit.fit(points, points, 2, true));
    EXPECT_NEAR(fit.getA(), 1.0, 1e-12);
    EXPECT_NEAR(fit.getB(), 0.0, 1e-12);
    EXPECT_NEAR(fit.getScale(), 1.0, 1e-12);
    EXPECT_NEAR(std::remainder(fit.getRotation(), 2.0 * CALC_PI), 0.0, 1e-12);
    // A turn of 10 degrees clockwise about the first point.
    const GmpPointC turned[2] = {GmpPointC(1000.0, 2000.0),
                                 GmpPointC(1000.0 + std::hypot(100.0, 100.0) * std::sin(55.0 * CALC_DEG),
                                           2000.0 + std::hypot(100.0, 100.0) * std::cos(55.0 * CALC_DEG))};
    fit.fit(points, turned, 2, false);
    EXPECT_NEAR(fit.getRotation(), 10.0 * CALC_DEG, 1e-12);
    GmpPointC out;
    fit.apply(points[1], out);
    EXPECT_NEAR(out.getX(), turned[1].getX(), 1e-9);
    EXPECT_NEAR(out.getY(), turned[1].getY(), 1e-9);
}

TEST_F(TraverseCalcTest, AdjustedPointIdsCarryAC)
{
    EXPECT_EQ(narrow(makeAdjustedPointId(text("12"))), "C12");
    EXPECT_EQ(narrow(makeAdjustedPointId(text("ABCDEFGHIJKLMNOP"))), "CABCDEFGHIJKLMNO");
}

TEST_F(TraverseCalcTest, SideShotsAreLaidOutFromTheAdjustedStation)
{
    // The job: corrections and a station record (so measurements give
    // horizontal distances), station A's record, then at B an orientation
    // (azimuth 270 degrees, towards A) with two side shots, B's record, an
    // orientation at E and E's record.
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{{84, 0.0}, {85, 0.0}, {86, 0.0}, {88, 1.5}})
        ASSERT_EQ(devSetSysValue(id, v, false), 0);
    ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    const std::vector<CalcStationT> link = linkStations();
    storeStations({link[0]});
    const FSRecordRefT atB = storeOrientation(TRAVERSE_JOB, 270.0 * CALC_DEG);
    storeSideShot(TRAVERSE_JOB, "S1", 0.0, 90.0 * CALC_DEG, 1, 50.0, 1.5);
    storeSideShot(TRAVERSE_JOB, "S2", 200.0 * CALC_DEG, 270.0 * CALC_DEG, 2, 50.0, 1.5);
    storeStations({link[1]});
    // E's own orientation: B's side shots are not E's.
    storeOrientation(TRAVERSE_JOB, 180.0 * CALC_DEG);
    storeStations({link[2]});

    struct CaseT
    {
        bool keep;
        double scale;
    } cases[] = {{false, 1.0002}, {true, 1.0002}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.keep);
        TraCalcStateT& state = linkState();
        ASSERT_EQ(computeTraverseResult(state), 1);
        state.getResult().m_scale = c.scale;
        state.setKeepSideShotDistances(c.keep);
        ASSERT_TRUE(adjustTraverse(state));
        const FixedT b = fixedNamed("CB").back();
        // The back bearing at B (the first leg's bearing, 90 degrees less a
        // third of the 10" misclosure, turned by pi) less the orientation's
        // 270 degrees.
        const double shift = -10.0 / 3.0 * CALC_SEC;
        const double d = 50.0 * (c.keep ? 1.0 : c.scale);
        const FixedT s1 = fixedNamed("CS1").back();
        EXPECT_NEAR(s1.e, b.e + std::sin(shift) * d, 1e-4);
        EXPECT_NEAR(s1.n, b.n + std::cos(shift) * d, 1e-4);
        EXPECT_NEAR(std::hypot(s1.e - b.e, s1.n - b.n), d, 1e-4) << "laid out at the scaled distance";
        EXPECT_NEAR(s1.h, b.h + 1.5 - 1.5, 1e-3);
        // Face II at Hz 200, V 270: computed with 20 and 90 degrees.
        const FixedT s2 = fixedNamed("CS2").back();
        EXPECT_NEAR(s2.e, b.e + std::sin(20.0 * CALC_DEG + shift) * d, 1e-4);
        EXPECT_NEAR(s2.n, b.n + std::cos(20.0 * CALC_DEG + shift) * d, 1e-4);
    }
    // Without the orientation record the stored directions are the bearings.
    FSOrientationResultC orientation;
    ASSERT_TRUE(orientation.load(atB));
    orientation.deleteStored();
    TraCalcStateT& state = linkState();
    ASSERT_EQ(computeTraverseResult(state), 1);
    state.getResult().m_scale = 1.0;
    ASSERT_TRUE(adjustTraverse(state));
    // Nothing links the side shots to B any more: no new side-shot points.
    EXPECT_EQ(fixedNamed("CS1").size(), 2u);
}

// A side shot's height is the survey program's height of the same sight:
// the zenith reduced for the earth's curvature and the refraction with the
// corrections in force for the measurement, as every measured height is
// (at 150 m that is 1.5 mm; the plain d / tan V left it out).
TEST_F(TraverseCalcTest, ASideShotOf150MetresHasTheSurveysHeight)
{
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{{84, 0.0}, {85, 0.0}, {86, 0.0}, {88, 1.5}})
        ASSERT_EQ(devSetSysValue(id, v, false), 0);
    // The corrections record takes the instrument's refraction coefficient.
    const double k = devGetSysValueOr(538, INVALID_DOUBLE);
    ASSERT_LT(std::fabs(k), 1.0);
    ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    const std::vector<CalcStationT> link = linkStations();
    storeStations({link[0]});
    storeOrientation(TRAVERSE_JOB, 270.0 * CALC_DEG);
    // 2.5 degrees up in face I, 1.2 degrees down in face II.
    const double zenith[] = {87.5 * CALC_DEG, 360.0 * CALC_DEG - 91.2 * CALC_DEG};
    storeSideShot(TRAVERSE_JOB, "UP", 0.0, zenith[0], 1, 150.0, 1.3);
    storeSideShot(TRAVERSE_JOB, "DOWN", 200.0 * CALC_DEG, zenith[1], 2, 150.0, 1.3);
    storeStations({link[1]});
    storeOrientation(TRAVERSE_JOB, 180.0 * CALC_DEG);
    storeStations({link[2]});
    TraCalcStateT& state = linkState();
    ASSERT_EQ(computeTraverseResult(state), 1);
    state.getResult().m_scale = 1.0;
    state.setKeepSideShotDistances(true);
    ASSERT_TRUE(adjustTraverse(state));
    const FixedT b = fixedNamed("CB").back();
    const char* ids[] = {"UP", "DOWN"};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(ids[i]);
        // The survey's height difference of the sight: the measurement's
        // own, from B's station record (instrument height 1.5, as B's mark).
        FSRecordRefT ref;
        ASSERT_TRUE(findMeasurement(TRAVERSE_JOB, ids[i], ref));
        FSMeasurementC measurement;
        ASSERT_TRUE(measurement.load(ref));
        const double survey = measurement.getHeightDifference();
        // The instrument's formula: s cos z + (1 - k) (s sin z)^2 / 2R.
        const double z = zenith[i];
        const double textbook =
            150.0 * std::cos(z) + (1.0 - k) * std::pow(150.0 * std::sin(z), 2) / (2.0 * 6378000.0) + 1.5 - 1.3;
        EXPECT_NEAR(survey, textbook, 1e-6);
        const FixedT shot = fixedNamed(std::string("C") + ids[i]).back();
        EXPECT_NEAR(shot.h, b.h + survey, 1e-5);
        EXPECT_GT(shot.h - (b.h + 150.0 * std::cos(z) + 1.5 - 1.3), 0.0014) << "the reduction is applied";
    }
}

namespace
{
struct TruePointT
{
    const char* id;
    double e;
    double n;
    double h;
};

double trueBearing(const TruePointT& from, const TruePointT& to)
{
    double b = std::atan2(to.e - from.e, to.n - from.n);
    return b < 0.0 ? b + 2.0 * CALC_PI : b;
}

double trueDistance(const TruePointT& a, const TruePointT& b)
{
    return std::hypot(b.e - a.e, b.n - a.n);
}

// The station records of a traverse through the stations from the start's
// reference to the closing target, as the program stores them: angles with
// an error each, distances times a scale error, the first foresight's plan
// position known.
void storeTrueTraverse(const TruePointT& backsight, const std::vector<TruePointT>& stations,
                       const TruePointT* closingTarget, double angleError, double scaleError)
{
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        const TruePointT& s = stations[i];
        const TruePointT& bs = i == 0 ? backsight : stations[i - 1];
        const TruePointT* fs = i + 1 < stations.size() ? &stations[i + 1] : closingTarget;
        TraStationResultT r;
        r.stationPoint = TraPointC(text(s.id), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 1.5, text(""), 0);
        r.backsightPoint = TraPointC(text(bs.id), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, 1.5, text(""), 0);
        if (fs != nullptr)
        {
            double angle = trueBearing(s, *fs) - trueBearing(s, bs) + angleError;
            angle = std::fmod(angle + 4.0 * CALC_PI, 2.0 * CALC_PI);
            r.angle = angle;
            r.foresightDistance = trueDistance(s, *fs) * scaleError;
            r.foresightHeightDiff = fs->h - s.h;
            r.foresightPoint = TraPointC(text(fs->id), i == 0 ? fs->e : INVALID_DOUBLE, i == 0 ? fs->n : INVALID_DOUBLE,
                                         INVALID_DOUBLE, 1.5, text(""), 0);
        }
        else
        {
            // The last station on the end point: its angle turns onto the end
            // reference, which the caller's closing target is not here.
            r.angle = CALC_PI;
        }
        if (i > 0)
        {
            r.backsightDistance = trueDistance(s, bs) * scaleError;
            r.backsightHeightDiff = bs.h - s.h;
        }
        ASSERT_EQ(r.store(), 1) << s.id;
    }
}
} // namespace

// Four traverses for the independent check (tests/app/programs/traverse/
// python/traverse_check.py): each job is computed, stored (result record,
// known points, adjusted points), and the job files copied to
// ORLA_TRAVERSE_OUT. Without the variable it only computes.
TEST_F(TraverseCalcTest, FourJobsForTheIndependentCheck)
{
    const char* out = std::getenv("ORLA_TRAVERSE_OUT");
    const auto compute = [](const char* job, std::int32_t method) {
        TraCalcStateT& state = getTraverseCalcState();
        state.setAdjustMethod(method);
        EXPECT_EQ(computeTraverseResult(state), 1) << job;
        state.getResult().storeToJob();
        storeReferencePoints(state);
        EXPECT_TRUE(adjustTraverse(state)) << job;
    };
    const auto begin = [this](const char* job) {
        ASSERT_NO_FATAL_FAILURE(storeJob(job));
        ASSERT_EQ(devSetSysAscii(913, job), 0);
        getTraverseCalcState().reset();
    };

    // 1. The link traverse of the hand-worked figures, compass rule, with a
    //    side shot at B in face I and one in face II.
    begin("LINK");
    for (const auto& [id, v] : std::vector<std::pair<unsigned short, double>>{{84, 0.0}, {85, 0.0}, {86, 0.0}, {88, 1.5}})
        ASSERT_EQ(devSetSysValue(id, v, false), 0);
    ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    {
        const std::vector<CalcStationT> link = linkStations();
        storeStations({link[0]});
        storeOrientation("LINK", 270.0 * CALC_DEG);
        storeSideShot("LINK", "S1", 30.0 * CALC_DEG, 90.0 * CALC_DEG, 1, 40.0, 1.3);
        storeSideShot("LINK", "S2", 200.0 * CALC_DEG, 270.0 * CALC_DEG, 2, 40.0, 1.3);
        storeStations({link[1]});
        storeOrientation("LINK", 0.0);
        storeStations({link[2]});
        linkState();
        compute("LINK", TRA_ADJ_BY_DISTANCE);
    }

    // 2. A closed loop of five stations whose closing bearings lie either
    //    side of north (each angle 5" too large), transit rule.
    begin("LOOP");
    {
        const TruePointT r{"R", 999.9757589, 1100.0, 100.0}; // bearing A->R 359 59' 55"
        const std::vector<TruePointT> loop = {{"A", 1000.0, 1000.0, 100.0},  {"P1", 1150.0, 1040.0, 101.2},
                                              {"P2", 1190.0, 1180.0, 99.7},  {"P3", 1060.0, 1260.0, 100.9},
                                              {"P4", 950.0, 1130.0, 100.4},  {"A", 1000.0, 1000.0, 100.0}};
        storeTrueTraverse(r, loop, &r, 5.0 * CALC_SEC, 1.0);
        TraCalcStateT& state = getTraverseCalcState();
        state.setPoint(TraPointC(text("A"), 1000.0, 1000.0, 100.0, INVALID_DOUBLE, text(""), 0), TRA_CALC_START);
        state.setPoint(TraPointC(text("R"), r.e, r.n, r.h, INVALID_DOUBLE, text(""), 0), TRA_CALC_START_REF);
        state.setPoint(TraPointC(text("A"), 1000.0, 1000.0, 100.0, INVALID_DOUBLE, text(""), 0), TRA_CALC_END);
        state.setPoint(TraPointC(text("R"), r.e, r.n, r.h, INVALID_DOUBLE, text(""), 0), TRA_CALC_END_REF);
        compute("LOOP", TRA_ADJ_BY_COORD_DIFF);
    }

    // 3. A link closed on an end reference only (no end point), compass.
    begin("ENDREF");
    {
        const TruePointT r{"R", 2000.0, 1800.0, 50.0};
        const TruePointT s{"S", 2310.0, 2150.0, 53.0};
        const std::vector<TruePointT> stations = {
            {"A", 2000.0, 2000.0, 50.0}, {"N1", 2120.0, 2060.0, 51.0}, {"N2", 2200.0, 2170.0, 52.0}};
        storeTrueTraverse(r, stations, &s, -3.0 * CALC_SEC, 1.00002);
        TraCalcStateT& state = getTraverseCalcState();
        state.setPoint(TraPointC(text("A"), 2000.0, 2000.0, 50.0, INVALID_DOUBLE, text(""), 0), TRA_CALC_START);
        state.setPoint(TraPointC(text("R"), r.e, r.n, r.h, INVALID_DOUBLE, text(""), 0), TRA_CALC_START_REF);
        state.setPoint(TraPointC(text("S"), s.e, s.n, s.h, INVALID_DOUBLE, text(""), 0), TRA_CALC_END_REF);
        compute("ENDREF", TRA_ADJ_BY_DISTANCE);
    }

    // 4. A link without start orientation (the first foresight known) onto
    //    a known end point, the distances 1e-4 too long: the fit turns and
    //    scales it.
    begin("UNORIENT");
    {
        const TruePointT r{"Q", 3000.0, 2900.0, 10.0}; // only to form the angle
        const std::vector<TruePointT> stations = {
            {"A", 3000.0, 3000.0, 10.0}, {"U1", 3080.0, 3090.0, 11.0}, {"U2", 3200.0, 3120.0, 12.5},
            {"E", 3300.0, 3210.0, 12.0}};
        storeTrueTraverse(r, stations, nullptr, 2.0 * CALC_SEC, 1.0001);
        TraCalcStateT& state = getTraverseCalcState();
        state.setPoint(TraPointC(text("A"), 3000.0, 3000.0, 10.0, INVALID_DOUBLE, text(""), 0), TRA_CALC_START);
        state.setPoint(TraPointC(text("E"), 3300.0, 3210.0, 12.0, INVALID_DOUBLE, text(""), 0), TRA_CALC_END);
        compute("UNORIENT", TRA_ADJ_BY_DISTANCE);
        EXPECT_EQ(state.getTraverseKind(), TRA_KIND_LINKED_UNORIENTED);
    }

    if (out == nullptr || *out == '\0')
        return;
    fs::create_directories(out);
    for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        if (entry.path().extension() == ".db")
            fs::copy_file(entry.path(), fs::path(out) / entry.path().filename(), fs::copy_options::overwrite_existing);
}

TEST_F(TraverseCalcTest, ALegAndARatioByTheirRules)
{
    // A leg whose current backsight distance is missing takes the previous
    // foresight distance; with both, their mean. Heights likewise.
    FSTraStationInfoC previous;
    previous.setDistance(false, 100.02);
    previous.setHeight(false, 1.0);
    FSTraStationInfoC current;
    EXPECT_EQ(meanLegDistance(previous, current), 100.02);
    EXPECT_EQ(meanLegHeightDifference(previous, current), 1.0);
    current.setDistance(true, 99.98);
    current.setHeight(true, -0.998);
    EXPECT_NEAR(meanLegDistance(previous, current), 100.0, 1e-12);
    EXPECT_NEAR(meanLegHeightDifference(previous, current), 0.999, 1e-12);
    // 1000 m over a 0.05 m error.
    char ratio[64] = {};
    EXPECT_STREQ(makeRatioText(std::fabs(1000.0 / 0.05), ratio), "1/20000.0000");
}
