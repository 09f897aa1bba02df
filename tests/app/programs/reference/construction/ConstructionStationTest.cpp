// The construction site's work state and station on the real pools and job
// files: the base line kept between runs, the completion of the base line,
// the station ids, the resection and the move into the line system, the
// set-up of the instrument and its records, and the failures on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <string>

#include "SurveyFixture.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/programs/station/calc/StationCalcTypes.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSStationC.h"

namespace
{
using namespace survey;

constexpr double CNS_TEST_PI = 3.141592653589793;

struct XyzT
{
    double e, n, h;
};

double wrap(double a)
{
    a = std::fmod(a, 2.0 * CNS_TEST_PI);
    return a < 0.0 ? a + 2.0 * CNS_TEST_PI : a;
}

class ConstructionTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        makeJob("SITE");
        clearKeptSite();
    }
    static void clearKeptSite()
    {
        for (unsigned short id = 434; id <= 439; ++id)
            ASSERT_EQ(devSetSysValue(id, 0.0, false), 0);
        setText(401, "");
        setText(402, "");
    }
    // The instrument as it reads a point: in its own frame (station at
    // the pool's 84 to 86 when set up; 0 for a new site), its circle turned
    // by the scene's orientation o (azimuth = reading + o).
    void observe(const XyzT& station, double o, const XyzT& p, double circle = 0.0, const XyzT& frame = {0, 0, 0})
    {
        const double de = p.e - station.e;
        const double dn = p.n - station.n;
        const double hd = std::hypot(de, dn);
        const double hz = wrap(std::atan2(de, dn) - o);
        const double reading = wrap(hz + circle);
        m_observation->values[21] = reading;
        m_observation->values[22] = 1.5;
        m_observation->values[32] = hd;
        m_observation->values[33] = p.h - station.h;
        m_observation->values[81] = frame.e + hd * std::sin(reading);
        m_observation->values[82] = frame.n + hd * std::cos(reading);
        m_observation->values[83] = frame.h + p.h - station.h;
    }
    // A new site measured: start and end observed from the station.
    void measureSite(ConstructionDataT& d, const XyzT& s, double o, const XyzT& a, const XyzT& b)
    {
        observe(s, o, a);
        takeStartMeasurement(d);
        observe(s, o, b);
        takeEndMeasurement(d);
        m_observation->values[21] = 0.25; // where the circle stands at the set-up
    }
    static void give(ConstructionDataT& d, bool start, const XyzT& a, bool end, const XyzT& b)
    {
        d.startGiven = start ? 1 : 0;
        d.endGiven = end ? 1 : 0;
        if (start)
            d.startE = a.e, d.startN = a.n, d.startH = a.h;
        if (end)
            d.endE = b.e, d.endN = b.n, d.endH = b.h;
    }
    // The pools saved, dropped and read again from their files, as at a
    // restart; the observation double stays in front of the new pools.
    void restartPools()
    {
        ASSERT_EQ(SPLMgrC::getInstance()->saveToFile(), 0);
        SPLMgrIC::install(nullptr);
        SPLMgrC::destroyInstance();
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        auto values = m_observation->values;
        m_observation = std::make_unique<ObservationD>(SPLMgrC::getInstance());
        m_observation->values = values;
        SPLMgrIC::install(m_observation.get());
    }
};

