#pragma once
// A channel on a scripted port with its dispatcher (and, for the cable and
// USB kind, the "%R1Q," listener), on the real pools of a fresh root, the
// event manager and the measurement manager. What the channel writes is the
// port's written text; text-line events are read back with lines().
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "devices/SPLMgr/CPLMgr.h"
#include "devices/SPLMgr/SPLMgrC.h"
#include "devices/SPLMgr/TPLMgrC.h"
#include "devices/TMCMgr/TMCMgrC.h"
#include "devices/channels/ChannelFixture.h"
#include "devices/remote/RpcRequestListenerC.h"
#include "platform/ManualClockC.h"
#include "support/TempRootC.h"

// A channel with the listener, as the cable and USB channels have it.
class ListeningChannelC : public ScriptedChannelC
{
public:
    explicit ListeningChannelC(ScriptedPortC* port) : ScriptedChannelC(port)
    {
        addListeners();
        msgHandler().setWiredChannel(true);
    }
    void addListeners() override
    {
        if (listenerCount() == 0)
            addListener(new RpcRequestListenerC(this));
    }
};

class RemoteFixture : public ChannelFixture
{
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        ASSERT_TRUE(m_root.valid());
        namespace fs = std::filesystem;
        fs::create_directories(m_root.host("Windows"));
        fs::create_directories(m_root.host("Internal Memory/System"));
        for (const char* name : {"CPLDEFAULT.conf", "SPLDEFAULT.conf", "FACTORYDEF.conf", "DeviceProperties.txt"})
            fs::copy_file(std::string(ORLA_RESOURCE_DIR) + "/Windows/" + name,
                          m_root.host(std::string("Windows/") + name));
        ASSERT_NE(CPLMgr::getInstance()->init(), 0);
        ASSERT_TRUE(SPLMgrC::getInstance()->init());
        TPLMgrC::getInstance()->init();
        m_tmc = TMCMgrC::getInstance();
        ASSERT_TRUE(m_tmc->init());
        m_port = new ScriptedPortC;
        m_channel = std::make_unique<ListeningChannelC>(m_port);
    }
    void TearDown() override
    {
        m_channel.reset();
        TMCMgrC::destroyInstance();
        TPLMgrC::destroy();
        SPLMgrC::destroyInstance();
        CPLMgr::destroyInstance();
        ChannelFixture::TearDown();
    }

    // Sends a line through the channel's reader; what the channel wrote.
    std::string exchange(const std::string& bytes)
    {
        m_port->written.clear();
        m_port->reads.push_back(bytes);
        while (!m_port->reads.empty())
            m_channel->receiveOnce();
        return m_port->written;
    }
    // A request whose handler waits on the clock: the manual clock moves
    // until the reply is out.
    std::string exchangeOnClock(const std::string& bytes)
    {
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        auto waiting = std::async(std::launch::async, [&] { return exchange(bytes); });
        while (waiting.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready)
            clock.advance(100);
        std::string reply = waiting.get();
        plat::ClockC::install(nullptr);
        return reply;
    }
public:
    short status(unsigned short id)
    {
        short v = 0;
        CPLMgr::getInstance()->getStatus(id, v);
        return v;
    }
    void setStatus(unsigned short id, short v) { CPLMgr::getInstance()->setStatus(id, v); }
    double value(unsigned short id)
    {
        double d = 0.0, s = 0.0;
        SPLMgrC::getInstance()->getSysValue(id, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        return s;
    }
    void setValue(unsigned short id, double v)
    {
        ASSERT_EQ(SPLMgrC::getInstance()->setSysValue(id, v, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT), 0) << id;
    }

protected:
    TempRootC m_root;
    TMCMgrC* m_tmc = nullptr;
    ScriptedPortC* m_port = nullptr;
    std::unique_ptr<ListeningChannelC> m_channel;
};
