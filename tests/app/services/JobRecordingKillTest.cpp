// One key press, one transaction, under a power cut: the first measurement
// of a job writes its corrections, station, orientation (target, target
// measurement, result) and the measurement. A child process records it and
// is killed right after the n-th file SQLite opens, syncs or deletes
// for it (tests/support/KillingVfs.h), for every n until the record runs to its
// end: after the restart the job holds all six records or none, and its
// files pass SQLite's integrity check.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "app/framework/FixStringT.h"
#include "app/services/JobRecording.h"
#include "app/services/JobRecordQueries.h"
#include "app/storage/FSStorageC.h"
#include "support/KillingVfs.h"

namespace
{
using namespace recording;

class JobRecordingKillTest : public RecordingFixture
{
protected:
    void SetUp() override
    {
        RecordingFixture::SetUp();
        storeTempCoordinates(1100.0, 2100.0, 101.0);
    }
};

TEST_F(JobRecordingKillTest, AMeasurementKilledBetweenItsWritesLeavesAllItsRecordsOrNone)
{
    const std::vector<int> whole = {9, 2, 6, 10, 7, 10};
    bool sawNone = false;
    bool sawAll = false;
    int steps = 1;
    for (; steps <= 80; ++steps)
    {
        SCOPED_TRACE("killed after file step " + std::to_string(steps));
        // Each kill on a job of its own, its first measurement.
        const std::string job = "KILL" + std::to_string(steps);
        setText(913, job.c_str());
        makeJob(job.c_str());
        ASSERT_TRUE(rows(job.c_str()).empty());
        FSStorageC::destroyInstance();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            killingvfs::install();
            if (FSStorageC::getInstance()->isOpenFailed())
                _exit(3);
            FixStringT id = wide("P1");
            killingvfs::arm(steps);
            const bool recorded = recordMeasurement(107, 0, false, id, nullptr, true, true);
            killingvfs::arm(0);
            _exit(recorded ? 0 : 5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const bool ranToItsEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(ranToItsEnd || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            << "child status " << status;

        // The next start: the six records or none of them.
        ASSERT_FALSE(FSStorageC::getInstance()->isOpenFailed());
        const std::vector<int> found = types(rows(job.c_str()));
        const bool all = found == whole;
        const bool none = found.empty();
        EXPECT_TRUE(all || none) << found.size() << " records";
        EXPECT_TRUE(!ranToItsEnd || all);
        sawAll = sawAll || all;
        sawNone = sawNone || none;
        FSStorageC::destroyInstance();
        for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
        {
            const std::string name = entry.path().filename().string();
            if (name.rfind("job-", 0) == 0 && entry.path().extension() == ".db")
                EXPECT_EQ(killingvfs::integrityCheck(entry.path().string()), "ok") << name;
        }
        if (ranToItsEnd)
            break;
    }
    EXPECT_LE(steps, 80) << "the record never ran to its end";
    EXPECT_TRUE(sawNone && sawAll) << "kills before and after the commit's point";
    std::printf("[ kills ] killed after each of %d file steps, the record's end after step %d\n", steps - 1, steps);
}
} // namespace
