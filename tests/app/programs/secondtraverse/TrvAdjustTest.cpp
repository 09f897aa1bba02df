// The second traverse's computation on real job files: the chain through
// the stored sets-of-angles results, the four kinds, the records it stores
// and the fixed points it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "TrvFixture.h"
#include "app/storage/FSCorrectionsC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSStationC.h"
#include "devices/SystemUtility/SystemUtilityIC.h"
#include "devices/interface/DunvDoubles.h"

namespace trvtest
{
namespace
{
// The instrument's clock, whose reading of the time at the stamp of the
// given record the process does not survive: a power cut at that moment.
// The exit code tells whether a transaction was open (0) or not (4).
class PowerCutClockD : public doubles::SystemUtilityD
{
public:
    PowerCutClockD(doubles::CallLogC& log, int cutAt) : doubles::SystemUtilityD(log), m_cutAt(cutAt) {}
    short getTime(char& hour, char& minute, char& second) override
    {
        if (++m_readings == m_cutAt)
            _exit(FSStorageC::getInstance()->getConnection().isInTransaction() ? 0 : 4);
        hour = 12;
        minute = 30;
        second = 0;
        return 0;
    }

private:
    int m_cutAt;
    int m_readings = 0;
};

class TrvAdjustTest : public TrvFixture
{
protected:
    static double az(const char* from, const char* to)
    {
        const auto points = scene();
        return sceneAzimuth(points.at(from), points.at(to));
    }
    static double leg(const char* from, const char* to)
    {
        const auto points = scene();
        return std::hypot(points.at(to).n - points.at(from).n, points.at(to).e - points.at(from).e);
    }
    // The survey program's height of one sight from a station of the height
    // given: a measurement recorded in a job of its own with the station
    // record and the corrections (refraction k) in force, the height the
    // record computes.
    static double surveyHeight(double stationHeight, double zenith, double sd, double k)
    {
        static int sights = 0;
        const std::string name = "SIGHT" + std::to_string(++sights);
        makeJob(name.c_str());
        FSCorrectionsC corrections;
        corrections.setJobName(name.c_str());
        corrections.setRefractionCoefficient(k);
        EXPECT_TRUE(corrections.store());
        FSStationC station;
        station.setJobName(name.c_str());
        station.setPointId("ST");
        station.setEasting(0.0);
        station.setNorthing(0.0);
        station.setHeight(stationHeight);
        station.setInstrumentHeight(INSTRUMENT_HEIGHT);
        EXPECT_TRUE(station.store());
        FSMeasurementC sight;
        sight.setJobName(name.c_str());
        sight.setPointId("T");
        sight.setHz(0.0);
        sight.setV(zenith);
        sight.setSlopeDistance(sd);
        sight.setHasDistance(true);
        sight.setTargetHeight(TARGET_HEIGHT);
        EXPECT_TRUE(sight.store());
        FSMeasurementC stored;
        EXPECT_TRUE(stored.load(sight.getRecordRef()));
        return stored.getHeight();
    }
    static void expectAtScene(const FSTrvAdjustmentC* p, const char* id, double within)
    {
        ASSERT_NE(p, nullptr) << id;
        const ScenePointT s = scene().at(id);
        EXPECT_NEAR(p->getCoordinate1(), s.n, within) << id;
        EXPECT_NEAR(p->getCoordinate2(), s.e, within) << id;
        EXPECT_NEAR(p->getCoordinate3(), s.h, within) << id;
    }
};

TEST_F(TrvAdjustTest, AzimuthByQuadrantAndOnTheAxes)
{
    struct CaseT
    {
        double n2;
        double e2;
        double expected;
    } cases[] = {
        {100.0, 100.0, PI / 4},      {-100.0, 100.0, 3 * PI / 4}, {-100.0, -100.0, 5 * PI / 4},
        {100.0, -100.0, 7 * PI / 4}, {0.0, 0.0, 0.0},             {0.0, 50.0, PI / 2},
        {0.0, -50.0, 3 * PI / 2},    {80.0, 0.0, 0.0},            {-80.0, 0.0, PI},
    };
    for (const CaseT& c : cases)
        EXPECT_NEAR(trvAzimuth(0.0, 0.0, c.n2, c.e2), c.expected, 1e-13) << c.n2 << " " << c.e2;
    EXPECT_DOUBLE_EQ(trvPlanDistance(1.0, 2.0, 4.0, 6.0), 5.0);
}

TEST_F(TrvAdjustTest, AConnectingTraverseWithoutErrorsLandsOnTheScene)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));

    // Stored in this order: the first station, each station's side shots
    // and next station, the last station; then info and result.
    const std::vector<FSTrvAdjustmentC> points = adjusted();
    EXPECT_EQ(ids(points), "A:1 B:2 X:3 C:2 D:1");
    for (const char* id : {"A", "B", "X", "C", "D"})
        expectAtScene(find(points, id), id, 1e-6);
    for (const FSTrvAdjustmentC& p : points)
        EXPECT_STREQ(p.getText(), "TraversAdjust");
    const std::vector<FSTrvResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].getResult(), 1);
    EXPECT_EQ(stored[0].getCount(), 4);
    EXPECT_NEAR(stored[0].getValue1(), 0.0, 1e-6);
    EXPECT_NEAR(stored[0].getValue2(), 0.0, 1e-6);
    EXPECT_NEAR(stored[0].getValue3(), 0.0, 1e-6);
    EXPECT_NEAR(stored[0].getValue4(), 0.0, 1e-9);
    // Kinds 1 and 2 never add the leg to the last foresight.
    EXPECT_NEAR(stored[0].getValue5(), leg("A", "B") + leg("B", "C") + leg("C", "D"), 1e-6);
    EXPECT_EQ(stored[0].getAppId(), 89);
    ASSERT_EQ(infos().size(), 1u);
    EXPECT_STREQ(infos()[0].getLastForesight(), "S");
    // The computed points are fixed points of the job; the known ones keep
    // their own records and codes.
    for (const char* id : {"B", "C", "X"})
    {
        const std::vector<FSFixedPointC> fixed = fixedPoints(id);
        ASSERT_EQ(fixed.size(), 1u) << id;
        EXPECT_STREQ(fixed[0].getCode(), "TraversAdjust") << id;
    }
    for (const char* id : {"A", "R", "D", "S"})
    {
        const std::vector<FSFixedPointC> fixed = fixedPoints(id);
        ASSERT_EQ(fixed.size(), 1u) << id;
        EXPECT_STREQ(fixed[0].getCode(), "CTRL") << id;
    }
    EXPECT_TRUE(fixedPoints("Y").empty());
    // The memory holds what was stored.
    EXPECT_EQ(work.result.getResult(), 1);
    EXPECT_EQ(work.result.getCount(), 4);
}

