// Serial devices on real pseudo-terminal pairs: the instrument end through
// the port map, the client end opened by the test like an outside program.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <memory>
#include <poll.h>
#include <sys/ioctl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/ManualClockC.h"
#include "platform/PortMap.h"
#include "platform/PseudoTerminalC.h"
#include "platform/SerialDeviceC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
using namespace std::chrono_literals;
using plat::Rc;
using plat::SerialDeviceC;

// The outside program's side of the link.
class ClientC
{
public:
    explicit ClientC(const std::string& path) { m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
    ~ClientC() { close(); }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    bool ok() const { return m_fd >= 0; }
    void send(const std::vector<unsigned char>& bytes)
    {
        size_t done = 0;
        while (done < bytes.size())
        {
            ssize_t n = ::write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n > 0)
            {
                done += size_t(n);
            }
            else
            {
                // Full: until the device side has taken some.
                pollfd p = {m_fd, POLLOUT, 0};
                ::poll(&p, 1, 50);
            }
        }
    }
    std::vector<unsigned char> receive(size_t count, std::chrono::milliseconds limit = 5000ms)
    {
        std::vector<unsigned char> out;
        auto end = std::chrono::steady_clock::now() + limit;
        while (out.size() < count && std::chrono::steady_clock::now() < end)
        {
            pollfd p = {m_fd, POLLIN, 0};
            ::poll(&p, 1, 50);
            unsigned char buf[512];
            ssize_t n = ::read(m_fd, buf, std::min(sizeof buf, count - out.size()));
            if (n > 0)
                out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

private:
    int m_fd = -1;
};

std::vector<unsigned char> allBytes()
{
    std::vector<unsigned char> v(256);
    for (int i = 0; i < 256; ++i)
        v[size_t(i)] = static_cast<unsigned char>(i);
    return v;
}

class SerialDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.valid());
        ASSERT_EQ(link.open(), Rc::Ok);
        ASSERT_EQ(plat::setPort(u"COM4:", link.instrumentPath()), Rc::Ok);
        ASSERT_EQ(device.open(u"com4:"), Rc::Ok) << "names compare without case";
        ASSERT_EQ(device.configure(115200, 8, 0), Rc::Ok);
    }
    void setReadTotal(uint32_t ms)
    {
        plat::SerialTimeoutsT t;
        t.readTotalConstant = ms;
        device.setTimeouts(t);
    }
    std::vector<unsigned char> readAll(size_t count)
    {
        setReadTotal(100);
        std::vector<unsigned char> out;
        for (int i = 0; i < 100 && out.size() < count; ++i)
        {
            unsigned char buf[512];
            size_t n = 0;
            EXPECT_TRUE(device.read(buf, sizeof buf, n));
            out.insert(out.end(), buf, buf + n);
        }
        return out;
    }

    TempRootC root;
    plat::NullModemLinkC link;
    SerialDeviceC device;
};

TEST_F(SerialDeviceTest, EveryByteValuePassesBothWays)
{
    ClientC client(link.clientPath());
    ASSERT_TRUE(client.ok());
    std::vector<unsigned char> bytes = allBytes();
    // CR, LF, XON, XOFF, NUL, DEL and 8-bit values arrive untouched, no echo.
    client.send(bytes);
    EXPECT_EQ(readAll(bytes.size()), bytes);

    size_t taken = 0;
    ASSERT_TRUE(device.write(bytes.data(), bytes.size(), taken));
    EXPECT_EQ(taken, bytes.size());
    EXPECT_EQ(client.receive(bytes.size()), bytes);
    EXPECT_TRUE(client.receive(1, 100ms).empty()) << "nothing echoed back";
}

TEST_F(SerialDeviceTest, AReadReturnsWhatCameWithinItsTimeOutMaybeNothing)
{
    setReadTotal(40);
    unsigned char buf[16];
    size_t n = 99;
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(device.read(buf, sizeof buf, n));
    EXPECT_EQ(n, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 35ms);

    ClientC client(link.clientPath());
    client.send({'a', 'b'});
    ASSERT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Input);
    EXPECT_TRUE(device.read(buf, sizeof buf, n));
    EXPECT_EQ(n, 2u) << "a short read ends at the time-out with what came";

    EXPECT_FALSE(device.read(buf, 0, n)) << "size 0";
}

