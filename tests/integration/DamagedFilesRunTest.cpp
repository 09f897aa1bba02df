// The real starter, headless, on roots with damaged files, as an operator
// meets them. Mended: each of these was silent.
// - The current job's file is damaged: the start-up names the job in a box
//   (golden frame), the file stays as it was, and the survey's ALL records
//   into another job (the default job, made for it).
// - The current job's second file (its points) is cut short, has its header
//   overwritten or garbage in its pages: the same box names the job, the
//   file stays as it was, and nothing is recorded into the job.
// - A crash inside a commit across the current job's two files, the root
//   moved, and the commit cannot be pointed at the new root: the same box
//   names the job as holding an unfinished change kept until the job folder
//   can decide it, its files and journals stay as they were, and the
//   survey records into the default job.
// - The settings files are damaged: the start-up says the settings are back
//   to their defaults (golden frame), the damaged files are kept beside the
//   new ones as "<file>.damaged", and stderr names them.
// - The newer of the two status files has one bad byte: the older copy is
//   loaded, and the start-up says once that the last change of the settings
//   was lost (golden frame); the older values are the ones in force.
// - The default status file is damaged and no settings file exists: the
//   start ends at once with exit code 4 and an error naming the file (no
//   frame ever came before).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;

class DamagedFilesRun : public starterframes::StarterRunC
{
protected:
    // The box naming what was damaged, and the survey dialog.
    static constexpr int BOX = 6745;
    static constexpr int SURVEY = 2600;
    // Garbage of the given length in place of a file of the root.
    fs::path writeGarbage(const std::string& relative, std::size_t length) const
    {
        const fs::path path = fs::path(root.root()) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < length; ++i)
            out.put(static_cast<char>("damaged job and settings data "[i % 30]));
        return path;
    }
    static std::string bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // made: the commit reached both files (the journals hold no page);
    // otherwise a row was added to each and the journals hold the pages
    // before it, so the commit's decision takes the row out again.
    void layOutUndecidedCommit(const std::string& job, std::vector<fs::path>& kept, bool made = true);
};

TEST_F(DamagedFilesRun, ADamagedCurrentJobIsNamedKeptAndRecordingGoesToAnotherJob)
{
    setPoolDefaults({{913, "\"SITE\""}}, {});
    writeScene(surveyrun::SCENE);
    const fs::path site = writeGarbage("Internal Memory/DB/job-site-01.db", 8192);
    const std::string damaged = bytes(site);

    std::string script = "waitdialog " + std::to_string(BOX) + "\n" + shot("job-box.png") + "key f1\n";
    // Programs, Survey: the panel; its start, ALL at T1.
    script += toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("job-box.png", "w70_damaged_job_box");
    EXPECT_EQ(bytes(site), damaged);
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "nothing recorded";
    EXPECT_EQ(fs::path(db).filename(), "job-default-01.db");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
              "DEFAULT\n1\n");
}

// The damage done to the points' file of the current job "SURVEY".
enum class PointsDamageT
{
    Truncated,
    HeaderOverwritten,
    GarbageInside,
};

class DamagedPointsRun : public DamagedFilesRun
{
protected:
    void expectNamedKeptAndNotRecordedInto(PointsDamageT damage);
};