// The height of a sight is the survey program's height of the same sight:
// the zenith reduced for the earth's curvature and the refraction with the
// instrument's coefficient in force (system value 538), in the legs and in
// the side shots alike (at 150 m that is 1.5 mm; SD sin V left it out).
TEST_F(TrvAdjustTest, ASightOf150MetresGivesTheSurveysHeight)
{
    const double k = 0.13;
    m_observation->values[538] = k;
    const ScenePointT a{5000.0, 5000.0, 100.0};
    ASSERT_NO_FATAL_FAILURE(storeFixed("A", a));
    ASSERT_NO_FATAL_FAILURE(storeFixed("R", {4800.0, 4950.0, 98.0}));
    // An open traverse A B toward S: the leg to B 2.3 degrees up, the side
    // shot X at A 1.1 degrees down, both 150 m.
    const double up = 2.3 * PI / 180.0;
    const double down = -1.1 * PI / 180.0;
    storeResult("A", "R", 0.0, 0.0, 200.0);
    storeResult("A", "B", 1.0, up, 150.0);
    storeResult("A", "X", 2.0, down, 150.0);
    storeResult("B", "A", 0.0, -up, 150.0);
    storeResult("B", "S", 2.5, 0.01, 150.0);
    TrvWorkDataT work = definition("A", "R", 0.5, "B", "S", INVALID_DOUBLE);
    ASSERT_TRUE(adjustTrvTraverse(work));
    EXPECT_EQ(work.result.getResult(), 3);
    const std::vector<FSTrvAdjustmentC> points = adjusted();
    for (const auto& [id, elevation] : std::vector<std::pair<const char*, double>>{{"B", up}, {"X", down}})
    {
        SCOPED_TRACE(id);
        const FSTrvAdjustmentC* p = find(points, id);
        ASSERT_NE(p, nullptr);
        const double zenith = PI / 2 - elevation;
        const double survey = surveyHeight(a.h, zenith, 150.0, k);
        // The instrument's formula: s cos z + (1 - k) (s sin z)^2 / 2R.
        const double textbook = a.h + INSTRUMENT_HEIGHT - TARGET_HEIGHT + 150.0 * std::cos(zenith) +
                                (1.0 - k) * std::pow(150.0 * std::sin(zenith), 2) / (2.0 * 6378000.0);
        EXPECT_NEAR(survey, textbook, 1e-6);
        EXPECT_NEAR(p->getCoordinate3(), survey, 1e-6);
        EXPECT_GT(p->getCoordinate3() - (a.h + 150.0 * std::sin(elevation) + INSTRUMENT_HEIGHT - TARGET_HEIGHT),
                  0.0014)
            << "the reduction is applied";
    }
}

