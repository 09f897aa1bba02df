/*
 * Gives the utility and key monitor tests a clean environment: a temporary file root, simulated
 * devices in their reset state and a status pool held in memory. SetUp() creates neither
 * singleton, so a test can change devices, files and statuses before it calls utility().
 * TearDown() takes everything down in reverse order of dependence.
 */
#pragma once
#include "support/TempRootC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemUtility/KeyMonitorC.h"
#include "devices/SystemUtility/SystemUtilityC.h"
#include "platform/BeeperDriverC.h"
#include "platform/DebugOutput.h"
#include "platform/DisplayDriverC.h"
#include "platform/KeyboardModuleDriverC.h"
#include "platform/PowerStatusC.h"
#include "platform/TemperatureDriverC.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

// Statuses the utility reads, without the status pool's files.
class StatusMapD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        // The lock is needed because tests may call the code under test from a second thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_values.find(id);
        // An id that was never set reads as 0, and the call still succeeds.
        value = it == m_values.end() ? 0 : it->second;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }

private:
    std::mutex m_mutex;
    std::map<unsigned short, short> m_values;
};

// A fresh root with the instrument's Windows folder, the simulated devices
// in their initial state, a status double and no utility or key monitor.
class UtilityFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugOutputEnabled(false);
        // A fatal check, so no folders are created when the temporary root could not be set up.
        ASSERT_TRUE(m_root.valid());
        std::filesystem::create_directories(m_root.host("Windows"));
        std::filesystem::create_directories(m_root.host("Internal Memory/System"));
        plat::BeeperDriverC::instance().reset();
        plat::TemperatureDriverC::instance().reset();
        plat::KeyboardModuleDriverC::instance().reset();
        plat::PowerStatusC::instance().reset();
        plat::DisplayDriverC::instance().reset();
        StatusPoolIC::install(&status);
    }

    void TearDown() override
    {
        // Both singletons go before the status pool is uninstalled, so neither outlives the pool
        // it reads from.
        SystemUtilityC::destroyInstance();
        KeyMonitorC::destroyInstance();
        StatusPoolIC::install(nullptr);
        plat::setDebugOutputEnabled(true);
    }

    SystemUtilityC* utility()
    {
        SystemUtilityC* u = SystemUtilityC::getInstance();
        // Every call runs init() again on the same instance, so tests that need state to carry
        // over keep the returned pointer.
        u->init();
        return u;
    }

    TempRootC m_root;
    StatusMapD status;
};
