// A COGO record cut short: the task's entry, its computed point (a fixed
// point, replacing an old one when the operator agreed) and its result are
// one write. A child process records the task and is killed right after
// the n-th file SQLite opens, syncs or deletes for it (tests/support/KillingVfs.h),
// for every n until the record runs to its end: after the restart the job
// holds all three records or none of them (the old point then as it was),
// and every job file passes SQLite's integrity check.
#include "CogoFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/KillingVfs.h"
#include "app/framework/KeyCodes.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace cogotest;

constexpr double KILL_OLD_EAST = 1.0;

class CogoKillTest : public CogoFixture
{
protected:
    // A bearing-bearing intersection at 50/50 whose result point takes id.
    void bearingBearing(const char* id)
    {
        COGOApplC& a = *m_app;
        a.m_task = COGO_TASK_BEARING_BEARING;
        a.m_pointId1.assignNarrow("A1");
        a.m_pointId2.assignNarrow("B2");
        a.m_point1 = at(0.0, 0.0);
        a.m_point2 = at(100.0, 0.0);
        a.m_bearing1 = M_PI / 4;
        a.m_bearing2 = 7 * M_PI / 4;
        a.m_point3 = at(50.0, 50.0);
        a.m_resultPointId1.assignNarrow(id);
    }
    struct StateT
    {
        int entries;
        int results;
        // The fixed points of the id and the easting of the first.
        int points;
        double east;
    };
    static StateT stateOf(const char* id)
    {
        StateT s{count(FS_ITEM_COGO_BEARING_BEARING_ENTRY), count(FS_ITEM_COGO_POINT_RESULT), 0, -1.0};
        for (const FSFixedPointC& p : fixedPoints())
            if (std::string(p.getPointId()) == id && s.points++ == 0)
                s.east = p.getEasting();
        return s;
    }
    // Every job file sound, its count table agreeing with its rows.
    void expectSoundJobFiles()
    {
        FSStorageC::destroyInstance();
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("job-", 0) != 0 || entry.path().extension() != ".db")
                continue;
            ++files;
            EXPECT_EQ(killingvfs::integrityCheck(entry.path().string()), "ok") << name;
            EXPECT_EQ(killingvfs::queryFile(entry.path().string(),
                                            "SELECT SUM(fs_cnt) = (SELECT COUNT(*) FROM fs_main) FROM fs_count"),
                      "1")
                << name;
        }
        EXPECT_GT(files, 0);
    }
    // Kills the record after each step in turn until it runs to its end;
    // replacing: the id names an old fixed point the operator agrees to
    // replace.
    void killAtEveryStep(bool replacing)
    {
        startCogo();
        bool sawNone = false;
        bool sawAll = false;
        int steps = 1;
        for (; steps <= 80; ++steps)
        {
            SCOPED_TRACE("killed after file step " + std::to_string(steps));
            const std::string id = (replacing ? "R" : "N") + std::to_string(steps);
            if (replacing)
                ASSERT_TRUE(recordFixedPoint(id.c_str(), "SITE", KILL_OLD_EAST, 2.0, 3.0, "OLD").isValid());
            bearingBearing(id.c_str());
            const StateT before = stateOf(id.c_str());
            ASSERT_EQ(before.points, replacing ? 1 : 0);
            // The child opens the job files anew through the killing VFS.
            FSStorageC::destroyInstance();
            // The overwrite question's Yes, waiting for the child (escapes
            // behind it for any other box).
            if (replacing)
                pushKey(KEY_SOFT1);
            for (int i = 0; i < 3; ++i)
                pushKey(KEY_ESC);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0)
            {
                killingvfs::install();
                if (FSStorageC::getInstance()->isOpenFailed())
                    _exit(3);
                killingvfs::arm(steps);
                const bool recorded = m_app->recordTask(false);
                killingvfs::arm(0);
                _exit(recorded ? 0 : 5);
            }
            drainPending();
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            const bool ranToItsEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ASSERT_TRUE(ranToItsEnd || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
                << "child status " << status;

            // The next start: entry, point and result, or none of them.
            ASSERT_FALSE(FSStorageC::getInstance()->isOpenFailed());
            const StateT after = stateOf(id.c_str());
            const bool all = after.entries == before.entries + 1 && after.results == before.results + 1 &&
                             after.points == 1 && std::fabs(after.east - 50.0) < 1e-6;
            const bool none = after.entries == before.entries && after.results == before.results &&
                              after.points == before.points && after.east == before.east;
            EXPECT_TRUE(all || none) << after.entries - before.entries << " entries, "
                                     << after.results - before.results << " results, " << after.points
                                     << " points " << id << " at " << after.east;
            EXPECT_TRUE(!ranToItsEnd || all);
            sawAll = sawAll || all;
            sawNone = sawNone || none;
            expectSoundJobFiles();
            if (ranToItsEnd)
                break;
        }
        EXPECT_LE(steps, 80) << "the record never ran to its end";
        std::printf("[ kills ] killed after each of %d file steps, the record's end after step %d\n", steps - 1,
                    steps);
        EXPECT_TRUE(sawNone && sawAll) << "kills before and after the commit's point";
    }
};

TEST_F(CogoKillTest, ARecordKilledBetweenItsWritesLeavesEntryPointAndResultOrNone)
{
    killAtEveryStep(false);
}

TEST_F(CogoKillTest, AReplacingRecordKilledBetweenItsWritesKeepsTheOldPointOrReplacesItWhole)
{
    killAtEveryStep(true);
}
} // namespace