TEST_F(ConstructionTest, TheBaseLineIsKeptBetweenRunsAndNoSiteReadsAsNone)
{
    {
        ConstructionDataT fresh;
        EXPECT_EQ(loadBaseLine(fresh), 0); // all six exactly 0.0
    }
    ConstructionDataT d;
    d.startId.assignNarrow("A1");
    d.endId.assignNarrow("B22");
    d.startE = 1000.125, d.startN = 2000.5, d.startH = INVALID_DOUBLE;
    d.endE = 1010.0, d.endN = 2030.75, d.endH = 101.25;
    ASSERT_TRUE(saveBaseLine(d));
    // A restart: the pools are read back from their files.
    ASSERT_NO_FATAL_FAILURE(restartPools());
    ConstructionDataT after;
    EXPECT_EQ(loadBaseLine(after), 1);
    char id[DEV_SYS_TEXT_SIZE] = {};
    ASSERT_TRUE(after.startId.toNarrow(id, sizeof id));
    EXPECT_STREQ(id, "A1");
    ASSERT_TRUE(after.endId.toNarrow(id, sizeof id));
    EXPECT_STREQ(id, "B22");
    EXPECT_EQ(after.startE, 1000.125);
    EXPECT_EQ(after.startN, 2000.5);
    EXPECT_EQ(after.startH, INVALID_DOUBLE);
    EXPECT_EQ(after.endN, 2030.75);
    EXPECT_EQ(after.endH, 101.25);
    EXPECT_EQ(after.startUnshiftedE, 1000.125);
    EXPECT_EQ(after.endUnshiftedH, 101.25);
    // A kept value that cannot be read is no site.
    m_observation->failing[436] = 0; // ignored: not in values
    m_observation->values[435] = 0.0;
    m_observation->failing[435] = 5;
    ConstructionDataT damaged;
    EXPECT_EQ(loadBaseLine(damaged), 0);
    EXPECT_EQ(damaged.startN, INVALID_DOUBLE);
    m_observation->failing.clear();
    m_observation->values.erase(435);
    // Both pool files damaged at the restart: no site, no crash.
    ASSERT_EQ(SPLMgrC::getInstance()->saveToFile(), 0);
    for (const char* name : {"Internal Memory/System/SPLUSER1.conf", "Internal Memory/System/SPLUSER2.conf"})
    {
        std::ofstream file(m_root.host(name), std::ios::binary | std::ios::trunc);
        file << "damaged";
    }
    SPLMgrIC::install(nullptr);
    SPLMgrC::destroyInstance();
    SPLMgrC::getInstance()->init();
    m_observation = std::make_unique<ObservationD>(SPLMgrC::getInstance());
    SPLMgrIC::install(m_observation.get());
    ConstructionDataT afterDamage;
    EXPECT_EQ(loadBaseLine(afterDamage), 0);
}

TEST_F(ConstructionTest, StepsIdsAndTheCompletionOfTheBaseLine)
{
    ConstructionDataT d;
    setConstructionStep(d, 3);
    setConstructionStep(d, 3);
    setConstructionStep(d, 4);
    EXPECT_EQ(d.previousStep, 3);
    EXPECT_EQ(d.step, 4);

    struct IdCaseT
    {
        const char* id;
        bool usable;
    } const ids[] = {{"", false}, {"A*", false}, {"12345678901234567", true}, {"123456789012345678", false},
                     {"P1", true}};
    for (const IdCaseT& c : ids)
    {
        FixStringT id;
        id.assignNarrow(c.id);
        EXPECT_EQ(isConstructionPointIdUsable(id), c.usable) << c.id;
    }

    struct StationIdT
    {
        const char* freeId;
        const char* station;
    } const stations[] = {{"1234567890", "const_1234567890"}, {"12345678901", "cons_12345678901"},
                          {"123456789012", "con_123456789012"}, {"1234567890123", "co_1234567890123"},
                          {"12345678901234", "c_12345678901234"}, {"123456789012345", "c_23456789012345"},
                          {"1234567890123456", "c_34567890123456"}, {"12345678901234567", "Construction"}};
    for (const StationIdT& c : stations)
    {
        char out[ConstructionDataT::STATION_ID_SIZE] = {};
        makeConstructionStationIdFrom(c.freeId, out);
        EXPECT_STREQ(out, c.station) << c.freeId;
    }

    // Completion with L = 50, D = 1.2.
    struct PlanCaseT
    {
        int startGiven, endGiven;
        XyzT start, end;
        XyzT wantStart, wantEnd;
    } const plans[] = {
        {0, 0, {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE},
         {0, 0, 0}, {0, 50, 1.2}},
        {1, 0, {100, 200, 10}, {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, {100, 200, 10}, {100, 250, 11.2}},
        {0, 1, {INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE}, {100, 200, 10}, {100, 150, 8.8}, {100, 200, 10}},
        {1, 1, {1, 2, 3}, {4, 5, INVALID_DOUBLE}, {1, 2, 3}, {4, 5, 4.2}},
    };
    for (const PlanCaseT& c : plans)
    {
        ConstructionDataT p;
        p.startGiven = static_cast<std::uint8_t>(c.startGiven);
        p.endGiven = static_cast<std::uint8_t>(c.endGiven);
        p.startE = c.start.e, p.startN = c.start.n, p.startH = c.start.h;
        p.endE = c.end.e, p.endN = c.end.n, p.endH = c.end.h;
        p.measuredBaseLength = 50.0;
        p.measuredHeightDiff = 1.2;
        if (!areBothBasePointsGiven(p))
            completeBasePointsPlan(p);
        completeBasePointsHeight(p);
        const double got[6] = {p.startE, p.startN, p.startH, p.endE, p.endN, p.endH};
        const double want[6] = {c.wantStart.e, c.wantStart.n, c.wantStart.h, c.wantEnd.e, c.wantEnd.n, c.wantEnd.h};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-12) << c.startGiven << c.endGiven << " " << i;
    }
    // A given point without height beside a measured one: no heights at all.
    ConstructionDataT partly;
    clearBaseLinePoints(partly);
    partly.startGiven = 1;
    partly.startE = 1, partly.startN = 2;
    partly.measuredHeightDiff = 1.2;
    completeBasePointsHeight(partly);
    EXPECT_EQ(partly.startH, INVALID_DOUBLE);
    EXPECT_EQ(partly.endH, INVALID_DOUBLE);
}

