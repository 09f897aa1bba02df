// The system-requested restore of the real instrument, headless: the
// backup tree on the stick brings back the seeded job files, formats,
// languages and statuses; the data manager ends without the done box.
#include "RestoreRun.h"

#include <algorithm>

namespace restorerun
{
class RestoreRun : public RestoreRunC
{
};

TEST_F(RestoreRun, TheSystemRequestedRestoreBringsTheSeededInstrumentBack)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    ASSERT_EQ(jobsOf(seed.jobs).size(), 3u);
    ASSERT_EQ(seed.formats.size(), 2u);
    ASSERT_FALSE(seed.languages.empty());
    makeBackupTree(seed);
    changeBetweenRuns(seed);
    ASSERT_NE(files("Internal Memory/DB", ".db"), seed.jobs);
    const std::string out = run(restoreScript());
    expectSeedBack(seed);
    expectRestoreEnded(out);
}
} // namespace restorerun

namespace restorerun
{
// A configuration set picked in the import's file manager: main menu ->
// Data transfer (14500) -> Import (14510) -> the file manager (14050) ->
// SET.CFG selected -> its question (14895) answered 1 -> the configuration
// import (14750), a line a tick -> the done box (14935) answered 1 -> the
// file manager again. The statuses the set names hold its values after.
TEST_F(RestoreRun, AConfigurationSetFromTheFileManagerIsApplied)
{
    constexpr int MAIN = starterframes::MAIN_MENU;
    constexpr int MENU = 14500;
    constexpr int IMPORT = 14510;
    constexpr int PICKER = 14050;
    constexpr int QUESTION = 14895;
    constexpr int DONE = 14935;
    std::string set = "@t:CONFIG\r\n@i:TPS\r\n@d:15.12.2026\r\n//" + std::string(45, '-') + "\r\n";
    for (const ChangedStatusT& s : CHANGED_STATUSES)
        set += "0:SET/" + std::to_string(s.id) + "/" + std::to_string(s.changed) + "\r\n";
    writeFiles("Hard Disk/Jobs", {{"SET.CFG", set}});
    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    s += key("f4", IMPORT) + key("f4", PICKER) + key("down", PICKER);
    // Select is the third softkey of the bar's second level.
    s += key("f4", PICKER) + key("f3", QUESTION) + shot("14895.png");
    // The pool's backup runs on its own timer, possibly while the lines are
    // applied: its trace lines are waited for from the key that starts it.
    s += "key f1\n";
    for (const ChangedStatusT& st : CHANGED_STATUSES)
        s += "waittrace \"BACK UP id:" + std::to_string(st.id) + " value: " + std::to_string(st.changed) + "\"\n";
    s += "waitdialog " + std::to_string(DONE) + "\n" + shot("14935.png") + key("f1", PICKER);
    s += "quit\n";
    run(s);
    expectGolden("14935.png", "w106_config_import_14935");
    for (const ChangedStatusT& st : CHANGED_STATUSES)
    {
        const std::vector<int> values = statusInUserFiles(st.id);
        EXPECT_NE(std::find(values.begin(), values.end(), st.changed), values.end()) << st.id;
    }
}
} // namespace restorerun