// A reader of lines: the read ends once its line feed has come, not at its
// time-out; the time-out still ends a line that has no end.
TEST_F(SerialDeviceTest, AReadWithALineEndEndsOnceTheLineHasEnded)
{
    device.setReadEnd('\n');
    setReadTotal(0); // no time-out: only a full buffer or the line end ends it
    ClientC client(link.clientPath());
    unsigned char buf[64];
    size_t n = 0;
    auto reading = std::async(std::launch::async, [&] { return device.read(buf, sizeof buf, n); });
    client.send({'%', 'R', '1', 'Q', '\r'});
    EXPECT_EQ(reading.wait_for(50ms), std::future_status::timeout) << "no line end yet";
    client.send({'\n'});
    const bool ended = reading.wait_for(5s) == std::future_status::ready;
    if (!ended)
        device.interruptWait(); // so that a read that does not end is reported, not waited for
    ASSERT_TRUE(ended);
    EXPECT_TRUE(reading.get());
    EXPECT_EQ(std::string(buf, buf + n), "%R1Q\r\n");

    setReadTotal(40);
    client.send({'a', 'b'});
    ASSERT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Input);
    EXPECT_TRUE(device.read(buf, sizeof buf, n));
    EXPECT_EQ(n, 2u) << "a line without an end ends at the time-out";
}

TEST_F(SerialDeviceTest, PurgeDropsPendingInput)
{
    ClientC client(link.clientPath());
    client.send({'x', 'y', 'z'});
    ASSERT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Input);
    // All three in the terminal's input buffer (counted through a second
    // descriptor of it), not only the first.
    const int look = ::open(link.instrumentPath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(look, 0);
    EXPECT_TRUE(eventually([&] {
        int queued = 0;
        return ::ioctl(look, FIONREAD, &queued) == 0 && queued == 3;
    }));
    ::close(look);
    EXPECT_TRUE(device.purge());
    setReadTotal(30);
    unsigned char buf[8];
    size_t n = 0;
    EXPECT_TRUE(device.read(buf, sizeof buf, n));
    EXPECT_EQ(n, 0u);
}

TEST_F(SerialDeviceTest, AClientThatStopsReadingNeverHangsAWriter)
{
    ClientC client(link.clientPath());
    std::vector<unsigned char> big(1 << 20, 'q');

    // With a write time-out: the call ends at it, short of the whole buffer.
    plat::SerialTimeoutsT t;
    t.writeTotalConstant = 100;
    device.setTimeouts(t);
    size_t taken = 0;
    EXPECT_TRUE(device.write(big.data(), big.size(), taken));
    EXPECT_LT(taken, big.size());

    // Without one: the write ends when nothing was taken for the stall time,
    // on the injectable clock.
    device.setTimeouts({});
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    std::atomic<bool> done{false};
    size_t second = 0;
    std::thread writer([&] {
        device.write(big.data(), big.size(), second);
        done = true;
    });
    // The writer polls the terminal in real time and looks at the clock
    // between polls: each step gives it a few ms to act on the new time.
    for (int i = 0; i < 200 && !eventually([&] { return done.load(); }, 10ms); ++i)
        clock.advance(SerialDeviceC::WRITE_STALL_MS / 4);
    writer.join();
    plat::ClockC::install(nullptr);
    EXPECT_TRUE(done);
    EXPECT_LT(second, big.size());

    // What was taken still arrives once the client reads again.
    EXPECT_FALSE(client.receive(64).empty());
}

TEST_F(SerialDeviceTest, AWaitForInputEndsOnInterruptAndStaysEndedUntilCleared)
{
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = int(device.waitForInput()); });
    // Real time: a wait that did not block would end within it.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(result.load(), -1) << "blocks while nothing comes";
    device.interruptWait();
    waiter.join();
    EXPECT_EQ(result.load(), int(SerialDeviceC::WaitT::Interrupted));
    EXPECT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Interrupted);
    device.clearInterrupt();
    ClientC client(link.clientPath());
    client.send({'1'});
    EXPECT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Input);
}

// The simulated boards wait on their master side without a time-out: only
// the interrupt ends that wait when they stop.
TEST(PseudoTerminalWait, AnEndlessWaitEndsOnInterruptAndStaysEndedUntilCleared)
{
    plat::PseudoTerminalC pty;
    ASSERT_EQ(pty.open(), Rc::Ok);
    std::atomic<int> result{-1};
    std::thread waiter([&] { result = pty.waitMaster(-1) ? 1 : 0; });
    // Real time: a wait that did not block would end within it.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(result.load(), -1) << "blocks while nothing comes";
    pty.interruptWait();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(pty.waitMaster(-1)) << "a wait begun after the interrupt ends at once";

    pty.clearInterrupt();
    EXPECT_FALSE(pty.waitMaster(0));
    ClientC device(pty.devicePath());
    ASSERT_TRUE(device.ok());
    device.send({'1'});
    EXPECT_TRUE(pty.waitMaster(-1));
    // Input pending and an interrupt: the interrupt wins, so a stop is never
    // held up by a talkative line.
    pty.interruptWait();
    EXPECT_FALSE(pty.waitMaster(-1));
}