TEST_F(ConstructionTest, ANewSiteComesOutInTheLineSystemAndIsSetUpAndStored)
{
    ConstructionDataT d;
    clearBaseLinePoints(d);
    d.startId.assignNarrow("S1");
    d.endId.assignNarrow("E1");
    const XyzT station{7.0, -12.0, 0.4};
    const XyzT a{0.0, 0.0, 0.0};
    const XyzT b{0.0, 50.0, 1.2};
    measureSite(d, station, 0.7, a, b);
    setText(11, "1");
    ASSERT_EQ(computeConstructionStation(d), 1);
    EXPECT_NEAR(d.measuredBaseLength, 50.0, 1e-9);
    EXPECT_NEAR(d.stationE, 7.0, 1e-6);
    EXPECT_NEAR(d.stationN, -12.0, 1e-6);
    EXPECT_NEAR(d.stationH, 0.4, 1e-6);
    EXPECT_EQ(d.startE, 0.0);
    EXPECT_NEAR(d.endE, 0.0, 1e-9);
    EXPECT_NEAR(d.endN, 50.0, 1e-9);
    EXPECT_NEAR(d.endH, 1.2, 1e-9);
    EXPECT_NEAR(d.endUnshiftedN, 50.0, 1e-9);
    EXPECT_STREQ(d.stationId, "const_1");
    // The instrument: station, circle reading the azimuth of the line system.
    EXPECT_NEAR(value(84), 7.0, 1e-6);
    EXPECT_NEAR(value(85), -12.0, 1e-6);
    EXPECT_EQ(text(912), "const_1");
    EXPECT_EQ(text(72), "E1");
    EXPECT_NEAR(value(426), wrap(0.25 + 0.7), 1e-8);
    // The kept base line (the given system, here the line system itself).
    EXPECT_NEAR(value(438), 50.0, 1e-9);
    EXPECT_EQ(text(401), "S1");
    // The records: station and orientation, application and sub-id 92.
    const std::vector<RecordingRowT> stored = rows("SITE");
    ASSERT_EQ(types(stored), (std::vector<int>{2, 7}));
    FSStationC st;
    ASSERT_TRUE(st.load(refOf(stored[0])));
    EXPECT_STREQ(st.getPointId(), "const_1");
    EXPECT_NEAR(st.getEasting(), 7.0, 1e-6);
    EXPECT_NEAR(st.getNorthing(), -12.0, 1e-6);
    EXPECT_NEAR(st.getHeight(), 0.4, 1e-6);
    EXPECT_EQ(st.getAppId(), 92);
    EXPECT_EQ(st.getAppSubId(), 92);
    FSOrientationResultC ori;
    ASSERT_TRUE(ori.load(refOf(stored[1])));
    EXPECT_STREQ(ori.getPointId(), "E1");
    EXPECT_EQ(ori.getTargetCount(), 2);
    EXPECT_EQ(ori.getSetupMethod(), 1);
    // The azimuth as the circle reads it (the double's reading here).
    EXPECT_EQ(ori.getAzimuth(), 0.25);
}

