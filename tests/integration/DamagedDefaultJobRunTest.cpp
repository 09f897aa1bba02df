// The real starter, headless, on a root whose default job file is damaged.
// The default job is the one the instrument makes whenever no other job is
// there; with its file refused, every recording ended in the memory-full
// box. Mended: the damaged file is moved aside unchanged as
// "<file>.damaged", a box names the job and the file's new name, and the
// survey's ALL records into a new default job.
// - the default job is the current job: the box comes at start-up (golden);
// - no job is current: the box comes when the survey starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::PASS_LEVEL;

class DamagedDefaultJobRun : public starterframes::StarterRunC
{
protected:
    static constexpr int JOB_BOX = 6745;
    static constexpr int SURVEY = 2600;

    void SetUp() override
    {
        StarterRunC::SetUp();
        writeScene(surveyrun::SCENE);
        m_file = fs::path(root.root()) / "Internal Memory" / "DB" / "job-default-01.db";
        fs::create_directories(m_file.parent_path());
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < 8192; ++i)
            out.put(static_cast<char>("damaged default job data "[i % 25]));
        out.close();
        m_damaged = bytes(m_file);
    }
    static std::string bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The damaged bytes kept aside, and the survey's ALL in a new default job.
    void expectKeptAsideAndRecorded() const
    {
        const fs::path aside = m_file.string() + ".damaged";
        EXPECT_TRUE(fs::exists(aside));
        EXPECT_EQ(bytes(aside), m_damaged);
        const std::string db = jobFileWith(10);
        ASSERT_FALSE(db.empty()) << "nothing recorded";
        EXPECT_EQ(fs::path(db).filename(), "job-default-01.db");
        EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 10 ORDER BY fs_recid;"),
                  "DEFAULT\n1\n");
        EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    }

    fs::path m_file;
    std::string m_damaged;
};

TEST_F(DamagedDefaultJobRun, TheCurrentDefaultJobIsKeptAsideAtStartAndANewOneRecords)
{
    setPoolDefaults({{913, "\"DEFAULT\""}}, {});
    std::string script = "waitdialog " + std::to_string(JOB_BOX) + "\n" + shot("job-box.png") + "key f1\n";
    // Programs, Survey: the panel; its start, ALL at T1.
    script += std::string(PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL);
    script += key("f4", SURVEY) + key("f1", SURVEY) + "quit\n";
    run(script);

    expectGolden("job-box.png", "w70_damaged_default_job_box");
    expectKeptAsideAndRecorded();
}

TEST_F(DamagedDefaultJobRun, WithNoCurrentJobTheSurveyKeepsItAsideAndRecords)
{
    std::string script = toPanel() + "key f4\nwaitdialog " + std::to_string(JOB_BOX) + "\n";
    script += key("f1", SURVEY) + key("f1", SURVEY) + "quit\n";
    run(script);

    expectKeptAsideAndRecorded();
}
} // namespace
