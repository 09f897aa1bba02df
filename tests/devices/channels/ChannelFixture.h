/*
 * Lets channel tests run without a real port and look at what reached the event manager. A test
 * queues strings in the scripted port, the channel reads them, and its output gathers in written.
 * The fixture starts the event manager before each test, drains its queues on request and collects
 * trace lines under a lock, so they may arrive from another thread.
 */
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "devices/EventMgr/EventMgrC.h"
#include "devices/channels/ComChannelC.h"
#include "devices/channels/ComPortC.h"
#include "platform/DebugOutput.h"

// A port that hands out scripted reads and keeps what is written.
class ScriptedPortC : public ComPortC
{
public:
    std::deque<std::string> reads;
    std::string written;
    // Set to false to make write fail with a count of 0 and keep nothing.
    bool accepting = true;

    bool open() override { return true; }
    bool isOpen() override { return true; }
    // A string longer than size is handed out in pieces: "HELLO" read two bytes at a time gives
    // HE, LL, O. An exhausted script is a successful read of 0 bytes, not an error.
    bool read(void* buffer, unsigned long size, unsigned long& count) override
    {
        count = 0;
        if (reads.empty())
            return true;
        std::string& next = reads.front();
        count = std::min<unsigned long>(size, next.size());
        next.copy(static_cast<char*>(buffer), count);
        next.erase(0, count);
        if (next.empty())
            reads.pop_front();
        return true;
    }
    bool write(const void* buffer, unsigned long size, unsigned long& count) override
    {
        count = 0;
        if (!accepting)
            return false;
        written.append(static_cast<const char*>(buffer), size);
        count = size;
        return true;
    }
};

class ScriptedChannelC : public ComChannelC
{
public:
    explicit ScriptedChannelC(ScriptedPortC* port) : ComChannelC(port, "Test buffer overloaded\r\n", false)
    {
        msgHandler().setReplyChannels(this);
    }
};

// The event manager's queues and the trace lines of one test.
class ChannelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::setDebugSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_traceLock);
            m_traces.push_back(line);
        });
        EventMgrC::getInstance()->init();
    }
    void TearDown() override
    {
        EventMgrC::getInstance()->cleanup();
        EventMgrC::destroyInstance();
        // The sink captures this fixture, so it must be removed before the fixture is destroyed.
        plat::setDebugSink({});
    }
    // Counts matching lines, not occurrences within a line.
    int traceCount(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_traceLock);
        int n = 0;
        for (const std::string& line : m_traces)
            if (line.find(text) != std::string::npos)
                ++n;
        return n;
    }
    // The text lines queued for the application library.
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        char buf[4096];
        // Reading empties the queue, so a second call returns just what arrived since.
        while (EventMgrC::getInstance()->receiveRS232Message(buf, sizeof buf) == 0)
            out.emplace_back(buf);
        return out;
    }
    std::vector<int> messages()
    {
        std::vector<int> out;
        EVENT_TYPE code = EVENT_NONE;
        while (EventMgrC::getInstance()->GetMirtMsg(code) == 0)
            out.push_back(int(code));
        return out;
    }

private:
    std::mutex m_traceLock;
    std::vector<std::string> m_traces;
};
