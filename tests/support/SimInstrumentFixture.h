#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/storage/FSJobC.h"
#include "devices/FSMgr/FSMgrC.h"
#include "devices/SystemMgr/SystemMgrLauncherC.h"
#include "devices/interface/CDunvInterface.h"
#include "platform/CoreTypes.h"
#include "platform/FileSystem.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

// Five prism targets round a known station, and a sixth to check the set
// circle on: the backsights of the station programs' tests.
inline const char* const SIM_BACKSIGHT_SCENE = R"(station 2500 4000 350.25 1.55
orientation 37.5
rate 50
temperature 15
pressure 980
humidity 60
edm-delay 0
target A 2620.4 4130.7 355.8 0 1.6
target B 2390.2 4180.9 348.1 0 1.6
target C 2450.6 3820.3 352.4 0 1.6
target D 2710.9 3905.5 346.9 0 1.6
target E 2580.0 4300.0 360.2 0 1.6
target F 2300.0 3950.0 349.0 0 1.6
)";

// The simulated instrument behind the real device services, as the tests on
// it start it: a fresh root with the resources, the scene's simulation, the
// device services up and reading angles, the scene's air and no prism
// constant. The test's own set-up comes after startInstrument, its own
// tear-down before stopInstrument.
class SimInstrumentFixture : public ::testing::Test
{
protected:
    void startInstrument(const std::string& sceneText)
    {
        ASSERT_TRUE(m_root.valid());
        std::filesystem::copy(ORLA_RESOURCE_DIR, m_root.root(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::istringstream text(sceneText);
        std::string error;
        ASSERT_TRUE(m_scene.parse(text, error)) << error;
        ASSERT_EQ(m_sim.start(m_scene), plat::Rc::Ok);
        m_board = m_sim.mainBoard();
        SystemMgrLauncherC::installIfEmpty();
        m_dunv = CDunvInterface::GetInstance();
        ASSERT_TRUE(m_dunv->Init());
        ASSERT_TRUE(m_dunv->Start());
        m_started = true;
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= 2; }));
        double ppm = 0.0;
        ASSERT_EQ(m_dunv->atmCorr(true, m_scene.pressure, m_scene.temperature, m_scene.temperature, ppm), 0);
        ASSERT_EQ(m_dunv->setSysValue(525, 0.0, false), 0);
    }
    void stopInstrument()
    {
        if (m_started)
        {
            EXPECT_TRUE(m_dunv->Stop());
            EXPECT_TRUE(m_dunv->Cleanup());
            CDunvInterface::DestroyInstance();
            m_started = false;
        }
        m_sim.stop();
    }
    // An empty job of that name in the instrument's database.
    void storeJob(const char* name)
    {
        FSMgrC::getInstance();
        ASSERT_EQ(plat::createDirectoryTree(u"\\Internal Memory\\DB"), plat::Rc::Ok);
        FSJobC job;
        job.setName(name);
        job.setCreationTime(TimeStampT::fromDate(2026, 12, 13, 9, 0, 0));
        ASSERT_TRUE(job.store());
    }
    // Turns the telescope onto a scene target and waits for its angles.
    void aim(const char* id, bool faceTwo)
    {
        const std::uint64_t from = m_board->angleLines();
        ASSERT_TRUE(m_board->aimAtTarget(id, faceTwo)) << id;
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= from + 3; }));
    }
    // Turns the telescope onto a point of the scene's grid (height of the
    // aimed point) and waits for its angles.
    void aimAt(double e, double n, double h)
    {
        const double dE = e - m_scene.stationEasting;
        const double dN = n - m_scene.stationNorthing;
        const double dH = h - m_scene.stationHeight - m_scene.instrumentHeight;
        m_board->aim(std::atan2(dE, dN) - m_scene.orientation, std::atan2(std::hypot(dE, dN), dH));
        const std::uint64_t from = m_board->angleLines();
        ASSERT_TRUE(eventually([&] { return m_board->angleLines() >= from + 2; }));
    }
    // The current value of a system value, INVALID_DOUBLE when unreadable.
    double value(unsigned short id)
    {
        double display = 0.0, system = 0.0;
        return m_dunv->getSysValue(id, VALUE_CURRENT, display, system) == 0 ? system : INVALID_DOUBLE;
    }
    // The grid azimuth from the scene's station to a target, 0 to 2 pi.
    double azimuthTo(const char* id) const
    {
        const SimSceneC::TargetT& t = *m_scene.target(id);
        double a = std::atan2(t.easting - m_scene.stationEasting, t.northing - m_scene.stationNorthing);
        return a < 0.0 ? a + 2.0 * 3.14159265358979323846 : a;
    }

    TempRootC m_root;
    SimSceneC m_scene;
    InstrumentSimC m_sim;
    SimMainBoardC* m_board = nullptr;
    CDunvInterface* m_dunv = nullptr;
    bool m_started = false;
};
