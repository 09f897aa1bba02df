#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/storage/ISConnectionC.h"
#include "support/ClockPumpC.h"
#include "support/Eventually.h"
#include "support/TempRootC.h"
#include "platform/ClockC.h"
#include "platform/DebugOutput.h"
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

// What an action does besides its rows follows the way its transaction
// ends: the after-commit work only when the rows stayed, the undo work
// (newest first) whenever they went, whichever statement or event ended it.
TEST(ISConnection, WorkWaitingOnATransactionFollowsHowItEnds)
{
    struct CaseT
    {
        const char* name;
        std::function<void(ISConnectionC&)> end;
        bool committed;
    };
    const CaseT cases[] = {
        {"COMMIT", [](ISConnectionC& c) { EXPECT_EQ(c.exec("COMMIT;"), 0); }, true},
        {"END", [](ISConnectionC& c) { EXPECT_EQ(c.exec("END"), 0); }, true},
        {"ROLLBACK", [](ISConnectionC& c) { EXPECT_EQ(c.exec("ROLLBACK;"), 0); }, false},
        // A COMMIT refused by a deferred constraint leaves the transaction
        // open: nothing is decided until the ROLLBACK.
        {"refused COMMIT, then ROLLBACK",
         [](ISConnectionC& c) {
             ASSERT_EQ(c.exec("INSERT INTO child VALUES(99);"), 0);
             EXPECT_NE(c.exec("COMMIT;"), 0);
             EXPECT_TRUE(c.isInTransaction());
             EXPECT_EQ(c.exec("ROLLBACK;"), 0);
         },
         false},
        // A statement whose failure ends the transaction.
        {"a write that rolls back",
         [](ISConnectionC& c) { EXPECT_NE(c.exec("INSERT INTO t VALUES(-1);"), 0); }, false},
        {"close", [](ISConnectionC& c) { c.close(); }, false},
    };
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.name);
        ISConnectionC c;
        ASSERT_TRUE(c.open(":memory:"));
        ASSERT_EQ(c.exec("PRAGMA foreign_keys=ON;"), 0);
        ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER ); CREATE TABLE parent ( id INTEGER PRIMARY KEY ); "
                         "CREATE TABLE child ( p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED ); "
                         "CREATE TRIGGER refuse BEFORE INSERT ON t WHEN NEW.i < 0 "
                         "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;"),
                  0);
        std::vector<std::string> ran;
        c.onRollback([&ran] { ran.push_back("undo before"); });
        c.afterCommit([&ran] { ran.push_back("at once"); });
        EXPECT_EQ(ran, std::vector<std::string>{"at once"}) << "no transaction: done at once, nothing to undo";
        ran.clear();

        ASSERT_EQ(c.exec("BEGIN;"), 0);
        ASSERT_EQ(c.exec("INSERT INTO t VALUES(1);"), 0);
        c.afterCommit([&ran] { ran.push_back("done 1"); });
        c.onRollback([&ran] { ran.push_back("undo 1"); });
        c.afterCommit([&ran] { ran.push_back("done 2"); });
        c.onRollback([&ran] { ran.push_back("undo 2"); });
        EXPECT_TRUE(ran.empty()) << "nothing runs while the transaction is open";
        k.end(c);
        EXPECT_FALSE(c.isInTransaction());
        EXPECT_EQ(ran, k.committed ? (std::vector<std::string>{"done 1", "done 2"})
                                   : (std::vector<std::string>{"undo 2", "undo 1"}));

        // Each transaction's work is its own: none of it runs again.
        ran.clear();
        if (c.isOpen())
        {
            ASSERT_EQ(c.exec("BEGIN;"), 0);
            c.afterCommit([&ran] { ran.push_back("next"); });
            ASSERT_EQ(c.exec("COMMIT;"), 0);
        }
        EXPECT_EQ(ran, c.isOpen() ? std::vector<std::string>{"next"} : std::vector<std::string>{});
    }
}

