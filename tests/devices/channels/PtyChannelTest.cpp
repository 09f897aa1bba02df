// The channels on the simulator's real pseudo-terminal links, and on ports
// that are not there.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "ChannelFixture.h"
#include "devices/channels/ComChannelHolderC.h"
#include "devices/channels/FComUSBC.h"
#include "devices/channels/FComVirtualC.h"
#include "devices/channels/SerialPortC.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"
#include "sim/InstrumentSimC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"

namespace
{
using namespace std::chrono_literals;

// An outside program on a published client end.
class ClientC
{
public:
    // O_NOCTTY keeps the link from becoming the test's controlling terminal. O_NONBLOCK makes a
    // full or empty link return at once, which the poll loops in send and receiveLines rely on.
    explicit ClientC(const std::string& path) { m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
    ~ClientC()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    // Returns once the whole text is written: a short write moves done forward, and any other
    // result waits up to 50 ms for room before the next try. There is no overall limit, so a text
    // larger than the link can hold needs a running reader.
    void send(const std::string& text) const
    {
        size_t done = 0;
        while (done < text.size())
        {
            ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
            if (n > 0)
            {
                done += size_t(n);
            }
            else
            {
                // Full: until the reader has taken some.
                pollfd p = {m_fd, POLLOUT, 0};
                ::poll(&p, 1, 50);
            }
        }
    }
    // Reads until the text holds count line ends or the limit passes.
    std::string receiveLines(size_t count, std::chrono::milliseconds limit = 10000ms) const
    {
        std::string out;
        auto end = std::chrono::steady_clock::now() + limit;
        // Counts from the start of the text on each call, so a CR and LF that came in two reads
        // still count as one line end.
        auto lineEnds = [&] {
            size_t n = 0;
            for (size_t p = out.find("\r\n"); p != std::string::npos; p = out.find("\r\n", p + 2))
                ++n;
            return n;
        };
        // On a timeout the text is returned as it stands, so callers may get fewer line ends than
        // asked for, or more when one read brought several.
        while (lineEnds() < count && std::chrono::steady_clock::now() < end)
        {
            pollfd p = {m_fd, POLLIN, 0};
            ::poll(&p, 1, 50);
            char buf[4096];
            ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0)
                out.append(buf, size_t(n));
        }
        return out;
    }

private:
    int m_fd = -1;
};

// Processor time of the whole process, not of the calling thread, so the work of a reader thread
// shows up here while the test itself sleeps.
double processCpuMs()
{
    timespec ts = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

class PtyChannel : public ChannelFixture
{
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        ASSERT_TRUE(root.valid());
        ASSERT_EQ(sim.start(), plat::Rc::Ok);
        ComChannelHolderIC::install(ComChannelHolderC::getInstance());
    }
    // The channels go before the simulator whose links they open, and the base fixture goes last.
    // Both singletons are destroyed whichever one the test used, so the next test starts with new
    // ones.
    void TearDown() override
    {
        FComVirtualC::destroyInstance();
        FComUSBC::destroyInstance();
        sim.stop();
        ChannelFixture::TearDown();
    }
    // Waits (bounded) for the text lines the reader queues.
    std::vector<std::string> awaitLines(size_t count)
    {
        // Each call of lines() takes the queued lines away, so they are gathered here over the
        // retries. When the wait runs out, the result is shorter than count.
        std::vector<std::string> got;
        eventually([&] {
            std::vector<std::string> more = lines();
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= count;
        });
        return got;
    }

    // Declared before sim, so it is built first and destroyed after it.
    TempRootC root;
    InstrumentSimC sim;
};

TEST_F(PtyChannel, ALineFromTheClientArrivesAndTheReplyGoesBack)
{
    FComVirtualC* channel = FComVirtualC::getInstance();
    ASSERT_TRUE(channel->init());
    ASSERT_TRUE(channel->start());
    ClientC client(sim.port(u"COM6:")->clientPath);
    ASSERT_TRUE(client.ok());
    // The line end is split over two writes, so the reader may get the CR and the LF in separate
    // reads.
    client.send("SURVEY,12\r");
    client.send("\nsecond\r\n");
    std::vector<std::string> got = awaitLines(1);
    ASSERT_FALSE(got.empty());
    // Only the first nine characters are compared: when both requests arrive in one read they stay
    // one line, "SURVEY,12\r\nsecond".
    EXPECT_EQ(got[0].substr(0, 9), "SURVEY,12");
    EXPECT_EQ(ComChannelHolderIC::instance()->send("?"), 0);
    EXPECT_EQ(client.receiveLines(1), "?\r\n");
    EXPECT_TRUE(channel->stop());
    EXPECT_FALSE(channel->isPortOpen());
}

TEST_F(PtyChannel, StopEndsABlockedReaderAtOnceAndAnIdleReaderUsesNoCpu)
{
    FComVirtualC* channel = FComVirtualC::getInstance();
    ASSERT_TRUE(channel->init());
    ASSERT_TRUE(channel->start());
    // A line read: the reader has begun and is back in its wait.
    ClientC client(sim.port(u"COM6:")->clientPath);
    client.send("settled\r\n");
    ASSERT_EQ(awaitLines(1), std::vector<std::string>{"settled"});
    // Real time: the processor time of half a second of the reader's wait.
    double before = processCpuMs();
    std::this_thread::sleep_for(500ms);
    double used = processCpuMs() - before;
    // 25 ms in a wait of 500 ms allows a load of 5 percent.
    EXPECT_LT(used, 25.0) << "an idle reader sleeps in its wait, it does not poll every few ms";

    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(channel->stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    EXPECT_FALSE(channel->isReaderRunning());

    // It starts again after a stop.
    ASSERT_TRUE(channel->init());
    ASSERT_TRUE(channel->start());
    // The client opened before the stop is used again, so the link has to outlive the channel's
    // stop and restart.
    client.send("again\r\n");
    EXPECT_EQ(awaitLines(1), std::vector<std::string>{"again"});
}

TEST_F(PtyChannel, SendersOnOtherThreadsWriteWholeLinesWhileTheReaderRuns)
{
    FComVirtualC* channel = FComVirtualC::getInstance();
    ASSERT_TRUE(channel->init());
    ASSERT_TRUE(channel->start());
    ClientC client(sim.port(u"COM6:")->clientPath);
    const int THREADS = 4;
    const int EACH = 50;
    std::vector<std::thread> senders;
    for (int t = 0; t < THREADS; ++t)
        senders.emplace_back([channel, t] {
            for (int i = 0; i < EACH; ++i)
            {
                // The 40 trailing x are the marker: if two senders' bytes were mixed, some line
                // would no longer end in an unbroken run of them.
                std::string text = "T" + std::to_string(t) + "-" + std::to_string(i) + std::string(40, 'x');
                // One thread answers with built replies (a built reply belongs
                // to one thread at a time), the others send texts.
                if (t != 0)
                    channel->sendText(text.c_str());
                else
                {
                    channel->buildReply(text.c_str(), t);
                    channel->flushReply();
                }
            }
        });
    // Gives the reader incoming lines while the four senders write.
    for (int i = 0; i < 20; ++i)
        client.send("in" + std::to_string(i) + "\r\n");
    // Read before the joins: the senders' output has to be drained, or a full link could hold them
    // up and the joins would wait. 4 threads times 50 texts make 200 lines.
    std::string out = client.receiveLines(THREADS * EACH);
    for (std::thread& s : senders)
        s.join();
    size_t count = 0;
    for (size_t p = 0, e; (e = out.find("\r\n", p)) != std::string::npos; p = e + 2, ++count)
    {
        std::string line = out.substr(p, e - p);
        EXPECT_EQ(line.substr(line.size() - 40), std::string(40, 'x')) << "a whole line: " << line;
    }
    EXPECT_EQ(count, size_t(THREADS * EACH));
    // The 20 requests may have merged into fewer lines, so only one is asked for.
    EXPECT_GE(awaitLines(1).size(), 1u);
}

TEST_F(PtyChannel, TheUsbChannelReadsWhileTheFunctionIsActiveAndOtherwiseWaitsForTheStop)
{
    FComUSBC* usb = FComUSBC::getInstance();
    ASSERT_TRUE(usb->init());
    ASSERT_TRUE(usb->isPortOpen());
    ASSERT_TRUE(usb->start());
    ClientC client(sim.port(u"STM1:")->clientPath);
    client.send("usb line\r\n");
    EXPECT_EQ(awaitLines(1), std::vector<std::string>{"usb line"});
    EXPECT_TRUE(usb->stop());
    // Destroyed so that the next getInstance gives a new channel, whose init then runs with the
    // simulator stopped.
    FComUSBC::destroyInstance();

    // No function: init still succeeds, the reader sleeps until stopped.
    sim.stop();
    usb = FComUSBC::getInstance();
    EXPECT_TRUE(usb->init());
    EXPECT_FALSE(usb->isPortOpen());
    ASSERT_TRUE(usb->start());
    double before = processCpuMs();
    // Real time: the processor time of 200 ms of the reader's sleep.
    std::this_thread::sleep_for(200ms);
    EXPECT_LT(processCpuMs() - before, 25.0);
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(usb->stop());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
}

// Runs without the PtyChannel fixture, so no simulator provides the port. The manual clock lets
// the ten-second pauses pass without real waiting.
TEST(PortNotThere, InitFailsAndReadsAndWritesPauseTenSecondsOnTheClock)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    plat::setDebugSink([](const std::string&) {});
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    FComVirtualC* channel = FComVirtualC::getInstance();
    EXPECT_FALSE(channel->init()) << "no device in the port map";
    EXPECT_FALSE(channel->isPortOpen());

    for (bool reading : {true, false})
    {
        std::atomic<bool> done{false};
        // Starts as true, so the false expected below can only come from the call.
        std::atomic<bool> result{true};
        std::thread worker([&] {
            char b[8] = {};
            unsigned long n = 0;
            result = reading ? channel->read(b, sizeof b, n) : channel->write("x", 1, n);
            done = true;
        });
        // The clock may move only once the worker is in its timed wait. Advanced earlier, the
        // pause would begin at the later time and outlast both steps.
        EXPECT_TRUE(eventually([] { return plat::detail::timedWaitCount() > 0; }));
        clock.advance(SerialPortC::NOT_OPEN_PAUSE_MS - 1);
        // Pausing still, or a pause that ended early shows at once.
        EXPECT_TRUE(eventually([&] { return plat::detail::timedWaitCount() > 0 || done; }));
        EXPECT_FALSE(done) << "still pausing";
        clock.advance(1);
        worker.join();
        EXPECT_TRUE(done);
        EXPECT_FALSE(result);
    }

    // A reader on it is stopped at once, in the middle of its pause.
    ASSERT_TRUE(channel->start());
    ASSERT_TRUE(eventually([] { return plat::detail::timedWaitCount() > 0; }));
    EXPECT_TRUE(channel->stop());
    EXPECT_FALSE(channel->isReaderRunning());
    // The channel goes before the clock is uninstalled, as its pauses run on that clock, which is
    // a local of this test.
    FComVirtualC::destroyInstance();
    plat::ClockC::install(nullptr);
    plat::setDebugSink({});
}
} // namespace
