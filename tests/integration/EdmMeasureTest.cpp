// The device services as the application library reaches them (the shared
// libraries' exported interface) on the in-process simulator: the simulated
// EDM measures along the simulated telescope's line of sight, and the
// instrument's own corrections give the scene's true distances back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "devices/interface/CDunvInterface.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"
#include "torvane/Torvane.h"

namespace
{
namespace fs = std::filesystem;
constexpr double EDM_IT_PI = 3.14159265358979323846;

const char* const EDM_IT_SCENE = R"(station 1000 2000 100 1.55
orientation 0
rate 20
temperature 28
pressure 950
humidity 100
edm-delay 0
target P1 1050 2080 101.2 0 1.5
target P3 960 1930 100.8 1 0
target FAR 1010 2700 100 reflectorless 0
polygon 970 2040 99   1000 2030 99   1000 2030 110   970 2040 110
)";

class EdmMeasureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        fs::copy(ORLA_RESOURCE_DIR, m_root.root(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::istringstream text(EDM_IT_SCENE);
        std::string error;
        ASSERT_TRUE(m_scene.parse(text, error)) << error;
        ASSERT_EQ(m_sim.start(m_scene), plat::Rc::Ok);
        m_board = m_sim.mainBoard();
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
        m_started = true;
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= 2; }));
        // The pools hold the scene's station and air (a wet bulb reading the
        // dry temperature: saturated air, as the scene has it).
        const struct
        {
            unsigned short id;
            double value;
        } values[] = {{84, m_scene.stationEasting}, {85, m_scene.stationNorthing}, {86, m_scene.stationHeight},
                      {88, m_scene.instrumentHeight}, {525, 0.0}};
        for (const auto& v : values)
            ASSERT_EQ(m_dunv->setSysValue(v.id, v.value, false), 0) << v.id;
        ASSERT_EQ(m_dunv->atmCorr(true, m_scene.pressure, m_scene.temperature, m_scene.temperature, m_ppm), 0);
        EXPECT_NEAR(m_ppm, SimEdmC::atmosphericPpm(m_scene.pressure, m_scene.temperature, m_scene.humidity), 1e-9);
        EXPECT_NEAR(value(522), m_ppm, 1e-9);
    }
    void TearDown() override
    {
        if (m_started)
        {
            EXPECT_TRUE(m_dunv->Stop());
            EXPECT_TRUE(m_dunv->Cleanup());
            CDunvInterface::DestroyInstance();
        }
        m_sim.stop();
    }

    double value(unsigned short id)
    {
        double display = 0.0, system = 0.0;
        m_dunv->getSysValue(id, VALUE_CURRENT, display, system);
        return system;
    }
    // Mode, prism type and reflector height as the operator sets them for
    // the target (the type gives the constant the instrument applies, 58).
    void settings(short mode, short prismType, double reflectorHeight)
    {
        ASSERT_EQ(m_dunv->setStatus(161, mode), 0);
        ASSERT_EQ(m_dunv->setStatus(130, prismType), 0);
        ASSERT_EQ(m_dunv->setSysValue(87, reflectorHeight, false), 0);
    }
    // Aims at a point of the scene (face I), where it appears over the
    // curved earth.
    void aimAt(double e, double n, double h)
    {
        SimSceneC::TargetT point;
        point.easting = e;
        point.northing = n;
        point.height = h;
        double hz = 0.0, v = 0.0;
        m_board->direction(point, hz, v);
        m_board->aim(hz, v);
        const uint64_t from = m_board->angleLines();
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= from + 2; }));
    }
    // Measures and checks the results against the scene's point.
    void expectMeasured(double e, double n, double h, double reflectorHeight, const char* what)
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(14), true), 0);
        const double dE = e - m_scene.stationEasting;
        const double dN = n - m_scene.stationNorthing;
        const double dH = h - m_scene.stationHeight - m_scene.instrumentHeight;
        const double s = std::sqrt(dE * dE + dN * dN + dH * dH);
        // The reading has five decimals.
        EXPECT_NEAR(value(31), s, 2e-5);
        // The instrument's reduction (earth curvature and refraction).
        const double z = value(22);
        const double k = value(538);
        const double r = TORVANE_ANGLE_EARTH_RADIUS;
        const double hd = s * std::sin(z) - s * s * (2.0 - k) * std::sin(2.0 * z) / (4.0 * r);
        const double dh = s * std::cos(z) + s * s * std::sin(z) * std::sin(z) * (1.0 - k) / (2.0 * r) +
                          m_scene.instrumentHeight - reflectorHeight;
        EXPECT_NEAR(value(32), hd, 5e-5);
        EXPECT_NEAR(value(33), dh, 5e-5);
        const double hz = value(21);
        EXPECT_NEAR(value(81), m_scene.stationEasting + hd * std::sin(hz), 5e-5);
        EXPECT_NEAR(value(82), m_scene.stationNorthing + hd * std::cos(hz), 5e-5);
        EXPECT_NEAR(value(83), m_scene.stationHeight + dh, 5e-5);
        // Within the curvature terms of the scene's true point.
        EXPECT_NEAR(value(81), e, 2e-3);
        EXPECT_NEAR(value(82), n, 2e-3);
        EXPECT_NEAR(value(83), h - reflectorHeight, 2e-3);
    }
    unsigned short edmError()
    {
        unsigned short code = 0;
        m_dunv->getDeviceError(TMC_SENSOR_DEVICE(2), code);
        return code;
    }

    TempRootC m_root;
    SimSceneC m_scene;
    InstrumentSimC m_sim;
    SimMainBoardC* m_board = nullptr;
    CDunvInterface* m_dunv = nullptr;
    bool m_started = false;
    double m_ppm = 0.0;
};

