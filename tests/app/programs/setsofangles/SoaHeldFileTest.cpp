// The sets-of-angles look-ups that decide what goes, with the job's file
// held by another program (Python's sqlite3 in BEGIN EXCLUSIVE) that lets go
// right after the look-up gave up: a station's records deleted, a cycle's
// stored results deleted, the checks' marks on the stored pointings and the
// tolerance code replaced.
// Each fails, says so (box 6745 naming the job) and leaves the job's rows
// (read by sqlite3) and the run as they were, even though the write that
// would follow meets a free file; let go, the same action acts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "SoaFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/programs/traverse/setsofangles/SoaJobRecords.h"
#include "app/programs/traverse/setsofangles/SoaMeasureDlgC.h"
#include "app/programs/traverse/setsofangles/SoaStoredRecords.h"
#include "app/programs/traverse/setsofangles/SoaToleranceSet.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "support/LetGoVfs.h"
#include "support/LockHolderC.h"
#include "support/SqliteRows.h"

namespace
{
using namespace soatest;

class SoaHeldFileTest : public SoaFixture
{
protected:
    void SetUp() override
    {
        letgovfs::install();
        SoaFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The wait for a held file gives up at once: what is tested is what
        // the give-up leaves.
        m_retries = FSStorageC::getInstance()->getConnection().setBusyRetries(0);
        storeStation("S1", 1.5, 2, 3, 1);
        storeTarget("S1", "T1", 1.6, 1);
        storeTarget("S1", "T2", 1.6, 2);
        SoaLimitsT limits;
        for (double& v : limits.values)
            v = 5.0;
        limits.values[SoaLimitsT::SD_DIF] = 0.01;
        limits.values[SoaLimitsT::SD_DIF_C] = 0.01;
        work().setLimits(limits);
        work().setStation(fix("S1"));
        work().setTargetCount(2);
        work().setCycleCount(3);
        work().setClosureMode(1);
        work().setTargetsSet(true);
    }
    void TearDown() override
    {
        FSStorageC::getInstance()->getConnection().setBusyRetries(m_retries);
        SoaFixture::TearDown();
        letgovfs::uninstall();
    }
    // Three stored cycles, target 2's direction off in cycle 2; cycle 2's
    // pointings of target T2 stored unmarked.
    void storeRun()
    {
        for (int c = 1; c <= 3; ++c)
        {
            storeCycle("S1", 1, c, 0.0, 0.01, 40.0);
            storeCycle("S1", 2, c, 1.0 + (c == 2 ? arcsec(30.0) : 0.0), 0.02, 60.0);
        }
        for (int face = 0; face < 2; ++face)
        {
            FSSoaMeasC m;
            std::strcpy(m.m_id1, "S1");
            std::strcpy(m.m_id2, "T2");
            m.m_set = 2;
            m.m_number2 = static_cast<std::int16_t>(face);
            m.m_number3 = 0;
            m.m_angle1 = m.m_angle2 = 1.0;
            m.m_value5 = m.m_value6 = 60.0;
            ASSERT_TRUE(soaWritePointing(fix(job().c_str()), m));
        }
        for (int c = 1; c <= 3; ++c)
            work().setCyclePending(c, 0);
    }
    std::string fileOf(const std::string& jobName, int content) const
    {
        return m_root.host("Internal Memory/DB/" + ISDatabaseC::makeFileName(jobName, content));
    }
    // The action under a hold that the holder lets go of right after the
    // look-up gave up: its answer; the boxes shown are noted.
    bool underHold(const std::string& file, int keys, const std::function<bool()>& act)
    {
        const std::string folder = m_root.host("holder");
        std::filesystem::create_directories(folder);
        LockHolderC holder(file, "exclusive", folder);
        EXPECT_TRUE(holder.holds()) << holder.answer();
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        const std::uint64_t giveUps = connection.getBusyGiveUps();
        letgovfs::arm(std::filesystem::path(file).filename().string(),
                      [&] { return connection.getBusyGiveUps() > giveUps; }, [&] { holder.release(); });
        for (int k = 0; k < keys; ++k)
            pushKey(KEY_SOFT1);
        const bool acted = act();
        letgovfs::disarm();
        holder.release();
        return acted;
    }
    // A station's records of the kind deleted as the station and target
    // dialogs do: in a transaction that a failed delete rolls back.
    static bool inOwnTransaction(std::uint8_t type)
    {
        FSStorageC* storage = FSStorageC::getInstance();
        const bool own = storage->transaction(FSStorageC::TRANSACTION_BEGIN);
        const bool deleted = soaDeleteStationRecords(fix("S1"), type);
        if (own)
            storage->transaction(deleted ? FSStorageC::TRANSACTION_COMMIT : FSStorageC::TRANSACTION_ROLLBACK);
        return deleted;
    }
    std::vector<int> shownSince(std::size_t before) const
    {
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    static int markedPointings()
    {
        int marked = 0;
        for (const FSSoaMeasC& m : stored<FSSoaMeasIteratorC, FSSoaMeasC>())
            marked += m.m_number3 == 1 && m.m_set == 2 && std::string(m.m_id2) == "T2" ? 1 : 0;
        return marked;
    }

    int m_retries = 0;
};

TEST_F(SoaHeldFileTest, EachDeleteWhoseLookUpCannotReadChangesNothingAndActsOnceLetGo)
{
    ASSERT_NO_FATAL_FAILURE(storeRun());
    ASSERT_TRUE(storeSoaToleranceSet(work().getLimits()));
    ASSERT_EQ(soaCodes().size(), 1u);
    const std::string points = fileOf(job(), FS_CONTENT_FIXPOINT);
    const std::string codes = fileOf(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
    SoaMeasureDlgC dialog(nullptr);
    struct CaseT
    {
        const char* what;
        const std::string& file;
        // The box it shows (6745, naming the job for its file); 0: none,
        // the caller's.
        int box;
        bool namesJob;
        std::function<bool()> act;
        // What the job holds once the action took.
        std::function<bool()> took;
    };
    const CaseT cases[] = {
        {"a station's cycle results", points, 0, false, [] { return inOwnTransaction(FS_ITEM_SOA_CYCLE_RESULT); },
         [] { return cycleResults().empty(); }},
        {"a station's targets", points, 0, false, [] { return inOwnTransaction(FS_ITEM_SOA_TARGET); },
         [] { return targets().empty(); }},
        {"one cycle's stored results", points, 6745, true, [&] { return dialog.deleteStoredCycleResults(2); },
         [] {
             for (const FSSoaResultForCycleC& r : cycleResults())
                 if (r.m_cycle == 2)
                     return false;
             return true;
         }},
        {"the tolerance code replaced", codes, 6745, false, [this] { return storeSoaToleranceSet(work().getLimits()); },
         [] { return soaCodes().size() == 1u; }},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> rowsBefore = sqliteRows(c.file);
        ASSERT_FALSE(rowsBefore.empty());
        const std::size_t shownBefore = m_factory.shown.size();
        EXPECT_FALSE(underHold(c.file, c.box != 0 ? 1 : 0, c.act));
        EXPECT_EQ(shownSince(shownBefore), c.box != 0 ? std::vector<int>{c.box} : std::vector<int>{});
        if (c.namesJob && m_factory.lines.size() > shownBefore)
        {
            std::vector<std::string> lines;
            for (const std::string& line : m_factory.lines[shownBefore])
                if (line != "" && line != " ")
                    lines.push_back(line);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), job());
        }
        EXPECT_TRUE(drainPending().empty());
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(c.file), rowsBefore);
        EXPECT_EQ(soaCodes().size(), 1u);

