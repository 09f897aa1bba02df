#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "platform/PseudoTerminalC.h"
#include "sim/SimEdmC.h"
#include "sim/SimMainBoardC.h"

namespace
{
constexpr double SIMEDM_PI = 3.14159265358979323846;

const char* const SIMEDM_SCENE = R"(station 0 0 0 0
prism-constant 0.0344
target PR 0 100 0 0 0
target P7 100 0 0 7 0
target BEHIND 0 150 0 2 0
target FAR 0 -3500 0 3 0
target SPOT -100 0 0 reflectorless 0
plane 0 0 -10 0 0 1
polygon 50 50 -5  50 60 -5  50 60 5  50 50 5
)";

class SimEdmFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_boardPty.open(), plat::Rc::Ok);
        ASSERT_EQ(m_edmPty.open(), plat::Rc::Ok);
        std::istringstream in(SIMEDM_SCENE);
        std::string error;
        ASSERT_TRUE(m_scene.parse(in, error)) << error;
        m_board = std::make_unique<SimMainBoardC>(m_boardPty, m_scene);
        m_edm = std::make_unique<SimEdmC>(m_edmPty, m_scene, *m_board);
    }
    // Aims along a grid azimuth (degrees) and zenith angle.
    void aim(double azimuth, double zenith = 90.0)
    {
        m_board->aim(azimuth * SIMEDM_PI / 180.0, zenith * SIMEDM_PI / 180.0);
    }

    plat::PseudoTerminalC m_boardPty;
    plat::PseudoTerminalC m_edmPty;
    SimSceneC m_scene;
    std::unique_ptr<SimMainBoardC> m_board;
    std::unique_ptr<SimEdmC> m_edm;
};

TEST_F(SimEdmFixture, TheBeamFindsWhatEachModeLooksFor)
{
    struct
    {
        const char* name;
        double azimuth;
        double zenith;
        bool prism;
        bool hit;
        double distance;
        double constant;
        int error;
    } cases[] = {
        {"prism ahead hides the one behind", 0, 90, true, true, 100.0, 0.0, 0},
        {"within the beam", std::atan(0.02 / 100.0) * 180.0 / SIMEDM_PI, 90, true, true, 100.0, 0.0, 0},
        {"beside the beam", std::atan(0.03 / 100.0) * 180.0 / SIMEDM_PI, 90, true, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"type 7 constant", 90, 90, true, true, 100.0, 0.030 - SimEdmC::STANDARD_CONSTANT, 0},
        {"prism beyond range", 180, 90, true, false, 0, 0, SimEdmC::ERROR_OUT_OF_RANGE},
        {"prism mode ignores the spot", 270, 90, true, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"reflectorless spot", 270, 90, false, true, 100.0, 0.0, 0},
        {"reflectorless prism", 0, 90, false, true, 100.0, 0.0, 0},
        {"ground plane", 0, 135, false, true, 10.0 * std::sqrt(2.0), 0.0, 0},
        {"polygon wall", std::atan2(50.0, 55.0) * 180.0 / SIMEDM_PI, 90, false, true, std::hypot(50.0, 55.0), 0.0, 0},
        {"beside the polygon", 35, 90, false, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
        {"sky", 0, 30, false, false, 0, 0, SimEdmC::ERROR_NO_SIGNAL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        aim(c.azimuth, c.zenith);
        double distance = -1.0, constant = -1.0;
        int error = -1;
        EXPECT_EQ(m_edm->measure(c.prism, distance, constant, error), c.hit);
        EXPECT_EQ(error, c.error);
        if (c.hit)
        {
            EXPECT_NEAR(distance, c.distance, 1e-6);
            EXPECT_NEAR(constant, c.constant, 1e-12);
        }
    }
}

TEST_F(SimEdmFixture, RepliesFollowTheWireFormat)
{
    aim(0);
    const double ppm = SimEdmC::atmosphericPpm(m_scene.pressure, m_scene.temperature, m_scene.humidity);
    const std::string line = m_edm->answer("EDM,GET,DISP:0");
    ASSERT_EQ(line.size() + 2, 17u) << line;
    EXPECT_EQ(line.substr(0, 6), "#DIST,");
    // What the instrument undoes: the air, then the constant.
    EXPECT_NEAR(std::stod(line.substr(6)) * (1.0 + ppm * 1e-6), 100.0, 2e-5);
    EXPECT_EQ(m_edm->answer("EDM,GET,DISN:3").size(), 15u);

    aim(0, 30);
    EXPECT_EQ(m_edm->answer("EDM,GET,DISN:0"), "%E0424");
    EXPECT_EQ(m_edm->signalLine(), "#SLRV,0000,0000");
    aim(0);
    EXPECT_EQ(m_edm->answer("EDM,SET,PRIS:1"), "EOK");
    EXPECT_EQ(m_edm->signalLine().substr(0, 6), "#SLRV,");
    EXPECT_GT(std::stoi(m_edm->signalLine().substr(6, 4)), 2000);

    const std::string version = m_edm->answer("EDM,GET,MAFV:0");
    EXPECT_GE(version.size() + 2, 25u);
    EXPECT_EQ(version.substr(version.find("_F") + 4, 4), "0123");
    EXPECT_EQ(m_edm->answer("EDM,SET,DIST:0"), "EOK");
    EXPECT_EQ(m_edm->answer("EDM,GET,SLRV:0"), "EOK");
    EXPECT_EQ(m_edm->answer("bogus"), "%E0001");
    // The line speed change is acknowledged and noted.
    EXPECT_EQ(m_edm->speed(), 115200u);
    EXPECT_EQ(m_edm->answer("EDM,S671,2X"), "EOK");
    EXPECT_EQ(m_edm->speed(), 57600u);
    EXPECT_EQ(m_edm->answer("EDM,S680,2X"), "%E0001");
    EXPECT_EQ(m_edm->speed(), 57600u);
}

TEST(SimEdmScene, EdmItemsAndTheirLimits)
{
    SimSceneC scene;
    std::string error;
    std::istringstream good("humidity 40\nprism-constant 0.03\nedm-delay 0\n");
    ASSERT_TRUE(scene.parse(good, error)) << error;
    EXPECT_EQ(scene.humidity, 40.0);
    EXPECT_EQ(scene.prismConstant, 0.03);
    EXPECT_EQ(scene.edmDelayMs, 0);
    for (const char* bad : {"humidity 101\n", "edm-delay -1\n", "prism-constant x\n"})
    {
        std::istringstream in(bad);
        EXPECT_FALSE(scene.parse(in, error)) << bad;
        EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
    }
    // At the reference air the correction is small.
    EXPECT_NEAR(SimEdmC::atmosphericPpm(1013.25, 12.0, 60.0), 0.1, 0.2);
}
} // namespace