TEST_F(EdmMeasureTest, PrismWallAndEmptySkyGiveTrueDistancesOrErrors)
{
    // The version is read by the EDM's own thread once the board has made
    // contact at start-up: the angle lines may come first on a busy machine.
    EXPECT_TRUE(eventually([&] { return value(595) != 0.0; }));
    EXPECT_NEAR(value(595), 1.23, 1e-6);

    const SimSceneC::TargetT& p1 = *m_scene.target("P1");
    settings(0, 0, p1.reflectorHeight); // the user prism at the scene's (standard) constant
    aimAt(p1.easting, p1.northing, p1.height + p1.reflectorHeight);
    expectMeasured(p1.easting, p1.northing, p1.height + p1.reflectorHeight, p1.reflectorHeight, "prism P1");
    short valid = 0;
    m_dunv->getStatus(160, valid);
    EXPECT_EQ(valid, 1);

    const SimSceneC::TargetT& p3 = *m_scene.target("P3");
    settings(1, 1, 0.0); // prism type 1: 34.4 mm shorter than the standard
    aimAt(p3.easting, p3.northing, p3.height);
    expectMeasured(p3.easting, p3.northing, p3.height, 0.0, "prism P3");

    // Reflectorless at the wall (a point on the polygon), prism type 5 as
    // the reflectorless modes have it.
    settings(6, 5, 0.0);
    aimAt(985.0, 2035.0, 104.0);
    expectMeasured(985.0, 2035.0, 104.0, 0.0, "wall");

    // The wall in a prism mode: nothing to find.
    settings(0, 0, 0.0);
    EXPECT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(14), true), 1292);
    EXPECT_EQ(edmError(), unsigned(SimEdmC::ERROR_NO_SIGNAL));

    // Empty sky.
    settings(7, 5, 0.0);
    m_board->aim(EDM_IT_PI, 0.5);
    EXPECT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(14), true), 1292);
    EXPECT_EQ(edmError(), unsigned(SimEdmC::ERROR_NO_SIGNAL));

    // Reflectorless beyond the instrument's own range (500 m): 405.
    const SimSceneC::TargetT& far = *m_scene.target("FAR");
    aimAt(far.easting, far.northing, far.height);
    EXPECT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(14), true), 1292);
    EXPECT_EQ(edmError(), 405u);
}

TEST_F(EdmMeasureTest, TrackingFollowsTheTurningTelescopeAndSignalFollowsTheTarget)
{
    // Tracking at the wall while the telescope turns along it.
    settings(9, 5, 0.0);
    aimAt(975.0, 2038.333, 104.0);
    ASSERT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(14), true), 0);
    std::set<long> seen;
    for (int step = 0; step < 12 && seen.size() < 3; ++step)
    {
        const long before = std::lround(value(31) * 1000.0);
        m_board->turn(0.004, 0.0);
        // Tracking reports the new direction's distance within its cycle.
        eventually([&] { return std::lround(value(31) * 1000.0) != before; }, std::chrono::milliseconds(1000));
        seen.insert(std::lround(value(31) * 1000.0));
    }
    EXPECT_GE(seen.size(), 3u) << "tracking did not report changing distances";
    short activity = 0;
    m_dunv->getStatus(167, activity);
    EXPECT_EQ(activity, 2);

    // Signal level: strong at the prism, none at the sky.
    const SimSceneC::TargetT& p1 = *m_scene.target("P1");
    settings(0, 0, p1.reflectorHeight);
    aimAt(p1.easting, p1.northing, p1.height + p1.reflectorHeight);
    ASSERT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(4), false), 0);
    EXPECT_TRUE(eventually([&] { return value(528) > 90.0; })) << value(528);
    m_board->aim(EDM_IT_PI, 0.5);
    EXPECT_TRUE(eventually([&] { return value(528) == 0.0; })) << value(528);
    ASSERT_EQ(m_dunv->measDist(TMC_MEASURE_PRG(6), false), 0);
    EXPECT_TRUE(eventually([&] {
        short a = -1;
        m_dunv->getStatus(167, a);
        return a == 0;
    }));
}

TEST_F(EdmMeasureTest, TwoCallersAndTheBoardReaderShareTheEdm)
{
    // One caller measures, the other reads angles and tilts meanwhile; the
    // EDM thread and the board reader run under them (ThreadSanitizer's run).
    const SimSceneC::TargetT& p1 = *m_scene.target("P1");
    settings(0, 0, p1.reflectorHeight);
    aimAt(p1.easting, p1.northing, p1.height + p1.reflectorHeight);
    std::atomic<bool> measuring{true};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (measuring.load())
        {
            double first = 0.0, second = 0.0;
            m_dunv->measIncl(TMC_INCLINE_MODE(0), first, second);
            value(21);
            value(31);
            ++reads;
            // Paced by the board: the next read once it has sent another
            // angle line (the values change no sooner); nothing waits on it.
            const auto lines = m_board->angleLines();
            eventually([&] { return m_board->angleLines() > lines || !measuring.load(); });
        }
    });
    int good = 0;
    for (int i = 0; i < 4; ++i)
        good += m_dunv->measDist(TMC_MEASURE_PRG(14), true) == 0 ? 1 : 0;
    measuring.store(false);
    reader.join();
    EXPECT_EQ(good, 4);
    EXPECT_GT(reads.load(), 0);
    EXPECT_NEAR(value(31), std::hypot(50.0, 80.0, 101.2 + 1.5 - 101.55), 2e-5);
}
} // namespace
