#include "support/Eventually.h"
#include "support/TempRootC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SystemMgr/SystemMgrC.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "devices/sensors/SMMCtrlC.h"
#include "platform/RegistryC.h"
#include "platform/SyncEventC.h"
#include "sim/InstrumentSimC.h"
#include "sim/SimSightC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace
{
constexpr double SIM_PI = 3.14159265358979323846;
constexpr double SIM_ARC_SECOND = SIM_PI / 180.0 / 3600.0;

const char* const TEST_SCENE = R"(# targets all round, up and down
station 500 800 50 1.6
orientation 30
rate 0
temperature 23
target N1 510 900 52 0 1.5
target E1 620 790 40 0 1.5
target S1 480 700 58 1 0
target W1 420 810 49.5 reflectorless 0
target UP 501 801 90 0 0
)";

const char* const ERRORS = R"(
collimation 25
tilting-axis -18
v-index 32
tilt-index 12 -9
axis-tilt 70 -45
)";

SimSceneC sceneOf(const std::string& text)
{
    SimSceneC scene;
    std::istringstream in(text);
    std::string error;
    EXPECT_TRUE(scene.parse(in, error)) << error;
    return scene;
}

double wrap(double a)
{
    double r = std::fmod(a, 2.0 * SIM_PI);
    return r < 0.0 ? r + 2.0 * SIM_PI : r;
}

double angleDifference(double a, double b)
{
    return std::remainder(a - b, 2.0 * SIM_PI);
}

// The device services on the simulated instrument, in a fresh root.
class SimulatedBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.valid());
        namespace fs = std::filesystem;
        fs::create_directories(m_root.host("Windows"));
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf", "DeviceProperties.txt"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name,
                          m_root.host(std::string("Windows/") + name));
        SystemMgrLauncherC::installIfEmpty();
    }
    void TearDown() override
    {
        if (m_started)
            bringDown();
        m_sim.stop();
    }

    void bringUp(const std::string& scene)
    {
        ASSERT_EQ(m_sim.start(sceneOf(scene)), plat::Rc::Ok);
        m_board = m_sim.mainBoard();
        ASSERT_NE(m_board, nullptr);
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
        m_started = true;
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= 2; }));
    }
    void bringDown()
    {
        m_started = false;
        EXPECT_TRUE(m_dunv->Stop());
        EXPECT_TRUE(m_dunv->Cleanup());
        CDunvInterface::DestroyInstance();
        m_sim.stop();
    }

    // Waits until a line read after now has gone through the angle computation.
    bool freshAngles()
    {
        const uint64_t from = m_board->angleLines();
        return eventually([&] { return m_board->angleLines() >= from + 2; });
    }
    double sysValue(unsigned short id)
    {
        double display = 0.0, system = 0.0;
        SPLMgrIC::instance()->getSysValue(id, display, system, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        return system;
    }
    short status(unsigned short id)
    {
        short value = -1;
        m_dunv->getStatus(id, value);
        return value;
    }

    TempRootC m_root;
    InstrumentSimC m_sim;
    SimMainBoardC* m_board = nullptr;
    CDunvInterface* m_dunv = nullptr;
    bool m_started = false;
};

TEST_F(SimulatedBoardTest, WholeLifeCycleTwiceWithSettingsReachingTheBoard)
{
    for (int round = 0; round < 2; ++round)
    {
        bringUp(TEST_SCENE);
        EXPECT_NE(SMMCtrlC::existingInstance(), nullptr) << "round " << round;
        auto commands = m_board->received();
        ASSERT_GE(commands.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + 4),
                  (std::vector<std::string>{"PM:2", "TS:1", "FV:0", "AT:0"}));
        plat::RegistryC key;
        std::u16string version;
        ASSERT_EQ(key.openKey(plat::RegRootT::CurrentUser, u"ControlPanel\\Varda"), plat::Rc::Ok);
        ASSERT_EQ(key.queryString(u"SMM", version), plat::Rc::Ok);
        EXPECT_EQ(version, u"SMM.1.0.2.7");

        // The laser plummet's intensity goes to the board.
        ASSERT_EQ(m_dunv->setStatus(105, 75), 0);
        EXPECT_TRUE(eventually([&] { return m_board->laserPlummet() == 3; }));
        // The system thread's temperature query, as the tick's event asks for it.
        plat::SyncEventC query = plat::SyncEventC::create(false, false, SystemMgrC::BATTERY_EVENT);
        query.set();
        EXPECT_TRUE(eventually([&] { return status(91) == 23; }));
        bringDown();
        EXPECT_EQ(SMMCtrlC::existingInstance(), nullptr);
    }
}