TEST_F(TrvAdjustTest, TheAngularMisclosureIsSharedAndThePositionOneByLegLength)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const FSTrvResultC r = results().at(0);
    // 10" too much at B: the computed closing azimuth is 10" larger.
    EXPECT_NEAR(r.getValue4(), arcsec(10.0), 1e-10);
    const std::vector<FSTrvAdjustmentC> points = adjusted();
    const double total = leg("A", "B") + leg("B", "C") + leg("C", "D");
    const FSTrvAdjustmentC* b = find(points, "B");
    const FSTrvAdjustmentC* c = find(points, "C");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    for (const FSTrvAdjustmentC* p : {b, c})
        EXPECT_NEAR(p->getResidual1(), -arcsec(10.0) / 4, 1e-12) << p->getPointId();
    EXPECT_NEAR(b->getResidual2(), -r.getValue1() * leg("A", "B") / total, 1e-9);
    EXPECT_NEAR(c->getResidual3(), -r.getValue2() * leg("B", "C") / total, 1e-9);
    // The misclosure left after the angles (a quarter of 10" a station
    // does not cancel everywhere) is small, and the points near the scene.
    EXPECT_LT(std::hypot(r.getValue1(), r.getValue2()), 0.01);
    expectAtScene(c, "C", 0.005);
    // Known points and side shots have no corrections.
    EXPECT_GE(find(points, "A")->getResidual2(), INVALID_DOUBLE);
    EXPECT_GE(find(points, "X")->getResidual1(), INVALID_DOUBLE);
}

TEST_F(TrvAdjustTest, ClosingAzimuthsOnBothSidesOfNorth)
{
    // S one degree east of north from D, the closing azimuth typed 359°;
    // and the mirror: S at 359°, typed 1°.
    struct CaseT
    {
        double sDegrees;
        double givenDegrees;
        double misclosureDegrees;
    } cases[] = {{1.0, 359.0, 2.0}, {359.0, 1.0, -2.0}, {180.0, 179.0, 1.0}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.sDegrees);
        ASSERT_NO_FATAL_FAILURE(useJob(("NORTH" + std::to_string(static_cast<int>(c.sDegrees))).c_str()));
        auto points = scene();
        const double a = c.sDegrees * PI / 180.0;
        points["S"] = {points["D"].n + 200.0 * std::cos(a), points["D"].e + 200.0 * std::sin(a), 101.0};
        for (const char* id : {"A", "R", "D"})
            ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
        ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B"}, {}},
                                                     {"B", {"A", "C"}, {}},
                                                     {"C", {"B", "D"}, {}},
                                                     {"D", {"C", "S"}, {}}}));
        TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", c.givenDegrees * PI / 180.0);
        ASSERT_TRUE(adjustTrvTraverse(work));
        EXPECT_NEAR(work.result.getValue4(), c.misclosureDegrees * PI / 180.0, 1e-9);
    }
}

