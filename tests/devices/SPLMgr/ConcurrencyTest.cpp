/*
 * Three writer threads, two readers and two savers work on both pools together, and the savers
 * count each failed save. When the writers are done the rest are stopped, a last save is made, and
 * both pools are loaded afresh to see that each writer's final numbers are there.
 */
#include "PoolFixture.h"

#include <atomic>
#include <thread>

// Readers, writers and backups of both pools from several threads at once;
// run under ThreadSanitizer this shows races and lock-order problems.
TEST_F(PoolFixture, ConcurrentReadsWritesAndBackups)
{
    CPLMgr* cpl = CPLMgr::getInstance();
    SPLMgrC* spl = SPLMgrC::getInstance();
    ASSERT_EQ(cpl->init(), 1);
    ASSERT_TRUE(spl->init());
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Writer w has status 312 + w, value 1200 + w and text 1100 + w to itself, so its last write,
    // i = 399, is what must remain.
    for (int w = 0; w < 3; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < 400; ++i)
            {
                if (cpl->setStatus(uint16_t(312 + w), short(i)) != 0)
                    ++failures;
                spl->setSysValue(uint16_t(1200 + w), i, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
                spl->setSysAscii(uint16_t(1100 + w), std::to_string(i).c_str(), SPLMgrIC::CALLER_INSIDE);
                // All three writers share value 4000. Its final number depends on scheduling, so
                // it is not checked below.
                spl->setSysValue(4000, i, false, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
            }
        });
    for (int r = 0; r < 2; ++r)
        threads.emplace_back([&] {
            while (!stop)
            {
                short v;
                double d, s;
                char text[18];
                unsigned short max;
                bool a, b, c;
                // These ids belong to writer 1, so reads and writes meet on the same entries; the
                // results are ignored because any moment's value will do.
                cpl->getStatus(313, v);
                cpl->getStatusInfo(313, max, a, b, c);
                spl->getSysValue(1201, d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
                spl->getSysAscii(1101, text, SPLMgrIC::CALLER_INSIDE);
            }
        });
    for (int b = 0; b < 2; ++b)
        threads.emplace_back([&] {
            while (!stop)
            {
                if (cpl->saveToFile() != 0 || spl->saveToFile() != 0)
                    ++failures;
            }
        });
    // The writers were started first and hold slots 0 to 2. They must end before stop is set, and
    // the other threads can be joined only after it, since they loop until then.
    for (int i = 0; i < 3; ++i)
        threads[size_t(i)].join();
    stop = true;
    for (size_t i = 3; i < threads.size(); ++i)
        threads[i].join();
    EXPECT_EQ(failures, 0);

    // The last values reach the files.
    ASSERT_EQ(cpl->saveToFile(), 0);
    ASSERT_EQ(spl->saveToFile(), 0);
    destroyAll();
    ASSERT_EQ(CPLMgr::getInstance()->init(), 1);
    ASSERT_TRUE(SPLMgrC::getInstance()->init());
    for (int w = 0; w < 3; ++w)
    {
        short v = 0;
        CPLMgr::getInstance()->getStatus(uint16_t(312 + w), v);
        EXPECT_EQ(v, 399);
        double d = 0, s = 0;
        SPLMgrC::getInstance()->getSysValue(uint16_t(1200 + w), d, s, SPLMgrIC::CALLER_INSIDE, VALUE_CURRENT);
        EXPECT_EQ(s, 399);
    }
}
