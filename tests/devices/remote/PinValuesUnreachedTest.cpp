// The PIN codes and states (system values 915, 916, 1244 and 1245) are
// never read or written from a remote line: every request id and every
// reading text command of the tables is asked, with numbers as the
// requests' arguments, on a radio channel (the wired-only requests refuse
// there and touch nothing), with the pools watched. The requests that wait
// for the distance meter wait out their time-out on the manual clock.
#include "RemoteFixture.h"

#include <set>
#include <string>
#include <vector>

#include "devices/remote/RequestTableC.h"
#include "devices/remote/TextCommandTableC.h"
#include "platform/ManualClockC.h"
#include "support/ClockPumpC.h"

namespace
{
// The real pools, noting every id read or written.
class WatchedValuesD : public SPLMgrIC
{
public:
    explicit WatchedValuesD(SPLMgrIC* real) : m_real(real) {}
    short getSysValue(unsigned short id, double& display, double& system, int caller, VALUE_RELATION r) override
    {
        touched.insert(id);
        return m_real->getSysValue(id, display, system, caller, r);
    }
    short setSysValue(unsigned short id, double value, bool convert, int caller, VALUE_RELATION r) override
    {
        touched.insert(id);
        return m_real->setSysValue(id, value, convert, caller, r);
    }
    short setHzAngle(double value, bool convert) override { return m_real->setHzAngle(value, convert); }
    short getSysInfo(unsigned short id, SPL_UNIT& unit, bool& measured, bool& readable, bool& writable,
                     char& precision, int caller) override
    {
        touched.insert(id);
        return m_real->getSysInfo(id, unit, measured, readable, writable, precision, caller);
    }
    short getSysAscii(unsigned short id, char* text, int caller) override
    {
        touched.insert(id);
        return m_real->getSysAscii(id, text, caller);
    }
    short setSysAscii(unsigned short id, const char* text, int caller) override
    {
        touched.insert(id);
        return m_real->setSysAscii(id, text, caller);
    }
    std::set<unsigned short> touched;

private:
    SPLMgrIC* m_real;
};

class PinValuesUnreached : public RemoteFixture
{
};

TEST_F(PinValuesUnreached, NoRequestOrTextCommandTouchesThePinValues)
{
    SPLMgrIC* real = SPLMgrIC::instance();
    WatchedValuesD watched(real);
    SPLMgrIC::install(&watched);
    ScriptedPortC* port = new ScriptedPortC;
    ScriptedChannelC radio(port);
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    ClockPumpC pump(clock, 500);
    auto ask = [&](const std::string& line) {
        port->reads.push_back(line + "\r\n");
        while (!port->reads.empty())
            radio.receiveOnce();
    };
    const std::vector<int32_t> ids = m_channel->msgHandler().requests().ids();
    ASSERT_FALSE(ids.empty());
    for (int32_t id : ids)
        ask("%F1Q," + std::to_string(id) + ":1,1,1,1");
    const std::vector<std::string> words = m_channel->msgHandler().textCommands().words();
    ASSERT_FALSE(words.empty());
    // The text commands' readers; their setters and measuring commands wait
    // on the distance meter and the angles here, and each names its values.
    int readers = 0;
    for (const std::string& word : words)
        if (word.rfind("GET/", 0) == 0)
        {
            ask(word);
            ++readers;
        }
    EXPECT_GT(readers, 20);
    SPLMgrIC::install(real);
    EXPECT_FALSE(watched.touched.empty()) << "the watch saw nothing";
    for (unsigned short pin : {915, 916, 1244, 1245})
        EXPECT_EQ(watched.touched.count(pin), 0u) << pin;
}
} // namespace
