// The real starter, headless, on roots whose current job file the start
// cannot take, over two starts each:
// - damaged behind a crash's journal (its index lost a row of its table; the
//   journal names a super-journal that is gone, so it is dropped as a made
//   commit): the first start names the job and the file's new name
//   (golden), the damaged bytes are kept aside, ALL records into another
//   job; the second start shows no box and never attaches the damaged file
//   (mended: the second start took it on the quick check and wrote into it);
//   where it cannot be moved aside, every start names it and leaves it;
// - held by another program (Python's sqlite3 in BEGIN EXCLUSIVE): the box
//   says it is in use and kept (golden), the file is not touched; let go,
//   the second start takes it without a box.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::PASS_LEVEL;

class LeftOutJobFilesRun : public starterframes::StarterRunC
{
protected:
    static constexpr int JOB_BOX = 6745;
    static constexpr int SURVEY = 2600;
    // The box of the abnormal end (6520) at the start after a scripted run.
    static constexpr const char* ABNORMAL_END = "waitdialog 6520\nkey esc\n";

    void SetUp() override
    {
        StarterRunC::SetUp();
        writeScene(surveyrun::SCENE);
        m_db = fs::path(root.root()) / "Internal Memory" / "DB";
        // The default job with a station and measurements, and job SITE, a
        // copy of it under its own name: the current job.
        jobTool({"measjob", root.root(), "3"});
        m_site = m_db / "job-site-01.db";
        fs::copy_file(m_db / "job-default-01.db", m_site);
        ASSERT_EQ(starterframes::sqlite(m_site.string(),
                                        "UPDATE fs_info SET fs_value='SITE' WHERE fs_key='fsjobname';"
                                        "SELECT fs_value FROM fs_info WHERE fs_key='fsjobname';"),
                  "SITE\n");
        m_measurements = measurements(m_site);
        ASSERT_GE(m_measurements, 3);
        setPoolDefaults({{913, "\"SITE\""}}, {});
    }
    // The measurement records of a job file (-1: not read).
    static int measurements(const fs::path& db)
    {
        const std::string out =
            starterframes::sqlite(db.string(), "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10;");
        return out.empty() || out.find_first_not_of("0123456789\n") != std::string::npos ? -1 : std::stoi(out);
    }
    static std::string bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Python's output of a script on the SITE file.
    std::string python(const std::string& script) const
    {
        std::ofstream(file("site.py")) << script;
        std::string out;
        if (FILE* p = ::popen(("/usr/bin/python3 '" + file("site.py") + "' '" + m_site.string() + "' 2>&1").c_str(),
                              "r"))
        {
            char line[256];
            while (std::fgets(line, sizeof line, p) != nullptr)
                out += line;
            ::pclose(p);
        }
        return out;
    }
    // The survey's ALL at T1, from the main menu.
    static std::string recordAll()
    {
        return key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + key("f4", SURVEY) + key("f1", SURVEY) +
               key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + key("esc", 800);
    }

    fs::path m_db;
    fs::path m_site;
    int m_measurements = 0;
};

TEST_F(LeftOutJobFilesRun, ACurrentJobDamagedBehindItsJournalIsMovedAsideNamedAndNotUsedAtTheNextStart)
{
    // The table's page of a copy with one row more over the file's own (the
    // index keeps the rows it had), and a journal naming the super-journal
    // of a commit at a place that is gone.
    ASSERT_EQ(python("import sys\n"
                     "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                     "from job_damage import damage_behind_journal\n"
                     "quick, failed, _ = damage_behind_journal(sys.argv[1])\n"
                     "print(quick, failed)\n"),
              "ok True\n");
    const std::string damaged = bytes(m_site);
    const fs::path aside = m_site.string() + ".damaged";

    std::string script = "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
    script += std::string(PASS_LEVEL) + recordAll() + "quit\n";
    run(script);

    expectGolden("job-box.png", "w70_damaged_job_kept_aside_box");
    EXPECT_FALSE(fs::exists(m_site));
    EXPECT_FALSE(fs::exists(m_site.string() + "-journal"));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(bytes(aside), damaged);
    const std::string fault = starterframes::sqlite(aside.string(), "PRAGMA integrity_check;");
    EXPECT_NE(fault, "ok\n");
    // ALL went into the default job, the current job now.
    const fs::path other = m_db / "job-default-01.db";
    const int first = measurements(other);
    EXPECT_GT(first, m_measurements);

    // The second start: no box, the damaged file stays aside as it is, ALL
    // goes to the default job again.
    // (The first run ended by the script, not switched off: the start says so.)
    run(std::string(ABNORMAL_END) + PASS_LEVEL + recordAll() + "quit\n");
    EXPECT_FALSE(fs::exists(m_site));
    EXPECT_EQ(bytes(aside), damaged);
    EXPECT_EQ(starterframes::sqlite(aside.string(), "PRAGMA integrity_check;"), fault);
    EXPECT_GT(measurements(other), first);
    EXPECT_EQ(starterframes::sqlite(other.string(), "PRAGMA integrity_check;"), "ok\n");
}