// A caller's transaction without changes ended for an attach and begun
// again is still the caller's: the work waiting on its commit waits on over
// the gap and follows the real end, once; work registered in the gap is
// done at once, as outside any transaction. A close in the gap ends it
// without its commit.
TEST(ISConnection, ASuspendedTransactionKeepsItsWaitingWorkOverTheGap)
{
    enum EndT
    {
        END_COMMIT,
        END_ROLLBACK,
        END_CLOSE_IN_GAP,
    };
    for (const EndT end : {END_COMMIT, END_ROLLBACK, END_CLOSE_IN_GAP})
    {
        SCOPED_TRACE(end);
        ISConnectionC c;
        ASSERT_TRUE(c.open(":memory:"));
        ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER );"), 0);
        EXPECT_NE(c.suspendTransaction(), 0) << "none open";
        std::vector<std::string> ran;
        ASSERT_EQ(c.exec("BEGIN;"), 0);
        c.afterCommit([&ran] { ran.push_back("done"); });
        c.onRollback([&ran] { ran.push_back("undone"); });
        ASSERT_EQ(c.suspendTransaction(), 0);
        EXPECT_FALSE(c.isInTransaction());
        EXPECT_TRUE(ran.empty()) << "the suspend's COMMIT is not the end";
        ASSERT_EQ(c.exec("ATTACH ':memory:' AS other;"), 0);
        c.afterCommit([&ran] { ran.push_back("gap"); });
        c.onRollback([&ran] { ran.push_back("gap undone"); });
        if (end == END_CLOSE_IN_GAP)
        {
            c.close();
            EXPECT_EQ(ran, (std::vector<std::string>{"gap", "undone"}));
            continue;
        }
        ASSERT_EQ(c.resumeTransaction(), 0);
        EXPECT_TRUE(c.isInTransaction());
        ASSERT_EQ(c.exec("INSERT INTO t VALUES (1);"), 0);
        EXPECT_EQ(ran, std::vector<std::string>{"gap"});
        ASSERT_EQ(c.exec(end == END_COMMIT ? "COMMIT;" : "ROLLBACK;"), 0);
        EXPECT_EQ(ran, (std::vector<std::string>{"gap", end == END_COMMIT ? "done" : "undone"}));
        // None of it runs again at the next transaction's end.
        ASSERT_EQ(c.exec("BEGIN; COMMIT;"), 0);
        EXPECT_EQ(ran.size(), 2u);
    }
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

