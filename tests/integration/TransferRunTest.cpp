// The real instrument, headless, on a root with nine jobs (one recorded by
// the survey on the scene, eight of fixed points laid before the start):
// main menu -> Data transfer (14500) -> Import (14510) -> continue: the file
// manager (14050) in mode 1 on "\Hard Disk\Jobs", made since it was
// missing; back to the menu. Export (14530): the stick as target, the road
// and user-format kinds looked at; the job list (14555: first and last
// page, sorted by name and by date) -> its name search (14545) "5" -> the
// list on "52" -> the survey's job chosen -> Export -> the file manager (14050) on
// "\Hard Disk\Jobs" -> select -> save-as (14575) -> GSI, GSI16 -> the
// status dialog -> done (14935) answered 1 -> 14530 again. The same name
// again with the stick made full while save-as shows (its capacity): the
// question (14905) answered 1, the failure box, the first file unchanged
// and no scratch file left; then the export dialog's own check of the full
// stick (6450); the internal memory as target writes the same file to its
// jobs folder. The job names are digits: the starter's keys type digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace transferrun
{
namespace fs = std::filesystem;

constexpr int MAIN = starterframes::MAIN_MENU;
constexpr int SURVEY = 2600;
constexpr int MENU = 14500;
constexpr int IMPORT = 14510;
constexpr int PICKER = 14050;
constexpr int EXPORT = 14530;
constexpr int LIST = 14555;
constexpr int SEARCH = 14545;
constexpr int SAVE_AS = 14575;
constexpr int DONE = 14935;
constexpr int EXISTS = 14905;
constexpr int STICK_FULL = 6450;

class TransferRun : public starterframes::StarterRunC
{
protected:
    std::string bytes(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The values a system text has in the two user files of the system
    // values (copies of them in folder): its 32-byte record (unit 0 marks a
    // text, the id at byte 4, the text from byte 12, 18 bytes).
    std::vector<std::string> textInUserFiles(int id, const fs::path& folder) const
    {
        std::vector<std::string> values;
        for (const char* name : {"SPLUSER1.conf", "SPLUSER2.conf"})
        {
            const std::string file = bytes(folder / name);
            for (std::size_t at = 0; at + 32 <= file.size(); at += 32)
                if (file.compare(at, 4, std::string(4, '\0')) == 0 &&
                    static_cast<unsigned char>(file[at + 4]) == (id & 0xff) &&
                    static_cast<unsigned char>(file[at + 5]) == (id >> 8))
                {
                    const std::string value = file.substr(at + 12, 18);
                    values.push_back(value.substr(0, value.find('\0')));
                }
        }
        return values;
    }
};

TEST_F(TransferRun, AJobExportedFromTheMenusAndAFailedOverwriteKeepsTheFirstFile)
{
    writeScene(surveyrun::SCENE);
    fs::create_directories(root.host("Hard Disk"));
    for (const char* job : {"11", "22", "33", "44", "52", "66", "77", "88"})
        jobTool({"writejob", root.root(), job, std::string("P") + job, "100", "200", "10"});
    const std::string full = file("stick-full.txt");
    std::ofstream(full) << "capacity 0\n";

    std::string s = toPanel() + key("f4", SURVEY) + key("f1", SURVEY);
    s += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + key("esc", MAIN);
    // Data transfer is below the data manager's button.
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU) + shot("14500.png");
    s += key("f4", IMPORT) + shot("14510.png") + key("f4", PICKER) + shot("14050-import.png");
    s += "# check jobs-folder\n";
    s += key("esc", PICKER) + key("esc", IMPORT) + key("esc", MENU);
    // Export: the target list first; the stick is left of the internal memory.
    s += key("f1", EXPORT) + key("left", EXPORT) + shot("14530-job.png");
    s += key("down", EXPORT) + key("right", EXPORT) + key("right", EXPORT) + key("right", EXPORT) +
         shot("14530-road.png") + key("right", EXPORT) + key("right", EXPORT) + shot("14530-format.png");
    for (int i = 0; i < 5; ++i)
        s += key("left", EXPORT);
    s += key("f3", LIST) + shot("14555-first.png") + key("?", LIST) + shot("14555-last.png");
    s += key("f2", LIST) + shot("14555-by-name.png") + key("f3", LIST) + shot("14555-by-date.png");
    s += key("f1", SEARCH) + type("5", SEARCH) + key("enter", SEARCH) + shot("14545.png");
    // The list on "52"; four rows down, the survey's job.
    s += key("f4", LIST) + shot("14555-found.png");
    for (int i = 0; i < 4; ++i)
        s += key("down", LIST);
    s += key("f4", EXPORT) + shot("14530-chosen.png");
    s += "# check kept\n";
    // The folder selection: Select is on the bar's second level.
    s += key("f4", PICKER) + shot("14050-export.png") + key("f4", PICKER) + key("f3", SAVE_AS) +
         shot("14575-job.png");
    // GSI left of IDEX, then GSI16 on the word-length list.
    s += key("down", SAVE_AS) + key("down", SAVE_AS) + key("left", SAVE_AS) + key("down", SAVE_AS) +
         key("down", SAVE_AS) + key("right", SAVE_AS) + shot("14575-gsi16.png");
    // The export sets status 137, which the pools' next backup writes.
    s += key("f4", DONE) + "waittrace \"BACK UP id:137 value: 1\"\n" + shot("14935.png") + key("f1", EXPORT);
    s += "# check exported\n";
    s += key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS);
    s += "# check kept\n";
    s += "# lay " + full + " sim/stick.txt\n";
    s += key("f4", EXISTS) + shot("14905.png") + key("f1", STICK_FULL) + shot("failure.png") + key("f4", EXPORT);
    s += "# check unchanged\n";
    s += key("f4", STICK_FULL) + shot("6450.png") + key("f4", EXPORT);
    // The internal memory as target: right of the stick; no stick check, the
    // file manager on its jobs folder, the same save-as and status dialog.
    s += key("right", EXPORT) + key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS) + key("f4", DONE) +
         key("f1", EXPORT);
    s += key("esc", MENU) + shot("14500-again.png") + key("esc", MAIN);
    s += "# check unchanged\n";
    const std::string scriptFile = file("script.txt");
    std::ofstream(scriptFile) << s;
    std::string report;
    // The pools backed up every 200 ms: the first export's settings are
    // checked in the copies of the user files the client takes after that
    // export (pools-at-export), as the later exports change them.
    ASSERT_EQ(pythonclient::run("transfer_client.py", root, "'" + scriptFile + "' Jobs/DEFAULT.GSI", report,
                                starterframes::POOL_BACKUP_ENV),
              0)
        << report;

    expectGolden("14500.png", "w103_transfer_14500");
    expectSame("14500.png", "14500-again.png");
    expectGolden("14510.png", "w103_transfer_14510");
    expectGolden("14530-job.png", "w103_transfer_14530_job");
    expectGolden("14530-road.png", "w103_transfer_14530_road");
    expectGolden("14530-format.png", "w103_transfer_14530_format");
    expectGolden("14555-first.png", "w103_transfer_14555_first");
    // The last page shows the survey's job with the run's date: looked at, not compared.
    expectGolden("14545.png", "w103_transfer_14545");
    expectGolden("14575-job.png", "w103_transfer_14575_job");
    expectGolden("14905.png", "w103_transfer_box_14905");

    // GSI16 and GSI chosen, the stick as target: after the export one of the
    // two user files of the status pool (the later backup) holds each.
    const fs::path atExport = work / "pools-at-export";
    for (const auto& [id, value] : std::vector<std::pair<int, int>>{{137, 1}, {136, 0}, {305, 0}, {306, 0}})
    {
        const std::vector<int> stored = statusInUserFiles(id, atExport);
        EXPECT_NE(std::find(stored.begin(), stored.end(), value), stored.end()) << id;
    }
    for (const auto& [id, value] : std::vector<std::pair<int, std::string>>{{1102, "GSI"}, {1014, "GSI"}})
    {
        const std::vector<std::string> stored = textInUserFiles(id, atExport);
        EXPECT_NE(std::find(stored.begin(), stored.end(), value), stored.end())
            << id << ": " << testing::PrintToString(stored);
    }
    const fs::path exported = fs::path(root.root()) / "Hard Disk" / "Jobs" / "DEFAULT.GSI";
    EXPECT_EQ(bytes(exported), bytes(work / "first-export"));
    // The file read by an independent GSI reader against the job's records
    // (mask 0, the default of status 135).
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/integration/python/check_transfer_gsi.py '" +
        exported.string() + "' '" + root.root() + "' '" ORLA_BINARY_DIR "/run_job_records' 0 2>&1; echo exit $?");
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
    EXPECT_FALSE(fs::exists(fs::path(root.root()) / "Hard Disk" / "data.tmp"));
    // The same job and format written to the internal memory's jobs folder.
    EXPECT_EQ(bytes(fs::path(root.root()) / "Internal Memory" / "Jobs" / "DEFAULT.GSI"), bytes(work / "first-export"));

    // The survey's job and the file the menus wrote, for the job export's own
    // driver to write again and compare byte for byte (a later CTest entry).
    if (const char* out = std::getenv("ORLA_TRANSFER_RUN_JOB"); out != nullptr && *out != 0)
    {
        const std::string db = jobFileWith(10);
        ASSERT_FALSE(db.empty()) << "no job with measurements";
        fs::remove_all(out);
        fs::create_directories(out);
        fs::copy_file(db, fs::path(out) / fs::path(db).filename());
        fs::copy_file(exported, fs::path(out) / "exported.gsi");
    }
}
// A job of a station and four measurements exported through the menus with
// the user's own formats, each of record lines only: a version-2 format of
// '$' lines to the stick, a version-1 format of record lines (type 1) to the
// internal memory. Save-as takes both (no "no point line" box: the done box
// follows); each file holds one row a measurement, compared field by field
// with the job's records (read by run_job_records).
TEST_F(TransferRun, UserFormatsOfRecordLinesExportTheJobsRows)
{
    writeScene(surveyrun::SCENE);
    jobTool({"measjob", root.root(), "4"});
    fs::create_directories(root.host("Hard Disk"));
    fs::create_directories(root.host("Internal Memory/Formats"));
    std::ofstream(root.host("Internal Memory/Formats/05-RowsOne.FRT"), std::ios::binary)
        << "@t:FRT\r\n@i:CSV\r\n\r\n\r\n\r\n\r\n\r\n\r\n%N RowsOne\r\n\r\n@Df-\r\n"
           "$1110000\"%s,%.3f,%.3f,%.3f,%.3f\"0110000001100800000031008000000810080000008200800000083\r\n";
    std::ofstream(root.host("Internal Memory/Formats/06-RowsTwo.FRT"), std::ios::binary)
        << "@frt_orig\r\n%N RowsTwo\r\n$M \"%s;%.3f;%.3f;%.3f;%.3f\"011031081082083\r\n";

    std::string s = starterframes::PASS_LEVEL;
    s += key("right", MAIN) + key("down", MAIN) + key("enter", MENU);
    // The stick, the current job; the format list from IDEX: left to GSI,
    // left again round to the last format, RowsTwo.
    s += key("f1", EXPORT) + key("left", EXPORT) + key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS);
    s += key("down", SAVE_AS) + key("down", SAVE_AS) + key("left", SAVE_AS) + key("left", SAVE_AS) +
         shot("14575-rows-two.png");
    s += key("f4", DONE) + shot("14935-rows-two.png") + key("f1", EXPORT);
    // The internal memory; save-as starts on the format used last: left
    // to RowsOne.
    s += key("right", EXPORT) + key("f4", PICKER) + key("f4", PICKER) + key("f3", SAVE_AS);
    s += key("down", SAVE_AS) + key("down", SAVE_AS) + key("left", SAVE_AS) + shot("14575-rows-one.png");
    s += key("f4", DONE) + key("f1", EXPORT) + key("esc", MENU) + key("esc", MAIN) + "quit\n";
    run(s);

    // The job's measurements: "ID SLOPE E N H".
    std::vector<std::vector<std::string>> job;
    {
        std::istringstream lines(jobTool({"measurements", root.root()}));
        for (std::string line; std::getline(lines, line);)
        {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;)
                fields.push_back(word);
            if (!fields.empty())
                job.push_back(fields);
        }
    }
    ASSERT_EQ(job.size(), 4u);
    // Each format its own separator: a file written by the other format
    // fails. A value the job does not hold ("-") is the format's missing
    // text: "-" where it states one ("@Df-"), else the documented "0".
    struct FileT
    {
        std::string path;
        char separator;
        std::string missing;
    };
    for (const auto& [path, separator, missing] :
         std::vector<FileT>{{"Hard Disk/Jobs/DEFAULT.ASC", ';', "0"}, {"Internal Memory/Jobs/DEFAULT.ASC", ',', "-"}})
    {
        SCOPED_TRACE(path);
        std::ifstream in(root.host(path), std::ios::binary);
        ASSERT_TRUE(in.good());
        std::vector<std::string> rows;
        for (std::string line; std::getline(in, line);)
        {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            rows.push_back(line);
        }
        ASSERT_EQ(rows.size(), job.size()) << testing::PrintToString(rows);
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            // Every field, an empty last one too.
            std::vector<std::string> fields(1);
            for (char c : rows[i])
                if (c == separator)
                    fields.emplace_back();
                else
                    fields.back() += c;
            ASSERT_EQ(fields.size(), 5u) << rows[i];
            ASSERT_EQ(job[i].size(), 5u);
            EXPECT_EQ(fields[0], job[i][0]) << rows[i];
            for (std::size_t f = 1; f < 5; ++f)
            {
                if (job[i][f] == "-")
                {
                    EXPECT_EQ(fields[f], missing) << rows[i] << " field " << f;
                    continue;
                }
                // The format writes three decimals of the job's value.
                char expected[64];
                std::snprintf(expected, sizeof expected, "%.3f", std::strtod(job[i][f].c_str(), nullptr));
                EXPECT_NEAR(std::strtod(fields[f].c_str(), nullptr), std::strtod(job[i][f].c_str(), nullptr), 0.0005)
                    << rows[i] << " field " << f << " (" << expected << ")";
            }
        }
    }
}
} // namespace transferrun