TEST_F(TrvAdjustTest, TheKindsAndWhatEachComputes)
{
    // Without a closing azimuth: S unknown gives an open traverse, S a
    // fixed point a traverse closing on it; both add the last leg.
    const double total = leg("A", "B") + leg("B", "C") + leg("C", "D");
    {
        ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
        ASSERT_EQ(devSetStatus(76, 0), 0);
        // S is a fixed point here: delete it for the open traverse.
        for (FSFixedPointC& s : fixedPoints("S"))
            s.deleteStored();
        TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
        ASSERT_TRUE(adjustTrvTraverse(work));
        EXPECT_EQ(work.result.getResult(), 3);
        EXPECT_NEAR(work.result.getValue5(), total + leg("D", "S"), 1e-6);
        EXPECT_GE(work.result.getValue1(), INVALID_DOUBLE);
        EXPECT_GE(work.result.getValue4(), INVALID_DOUBLE);
        const std::vector<FSTrvAdjustmentC> points = adjusted();
        // The open traverse stores the side shots at the last station too.
        EXPECT_EQ(ids(points), "A:1 B:2 X:3 C:2 D:2 Y:3 S:2");
        for (const FSTrvAdjustmentC& p : points)
            EXPECT_GE(p.getResidual2(), INVALID_DOUBLE) << p.getPointId();
        expectAtScene(find(points, "B"), "B", 1e-6);
    }
    {
        ASSERT_NO_FATAL_FAILURE(useJob("KNOWNEND"));
        ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
        TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
        ASSERT_TRUE(adjustTrvTraverse(work));
        EXPECT_EQ(work.result.getResult(), 4);
        const double all = total + leg("D", "S");
        EXPECT_NEAR(work.result.getValue5(), all, 1e-6);
        EXPECT_GE(work.result.getValue4(), INVALID_DOUBLE);
        EXPECT_GT(std::hypot(work.result.getValue1(), work.result.getValue2()), 0.001);
        const std::vector<FSTrvAdjustmentC> points = adjusted();
        EXPECT_EQ(ids(points), "A:1 B:2 X:3 C:2 D:2 S:1");
        // No angle is corrected; the legs between stations take the
        // position misclosure by their length.
        for (const FSTrvAdjustmentC& p : points)
            EXPECT_GE(p.getResidual1(), INVALID_DOUBLE) << p.getPointId();
        const FSTrvAdjustmentC* d = find(points, "D");
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->getResidual2(), -work.result.getValue1() * leg("C", "D") / all, 1e-9);
        expectAtScene(find(points, "S"), "S", 1e-9);
    }
}

TEST_F(TrvAdjustTest, ALoopBackOverTheFirstBacksightEndsAtTheLastStation)
{
    // A's backsight is D, the last station D sights A: the chain stops at
    // D instead of going round again.
    const auto points = scene();
    for (const char* id : {"A", "D"})
        ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"D", "B"}, {}},
                                                 {"B", {"A", "C"}, {}},
                                                 {"C", {"B", "D"}, {}},
                                                 {"D", {"C", "A"}, {}}}));
    TrvWorkDataT work = definition("A", "D", az("A", "D"), "D", "A", az("D", "A"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    EXPECT_EQ(work.result.getCount(), 4);
    EXPECT_EQ(work.result.getResult(), 1);
    EXPECT_NEAR(work.result.getValue4(), 0.0, 1e-9);
    EXPECT_EQ(ids(adjusted()), "A:1 B:2 C:2 D:1");
}

TEST_F(TrvAdjustTest, AClosedLoopReturnsToItsFirstStation)
{
    // A measured twice: first R and B, at the end C and R again.
    const auto points = scene();
    for (const char* id : {"A", "R"})
        ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B"}, {}},
                                                 {"B", {"A", "C"}, {{"C", -4.0}}},
                                                 {"C", {"B", "A"}, {}},
                                                 {"A", {"C", "R"}, {}}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "A", "R", az("A", "R"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    EXPECT_EQ(work.result.getResult(), 2);
    EXPECT_EQ(work.result.getCount(), 4);
    EXPECT_NEAR(work.result.getValue4(), -arcsec(4.0), 1e-10);
    EXPECT_EQ(ids(adjusted()), "A:1 B:2 C:2 A:1");
}

TEST_F(TrvAdjustTest, TheScanRulesAtTheFirstAndTheLastStation)
{
    const auto points = scene();
    for (const char* id : {"A", "R", "D", "S"})
        ASSERT_NO_FATAL_FAILURE(storeFixed(id, points.at(id)));
    // At A the backsight comes first, then the side shot X, then B: X is
    // taken as the fore result.
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "X", "B"}, {}},
                                                 {"B", {"A", "C"}, {}},
                                                 {"C", {"B", "D"}, {}},
                                                 {"D", {"S", "C"}, {}}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    FSRecordRefT back;
    FSRecordRefT fore;
    ASSERT_TRUE(findTrvStationResults(work, "R", "A", back, fore));
    const std::vector<TrvSoaResultT> all = loadTrvResults(job().c_str());
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(fore.key, all[1].ref.key);
    // The chain ends at X: no traverse, nothing written.
    EXPECT_FALSE(adjustTrvTraverse(work));
    EXPECT_TRUE(adjusted().empty());
    // At D the last foresight S is the station's first result: not taken.
    int b = -1;
    int f = -1;
    EXPECT_FALSE(findTrvStationResults(all, work.info, "C", "D", b, f));
    EXPECT_FALSE(findTrvStationResults(work, "C", "D", back, fore));
    // The one-station traverse A to X: n = 1, nothing distributed, the
    // misclosure the difference of the two stations' coordinates.
    TrvWorkDataT one = definition("A", "R", az("A", "R"), "D", "X", 1.0);
    ASSERT_TRUE(adjustTrvTraverse(one));
    EXPECT_EQ(one.result.getCount(), 1);
    EXPECT_NEAR(one.result.getValue1(), points.at("A").n - points.at("D").n, 1e-9);
    EXPECT_NEAR(one.result.getValue2(), points.at("A").e - points.at("D").e, 1e-9);
    EXPECT_NEAR(one.result.getValue5(), 0.0, 1e-12);
    EXPECT_EQ(ids(adjusted()), "A:1 D:1");
}