TEST_F(SimulatedBoardTest, AimedAtEachTargetTheAnglesAreItsDirection)
{
    struct
    {
        const char* name;
        bool errors;
    } variants[] = {{"without instrument errors", false}, {"with instrument errors", true}};
    for (const auto& variant : variants)
    {
        std::string text = std::string(TEST_SCENE) + (variant.errors ? ERRORS : "");
        SimSceneC scene = sceneOf(text);
        bringUp(text);
        // The pools hold the calibration the instrument would have found.
        const struct
        {
            unsigned short id;
            double value;
        } calibration[] = {{934, scene.collimation},     {935, scene.tiltingAxis},      {946, scene.verticalIndex},
                           {964, scene.tiltIndexFirst}, {963, scene.tiltIndexSecond}};
        for (const auto& c : calibration)
            ASSERT_EQ(SPLMgrIC::instance()->setSysValue(c.id, c.value, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0)
                << c.id;

        for (const SimSceneC::TargetT& t : scene.targets)
        {
            const double dE = t.easting - scene.stationEasting;
            const double dN = t.northing - scene.stationNorthing;
            const double dH = t.height + t.reflectorHeight - scene.stationHeight - scene.instrumentHeight;
            const double direction = wrap(std::atan2(dE, dN) - scene.orientation);
            // Where the target appears over the curved earth through the
            // scene's air.
            double slope = 0.0, zenith = 0.0;
            SimSightC::readings(std::hypot(dE, dN), dH, scene.refraction, slope, zenith);
            for (bool faceTwo : {false, true})
            {
                ASSERT_TRUE(m_board->aimAtTarget(t.id, faceTwo));
                ASSERT_TRUE(freshAngles());
                const double hz = faceTwo ? wrap(direction + SIM_PI) : direction;
                const double v = faceTwo ? 2.0 * SIM_PI - zenith : zenith;
                // Rounding of the readings and of the tilts (the cross tilt
                // enters Hz with the cotangent of V).
                const double tolerance = SimMainBoardC::ENCODER_RESOLUTION * (1.0 + std::fabs(1.0 / std::tan(zenith)));
                // A loaded machine may answer a poll after the reader gave up
                // on it: the readings come with a later line, so wait for them.
                eventually([&] {
                    return std::fabs(angleDifference(sysValue(21), hz)) <= tolerance &&
                           std::fabs(angleDifference(sysValue(22), v)) <= SimMainBoardC::ENCODER_RESOLUTION;
                });
                EXPECT_NEAR(angleDifference(sysValue(21), hz), 0.0, tolerance)
                    << variant.name << ", " << t.id << (faceTwo ? " face II" : " face I");
                EXPECT_NEAR(angleDifference(sysValue(22), v), 0.0, SimMainBoardC::ENCODER_RESOLUTION)
                    << variant.name << ", " << t.id << (faceTwo ? " face II" : " face I");
                EXPECT_EQ(status(122), faceTwo ? 1 : 0);
                EXPECT_EQ(status(174), 1); // compensated, in range
            }
        }
        bringDown();
    }
}

TEST_F(SimulatedBoardTest, AxisTiltBeyondTheCompensatorsRange)
{
    // 450 arc seconds towards north-east, resolved along the alidade (the
    // circle's zero lies at azimuth 30): 318 and 318 at azimuth 0, in range;
    // 450 and 0 at azimuth 45, out of range (360 per axis).
    bringUp(std::string(TEST_SCENE) + "axis-tilt 318.2 318.2\n");
    const double degree = SIM_PI / 180.0;
    m_board->aim(-30.0 * degree, 80.0 * degree);
    ASSERT_TRUE(freshAngles());
    EXPECT_EQ(status(174), 1);
    EXPECT_NEAR(sysValue(62), 318.2 * SIM_ARC_SECOND, 1e-6);
    EXPECT_NEAR(sysValue(61), 318.2 * SIM_ARC_SECOND, 1e-6);
    m_board->turn(45.0 * degree, 0.0);
    ASSERT_TRUE(freshAngles());
    EXPECT_EQ(status(174), 2);
    EXPECT_NEAR(sysValue(62), 450.0 * SIM_ARC_SECOND, 1e-6);
    EXPECT_NEAR(sysValue(61), 0.0, 1e-6);
}
} // namespace