        // Let go: the same action takes its records once.
        EXPECT_TRUE(c.act());
        EXPECT_TRUE(c.took());
        EXPECT_EQ(soaCodes().size(), 1u);
    }
}

// The checks' marks: a pointing list that could not be read marks nothing
// and says so; let go, the target's two pointings of the cycle are marked.
TEST_F(SoaHeldFileTest, MarksWhosePointingsCannotBeReadWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(storeRun());
    const std::string points = fileOf(job(), FS_CONTENT_FIXPOINT);
    const std::vector<std::string> rowsBefore = sqliteRows(points);
    {
        SoaMeasureDlgC dialog(nullptr);
        const std::size_t shownBefore = m_factory.shown.size();
        underHold(points, 1, [&] {
            dialog.markStoredMeasurements(fix("S1"), 2, 2);
            return true;
        });
        EXPECT_EQ(shownSince(shownBefore), std::vector<int>{6745});
        EXPECT_TRUE(drainPending().empty());
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(sqliteRows(points), rowsBefore);
        EXPECT_EQ(markedPointings(), 0);
    }
    SoaMeasureDlgC dialog(nullptr);
    dialog.markStoredMeasurements(fix("S1"), 2, 2);
    EXPECT_EQ(markedPointings(), 2);
    EXPECT_EQ(sqliteRows(points).size(), rowsBefore.size());
}

