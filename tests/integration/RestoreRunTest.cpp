// The system-requested restore of the real instrument, headless: the
// backup tree on the stick brings back the seeded job files, formats,
// languages and statuses; the data manager ends without the done box. A
// backup of read-only files restores; one that holds nothing changes
// nothing and says so.
#include "RestoreRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <thread>

#include "platform/ProcessC.h"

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

// A backup copied from a read-only share (every file mode 0444): the
// system-requested restore brings it back, the restored job files have the
// instrument's own mode, and a restored job takes records.
TEST_F(RestoreRun, ReadOnlyFilesOfABackupRestoreAndARestoredJobTakesRecords)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    makeBackupTree(seed);
    for (const auto& entry : fs::recursive_directory_iterator(host("Hard Disk/Backup")))
        if (entry.is_regular_file())
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    changeBetweenRuns(seed);
    const std::string out = run(restoreScript());
    expectSeedBack(seed);
    expectRestoreEnded(out);
    for (const auto& [name, bytes] : files("Internal Memory/DB", ".db"))
        EXPECT_NE(fs::status(host("Internal Memory/DB/" + name)).permissions() & fs::perms::owner_write,
                  fs::perms::none)
            << name;
    jobTool({"writejob", root.root(), "NORTH", "N9", "101", "201", "11"});
    EXPECT_TRUE(files("Internal Memory/DB", ".db") != seed.jobs) << "the record went into the restored job";
}

// A backup that holds nothing to restore (an empty "\Backup", one with an
// empty "\DB" only): the system-requested restore changes nothing of the
// instrument, byte for byte, and says so (box 14900), then the main menu.
TEST_F(RestoreRun, ABackupThatHoldsNothingChangesNothingAndSaysSo)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    for (const char* folder : {"Hard Disk/Backup", "Hard Disk/Backup/DB"})
    {
        SCOPED_TRACE(folder);
        fs::remove_all(host("Hard Disk/Backup"));
        fs::create_directories(host(folder));
        starterframes::forgetAbnormalShutdown(root.root());
        const std::string out = run(std::string(starterframes::PASS_LEVEL) + "message 23\nwaitdialog 14900\n" +
                                    shot("14900.png") + "key f4\nwaitdialog " +
                                    std::to_string(starterframes::MAIN_MENU) + "\nquit\n");
        EXPECT_NE(out.find("Restore run ended: state 8, restored 0"), std::string::npos) << out;
        EXPECT_EQ(files("Internal Memory/DB", ".db"), seed.jobs) << "the job files, byte for byte";
        EXPECT_EQ(files("Internal Memory/Formats"), seed.formats);
        EXPECT_EQ(files("Internal Memory/System", ".lay"), seed.languages);
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
        expectGolden("14900.png", "restore_14900_nothing");
    }
}

// A restore stopped by a damaged file (the backup's German language file
// cut short) changes nothing of the instrument and names the file and the
// cause in box 14860, then the main menu.
TEST_F(RestoreRun, ARestoreStoppedByADamagedFileNamesItAndChangesNothing)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    ASSERT_NE(seed.languages.find("Korvex_Deutsch.lay"), seed.languages.end());
    makeBackupTree(seed);
    const std::string deutsch = seed.languages.at("Korvex_Deutsch.lay");
    writeFiles("Hard Disk/Backup", {{"Korvex_Deutsch.lay", deutsch.substr(0, deutsch.size() / 2)}});
    fs::remove(host("Internal Memory/DB/" + seed.jobs.rbegin()->first));
    const FilesT before = files("Internal Memory/DB", ".db");
    starterframes::forgetAbnormalShutdown(root.root());
    const std::string out = run(std::string(starterframes::PASS_LEVEL) + "message 23\nwaitdialog 14860\n" +
                                shot("14860.png") + "key f4\nwaitdialog " +
                                std::to_string(starterframes::MAIN_MENU) + "\nquit\n");
    EXPECT_NE(out.find("Restore run ended: state 4, restored 0"), std::string::npos) << out;
    EXPECT_NE(out.find("restore: stopped at the file Korvex_Deutsch.lay: Damaged language file"), std::string::npos)
        << out;
    EXPECT_EQ(files("Internal Memory/DB", ".db"), before) << "the job files, byte for byte";
    EXPECT_EQ(files("Internal Memory/Formats"), seed.formats);
    EXPECT_EQ(files("Internal Memory/System", ".lay"), seed.languages);
    EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
    expectGolden("14860.png", "restore_14860_stopped");
}

