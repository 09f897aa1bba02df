// The backup and its restore by the real instrument, headless, end to end:
// run 1 writes the backup from the menus and the tree is checked on the
// host; between the runs a job is deleted, another recorded, a format
// deleted and three statuses of the set changed; run 2 is the restore the
// system asks for. After it the job files, formats and language files are
// the seeded ones byte for byte, the later job is gone and the statuses are
// back.
#include "RestoreRun.h"

namespace restorerun
{
class BackupRoundTripRun : public RestoreRunC
{
};

TEST_F(BackupRoundTripRun, TheBackupFromTheMenusRestoredBringsTheSeededInstrumentBack)
{
    using namespace backuproundtrip;
    seedRoundTrip();
    const SeedT seed = seeded();
    ASSERT_EQ(jobsOf(seed.jobs), (std::vector<std::string>{"job-default", "job-north", "job-south"}));
    ASSERT_EQ(seed.formats.size(), 2u);
    ASSERT_FALSE(seed.languages.empty());

    // Run 1: the backup from the menus, then back to the main menu.
    run(std::string(starterframes::PASS_LEVEL) + backupScript() + key("esc", MENU) + key("esc", MAIN) + "quit\n");
    expectBackupTree();
    // The instrument's session (its storage closed and opened again around
    // the copies) left the job files as seeded.
    EXPECT_EQ(files("Internal Memory/DB", ".db"), seed.jobs) << "the job files after the backup";
    // The set on the stick holds the statuses as they were.
    const std::string set = files("Hard Disk/Backup").at(SET_FILE);
    for (const ChangedStatusT& st : CHANGED_STATUSES)
    {
        const std::string line = "0:SET/" + std::to_string(st.id) + "/" + std::to_string(st.seeded);
        const std::size_t at = set.find(line);
        EXPECT_TRUE(at != std::string::npos && at + line.size() < set.size() &&
                    (set[at + line.size()] == '\r' || set[at + line.size()] == '\n'))
            << st.id << "\n" << set;
    }

    changeBetweenRuns(seed);
    ASSERT_NE(files("Internal Memory/DB", ".db"), seed.jobs);
    ASSERT_NE(files("Internal Memory/Formats"), seed.formats);

    // Run 2 (a fresh start, see changeBetweenRuns): the restore the system asks for, from the tree run 1 wrote.
    const std::string out = run(restoreScript());
    expectSeedBack(seed);
    expectRestoreEnded(out);
    expectSoundJob();
}
} // namespace restorerun