// A change the file refuses (its journal cannot be made: a folder holds the
// name, which stops root as well) is traced each time and told on stderr
// once per cause, in SQLite's words; a statement the data refuses (a
// constraint) and a failed read are neither.
TEST(ISConnection, AChangeTheFileRefusesNamesItsCauseOnce)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    const std::string path = root.outside() + "/job.db";
    {
        ISConnectionC c;
        ASSERT_TRUE(c.open(path));
        ASSERT_EQ(c.exec("CREATE TABLE t ( a INTEGER UNIQUE ); INSERT INTO t VALUES (1);"), 0);
    }
    std::vector<std::string> lines;
    const bool traced = plat::isDebugOutputEnabled();
    plat::setDebugOutputEnabled(true);
    plat::setDebugSink([&lines](const std::string& line) { lines.push_back(line); });
    const auto count = [&lines](const char* text) {
        int n = 0;
        for (const std::string& line : lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    ISConnectionC c;
    ASSERT_TRUE(c.open(path));
    EXPECT_NE(c.exec("INSERT INTO t VALUES (1);"), 0); // the constraint
    EXPECT_NE(c.exec("SELECT * FROM nosuch;"), 0);
    EXPECT_EQ(count("job storage"), 0);

    std::filesystem::create_directories(path + "-journal");
    EXPECT_NE(c.exec("INSERT INTO t VALUES (2);"), 0);
    EXPECT_NE(c.exec("UPDATE t SET a = 3;"), 0);
    EXPECT_NE(c.exec("SELECT a FROM t;"), 0); // a read that fails is not a change
    plat::setDebugSink(nullptr);
    plat::setDebugOutputEnabled(traced);
    EXPECT_EQ(count("a change to the job storage failed: "), 2);
    ASSERT_EQ(count("Orla: warning: the job storage cannot store records: "), 1);
    for (const std::string& line : lines)
        if (line.find("Orla: warning:") != std::string::npos)
            EXPECT_EQ(line.find("full"), std::string::npos) << line;
}

// A query or row change is prepared once and run again with the new values;
// a parameter the new values leave out is NULL again, not the old value.
TEST(ISConnection, KeepsStatementsAndBindsEachRunAfresh)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER, s TEXT );"), 0);
    EXPECT_EQ(c.keptCount(), 0u);
    for (int i = 0; i < 5; ++i)
    {
        ISConnectionC::ValuesT values{ISBindValueT::ofInt(i), ISBindValueT::ofText("v" + std::to_string(i))};
        if (i == 3)
            values.pop_back();
        ASSERT_EQ(c.executeWith("INSERT INTO t VALUES( ?, ? );", values), 0);
    }
    EXPECT_EQ(c.keptCount(), 1u);

    const std::string select = "SELECT s FROM t WHERE i=?;";
    for (int i = 0; i < 5; ++i)
    {
        ISResultT r;
        ISConnectionC::ValuesT values{ISBindValueT::ofInt(i)};
        ASSERT_EQ(c.query(select, &values, r), 100) << i;
        EXPECT_EQ(r.isNull(0), i == 3) << i;
        if (i != 3)
        {
            EXPECT_EQ(std::string(r.getText(0)), "v" + std::to_string(i));
        }
    }
    // Without values the parameter is NULL: nothing matches.
    ISResultT none;
    EXPECT_EQ(c.query(select, nullptr, none), 0);
    EXPECT_EQ(c.keptCount(), 2u);

    // Several statements in one text run once each and are not kept.
    EXPECT_EQ(c.exec("UPDATE t SET s='x' WHERE i=0; UPDATE t SET s='y' WHERE i=1;"), 0);
    EXPECT_EQ(c.keptCount(), 2u);
    // A failing statement leaves nothing behind.
    EXPECT_EQ(c.exec("SELECT nothing FROM t;"), 1);
    EXPECT_EQ(c.keptCount(), 2u);
}

// At the limit each new text makes room by dropping only the idle kept
// statement used longest ago: the texts in use stay prepared, and one a
// holder stands on is never dropped under it.
TEST(ISConnection, AtTheLimitTheIdleStatementUsedLongestAgoMakesRoom)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER ); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2);"), 0);
    const auto text = [](size_t n) { return "SELECT i FROM t WHERE i>=1 OR " + std::to_string(n) + "=0 ORDER BY i;"; };
    const auto run = [&c](const std::string& sql) {
        ISResultT r;
        return c.query(sql, nullptr, r) == 100 ? r.getInt(0) : -1;
    };
    for (size_t n = 0; n < ISConnectionC::MAX_KEPT; ++n)
        ASSERT_EQ(run(text(n)), 1) << n;
    EXPECT_EQ(c.keptCount(), ISConnectionC::MAX_KEPT);
    // Text 0 used again: text 1 is now the one used longest ago.
    EXPECT_EQ(run(text(0)), 1);
    EXPECT_EQ(run(text(1000)), 1);
    EXPECT_EQ(c.keptCount(), ISConnectionC::MAX_KEPT);
    EXPECT_TRUE(c.isKept(text(0)));
    EXPECT_FALSE(c.isKept(text(1)));
    EXPECT_TRUE(c.isKept(text(2)));
    EXPECT_TRUE(c.isKept(text(1000)));

    // Text 2 is held while a whole limit of new texts comes in: every other
    // one goes, the held one stays, and its holder reads on.
    ISResultT held;
    ASSERT_EQ(c.query(text(2), nullptr, held), 100);
    EXPECT_EQ(held.getInt(0), 1);
    for (size_t n = 2000; n < 2000 + ISConnectionC::MAX_KEPT; ++n)
        ASSERT_EQ(run(text(n)), 1) << n;
    EXPECT_EQ(c.keptCount(), ISConnectionC::MAX_KEPT);
    EXPECT_TRUE(c.isKept(text(2)));
    EXPECT_FALSE(c.isKept(text(0)));
    EXPECT_FALSE(c.isKept(text(1000)));
    EXPECT_TRUE(c.isKept(text(2001)));
    EXPECT_EQ(held.next(), 100);
    EXPECT_EQ(held.getInt(0), 2);
    EXPECT_EQ(held.next(), 101);
    held.close();
    // A text dropped earlier is prepared again and runs as before.
    EXPECT_EQ(run(text(1)), 1);
    EXPECT_EQ(c.keptCount(), ISConnectionC::MAX_KEPT);
}