void DamagedPointsRun::expectNamedKeptAndNotRecordedInto(PointsDamageT damage)
{
    // Enough points for the file to hold pages beyond its first few.
    std::vector<std::string> arguments = {"writejob", root.root(), "SURVEY"};
    for (int i = 1; i <= 400; ++i)
        arguments.insert(arguments.end(), {"P" + std::to_string(i), std::to_string(1000 + i), "2000.5", "10.25"});
    jobTool(arguments);
    const fs::path points = fs::path(root.root()) / "Internal Memory" / "DB" / "job-survey-02.db";
    ASSERT_TRUE(fs::exists(points));
    const std::uintmax_t size = fs::file_size(points);
    ASSERT_GT(size, 8u * 4096u);
    switch (damage)
    {
    case PointsDamageT::Truncated:
        fs::resize_file(points, size / 2);
        break;
    case PointsDamageT::HeaderOverwritten:
    {
        std::fstream damage(points, std::ios::in | std::ios::out | std::ios::binary);
        damage << std::string(100, '\x5a');
        break;
    }
    case PointsDamageT::GarbageInside:
    {
        std::fstream damage(points, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(static_cast<std::streamoff>(size / 4096 / 2 * 4096));
        for (int i = 0; i < 4096; ++i)
            damage.put(static_cast<char>("garbage in the middle "[i % 22]));
        break;
    }
    }
    const std::string damaged = bytes(points);
    const std::string measurements = bytes(points.parent_path() / "job-survey-01.db");
    setPoolDefaults({{913, "\"SURVEY\""}}, {});
    writeScene(surveyrun::SCENE);

    std::string script = "waitdialog " + std::to_string(BOX) + "\n" + shot("job-box.png") + "key f1\n";
    script += toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("job-box.png", "w144_damaged_points_job_box");
    EXPECT_EQ(bytes(points), damaged) << "the file is kept as it was";
    EXPECT_EQ(bytes(points.parent_path() / "job-survey-01.db"), measurements) << "nothing recorded into the job";
    const std::string db = jobFileWith(10);
    ASSERT_FALSE(db.empty()) << "nothing recorded";
    EXPECT_EQ(fs::path(db).filename(), "job-default-01.db");
}
TEST_F(DamagedPointsRun, ACutPointsFileNamesTheJobAndNothingIsRecordedIntoIt)
{
    expectNamedKeptAndNotRecordedInto(PointsDamageT::Truncated);
}
TEST_F(DamagedPointsRun, APointsFileWithItsHeaderOverwrittenNamesTheJobAndNothingIsRecordedIntoIt)
{
    expectNamedKeptAndNotRecordedInto(PointsDamageT::HeaderOverwritten);
}
TEST_F(DamagedPointsRun, APointsFileWithGarbageInsideNamesTheJobAndNothingIsRecordedIntoIt)
{
    expectNamedKeptAndNotRecordedInto(PointsDamageT::GarbageInside);
}

// A root moved after a crash inside a commit across the job's two files,
// the commit's super-journal here read-only: it cannot be pointed at this
// root, and SQLite would decide it by the old root's paths. The files,
// their journals and the super-journal are laid out; `kept` gets them.
void DamagedFilesRun::layOutUndecidedCommit(const std::string& job, std::vector<fs::path>& kept, bool made)
{
    jobTool({"writejob", root.root(), job, "P1", "1000.5", "2000.5", "10.25"});
    const fs::path folder = fs::path(root.root()) / "Internal Memory" / "DB";
    const std::string oldFolder = "/media/old-root/Internal Memory/DB/";
    const std::string superName = ".jobs-commit-mj0A1B2C3D9E4";
    // SQLite's rollback journal: its header (magic, no page records, the
    // file's page count, sector and page size) padded to the sector, and
    // the super-journal's name, length, byte sum and the magic again.
    const std::string magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const auto bigEndian = [](uint32_t value) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xff);
        return out;
    };
    kept = {folder / superName};
    std::string lower = job;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string listed;
    for (const std::string& file : {"job-" + lower + "-01.db", "job-" + lower + "-02.db"})
    {
        const fs::path path = folder / file;
        ASSERT_TRUE(fs::exists(path)) << path;
        ASSERT_EQ(starterframes::sqlite(path.string(), "PRAGMA page_size;"), "4096\n");
        const uint32_t pageSize = 4096;
        const std::string before = bytes(path);
        const uint32_t pages = static_cast<uint32_t>(before.size() / pageSize);
        // Each page record: its number, the page, and the checksum (the
        // header's nonce plus every 200th byte from the page's end).
        const uint32_t nonce = 0x5a17c0de;
        std::string records;
        if (!made)
        {
            ASSERT_EQ(starterframes::sqlite(path.string(), "INSERT INTO fs_main (fs_itemtype, fs_textid, fs_flag1, "
                                                           "fs_object) SELECT fs_itemtype, 'HALF', fs_flag1, "
                                                           "fs_object FROM fs_main LIMIT 1;"),
                      "");
            for (uint32_t page = 0; page < pages; ++page)
            {
                const std::string data = before.substr(size_t(page) * pageSize, pageSize);
                uint32_t checksum = nonce;
                for (int i = int(pageSize) - 200; i > 0; i -= 200)
                    checksum += static_cast<unsigned char>(data[size_t(i)]);
                records += bigEndian(page + 1) + data + bigEndian(checksum);
            }
        }
        std::string journal = magic + bigEndian(made ? 0 : pages) + bigEndian(nonce) + bigEndian(pages) +
                              bigEndian(512) + bigEndian(pageSize);
        journal.resize(512, '\0');
        journal += records;
        const std::string name = oldFolder + superName; // ASCII: one sum on every host
        uint32_t sum = 0;
        for (const char c : name)
            sum += static_cast<unsigned char>(c);
        journal += bigEndian(0) + name + bigEndian(static_cast<uint32_t>(name.size())) + bigEndian(sum) + magic;
        std::ofstream(path.string() + "-journal", std::ios::binary) << journal;
        listed += oldFolder + file + "-journal" + std::string(1, '\0');
        kept.insert(kept.end(), {path, path.string() + "-journal"});
    }
    std::ofstream(folder / superName, std::ios::binary) << listed;
    fs::permissions(folder / superName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The current job's commit cannot be decided at the start: the box names
// the job, its files, their journals and the super-journal stay as they
// are, byte for byte, and the survey's ALL records into another job.
TEST_F(DamagedFilesRun, ACommitTheStartCannotDecideNamesTheJobAndKeepsItsFilesAndJournals)
{
    std::vector<fs::path> kept;
    layOutUndecidedCommit("SURVEY", kept);
    if (HasFatalFailure())
        return;
    std::vector<std::string> before;
    for (const fs::path& path : kept)
        before.push_back(bytes(path));
    setPoolDefaults({{913, "\"SURVEY\""}}, {});
    writeScene(surveyrun::SCENE);

    std::string script = "waitdialog " + std::to_string(BOX) + "\n" + shot("job-box.png") + "key f1\n";
    script += toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    // Sound, not damaged: it holds an unfinished change and is kept until
    // the job folder can decide it.
    expectGolden("job-box.png", "w144_undecided_current_job_box");
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(bytes(kept[i]), before[i]) << kept[i] << " is kept as it was";
    const std::string db = jobFileWith(10, true);
    ASSERT_FALSE(db.empty()) << "nothing recorded";
    EXPECT_EQ(fs::path(db).filename(), "job-default-01.db");
}

// A job that is not current whose commit the start cannot decide is named
// at the start too: a box for each of its files, by the file's name (a
// held file is not read), kept unchanged under that name; the current job
// (the default job) records as usual, and the held files, journals and
// super-journal stay as they are.
TEST_F(DamagedFilesRun, ACommitTheStartCannotDecideOfAJobNotCurrentIsNamedAtTheStart)
{
    std::vector<fs::path> kept;
    layOutUndecidedCommit("ROAD", kept);
    if (HasFatalFailure())
        return;
    std::vector<std::string> before;
    for (const fs::path& path : kept)
        before.push_back(bytes(path));
    writeScene(surveyrun::SCENE);

    std::string script = "waitdialog " + std::to_string(BOX) + "\n" + shot("road-01.png") + "key f1\n";
    script += "waitdialog " + std::to_string(BOX) + "\n" + shot("road-02.png") + "key f1\n";
    script += toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("road-01.png", "w144_undecided_job_file_box");
    EXPECT_FALSE(same("road-01.png", "road-02.png")) << "each file named";
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(bytes(kept[i]), before[i]) << kept[i] << " is kept as it was";
    // The default job current, made at the start: ALL went there.
    // (sqlite3 is not run on the held files: it would decide their commit.)
    const std::string current = (fs::path(root.root()) / "Internal Memory" / "DB" / "job-default-01.db").string();
    EXPECT_EQ(
        starterframes::sqlite(current, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
        "DEFAULT\n1\n");
}

// The same for the default job, the only job: its name stays taken by the
// held files, so the records go to a default job under a free name, which
// the box names. The start that can decide the commit takes the held files
// and keeps the new job with its record.
TEST_F(DamagedFilesRun, AnUndecidedCommitOfTheDefaultJobRecordsIntoANamedNewJobAndBothAreKeptAfterward)
{
    std::vector<fs::path> kept;
    layOutUndecidedCommit("DEFAULT", kept, false);
    if (HasFatalFailure())
        return;
    std::vector<std::string> before;
    for (const fs::path& path : kept)
        before.push_back(bytes(path));
    const fs::path folder = fs::path(root.root()) / "Internal Memory" / "DB";
    const std::string all = "SELECT * FROM fs_main ORDER BY fs_recid;";
    // The rows before the commit, read from copies (sqlite3 on the files
    // would decide it): each file holds the commit's row besides them.
    std::vector<std::string> heldRows;
    for (const char* held : {"job-default-01.db", "job-default-02.db"})
    {
        fs::copy_file(folder / held, work / held);
        const std::string copy = (work / held).string();
        EXPECT_EQ(starterframes::sqlite(copy, "SELECT count(*) FROM fs_main WHERE fs_textid = 'HALF';"), "1\n");
        heldRows.push_back(
            starterframes::sqlite(copy, "SELECT * FROM fs_main WHERE fs_textid IS NOT 'HALF' ORDER BY fs_recid;"));
    }
    ASSERT_NE(heldRows[1].find("P1"), std::string::npos) << heldRows[1];
    setPoolDefaults({{913, "\"DEFAULT\""}}, {});
    writeScene(surveyrun::SCENE);
    const std::string survey = toPanel() + key("f4", SURVEY) + key("f1", SURVEY) + key("esc", SETUP_PANEL) +
                               key("esc", PROGRAMS_MENU) + "quit\n";

    run("waitdialog " + std::to_string(BOX) + "\n" + shot("job-box.png") + "key f1\n" + survey);

    expectGolden("job-box.png", "w144_held_default_job_box");
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(bytes(kept[i]), before[i]) << kept[i] << " is kept as it was";
    const std::string records = "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;";
    const std::string standIn = (folder / "job-default2-01.db").string();
    EXPECT_EQ(starterframes::sqlite(standIn, records), "DEFAULT\n1\n");
    EXPECT_EQ(jobFileWith(10, true), standIn) << "recorded into one job only";
    const std::string standInRows = starterframes::sqlite(standIn, all);

    // The super-journal writable again: the start points the commit here
    // and SQLite decides it: not made, the row goes from both files. No
    // box; the default job takes the survey again (the current job the
    // root's settings hold), the new job keeps its record.
    fs::permissions(kept[0], fs::perms::owner_write, fs::perm_options::add);
    starterframes::forgetAbnormalShutdown(root.root());
    run(survey);

    for (const char* file : {"job-default-01.db", "job-default-02.db", "job-default2-01.db"})
    {
        EXPECT_EQ(starterframes::sqlite((folder / file).string(), "PRAGMA integrity_check;"), "ok\n") << file;
        EXPECT_FALSE(fs::exists(folder / (std::string(file) + "-journal"))) << file;
    }
    EXPECT_FALSE(fs::exists(kept[0])) << "the commit is decided";
    EXPECT_EQ(starterframes::sqlite(standIn, all), standInRows);
    const std::string held = (folder / "job-default-01.db").string();
    EXPECT_EQ(starterframes::sqlite(held, all).substr(0, heldRows[0].size()), heldRows[0]);
    EXPECT_EQ(starterframes::sqlite(held, "SELECT count(*) FROM fs_main WHERE fs_textid = 'HALF';"), "0\n");
    EXPECT_EQ(starterframes::sqlite(held, records), "DEFAULT\n1\n");
    EXPECT_EQ(starterframes::sqlite((folder / "job-default-02.db").string(), all), heldRows[1]);
}

TEST_F(DamagedFilesRun, DamagedSettingsFilesAreKeptAsideAndTheResetIsTold)
{
    const fs::path first = writeGarbage("Internal Memory/System/SPLUSER1.conf", 3000);
    const fs::path second = writeGarbage("Internal Memory/System/SPLUSER2.conf", 12800);
    const std::string firstBytes = bytes(first);
    const std::string secondBytes = bytes(second);

    const std::string out = run("waitdialog " + std::to_string(BOX) + "\n" + shot("reset-box.png") + "key f1\n" +
                                "waitdialog " + std::to_string(starterframes::LEVEL_DIALOG) + "\n" + shot("after.png") +
                                "quit\n");

    expectGolden("reset-box.png", "w70_settings_reset_box");
    EXPECT_FALSE(same("after.png", "reset-box.png")) << "the box closes";
    EXPECT_EQ(bytes(first.string() + ".damaged"), firstBytes);
    EXPECT_EQ(bytes(second.string() + ".damaged"), secondBytes);
    EXPECT_TRUE(fs::exists(first));
    EXPECT_NE(bytes(first), firstBytes);
    EXPECT_NE(out.find("the settings files were damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("SPLUSER1.conf.damaged"), std::string::npos) << out;
}

TEST_F(DamagedFilesRun, ADamagedNewerSettingsCopyIsToldOnceAndTheOlderCopyIsInForce)
{
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    // Two saves: the older copy holds status 34 at 1, the newer at 0.
    run(std::string(starterframes::PASS_LEVEL) + "status 34 1\nwaittrace \"BACK UP id:34 value: 1\"\n" +
        "status 34 0\nwaittrace \"BACK UP id:34 value: 0\"\nquit\n");
    starterframes::forgetAbnormalShutdown(root.root());
    const fs::path system = fs::path(root.root()) / "Internal Memory" / "System";
    const std::vector<int> values = statusInUserFiles(34);
    ASSERT_EQ(values.size(), 2u);
    ASSERT_NE(values[0], values[1]);
    const fs::path newer = system / (values[0] == 0 ? "CPLUSER1.conf" : "CPLUSER2.conf");
    {
        std::fstream damage(newer, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(200);
        damage.put('\x5a');
    }
    // The box, then a change that makes the pool write its image in force
    // over the damaged copy: status 34 is the older copy's there.
    run("waitdialog " + std::to_string(BOX) + "\n" + shot("lost-box.png") + "key f1\n" +
        starterframes::PASS_LEVEL + "status 30 2\nwaittrace \"BACK UP id:30 value: 2\"\nquit\n");
    expectGolden("lost-box.png", "w144_settings_lost_box");
    EXPECT_EQ(statusInUserFiles(34), (std::vector<int>{1, 1}));
    // Told once: the next start goes straight to the level dialog.
    starterframes::forgetAbnormalShutdown(root.root());
    run(std::string(starterframes::PASS_LEVEL) + "quit\n");
}

TEST_F(DamagedFilesRun, ADamagedDefaultStatusFileEndsTheStartNamingIt)
{
    const fs::path defaults = fs::path(root.root()) / "Windows" / "CPLDEFAULT.conf";
    {
        std::fstream damage(defaults, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(100);
        damage.put('\x5a');
        damage.put('\xa5');
    }
    std::ofstream(file("script.txt")) << shot("never.png") << "quit\n";
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", file("script.txt")}));
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = starterframes::readText(file("out.txt"));
    EXPECT_EQ(code, 4) << out;
    EXPECT_NE(out.find("Windows/CPLDEFAULT.conf is damaged or missing: the instrument cannot start"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the instrument cannot start: its device services failed"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(file("never.png")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(fs::path(root.root()) / "ports" / "COM4"))) << "no link left behind";
}
} // namespace