// The same file where it cannot be moved aside (99 damaged copies of it
// there already): named at each start as kept unchanged under its own name,
// never written; ALL goes to the default job at both starts.
TEST_F(LeftOutJobFilesRun, ACurrentJobDamagedBehindItsJournalThatCannotBeMovedAsideIsNamedAtEveryStart)
{
    ASSERT_EQ(python("import sys\n"
                     "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                     "from job_damage import damage_behind_journal\n"
                     "quick, failed, _ = damage_behind_journal(sys.argv[1])\n"
                     "for copy in range(1, 100):\n"
                     "    open(sys.argv[1] + '.damaged' + (str(copy) if copy > 1 else ''), 'w').write('old')\n"
                     "print(quick, failed)\n"),
              "ok True\n");
    const std::string damaged = bytes(m_site);
    const fs::path other = m_db / "job-default-01.db";
    int before = measurements(other);
    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        std::string script = start == 1 ? std::string() : std::string(ABNORMAL_END);
        script += "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
        script += std::string(PASS_LEVEL) + recordAll() + "quit\n";
        run(script);
        // SITE is the current job at both starts (the scripted run saves no settings).
        expectGolden("job-box.png", "w70_damaged_job_kept_unmoved_box");
        EXPECT_EQ(bytes(m_site), damaged);
        EXPECT_FALSE(fs::exists(m_site.string() + "-journal"));
        EXPECT_EQ(bytes(m_site.string() + ".damaged"), "old");
        EXPECT_GT(measurements(other), before);
        EXPECT_EQ(starterframes::sqlite(other.string(), "PRAGMA integrity_check;"), "ok\n");
        before = measurements(other);
    }
}

TEST_F(LeftOutJobFilesRun, ACurrentJobAnotherProgramHoldsIsNamedInUseKeptAndTakenAtTheNextStart)
{
    // Python holds the file until the test lets go of its lock on the
    // release file (or ends): no polling.
    const std::string release = file("release");
    std::ofstream(file("hold.py")) << "import fcntl, sqlite3, sys\n"
                                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                      "c.execute('BEGIN EXCLUSIVE')\n"
                                      "release = open(sys.argv[2])\n"
                                      "print('held', flush=True)\n"
                                      "fcntl.flock(release, fcntl.LOCK_EX)\n"
                                      "c.execute('COMMIT')\n";
    const int lock = ::open(release.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    ASSERT_GE(lock, 0);
    ::flock(lock, LOCK_EX);
    FILE* holder = ::popen(("/usr/bin/python3 '" + file("hold.py") + "' '" + m_site.string() + "' '" + release +
                            "' 2>&1")
                               .c_str(),
                           "r");
    ASSERT_NE(holder, nullptr);
    char line[64] = {};
    const bool held = std::fgets(line, sizeof line, holder) != nullptr && std::string(line) == "held\n";
    const std::string site = bytes(m_site);
    if (held)
    {
        std::string script = "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
        script += std::string(PASS_LEVEL) + recordAll() + "quit\n";
        run(script);
    }
    ::close(lock);
    ::pclose(holder);
    ASSERT_TRUE(held) << line;

    expectGolden("job-box.png", "w70_job_in_use_box");
    EXPECT_EQ(bytes(m_site), site);
    EXPECT_FALSE(fs::exists(m_site.string() + ".damaged"));
    EXPECT_GT(measurements(m_db / "job-default-01.db"), m_measurements); // ALL went there

    // Let go: the second start shows no box; the file is whole, with its records.
    run(std::string(ABNORMAL_END) + PASS_LEVEL + "quit\n");
    EXPECT_FALSE(fs::exists(m_site.string() + ".damaged"));
    EXPECT_EQ(starterframes::sqlite(m_site.string(), "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(measurements(m_site), m_measurements);
}

// The current job's journal is a folder: SQLite would fail the attach at
// every start with nothing the user can see. The box names the file and
// what stops it, the file stays byte for byte with no check mark, and ALL
// records into another job; once the folder is gone the next start takes
// the job with its records.
TEST_F(LeftOutJobFilesRun, ACurrentJobWhoseJournalIsAFolderIsNamedKeptAndTakenOnceTheFolderIsGone)
{
    const fs::path journal = m_site.string() + "-journal";
    fs::create_directory(journal);
    const std::string site = bytes(m_site);

    std::string script = "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
    script += std::string(PASS_LEVEL) + recordAll() + "quit\n";
    run(script);

    expectGolden("job-box.png", "w70_job_journal_not_a_file_box");
    EXPECT_EQ(bytes(m_site), site);
    EXPECT_TRUE(fs::is_directory(journal));
    EXPECT_FALSE(fs::exists(m_db / ".job-site-01.db-check"));
    EXPECT_GT(measurements(m_db / "job-default-01.db"), m_measurements); // ALL went there

    fs::remove(journal);
    run(std::string(ABNORMAL_END) + PASS_LEVEL + "quit\n");
    EXPECT_EQ(starterframes::sqlite(m_site.string(), "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(measurements(m_site), m_measurements);
    EXPECT_FALSE(fs::exists(m_db / ".job-site-01.db-check"));
}

// A job file that is a link leading outside the root is neither attached
// nor passed over in silence: the start names it as a link, leaves it and
// what it leads to as they are, and writes no check mark for it.
TEST_F(LeftOutJobFilesRun, AJobFileThatIsALinkLeadingOutsideTheRootIsNamedAndKept)
{
    const fs::path outside = work / "job-north-01.db";
    fs::copy_file(m_site, outside);
    const std::string theirs = bytes(outside);
    fs::create_symlink(outside, m_db / "job-north-01.db");

    std::string script = "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
    script += std::string(PASS_LEVEL) + recordAll() + "quit\n";
    run(script);

    expectGolden("job-box.png", "w70_job_file_link_box");
    EXPECT_TRUE(fs::is_symlink(m_db / "job-north-01.db"));
    EXPECT_EQ(bytes(outside), theirs);
    EXPECT_FALSE(fs::exists(m_db / ".job-north-01.db-check"));
    // The run goes on as usual: ALL is recorded.
    EXPECT_GT(measurements(m_site) + measurements(m_db / "job-default-01.db"), 2 * m_measurements);
}
} // namespace