// A holder that stands on a kept statement has it to itself: the same text
// run meanwhile gets a statement of its own, and the rows of both stay apart.
TEST(ISConnection, AKeptStatementInUseIsNotHandedOutTwice)
{
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    ASSERT_EQ(c.exec("CREATE TABLE t ( i INTEGER ); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2); "
                     "INSERT INTO t VALUES(3);"),
              0);
    const std::string select = "SELECT i FROM t WHERE i>=? ORDER BY i;";
    ISConnectionC::ValuesT from1{ISBindValueT::ofInt(1)};
    ISConnectionC::ValuesT from2{ISBindValueT::ofInt(2)};
    ISResultT outer;
    ASSERT_EQ(c.query(select, &from1, outer), 100);
    EXPECT_EQ(outer.getInt(0), 1);
    {
        ISResultT inner;
        ASSERT_EQ(c.query(select, &from2, inner), 100);
        EXPECT_EQ(inner.getInt(0), 2);
        EXPECT_EQ(outer.next(), 100);
        EXPECT_EQ(outer.getInt(0), 2);
        EXPECT_EQ(inner.next(), 100);
        EXPECT_EQ(inner.getInt(0), 3);
    }
    EXPECT_EQ(outer.next(), 100);
    EXPECT_EQ(outer.getInt(0), 3);
    EXPECT_EQ(outer.next(), 101);
    outer.close();
    // Back in the connection, reset: it runs again from the start.
    ASSERT_EQ(c.query(select, &from2, outer), 100);
    EXPECT_EQ(outer.getInt(0), 2);
    EXPECT_EQ(c.keptCount(), 1u);
}