// The redo question of a start with no cycle left, answered yes while
// another program holds the job's file (taken as the question shows): the
// cycle's stored pointings or results cannot be read, so the redo does not
// begin, even when the holder lets go right after the first read gave up. Box
// 6745 names the job, the job's rows stay, and the run (cycle, position,
// face, redo list and marks) and the cycle shown stay as the question found
// them. Let go, the next start asks again and the same answer redoes the
// cycle once.
TEST_F(SoaHeldFileTest, ARedoWhoseCycleCannotBeReadDoesNotBeginAndBeginsOnceLetGo)
{
    ASSERT_NO_FATAL_FAILURE(storeRun());
    ASSERT_EQ(devSetStatus(122, 0), 0);
    const std::string points = fileOf(job(), FS_CONTENT_FIXPOINT);
    struct RunT
    {
        int cycle, pointing, face, redoCount, redoCycle, shownCycle;
        bool redoMode, checkFailed;
        std::vector<int> marks;
        bool operator==(const RunT&) const = default;
    };
    SoaMeasureDlgC* asked = nullptr;
    auto run = [&] {
        RunT r{work().getCurrentCycle(), work().getCurrentPointing(), work().getFace(), work().getRedoCount(),
               work().getRedoCycle(0), asked->getShownCycle(), work().isRedoMode(), work().isCycleCheckFailed(), {}};
        for (int p = 1; p <= 4; ++p)
            r.marks.push_back(work().getPointing(p).m_number3);
        return r;
    };
    std::vector<std::string> rowsAsked;
    RunT runAsked{};
    const std::string folder = m_root.host("holder");
    std::filesystem::create_directories(folder);
    // Held throughout, or let go right after the first look-up gave up (the
    // cycle's pointings read for the redo): the delete that follows would
    // meet a free file.
    for (const bool letGoAfterRead : {false, true})
    {
        SCOPED_TRACE(letGoAfterRead ? "let go after the first read" : "held throughout");
        std::unique_ptr<LockHolderC> holder;
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        m_factory.onShow = [&](int id) {
            if (id != 31675 || holder != nullptr)
                return;
            rowsAsked = sqliteRows(points);
            runAsked = run();
            holder = std::make_unique<LockHolderC>(points, "exclusive", folder);
            if (!letGoAfterRead)
                return;
            const std::uint64_t giveUps = connection.getBusyGiveUps();
            letgovfs::arm(std::filesystem::path(points).filename().string(),
                          [&connection, giveUps] { return connection.getBusyGiveUps() > giveUps; },
                          [&holder] { holder->release(); });
        };
        const std::size_t shownBefore = m_factory.shown.size();
        work().setStarted(false);
        SoaMeasureDlgC dialog(nullptr);
        asked = &dialog;
        // The pairs box, the redo question (yes), box 6745; the face I a
        // redo begun would wait for is left unused.
        pushKey(KEY_SOFT1);
        pushKey(KEY_SOFT1);
        pushKey(KEY_SOFT1);
        push(new MeasurementEvtC());
        dialog.activate();
        letgovfs::disarm();
        m_factory.onShow = nullptr;
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->holds()) << holder->answer();
        const std::vector<int> shown = shownSince(shownBefore);
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(std::vector<int>(shown.end() - 2, shown.end()), (std::vector<int>{31675, 6745}));
        std::vector<std::string> lines;
        for (const std::string& line : m_factory.lines.back())
            if (line != "" && line != " ")
                lines.push_back(line);
        EXPECT_EQ(lines.empty() ? std::string() : lines.front(), job());
        EXPECT_EQ(drainPending(), std::vector<std::int32_t>{-static_cast<std::int32_t>(UI_EVENT_MEASUREMENT)});
        EXPECT_FALSE(inTransaction());
        EXPECT_TRUE(run() == runAsked);
        EXPECT_FALSE(work().isRedoMode());
        EXPECT_EQ(runAsked.redoCount, 1);
        holder->release();
        EXPECT_EQ(sqliteRows(points), rowsAsked);
        FSStorageC::getInstance()->endUserAction();
    }
    ASSERT_FALSE(rowsAsked.empty());

    // Let go: the next start asks again, and yes redoes cycle 2 once.
    work().setStarted(false);
    SoaMeasureDlgC dialog(nullptr);
    asked = &dialog;
    const std::size_t shownLetGo = m_factory.shown.size();
    pushKey(KEY_SOFT1);
    pushKey(KEY_SOFT1);
    push(new MeasurementEvtC());
    dialog.activate();
    EXPECT_TRUE(drainPending().empty());
    const std::vector<int> shown = shownSince(shownLetGo);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 31675), 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 6745), 0);
    EXPECT_TRUE(work().isRedoMode());
    EXPECT_EQ(work().getCurrentCycle(), 2);
    EXPECT_EQ(dialog.getShownCycle(), 2);
    std::vector<int> cycles;
    for (const FSSoaResultForCycleC& r : cycleResults())
        cycles.push_back(r.m_cycle);
    std::sort(cycles.begin(), cycles.end());
    EXPECT_EQ(cycles, (std::vector<int>{1, 1, 3, 3}));
    // Only cycle 2's two results went.
    EXPECT_EQ(sqliteRows(points).size() + 2, rowsAsked.size());
}

} // namespace
