// The manager's threads together: a reader parsing angle lines, an EDM
// thread working off requests, and two callers measuring and reading the
// state at once. Run under ThreadSanitizer (scripts/test --tsan) it shows the
// three locks clean; here it shows that nothing deadlocks and every waited
// distance ends.
#include <atomic>
#include <thread>
#include <vector>

#include "TmcFixture.h"
#include "support/Eventually.h"

using namespace tmctest;

namespace
{
TEST_F(TmcFixture, ReaderEdmThreadAndTwoCallersRunTogether)
{
    m_status.setStatus(160, 1);
    std::atomic<bool> stop{false};
    std::atomic<long> progress{0};
    std::atomic<int> finished{0};
    constexpr int ROUNDS = 150;

    std::thread reader([&] {
        int i = 0;
        while (!stop.load())
        {
            const double h = (i++ % 100) * 0.001;
            m_tmc->parseAngleLine(atLine(h, 1.2, 0.0001, -0.0001).c_str());
            std::this_thread::yield();
        }
    });
    std::thread edm([&] {
        while (!stop.load())
        {
            TmcRequestT request;
            if (!m_tmc->takeRequest(request))
            {
                std::this_thread::yield();
                continue;
            }
            TmcSlotRecordT record;
            record.request = request;
            record.result.value = 10.0 + request.id % 7;
            m_tmc->deliverReply(record);
        }
    });
    std::vector<short> results[2];
    std::vector<std::thread> callers;
    for (int c = 0; c < 2; ++c)
    {
        callers.emplace_back([&, c] {
            for (int i = 0; i < ROUNDS; ++i)
            {
                results[c].push_back(m_tmc->measDist(TMC_MEASURE_PRG(14), true));
                short state = 0;
                m_tmc->getSensorState(state, c == 1);
                unsigned char raw[TMCMgrC::RAW_DATA_SIZE];
                m_tmc->getRawData(raw);
                TmcAngleRecordT angles;
                m_tmc->getAngles(angles);
                m_tmc->getHz();
                ++progress;
            }
            ++finished;
        });
    }
    // A waiter whose request was taken over by the other caller's may miss
    // the wake-up and wait out its 15 s: move the clock when nothing has
    // moved for 200 ms.
    while (finished.load() < 2)
    {
        const long last = progress.load();
        if (!eventually([&] { return progress.load() != last || finished.load() == 2; }, std::chrono::milliseconds(200)))
            m_clock.advance(15000);
    }
    for (auto& t : callers)
        t.join();
    stop = true;
    reader.join();
    edm.join();
    for (const auto& r : results)
    {
        ASSERT_EQ(r.size(), size_t(ROUNDS));
        for (short rc : r)
            EXPECT_TRUE(rc == 0 || rc == 6) << rc;
    }
    EXPECT_GT(m_values.get(31), 9.0);
}
} // namespace