// A kept text naming an alias reads the file attached under it now: after a
// DETACH it fails as a fresh prepare would, and after the next ATTACH it
// reads the new file, so attaching and detaching keep the statements.
// Schema statements and closing drop them; a holder still standing on a
// dropped statement, even past the close, lets go safely.
TEST(ISConnection, KeptStatementsFollowTheAttachedFileAndSchemaAndCloseDropThem)
{
    TempRootC root;
    ASSERT_TRUE(root.valid());
    const std::string a = root.host("a.db");
    const std::string b = root.host("b.db");
    for (const auto& [file, value] : {std::pair{a, 1}, std::pair{b, 2}})
    {
        ISConnectionC build;
        ASSERT_TRUE(build.open(file));
        ASSERT_EQ(build.exec("CREATE TABLE t ( i INTEGER ); INSERT INTO t VALUES(" + std::to_string(value) + ");"), 0);
    }
    ISConnectionC c;
    ASSERT_TRUE(c.open(":memory:"));
    const auto attach = [&c](const std::string& file) {
        return c.executeWith("ATTACH ? AS ?",
                             ISConnectionC::ValuesT{ISBindValueT::ofText(file), ISBindValueT::ofText("_job01")});
    };
    const auto value = [&c]() {
        ISResultT r;
        return c.query("SELECT i FROM _job01.t;", nullptr, r) == 100 ? r.getInt(0) : -1;
    };
    ASSERT_EQ(attach(a), 0);
    EXPECT_EQ(value(), 1);
    EXPECT_EQ(c.keptCount(), 1u);
    ASSERT_EQ(c.exec("DETACH _job01"), 0);
    EXPECT_EQ(c.keptCount(), 1u);
    std::string error;
    {
        ISResultT r;
        EXPECT_EQ(c.query("SELECT i FROM _job01.t;", nullptr, r, &error), ISConnectionC::RC_ERROR);
    }
    EXPECT_EQ(error, "no such table: _job01.t");
    ASSERT_EQ(attach(b), 0);
    EXPECT_EQ(value(), 2);

    EXPECT_EQ(value(), 2);
    EXPECT_EQ(c.keptCount(), 1u);
    ASSERT_EQ(c.exec("CREATE TABLE _job01.u ( j INTEGER );"), 0);
    EXPECT_EQ(c.keptCount(), 0u);

    ISResultT held;
    ASSERT_EQ(c.query("SELECT i FROM _job01.t;", nullptr, held), 100);
    ASSERT_EQ(c.query("SELECT COUNT(*) FROM _job01.u;", nullptr, held), 100); // the first goes back
    EXPECT_EQ(c.keptCount(), 2u);
    c.close();
    EXPECT_EQ(c.keptCount(), 0u);
    EXPECT_EQ(held.getInt(0), 0); // still readable: the handle waits for it
    held.close();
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
        while (eventually([&] { return done || plat::detail::timedWaitCount() > baseline; }) && !done)
        {
            if (pauses == releaseAfter)
                release();
            clock.advance(ISConnectionC::BUSY_PAUSE_MS);
            ++pauses;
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
    // The commit runs beside this thread: caught while the waiter holds its
    // read lock it is busy too and waits on the clock that only this thread
    // moves.
    // The commit starts while the waiter sleeps and the clock stands still
    // until it is through (or sleeps too): moved at once, the clock woke the
    // waiter into the commit's way, and on a busy machine the two met at
    // every pause until the waiter gave up.
    std::thread committer;
    std::atomic<bool> committed{false};
    const int pauses = pauseUntilDone(done, 5, [&] {
        committer = std::thread([&] {
            holder.exec("COMMIT;");
            committed = true;
        });
        EXPECT_TRUE(eventually([&] { return committed || plat::detail::timedWaitCount() > baseline + 1; }));
    });
    first.join();
    if (committer.joinable())
        committer.join();
    EXPECT_EQ(rc, ISConnectionC::RC_OK);
    // At least one pause after the release; the commit may find the waiter's
    // read lock and pause too, so there is no upper bound.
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

// A statement that gives up on a busy file names the attached files it
// waited for: the ones its text names; for a COMMIT, once its transaction
// is rolled back, the files it wrote that another connection holds (all of
// them when that one let go before); the main database and a file not in
// the way never.
TEST(ISConnection, AStatementThatGivesUpBusyNamesTheAttachedFilesItWaitedFor)
{
    char folder[] = "/tmp/orla-busy-files-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    ISConnectionC c;
    ASSERT_TRUE(c.open(dir + "/main.db"));
    for (const char* alias : {"_job01", "_job1", "_job02"})
    {
        const std::string file = dir + "/" + alias + ".db";
        ASSERT_EQ(c.exec("ATTACH '" + file + "' AS " + alias + ";"), ISConnectionC::RC_OK);
        ASSERT_EQ(c.exec(std::string("CREATE TABLE ") + alias + ".t ( v INTEGER );"), ISConnectionC::RC_OK);
    }
    c.setBusyRetries(0);
    struct CaseT
    {
        const char* what;
        const char* held;   // the file another connection holds
        const char* lock;   // how
        const char* sql;    // run here
        std::vector<std::string> named;
        bool letGoFirst = false; // the holder lets go before the rollback
    };
    const CaseT cases[] = {
        {"a write to the held file", "_job1", "BEGIN EXCLUSIVE;", "INSERT INTO _job1.t VALUES ( 1 );", {"_job1"}},
        {"a read of it", "_job01", "BEGIN EXCLUSIVE;", "SELECT v FROM _job01.t;", {"_job01"}},
        {"a write to another file goes through", "_job01", "BEGIN EXCLUSIVE;", "INSERT INTO _job02.t VALUES ( 1 );",
         {}},
        {"a commit a reader stops: the held one of the files it writes", "_job02", "BEGIN; SELECT COUNT(*) FROM t;",
         "BEGIN; INSERT INTO _job01.t VALUES ( 2 ); INSERT INTO _job02.t VALUES ( 2 ); COMMIT;", {"_job02"}},
        {"the same, the other one held", "_job01", "BEGIN; SELECT COUNT(*) FROM t;",
         "BEGIN; INSERT INTO _job01.t VALUES ( 2 ); INSERT INTO _job02.t VALUES ( 2 ); COMMIT;", {"_job01"}},
        {"the reader let go before the rollback: no telling which, both", "_job02", "BEGIN; SELECT COUNT(*) FROM t;",
         "BEGIN; INSERT INTO _job01.t VALUES ( 2 ); INSERT INTO _job02.t VALUES ( 2 ); COMMIT;", {"_job01", "_job02"},
         true},
    };
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.what);
        c.clearBusyFiles();
        ISConnectionC holder;
        ASSERT_TRUE(holder.open(dir + "/" + k.held + ".db"));
        ASSERT_NE(holder.exec(k.lock), ISConnectionC::RC_ERROR);
        const int rc = c.exec(k.sql);
        EXPECT_EQ(rc == ISConnectionC::RC_BUSY, !k.named.empty()) << rc;
        if (k.letGoFirst)
            holder.close();
        if (c.isInTransaction())
            c.exec("ROLLBACK;");
        std::vector<std::string> expected;
        for (const std::string& alias : k.named)
            expected.push_back(dir + "/" + alias + ".db");
        std::vector<std::string> named = c.getBusyFiles();
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, expected);
        holder.close();
    }
    c.close();
    std::filesystem::remove_all(folder);
}