TEST_F(TrvAdjustTest, TheStoredScansAnswerAsTheScansInMemory)
{
    const auto points = scene();
    ASSERT_NO_FATAL_FAILURE(storeFixed("A", points.at("A")));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "X", "B"}, {}},
                                                 {"B", {"A", "X", "C"}, {}},
                                                 {"C", {"B", "D"}, {}},
                                                 {"D", {"S", "C", "Y"}, {}},
                                                 {"D", {"S"}, {}}}));
    const std::vector<TrvSoaResultT> all = loadTrvResults(job().c_str());
    struct CaseT
    {
        const char* back;
        const char* station;
    } cases[] = {{"R", "A"}, {"A", "B"}, {"B", "C"}, {"C", "D"}, {"X", "B"}, {"R", "D"}, {"Q", "A"}, {"A", "Z"}};
    for (const char* last : {"D", "C"})
    {
        TrvWorkDataT work = definition("A", "R", 0.5, last, "S", INVALID_DOUBLE);
        for (const CaseT& c : cases)
        {
            SCOPED_TRACE(std::string(c.back) + " " + c.station + " " + last);
            FSRecordRefT back;
            FSRecordRefT fore;
            int b = -1;
            int f = -1;
            const bool stored = findTrvStationResults(work, c.back, c.station, back, fore);
            EXPECT_EQ(findTrvStationResults(all, work.info, c.back, c.station, b, f), stored);
            EXPECT_EQ(back.key, b >= 0 ? all[static_cast<std::size_t>(b)].ref.key : FSRecordRefT::empty().key);
            EXPECT_EQ(fore.key, f >= 0 ? all[static_cast<std::size_t>(f)].ref.key : FSRecordRefT::empty().key);
        }
    }
    TrvWorkDataT work = definition("A", "R", 0.5, "D", "S", INVALID_DOUBLE);
    for (const char* id : {"A", "B", "C", "D", "X", "S", "Z"})
        EXPECT_EQ(isTrvStation(work, id), isTrvStation(all, id)) << id;
}

TEST_F(TrvAdjustTest, NothingIsDoneWithoutResultsOrAChainToTheLastForesight)
{
    // An earlier adjustment of the job stays when a run forms nothing.
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const std::string before = ids(adjusted());
    for (const char* lastForesight : {"Q", "C"})
    {
        TrvWorkDataT other = definition("A", "R", az("A", "R"), "D", lastForesight, 1.0);
        EXPECT_FALSE(adjustTrvTraverse(other)) << lastForesight;
    }
    // A first station without plan coordinates has nothing to start from.
    TrvWorkDataT unknown = work;
    unknown.info.setFirstStationCoordinate1(INVALID_DOUBLE);
    EXPECT_FALSE(adjustTrvTraverse(unknown));
    EXPECT_EQ(ids(adjusted()), before);
    EXPECT_EQ(results().size(), 1u);
    // Another job without results.
    TrvWorkDataT empty = work;
    empty.jobName.assignNarrow("NORESULTS");
    EXPECT_FALSE(adjustTrvTraverse(empty));
}

