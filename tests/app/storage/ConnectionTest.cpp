#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/storage/ISConnectionC.h"
#include "platform/ClockC.h"
#include "platform/ManualClockC.h"
#include "platform/Wait.h"

namespace
{

struct ExecCaseT
{
    const char* sql;
    int rc;
    const char* error; // nullptr: not checked
};

TEST(ISConnection, ExecuteAnswersSqliteCodes)
{
    ISConnectionC closed;
    std::string error;
    EXPECT_EQ(closed.exec("SELECT 1;", &error), 1);
    EXPECT_EQ(error, "Database not open");

    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE fs_main ( a INTEGER, b TEXT );"), 0);
    const ExecCaseT cases[] = {
        {"", 1, "Empty SQL Statement"},
        {"SELECT name FROM main.sqlite_master WHERE type='table' AND name='fs_main';", 100, nullptr},
        {"SELECT name FROM main.sqlite_master WHERE type='table' AND name='fs_none';", 0, nullptr},
        {"BEGIN; UPDATE fs_main SET a=1; COMMIT;", 0, nullptr},
        {"   ;  ", 0, nullptr},
        {"SELEC nothing", 1, nullptr},
        {"INSERT INTO nosuch VALUES(1);", 1, "no such table: nosuch"},
    };
    for (const ExecCaseT& k : cases)
    {
        error.clear();
        EXPECT_EQ(c.exec(k.sql, &error), k.rc) << k.sql;
        if (k.error != nullptr)
        {
            EXPECT_EQ(error, k.error) << k.sql;
        }
    }
    EXPECT_FALSE(c.isInTransaction());
}

TEST(ISConnection, BindsValuesInOrderAndHandsTheRowOver)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER, d REAL, s TEXT, b BLOB, n INTEGER );"), 0);
    const unsigned char blob[] = {0, 1, 2, 0xFF};
    ISBindValueT none;
    ISConnectionC::ValuesT values{ISBindValueT::ofInt(-7), ISBindValueT::ofDouble(2.5),
                                  ISBindValueT::ofText("it's"), ISBindValueT::ofBlob(blob, 4), none};
    ASSERT_EQ(c.executeWith("INSERT INTO t VALUES( ?, ?, ?, ?, ? );", values), 0);
    EXPECT_EQ(c.lastInsertRowId(), 1);

    ISResultT r;
    ASSERT_EQ(c.query("SELECT i, d, s, b, n FROM t;", nullptr, r), 100);
    EXPECT_EQ(r.getInt(0), -7);
    EXPECT_EQ(r.getDouble(1), 2.5);
    EXPECT_STREQ(r.getText(2), "it's");
    ASSERT_EQ(r.getBlobLength(3), 4);
    EXPECT_EQ(0, memcmp(r.getBlob(3), blob, 4));
    EXPECT_TRUE(r.isNull(4)); // a value of kind 0 leaves its parameter unbound
    EXPECT_EQ(r.next(), 101);
}

TEST(ISConnection, TracksWhetherTheOpenTransactionHasChanges)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER );"), 0);
    ASSERT_EQ(c.exec("BEGIN;"), 0);
    EXPECT_TRUE(c.isInTransaction());
    EXPECT_FALSE(c.transactionHasChanges());
    ASSERT_EQ(c.exec("INSERT INTO t VALUES(1);"), 0);
    EXPECT_TRUE(c.transactionHasChanges());
    ASSERT_EQ(c.exec("ROLLBACK;"), 0);
    EXPECT_FALSE(c.transactionHasChanges());
}

TEST(ISConnection, OpenRefusesAnEmptyPathAndAFolder)
{
    ISConnectionC c;
    std::string error;
    EXPECT_FALSE(c.open("", &error));
    EXPECT_FALSE(c.isOpen());
    EXPECT_FALSE(c.open("/proc/nonexistent-folder/x.db", &error));
    EXPECT_FALSE(error.empty());
}

// A statement that finds the file locked by another connection is retried
// after a pause on the platform clock: it goes through once the lock is
// gone, and gives up busy after its retries. Run on the manual clock, so the
// 20 s of pauses take no real time.
TEST(ISConnection, BusyStatementsAreRetriedOnThePlatformClock)
{
    char folder[] = "/tmp/orla-busy-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/busy.db";
    ISConnectionC holder;
    ISConnectionC waiter;
    ASSERT_TRUE(holder.open(file));
    ASSERT_TRUE(waiter.open(file));
    ASSERT_EQ(holder.exec("CREATE TABLE t ( v INTEGER );"), ISConnectionC::RC_OK);
    ASSERT_EQ(waiter.exec("SELECT COUNT(*) FROM t;"), ISConnectionC::RC_ROW); // schema known

    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    const uint32_t baseline = plat::detail::timedWaitCount();
    // Moves the clock by one pause each time the waiter sleeps, until it is
    // done; answers how many pauses that took.
    auto pauseUntilDone = [&](std::atomic<bool>& done, int releaseAfter, const std::function<void()>& release) {
        int pauses = 0;
        for (int spins = 0; !done && spins < 200000; ++spins)
        {
            if (plat::detail::timedWaitCount() > baseline)
            {
                if (pauses == releaseAfter)
                    release();
                clock.advance(ISConnectionC::BUSY_PAUSE_MS);
                ++pauses;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return pauses;
    };

    // Released after five pauses: the insert goes through.
    ASSERT_EQ(holder.exec("BEGIN IMMEDIATE;"), ISConnectionC::RC_OK);
    std::atomic<bool> done{false};
    int rc = -1;
    std::thread first([&] {
        rc = waiter.exec("INSERT INTO t VALUES ( 1 );");
        done = true;
    });
    const int pauses = pauseUntilDone(done, 5, [&] { holder.exec("COMMIT;"); });
    first.join();
    EXPECT_EQ(rc, ISConnectionC::RC_OK);
    // At least one pause after the release; under load an advance may come
    // before the woken waiter is counted out, so there is no upper bound.
    EXPECT_GE(pauses, 6);
    ISResultT count;
    ASSERT_EQ(holder.query("SELECT COUNT(*) FROM t;", nullptr, count), ISConnectionC::RC_ROW);
    EXPECT_EQ(count.getInt(0), 1);

    // Never released: busy after the retries, with nothing written.
    ASSERT_EQ(holder.exec("BEGIN IMMEDIATE;"), ISConnectionC::RC_OK);
    done = false;
    std::string error;
    std::thread second([&] {
        rc = waiter.exec("INSERT INTO t VALUES ( 2 );", &error);
        done = true;
    });
    const int all = pauseUntilDone(done, -1, [] {});
    second.join();
    EXPECT_EQ(rc, ISConnectionC::RC_BUSY);
    EXPECT_FALSE(error.empty());
    EXPECT_GE(all, ISConnectionC::BUSY_RETRIES);
    EXPECT_EQ(holder.exec("COMMIT;"), ISConnectionC::RC_OK);
    ASSERT_EQ(holder.query("SELECT COUNT(*) FROM t;", nullptr, count), ISConnectionC::RC_ROW);
    EXPECT_EQ(count.getInt(0), 1);

    plat::ClockC::install(nullptr);
    holder.close();
    waiter.close();
    std::filesystem::remove_all(folder);
}

} // namespace