// One action waits for a held file once: after a statement gave up on it,
// the next statement that waits for it gives up at once, one waiting for
// another file still waits in full, and once the file is forgotten (the
// user told) its statements wait in full again.
TEST(ISConnection, AFileAStatementGaveUpOnIsWaitedForOnceUntilForgotten)
{
    char folder[] = "/tmp/orla-busy-once-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    ISConnectionC c;
    ASSERT_TRUE(c.open(dir + "/main.db"));
    for (const char* alias : {"_job01", "_job02"})
    {
        ASSERT_EQ(c.exec("ATTACH '" + dir + "/" + alias + ".db' AS " + alias + ";"), ISConnectionC::RC_OK);
        ASSERT_EQ(c.exec(std::string("CREATE TABLE ") + alias + ".t ( v INTEGER );"), ISConnectionC::RC_OK);
    }
    constexpr int RETRIES = 3;
    c.setBusyRetries(RETRIES);
    ISConnectionC first;
    ISConnectionC second;
    ASSERT_TRUE(first.open(dir + "/_job01.db"));
    ASSERT_TRUE(second.open(dir + "/_job02.db"));
    ASSERT_EQ(first.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    ASSERT_EQ(second.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
    plat::ManualClockC clock;
    plat::ClockC::install(&clock);
    uint64_t waited = 0;
    {
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        const auto waitOf = [&](const char* sql) {
            const uint64_t before = pump.advanced();
            EXPECT_EQ(c.exec(sql), ISConnectionC::RC_BUSY) << sql;
            return pump.advanced() - before;
        };
        const uint64_t full = RETRIES * ISConnectionC::BUSY_PAUSE_MS;
        EXPECT_GE(waitOf("INSERT INTO _job01.t VALUES ( 1 );"), full);
        EXPECT_EQ(waitOf("SELECT v FROM _job01.t;"), 0u) << "the same file again";
        EXPECT_GE(waitOf("SELECT v FROM _job02.t;"), full) << "another file";
        EXPECT_TRUE(c.forgetBusyFiles([&dir](const std::string& f) { return f == dir + "/_job01.db"; }));
        EXPECT_FALSE(c.forgetBusyFiles([&dir](const std::string& f) { return f == dir + "/_job01.db"; }));
        EXPECT_GE(waitOf("SELECT v FROM _job01.t;"), full) << "forgotten: waited for again";
        EXPECT_EQ(waitOf("SELECT v FROM _job02.t;"), 0u);
        waited = pump.advanced();
    }
    plat::ClockC::install(nullptr);
    EXPECT_LT(waited, 4 * RETRIES * ISConnectionC::BUSY_PAUSE_MS);
    first.close();
    second.close();
    c.close();
    std::filesystem::remove_all(folder);
}

} // namespace

// A statement that fails for a cause of the file (here another program
// holds it) is counted; one that finds nothing, names a table that is not
// there or breaks a constraint is not: only the count tells a lookup that
// could not read from one that found nothing.
TEST(ISConnection, OnlyStatementsTheFileFailsAreCountedAsFileFailures)
{
    char folder[] = "/tmp/orla-file-failures-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    ISConnectionC c;
    ASSERT_TRUE(c.open(dir + "/main.db"));
    ASSERT_EQ(c.exec("ATTACH '" + dir + "/_job01.db' AS _job01;"), ISConnectionC::RC_OK);
    ASSERT_EQ(c.exec("CREATE TABLE _job01.t ( v INTEGER PRIMARY KEY );"), ISConnectionC::RC_OK);
    ASSERT_EQ(c.exec("INSERT INTO _job01.t VALUES ( 1 );"), ISConnectionC::RC_OK);
    c.setBusyRetries(0);
    struct CaseT
    {
        const char* what;
        bool held;
        const char* sql;
        int rc;
        bool counted;
    };
    const CaseT cases[] = {
        {"a row that is not there", false, "SELECT v FROM _job01.t WHERE v = 2;", ISConnectionC::RC_OK, false},
        {"a row that is there", false, "SELECT v FROM _job01.t WHERE v = 1;", ISConnectionC::RC_ROW, false},
        {"a table that is not there", false, "SELECT v FROM _job01.none;", ISConnectionC::RC_ERROR, false},
        {"a broken constraint", false, "INSERT INTO _job01.t VALUES ( 1 );", 19, false},
        {"a read of the held file", true, "SELECT v FROM _job01.t WHERE v = 2;", ISConnectionC::RC_BUSY, true},
        {"a write to it", true, "INSERT INTO _job01.t VALUES ( 3 );", ISConnectionC::RC_BUSY, true},
    };
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.what);
        c.clearBusyFiles();
        ISConnectionC holder;
        if (k.held)
        {
            ASSERT_TRUE(holder.open(dir + "/_job01.db"));
            ASSERT_EQ(holder.exec("BEGIN EXCLUSIVE;"), ISConnectionC::RC_OK);
        }
        const std::uint64_t before = c.getFileFailures();
        ISResultT rows;
        EXPECT_EQ(c.query(k.sql, nullptr, rows), k.rc);
        rows.close();
        EXPECT_EQ(c.getFileFailures() - before, k.counted ? 1u : 0u);
        holder.close();
    }
    c.close();
    std::filesystem::remove_all(folder);
}