// 64-bit FNV-1a of the bytes, as the switch mark holds it.
std::string markSum(const std::string& bytes)
{
    std::uint64_t sum = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes)
        sum = (sum ^ c) * 0x100000001b3ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(sum));
    return text;
}

// A restore cut by a power cut after its switch mark, its staged job copies
// as the mark lists them (size and checksum): the next start completes it.
// A copy cut after the mark: the start discards the staging, the
// instrument keeps its jobs, and box 14860 names the copy, then the main
// menu.
TEST_F(RestoreRun, ASwitchMarkWhoseCopyWasCutIsDiscardedAtTheStartAndSaysSo)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    ASSERT_EQ(jobsOf(seed.jobs).size(), 3u);
    // The restore staged the first job only.
    const std::string first = jobsOf(seed.jobs).front();
    FilesT staged;
    for (const auto& [name, bytes] : seed.jobs)
        if (name.rfind(first + "-", 0) == 0)
            staged[name] = bytes;
    ASSERT_FALSE(staged.empty());
    std::string mark = "copies\nstage DB\t\n";
    for (const auto& [name, bytes] : staged)
        mark += "copy DB\t" + std::to_string(bytes.size()) + "\t" + markSum(bytes) + "\t" + name + "\n";
    mark += "end\n";
    struct CaseT
    {
        const char* what;
        bool cut;
        FilesT jobs;
    } const cases[] = {{"whole", false, staged}, {"a copy cut", true, seed.jobs}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::remove_all(host("Internal Memory/DB"));
        writeFiles("Internal Memory/DB", seed.jobs);
        writeFiles("Internal Memory/Restore.tmp/DB", staged);
        writeFiles("Internal Memory/Restore.tmp", {{"Switch", mark}});
        if (c.cut)
            fs::resize_file(host("Internal Memory/Restore.tmp/DB/" + staged.begin()->first),
                            staged.begin()->second.size() / 2);
        starterframes::forgetAbnormalShutdown(root.root());
        const std::string box = c.cut ? "waitdialog 14860\n" + shot("start.png") + "key f4\n" : "";
        // The box comes before the start's first dialog.
        const std::string out = run(box + starterframes::PASS_LEVEL + "quit\n");
        EXPECT_EQ(files("Internal Memory/DB", ".db"), c.jobs) << "the job files, byte for byte";
        EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
        // A wait that fails ends the run with a failure (run checks it).
        (void)out;
        if (c.cut)
            expectGolden("start.png", "restore_14860_discarded");
    }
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
        s += "waittrace \"BACK UP id:" + std::to_string(st.id) + " value: " + std::to_string(st.changed) +
             "\" 120000\n";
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