TEST_F(ConstructionTest, GivenPointsDriveTheResectionAndTheStartAloneLooksNorth)
{
    const XyzT station{512.0, 1033.0, 52.0};
    const XyzT a{500.0, 1000.0, 50.0};
    const XyzT b{530.0, 1040.0, 51.0};
    {
        ConstructionDataT d;
        measureSite(d, station, 1.1, a, b);
        give(d, true, a, true, b);
        ASSERT_EQ(computeConstructionStation(d), 1);
        EXPECT_NEAR(d.designStationE, 512.0, 1e-6);
        EXPECT_NEAR(d.designStationN, 1033.0, 1e-6);
        EXPECT_NEAR(d.designStationH, 52.0, 1e-6);
        EXPECT_NEAR(d.lineAzimuth, std::atan2(30.0, 40.0), 1e-9);
        EXPECT_NEAR(d.endE, 0.0, 1e-9);
        EXPECT_NEAR(d.endN, 50.0, 1e-9);
        EXPECT_NEAR(d.endH, 1.0, 1e-9);
        EXPECT_NEAR(value(434), 500.0, 1e-9); // kept in the given system
        // The circle read 0.25 at the set-up; it now reads azimuths of the
        // line system: turned by the orientation less the line's azimuth.
        EXPECT_NEAR(value(426), wrap(0.25 + 1.1 - std::atan2(30.0, 40.0)), 1e-8);
        EXPECT_NEAR(value(439), 51.0, 1e-9);
    }
    {
        // Only the start: the end goes to (E, N + L).
        ConstructionDataT d;
        measureSite(d, station, 1.1, a, b);
        give(d, true, a, false, b);
        ASSERT_EQ(computeConstructionStation(d), 1);
        EXPECT_NEAR(value(437), 500.0, 1e-9);
        EXPECT_NEAR(value(438), 1050.0, 1e-9);
        EXPECT_NEAR(d.lineAzimuth, 0.0, 1e-9);
        EXPECT_NEAR(d.endN, 50.0, 1e-9);
    }
    {
        // One height only, the height difference unknown: no station height.
        ConstructionDataT d;
        measureSite(d, station, 1.1, a, b);
        d.startTargetH = INVALID_DOUBLE;
        d.startHeightDiff = INVALID_DOUBLE;
        XyzT noHeight = b;
        noHeight.h = INVALID_DOUBLE;
        give(d, true, a, true, noHeight);
        ASSERT_EQ(computeConstructionStation(d), 1);
        EXPECT_EQ(d.stationH, INVALID_DOUBLE);
        EXPECT_EQ(d.endH, INVALID_DOUBLE);
    }
    {
        // One height and its difference: that point's height less it.
        ConstructionDataT d;
        measureSite(d, station, 1.1, a, b);
        d.startTargetH = INVALID_DOUBLE;
        XyzT noHeight = b;
        noHeight.h = INVALID_DOUBLE;
        give(d, true, a, true, noHeight);
        ASSERT_EQ(computeConstructionStation(d), 1);
        EXPECT_NEAR(d.designStationH, 52.0, 1e-9);
    }
}

TEST_F(ConstructionTest, AStationThatCannotBeComputedOrSetUpLeavesJobAndInstrumentAlone)
{
    const XyzT station{512.0, 1033.0, 52.0};
    const XyzT a{500.0, 1000.0, 50.0};
    const XyzT b{530.0, 1040.0, 51.0};
    ASSERT_EQ(devSetSysValue(84, 1.5, false), 0);
    {
        // No distances: the library has too little (1030).
        ConstructionDataT d;
        measureSite(d, station, 0.3, a, b);
        d.startDistance = d.endDistance = INVALID_DOUBLE;
        give(d, true, a, true, b);
        EXPECT_EQ(solveConstructionPlanPosition(d), stationcalc::SC_NOT_ENOUGH_DATA);
        EXPECT_EQ(computeConstructionStation(d), 0);
    }
    {
        // The angles cannot be read at the set-up.
        ConstructionDataT d;
        measureSite(d, station, 0.3, a, b);
        give(d, true, a, true, b);
        m_observation->failing[22] = 5;
        EXPECT_EQ(computeConstructionStation(d), 0);
        m_observation->failing.clear();
        EXPECT_EQ(d.startE, 500.0); // the work state as it was
        EXPECT_EQ(d.stationId[0], 'S');
    }
    EXPECT_TRUE(rows("SITE").empty());
    EXPECT_EQ(value(84), 1.5);
    EXPECT_EQ(value(434), 0.0);
    {
        // A target on the station (1046) is accepted for the height.
        ConstructionDataT d;
        const XyzT onStation{512.0, 1033.0, 52.0};
        observe(onStation, 0.0, a);
        takeStartMeasurement(d);
        d.endHz = 0.0, d.endDistance = 0.0, d.endHeightDiff = 0.0;
        give(d, true, a, true, onStation);
        d.stationE = 512.0, d.stationN = 1033.0;
        EXPECT_EQ(solveConstructionStationHeight(d), stationcalc::SC_OK);
    }
}

} // namespace