TEST_F(TrvAdjustTest, AChainRunningInACircleEnds)
{
    // A, B and C sight each other; the last station is none of them.
    const auto points = scene();
    ASSERT_NO_FATAL_FAILURE(storeFixed("A", points.at("A")));
    ASSERT_NO_FATAL_FAILURE(storeSetups(points, {{"A", {"R", "B", "C"}, {}},
                                                 {"B", {"A", "C"}, {}},
                                                 {"C", {"B", "A"}, {}}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", 1.0);
    EXPECT_FALSE(adjustTrvTraverse(work));
    EXPECT_TRUE(adjusted().empty());
}

TEST_F(TrvAdjustTest, WhileRecordsGoToTheSerialInterfaceTheJobKeepsItsAdjustment)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse());
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const std::string before = ids(adjusted());
    const double fixedB = fixedPoints("B").at(0).getNorthing();
    ASSERT_EQ(devSetStatus(76, 1), 0);
    TrvWorkDataT open = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
    for (FSFixedPointC& s : fixedPoints("S"))
        s.deleteStored();
    ASSERT_TRUE(adjustTrvTraverse(open));
    // Shown from memory; nothing deleted, nothing written.
    EXPECT_EQ(open.result.getResult(), 3);
    EXPECT_EQ(ids(adjusted()), before);
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].getResult(), 1);
    EXPECT_EQ(infos().size(), 1u);
    EXPECT_TRUE(fixedPoints("Y").empty());
    EXPECT_EQ(fixedPoints("B").size(), 1u);
    EXPECT_EQ(fixedPoints("B").at(0).getNorthing(), fixedB);
}

TEST_F(TrvAdjustTest, OnlyPointsThisProgramWroteAreReplaced)
{
    // X is a control point of its own code; B was written by an earlier
    // run (another position); C has another code.
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    const auto points = scene();
    ASSERT_NO_FATAL_FAILURE(storeFixed("X", {1.0, 2.0, 3.0}, "CTRL"));
    ASSERT_NO_FATAL_FAILURE(storeFixed("B", {7.0, 8.0, 9.0}, "TraversAdjust"));
    ASSERT_NO_FATAL_FAILURE(storeFixed("C", points.at("C"), "PILLAR"));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const std::vector<FSTrvAdjustmentC> stored = adjusted();
    const std::vector<FSFixedPointC> x = fixedPoints("X");
    ASSERT_EQ(x.size(), 1u);
    EXPECT_STREQ(x[0].getCode(), "CTRL");
    EXPECT_EQ(x[0].getNorthing(), 1.0);
    // The adjustment record alone holds the computed side shot.
    expectAtScene(find(stored, "X"), "X", 0.01);
    const std::vector<FSFixedPointC> c = fixedPoints("C");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_STREQ(c[0].getCode(), "PILLAR");
    EXPECT_EQ(c[0].getNorthing(), points.at("C").n);
    const std::vector<FSFixedPointC> b = fixedPoints("B");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_STREQ(b[0].getCode(), "TraversAdjust");
    EXPECT_EQ(b[0].getNorthing(), find(stored, "B")->getCoordinate1());
    // A later run rewrites its own points again, one record each.
    ASSERT_TRUE(adjustTrvTraverse(work));
    EXPECT_EQ(fixedPoints("B").size(), 1u);
    EXPECT_EQ(fixedPoints("A").size(), 1u);
    EXPECT_STREQ(fixedPoints("A").at(0).getCode(), "CTRL");
    EXPECT_EQ(adjusted().size(), stored.size());
    EXPECT_EQ(infos().size(), 1u);
    EXPECT_EQ(results().size(), 1u);
}