namespace restorerun
{
// Killed (SIGKILL) a while after the restore reported its end, before the
// pool's own timed backup (10 s, not shortened here): the next start has the
// backup's settings as well as its jobs. The kill waits on the end's trace
// line; the delay after it is the point of the test.
class RestoreKill : public RestoreRunC
{
protected:
    // A status in the newer of the two status files (the higher save
    // counter, in the tail after the 1,001 records of 8 bytes).
    int newestStatus(int id) const
    {
        int value = -1;
        std::uint32_t newest = 0;
        for (const char* name : {"CPLUSER1.conf", "CPLUSER2.conf"})
        {
            const std::string bytes = starterframes::readText(fs::path(root.root()) / "Internal Memory" / "System" / name);
            const auto at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
            if (bytes.size() != 8008)
                continue;
            const std::uint32_t counter = at(8004) | at(8005) << 8 | at(8006) << 16 | std::uint32_t(at(8007)) << 24;
            if (value == -1 || counter > newest)
            {
                newest = counter;
                value = static_cast<std::int16_t>(at(id * 8 + 4) | at(id * 8 + 5) << 8);
            }
        }
        return value;
    }
    void killAfterTheEnd(int delayMs);
};

void RestoreKill::killAfterTheEnd(int delayMs)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    makeBackupTree(seed);
    changeBetweenRuns(seed);
    for (const ChangedStatusT& st : CHANGED_STATUSES)
        ASSERT_EQ(newestStatus(st.id), st.changed) << st.id;
    std::ofstream(file("script.txt")) << starterframes::PASS_LEVEL << "message 23\nwaitdialog "
                                      << starterframes::MAIN_MENU << "\nwait 600000\n";
    {
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                           "--no-supervisor", "--script", file("script.txt")},
                                  {}));
        const bool ended =
            starterframes::waitForText(file("out.txt"), "Restore run ended: state 0, restored 1", 170000);
        if (ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const bool killed = starter.kill();
        int code = -1;
        starter.wait(30000, code);
        ASSERT_TRUE(ended && killed) << starterframes::readText(file("out.txt"));
    }
    EXPECT_EQ(files("Internal Memory/DB", ".db"), seed.jobs);
    for (const ChangedStatusT& st : CHANGED_STATUSES)
        EXPECT_EQ(newestStatus(st.id), st.seeded) << st.id;
    // The next start, after the crash box, runs on the backup's files.
    const std::string out = run("waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL) + "quit\n");
    expectSeedBack(seed);
    for (const ChangedStatusT& st : CHANGED_STATUSES)
        EXPECT_EQ(newestStatus(st.id), st.seeded) << st.id;
}
TEST_F(RestoreKill, TheRestoredSettingsSurviveAKillOneSecondAfterTheEnd)
{
    killAfterTheEnd(1000);
}
TEST_F(RestoreKill, TheRestoredSettingsSurviveAKillThreeSecondsAfterTheEnd)
{
    killAfterTheEnd(3000);
}
TEST_F(RestoreKill, TheRestoredSettingsSurviveAKillSixSecondsAfterTheEnd)
{
    killAfterTheEnd(6000);
}

// Killed once the restore made its staging folder: the next start leaves no
// staging folder, and the jobs are the ones from before the restore or the
// backup's, never a mix. (Where in its stages the kill lands varies; the
// unit tests of the staging take each moment in turn.)
TEST_F(RestoreRun, ARestoreKilledWhileStagingLeavesNothingBehind)
{
    seedRoundTrip();
    const SeedT seed = seeded();
    makeBackupTree(seed);
    changeBetweenRuns(seed);
    const auto before = files("Internal Memory/DB", ".db");
    fs::create_directories(host("Internal Memory"));
    std::ofstream(file("script.txt")) << starterframes::PASS_LEVEL << "message 23\nwait 600000\n";
    {
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless", "--scale", "1",
                                                           "--no-supervisor", "--script", file("script.txt")},
                                  {}));
        // Seen from its folder's creation on; a restore through before the
        // look is killed after its end (the checks hold either way).
        const bool staged = starterframes::waitInFolder(
            host("Internal Memory"),
            [&] {
                return fs::exists(host("Internal Memory/Restore.tmp")) ||
                       starterframes::readText(file("out.txt")).find("Restore run ended") != std::string::npos;
            },
            170000);
        const bool killed = starter.kill();
        int code = -1;
        starter.wait(30000, code);
        ASSERT_TRUE(staged && killed) << starterframes::readText(file("out.txt"));
    }
    run("waitdialog 6520\nkey f4\n" + std::string(starterframes::PASS_LEVEL) + "quit\n");
    EXPECT_FALSE(fs::exists(host("Internal Memory/Restore.tmp")));
    const auto now = files("Internal Memory/DB", ".db");
    EXPECT_TRUE(now == before || now == seed.jobs);
}
} // namespace restorerun