// One thread serves several terminals: it learns which have input, and an
// interrupt of any of them ends its wait.
TEST(PseudoTerminalWait, AWaitOnSeveralTellsWhichHaveInputAndEndsOnAnyInterrupt)
{
    plat::PseudoTerminalC first;
    plat::PseudoTerminalC second;
    ASSERT_EQ(first.open(), Rc::Ok);
    ASSERT_EQ(second.open(), Rc::Ok);
    plat::PseudoTerminalC* const both[2] = {&first, &second};
    bool ready[2] = {true, true};
    EXPECT_FALSE(plat::PseudoTerminalC::waitMasters(both, 2, ready, 0)) << "nothing came";
    EXPECT_FALSE(ready[0] || ready[1]);

    ClientC device(second.devicePath());
    ASSERT_TRUE(device.ok());
    device.send({'2'});
    ASSERT_TRUE(plat::PseudoTerminalC::waitMasters(both, 2, ready, -1));
    EXPECT_FALSE(ready[0]);
    EXPECT_TRUE(ready[1]);

    std::atomic<int> result{-1};
    char byte = 0;
    size_t got = 0;
    ASSERT_TRUE(second.readMaster(&byte, 1, got));
    // The input taken, a bounded wait runs out with nothing ready (the
    // endless wait's blocking is the single terminal's case above).
    EXPECT_FALSE(plat::PseudoTerminalC::waitMasters(both, 2, ready, 20)) << "blocks while nothing comes";
    EXPECT_FALSE(ready[0] || ready[1]);
    std::thread waiter([&] {
        bool r[2] = {};
        result = plat::PseudoTerminalC::waitMasters(both, 2, r, -1) ? 1 : 0;
    });
    first.interruptWait();
    waiter.join();
    EXPECT_EQ(result.load(), 0);
    device.send({'3'});
    EXPECT_FALSE(plat::PseudoTerminalC::waitMasters(both, 2, ready, -1)) << "the interrupt wins over input";
}

// The cables of one link share a relay thread: each keeps its own bytes in
// order, and a cable whose reader stalls holds up none of the others.
TEST(NullModemLink, CablesOnOneRelayStayApartAndAStalledOneHoldsUpNoOther)
{
    plat::NullModemLinkC link;
    EXPECT_EQ(link.open(0), Rc::InvalidArgument);
    ASSERT_EQ(link.open(3), Rc::Ok);
    ASSERT_EQ(link.cables(), 3u);
    std::vector<std::unique_ptr<ClientC>> instrument;
    std::vector<std::unique_ptr<ClientC>> client;
    for (size_t i = 0; i < 3; ++i)
    {
        instrument.push_back(std::make_unique<ClientC>(link.instrumentPath(i)));
        client.push_back(std::make_unique<ClientC>(link.clientPath(i)));
        ASSERT_TRUE(instrument.back()->ok() && client.back()->ok());
    }

    // Cable 0: its client writes until nothing more is taken (the relay's
    // buffer and both terminals full), the instrument end not reading.
    const int stalled = ::open(link.clientPath(0).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(stalled, 0);
    size_t flooded = 0;
    for (;;)
    {
        unsigned char chunk[256];
        for (size_t k = 0; k < sizeof chunk; ++k)
            chunk[k] = static_cast<unsigned char>((flooded + k) % 251);
        ssize_t n = ::write(stalled, chunk, sizeof chunk);
        if (n > 0)
        {
            flooded += size_t(n);
            continue;
        }
        pollfd p = {stalled, POLLOUT, 0};
        if (::poll(&p, 1, 200) <= 0)
            break;
    }
    EXPECT_GT(flooded, plat::NullModemLinkC::RELAY_BYTES);

    // The other cables go on, both ways, each with only its own bytes.
    for (size_t i = 1; i < 3; ++i)
    {
        const unsigned char mark = static_cast<unsigned char>('a' + i);
        client[i]->send({mark, mark});
        instrument[i]->send({mark});
    }
    for (size_t i = 1; i < 3; ++i)
    {
        const unsigned char mark = static_cast<unsigned char>('a' + i);
        EXPECT_EQ(instrument[i]->receive(2), (std::vector<unsigned char>{mark, mark})) << i;
        EXPECT_EQ(client[i]->receive(1), std::vector<unsigned char>{mark}) << i;
    }
    for (size_t i = 1; i < 3; ++i)
        EXPECT_TRUE(instrument[i]->receive(1, 50ms).empty() && client[i]->receive(1, 50ms).empty()) << i;

    // Once the instrument end reads again, all of cable 0 arrives in order.
    std::vector<unsigned char> got = instrument[0]->receive(flooded);
    ASSERT_EQ(got.size(), flooded);
    for (size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k], static_cast<unsigned char>(k % 251)) << k;
    ::close(stalled);
}

