/*
 * Each test gets its own set of doubles, which SetUp installs as the process-wide instances before
 * it fetches and initialises the manager. A test then plays the outside world: it feeds angle
 * lines, answers queued distance requests and moves the clock, and reads the outcome from the
 * value and status doubles, the recorded commands, the events and the traces. The doubles lock
 * their maps and lists because tests call the manager from several threads at once. TearDown
 * destroys the manager first and withdraws the doubles afterwards.
 */
#pragma once
// The measurement manager between doubles of the pools, the main board, the
// device error table and the system utility, on a manual clock. Lines and
// EDM deliveries are fed in directly; the real event manager and system
// manager carry the angle event and the device messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/SPLMgr/SPLMgrIC.h"
#include "devices/SPLMgr/StatusPoolIC.h"
#include "devices/SystemMgr/SystemMgrC.h"
#include "devices/TMCMgr/CalPointSetsC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/sensors/SMMCtrlIC.h"
#include "devices/sensors/SensorErrorsIC.h"
#include "devices/interface/DunvDoubles.h"
#include "platform/DebugOutput.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"

namespace tmctest
{
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TWO_PI = 2 * PI;

// System values in a map, the current and the last-measurement values apart.
class ValuesD : public SPLMgrIC
{
public:
    // An id that was never stored gives 5 and leaves both outputs untouched. Otherwise display and
    // system receive the same number, with no unit conversion.
    short getSysValue(unsigned short id, double& display, double& system, int, VALUE_RELATION relation) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        auto& map = relation == VALUE_LAST_MEASUREMENT ? m_last : m_current;
        auto it = map.find(id);
        if (it == map.end())
            return 5;
        display = system = it->second;
        return 0;
    }
    // The value is stored even for a refused id, and only the return code 5 tells of the refusal.
    // A test of a refusal must therefore look at the caller's result or its side effects, not at
    // has().
    short setSysValue(unsigned short id, double value, bool, int, VALUE_RELATION relation) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        (relation == VALUE_LAST_MEASUREMENT ? m_last : m_current)[id] = value;
        return m_refused.count(id) ? short(5) : short(0);
    }
    short setHzAngle(double, bool) override { return 0; }
    short getSysInfo(unsigned short, SPL_UNIT&, bool&, bool&, bool&, char&, int) override { return 0; }
    short getSysAscii(unsigned short, char*, int) override { return 0; }
    short setSysAscii(unsigned short, const char*, int) override { return 0; }

    // Presets a current value, bypassing refusals. Last-measurement values can only come in
    // through setSysValue, so finding one shows that it was published.
    void put(unsigned short id, double value)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_current[id] = value;
    }
    double get(unsigned short id, VALUE_RELATION relation = VALUE_CURRENT)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        auto& map = relation == VALUE_LAST_MEASUREMENT ? m_last : m_current;
        // A missing value reads as -999.0, so a check against 0.0 fails when nothing was stored.
        return map.count(id) ? map[id] : -999.0;
    }
    bool has(unsigned short id, VALUE_RELATION relation = VALUE_CURRENT)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return (relation == VALUE_LAST_MEASUREMENT ? m_last : m_current).count(id) != 0;
    }
    void refuse(unsigned short id) { m_refused[id] = true; }

private:
    std::mutex m_mutex;
    std::map<unsigned short, double> m_current;
    std::map<unsigned short, double> m_last;
    std::map<unsigned short, bool> m_refused;
};

class StatusD : public StatusPoolIC
{
public:
    short getStatus(unsigned short id, short& value) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // An id never set reads as 0 with success, so a status that must be on has to be set
        // explicitly, as SetUp does for 173.
        value = m_values.count(id) ? m_values[id] : 0;
        return 0;
    }
    short setStatus(unsigned short id, short value) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_values[id] = value;
        return 0;
    }
    short getStatusInfo(unsigned short, unsigned short&, bool&, bool&, bool&) override { return 0; }
    short get(unsigned short id)
    {
        // getStatus takes the mutex, which is not recursive, so it must not be held here.
        short v = 0;
        getStatus(id, v);
        return v;
    }

private:
    std::mutex m_mutex;
    std::map<unsigned short, short> m_values;
};

// The main board: records what is queued for it.
class BoardD : public SMMCtrlIC
{
public:
    short queueCommand(const char* text, unsigned long waitMs) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // A non-zero wait is marked in the text, so comparing with plain "MD:2\r\n" also checks
        // that the command was queued with a wait of 0.
        m_commands.push_back(std::string(text) + (waitMs == 0 ? "" : " wait"));
        return 0;
    }
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // The swap empties the record, so each call returns just the commands queued since the
        // previous one.
        std::vector<std::string> out;
        out.swap(m_commands);
        return out;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_commands;
};

class ErrorsD : public SensorErrorsIC
{
public:
    short getDeviceError(TMC_SENSOR_DEVICE device, unsigned short& code) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        // A device without an entry reads as 0.
        code = m_codes[int(device)];
        return 0;
    }
    short setDeviceError(TMC_SENSOR_DEVICE device, unsigned short code) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_codes[int(device)] = code;
        return 0;
    }

private:
    std::mutex m_mutex;
    std::map<int, unsigned short> m_codes;
};

class UtilityD : public doubles::SystemUtilityD
{
public:
    explicit UtilityD(doubles::CallLogC& log) : SystemUtilityD(log) {}
    bool beep(int pattern) override
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_beeps.push_back(pattern);
        return true;
    }
    short getPropertyValue(int index) override { return index >= 0 && index < 20 ? m_properties[index] : 0; }
    void clearAutoOffIdle() override { ++m_activity; }
    size_t beeps()
    {
        std::lock_guard<std::mutex> g(m_mutex);
        return m_beeps.size();
    }
    short m_properties[20] = {};
    std::atomic<int> m_activity{0};

