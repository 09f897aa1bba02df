/*
 * Gives each test of the system manager a private instrument root and devices in their initial
 * state, and collects the debug output as text a test can search. SetUp fills the root and resets
 * the drivers before it hooks the debug sink, so the trace holds only what the test causes.
 * TearDown ends a manager the test left behind while the sink and its members still exist. The
 * trace queries work on copies taken under one mutex, because lines may arrive from other threads.
 */
#pragma once
#include "support/TempRootC.h"
#include "devices/SystemMgr/SystemMgrC.h"
#include "platform/BeeperDriverC.h"
#include "platform/DebugOutput.h"
#include "platform/DisplayDriverC.h"
#include "platform/KeyboardModuleDriverC.h"
#include "platform/PowerStatusC.h"
#include "platform/TemperatureDriverC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

// A fresh instrument root laid out as the build lays it out (default pool
// files, device properties), the simulated devices in their initial state,
// and the debug output captured.
class SystemMgrFixture : public ::testing::Test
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
        plat::BeeperDriverC::instance().reset();
        plat::TemperatureDriverC::instance().reset();
        plat::KeyboardModuleDriverC::instance().reset();
        plat::PowerStatusC::instance().reset();
        plat::DisplayDriverC::instance().reset();
        plat::setDebugOutputEnabled(true);
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceMutex);
            m_trace.push_back(line);
        });
    }

    void TearDown() override
    {
        if (SystemMgrC* mgr = SystemMgrC::existingInstance())
        {
            // Stop comes before destroyAll so that running threads are halted before the managers
            // they use go away. A test that already destroyed the manager skips both.
            mgr->Stop();
            mgr->destroyAll();
        }
        // The sink captures this, so it must be removed before the fixture is destroyed.
        plat::setDebugSink({});
        plat::setDebugOutputEnabled(true);
    }

    std::vector<std::string> trace()
    {
        std::lock_guard<std::mutex> lock(m_traceMutex);
        return m_trace;
    }
    void clearTrace()
    {
        std::lock_guard<std::mutex> lock(m_traceMutex);
        m_trace.clear();
    }
    bool traced(const std::string& text)
    {
        auto lines = trace();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // The managers initialised, in order, from the "init <manager>" traces.
    std::vector<std::string> initOrder()
    {
        std::vector<std::string> order;
        for (const std::string& line : trace())
        {
            size_t at = line.find(": init ");
            // The marker ": init " is seven characters long, so "[SystemMgrC]: init CPLMgr" would
            // yield "CPLMgr". Lines with "skipped" are left out, or a manager could appear twice.
            if (at != std::string::npos && line.find("[SystemMgrC]") != std::string::npos &&
                line.find("skipped") == std::string::npos)
                order.push_back(line.substr(at + 7));
        }
        return order;
    }

    TempRootC m_root;
    std::mutex m_traceMutex;
    std::vector<std::string> m_trace;
};