TEST_F(SerialDeviceTest, EitherSideMayCloseAndReopenWithoutHangingUpTheOther)
{
    {
        ClientC first(link.clientPath());
        first.send({'a'});
    }
    ASSERT_EQ(device.waitForInput(), SerialDeviceC::WaitT::Input);
    EXPECT_EQ(readAll(1), std::vector<unsigned char>{'a'});

    device.close();
    ASSERT_EQ(device.open(u"COM4:"), Rc::Ok);
    ClientC again(link.clientPath());
    again.send({'b', '\r', '\n'});
    EXPECT_EQ(readAll(3), (std::vector<unsigned char>{'b', '\r', '\n'})) << "raw from the start: CR stays CR";
    size_t taken = 0;
    ASSERT_TRUE(device.write("ok", 2, taken));
    EXPECT_EQ(again.receive(2), (std::vector<unsigned char>{'o', 'k'}));
}

TEST_F(SerialDeviceTest, LineSettingsKeepTheSpeedForZeroAndTakeNonStandardRates)
{
    ASSERT_EQ(device.configure(9600, 8, 0), Rc::Ok);
    EXPECT_EQ(device.currentBaud(), 9600u);
    // The virtual port's all-zero settings must not become speed 0 (hang-up).
    ASSERT_EQ(device.configure(0, 0, 0), Rc::Ok);
    EXPECT_EQ(device.currentBaud(), 9600u);
    ASSERT_EQ(device.configure(14400, 8, 0), Rc::Ok);
    EXPECT_EQ(device.currentBaud(), 14400u);
    ASSERT_EQ(device.configure(19200, 7, 2), Rc::Ok);
    EXPECT_EQ(device.currentBaud(), 19200u);
    EXPECT_EQ(device.configure(9600, 9, 0), Rc::InvalidArgument);
    EXPECT_EQ(device.configure(9600, 8, 5), Rc::InvalidArgument);
    // A pseudo-terminal has no modem lines: raising DTR is not an error.
    EXPECT_TRUE(device.setDtr(true));
    EXPECT_TRUE(device.setDtr(false));
}

TEST(SerialDeviceOpen, OnlyATerminalDeviceNamedInThePortMapOpens)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    plat::NullModemLinkC link;
    ASSERT_EQ(link.open(), Rc::Ok);
    std::ofstream(root.host("plain.txt")) << "not a port";
    struct CaseT
    {
        const char16_t* name;
        std::string path;
        Rc expected;
    };
    const CaseT cases[] = {
        {u"COM9:", "", Rc::NotFound},                             // not in the map
        {u"COM4:", root.host("missing"), Rc::NotFound},           // device gone
        {u"COM4:", root.host("plain.txt"), Rc::AccessDenied},     // a file is no port
        {u"COM4:", root.root(), Rc::IsDirectory},                 // nor a folder
        {u"COM4:", link.instrumentPath(), Rc::Ok},
    };
    for (const CaseT& c : cases)
    {
        if (!c.path.empty())
        {
            ASSERT_EQ(plat::setPort(c.name, c.path), Rc::Ok);
        }
        SerialDeviceC device;
        EXPECT_EQ(device.open(c.name), c.expected) << c.path;
        EXPECT_EQ(device.isOpen(), c.expected == Rc::Ok);
    }
    SerialDeviceC first;
    SerialDeviceC second;
    ASSERT_EQ(first.open(u"COM4:"), Rc::Ok);
    EXPECT_EQ(second.open(u"COM4:"), Rc::Busy) << "the device is not shared";

    // The USB function opens only while it is active.
    ASSERT_EQ(plat::setPort(u"STM1:", link.clientPath()), Rc::Ok);
    SerialDeviceC usb;
    EXPECT_EQ(usb.open(u"STM1:"), Rc::NotFound);
    ASSERT_EQ(plat::setUsbFunctionActive(true), Rc::Ok);
    EXPECT_TRUE(plat::isUsbFunctionActive());
    EXPECT_EQ(usb.open(u"STM1:"), Rc::Ok);

    SerialDeviceC closed;
    unsigned char b = 0;
    size_t n = 7;
    EXPECT_FALSE(closed.read(&b, 1, n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(closed.write(&b, 1, n));
    EXPECT_EQ(closed.waitForInput(), SerialDeviceC::WaitT::Failed);
}
} // namespace