TEST_F(TrvAdjustTest, AStoreFailingMidwayLeavesTheJobAsItWas)
{
    // An earlier run's adjustment with B a fixed point it wrote: the run
    // below deletes all of it and replaces B before its store fails.
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const std::vector<std::string> before = jobRows();
    ASSERT_FALSE(before.empty());
    struct CaseT
    {
        const char* where;
        const char* condition;
    } cases[] = {
        {"third adjusted point", "NEW.fs_itemtype = 100 AND (SELECT COUNT(*) FROM {rows} WHERE fs_itemtype = 100) >= 2"},
        {"fixed point C", "NEW.fs_itemtype = 18 AND NEW.fs_textid = 'C'"},
        {"info record", "NEW.fs_itemtype = 99"},
        {"result record", "NEW.fs_itemtype = 101"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.where);
        ASSERT_NO_FATAL_FAILURE(failInserts(c.condition));
        // Without the closing azimuth: a traverse closing on the known S,
        // other records than the job holds.
        TrvWorkDataT known = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
        bool formed = false;
        EXPECT_EQ(boxesOf([&] { formed = adjustTrvTraverse(known); }, 1), std::vector<int>{BOX_MEMORY});
        // The result is shown from memory; the job is as before, row for row.
        EXPECT_TRUE(formed);
        EXPECT_EQ(known.result.getResult(), 4);
        EXPECT_EQ(jobRows(), before);
        allowInserts();
    }
    // The medium sound again: the same run replaces everything.
    TrvWorkDataT known = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
    EXPECT_TRUE(boxesOf([&] { ASSERT_TRUE(adjustTrvTraverse(known)); }, 0).empty());
    const std::vector<FSTrvAdjustmentC> points = adjusted();
    EXPECT_EQ(ids(points), "A:1 B:2 X:3 C:2 D:2 S:1");
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].getResult(), 4);
    ASSERT_EQ(infos().size(), 1u);
    EXPECT_GE(infos()[0].getLastForesightValue(), INVALID_DOUBLE);
    ASSERT_EQ(fixedPoints("C").size(), 1u);
    ASSERT_NE(find(points, "C"), nullptr);
    EXPECT_EQ(fixedPoints("C")[0].getNorthing(), find(points, "C")->getCoordinate1());
}

TEST_F(TrvAdjustTest, APowerCutLeavesTheJobAsBeforeOrFullyAdjusted)
{
    ASSERT_NO_FATAL_FAILURE(connectingTraverse({{"C", 10.0}}));
    TrvWorkDataT work = definition("A", "R", az("A", "R"), "D", "S", az("D", "S"));
    ASSERT_TRUE(adjustTrvTraverse(work));
    const std::vector<std::string> before = jobRows();
    // A run of its own process, cut at the clock's reading for the stamp of
    // a record: of the first adjusted point (the earlier records deleted),
    // of the fourth (B's fixed point replaced), of the result record after
    // the six points and the info; never (the run ends and the process with
    // it).
    for (int cutAt : {1, 4, 8, 0})
    {
        SCOPED_TRACE(cutAt);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            doubles::CallLogC log;
            PowerCutClockD clock(log, cutAt);
            SystemUtilityIC::install(&clock);
            TrvWorkDataT known = definition("A", "R", az("A", "R"), "D", "S", INVALID_DOUBLE);
            _exit(adjustTrvTraverse(known) ? 3 : 5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // The next start of the storage finds the job as it was or whole.
        FSStorageC::destroyInstance();
        if (cutAt != 0)
        {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(jobRows(), before);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 3);
        EXPECT_NE(jobRows(), before);
        EXPECT_EQ(ids(adjusted()), "A:1 B:2 X:3 C:2 D:2 S:1");
        ASSERT_EQ(results().size(), 1u);
        EXPECT_EQ(results()[0].getResult(), 4);
        EXPECT_EQ(infos().size(), 1u);
        EXPECT_EQ(fixedPoints("C").size(), 1u);
    }
}

TEST_F(TrvAdjustTest, AStationIdWithAStarIsNoPattern)
{
    const auto points = scene();
    ASSERT_NO_FATAL_FAILURE(storeFixed("A1", points.at("A")));
    TrvWorkDataT work = definition("A*", "R", 0.0, "D", "S", INVALID_DOUBLE);
    FSFixedPointC p;
    EXPECT_FALSE(findTrvFixedPoint(work, "A*", p));
    EXPECT_TRUE(findTrvFixedPoint(work, "A1", p));
    EXPECT_EQ(p.getNorthing(), points.at("A").n);
}
} // namespace
} // namespace trvtest