private:
    std::mutex m_mutex;
    std::vector<int> m_beeps;
};

// A "$AT:" line with the horizontal and vertical readings and two tilts.
inline std::string atLine(double h, double v, double t1 = 0.0, double t2 = 0.0)
{
    char buf[256];
    // Seventeen significant digits bring back exactly the same double, which comparisons to 1e-15
    // depend on. Values that are not finite are printed as text such as "inf" or "nan", so tests
    // can feed those too.
    std::snprintf(buf, sizeof buf, "$AT:%.17g,%.17g,%.17g,%.17g,0,0,0,0\r\n", h, v, t1, t2);
    return buf;
}

class TmcFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock and the sink come first, so that time read and traces written while the
        // managers start already go through the fixture.
        plat::ClockC::install(&m_clock);
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> g(m_traceMutex);
            m_traces.push_back(line);
        });
        SPLMgrIC::install(&m_values);
        StatusPoolIC::install(&m_status);
        SMMCtrlIC::install(&m_board);
        SensorErrorsIC::install(&m_errors);
        SystemUtilityIC::install(&m_utility);
        SystemMgrIC::install(SystemMgrC::getInstance());
        m_status.setStatus(173, 1); // compensator on
        m_values.put(538, 0.13);
        m_utility.m_properties[19] = 10; // reflectorless range 500 m
        m_events = EventMgrC::getInstance();
        // The event manager is not destroyed between tests, so events left by an earlier one are
        // dropped here and by the call below.
        m_events->cleanup();
        takeAngleEvent();
        m_tmc = TMCMgrC::getInstance();
        // A fatal failure in SetUp makes the framework skip the test body, so tests use m_tmc
        // without checking it.
        ASSERT_TRUE(m_tmc->init());
    }

    void TearDown() override
    {
        // These go while the doubles are still installed, and the next test starts with new
        // instances.
        CalPointSetsC::destroyInstance();
        TMCMgrC::destroyInstance();
        SPLMgrIC::install(nullptr);
        StatusPoolIC::install(nullptr);
        SMMCtrlIC::install(nullptr);
        SensorErrorsIC::install(nullptr);
        SystemUtilityIC::install(nullptr);
        SystemMgrIC::install(nullptr);
        m_events->cleanup();
        // The sink captures this fixture, so it must be gone before the fixture is.
        plat::setDebugSink(nullptr);
        plat::ClockC::install(nullptr);
    }

    // Plays the EDM thread: takes the oldest request and delivers its result.
    TmcRequestT deliver(double value, short rc = 0)
    {
        TmcRequestT request;
        // With an empty queue this records a failure and a default request is delivered, so tests
        // with a waiter thread first wait for hasPendingRequest().
        EXPECT_TRUE(m_tmc->takeRequest(request));
        TmcSlotRecordT record;
        record.request = request;
        record.result.value = value;
        record.result.rc = rc;
        // A waiter on a distance (kind 14) still sleeps after this until the next angle line; one
        // on a kind 3 request wakes here.
        m_tmc->deliverReply(record);
        return request;
    }

    short line(double h, double v, double t1 = 0.0, double t2 = 0.0)
    {
        return m_tmc->parseAngleLine(atLine(h, v, t1, t2).c_str());
    }

    // True when an angle event was posted since the last call.
    bool takeAngleEvent()
    {
        // Only meas starts at 0; the others are marked as not asked. The timeout of 0 makes the
        // call return at once.
        short k = DEV_RC_NOT_ASKED, t = k, l = k, e = k, p = k, m = k, meas = 0, tm = k;
        return m_events->WaitOnEvent(0, false, k, t, l, e, p, m, meas, tm) == DEV_RC_OK && meas == DEV_RC_OK;
    }

    std::vector<EVENT_TYPE> messages()
    {
        std::vector<EVENT_TYPE> out;
        EVENT_TYPE code = EVENT_NONE;
        // Drains the queue, so a first call can serve to discard old messages.
        while (m_events->GetMirtMsg(code) == DEV_RC_OK)
            out.push_back(code);
        return out;
    }

    bool traced(const std::string& text)
    {
        std::lock_guard<std::mutex> g(m_traceMutex);
        // Traces are kept from SetUp on, so a match may stem from an earlier step of the test.
        for (const auto& t : m_traces)
            if (t.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Waits until a thread blocks in a timed wait, then moves the clock.
    void advanceWhenBlocked(uint64_t ms)
    {
        // Moving the clock before the waiter blocks could put its deadline after the move, and it
        // would then wait for an advance that never comes. With a 15 s wait, 14999 leaves it
        // blocked and 1 more ends it. An ms of 0 just waits for the block.
        while (plat::detail::timedWaitCount() == 0)
            std::this_thread::yield();
        m_clock.advance(ms);
    }

    plat::ManualClockC m_clock;
    // Declared before m_utility, whose constructor takes a reference to it.
    doubles::CallLogC m_log;
    ValuesD m_values;
    StatusD m_status;
    BoardD m_board;
    ErrorsD m_errors;
    UtilityD m_utility{m_log};
    EventMgrC* m_events = nullptr;
    TMCMgrC* m_tmc = nullptr;
    std::mutex m_traceMutex;
    std::vector<std::string> m_traces;
};
} // namespace tmctest
