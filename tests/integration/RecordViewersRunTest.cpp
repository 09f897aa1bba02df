// The real instrument, headless, on a root whose default job holds one record
// of every class the viewers of points, program results, corrections,
// traverse, mining and roads show (written before the boot by the job
// writer, with what each refers to). Main menu -> data management ->
// measurements -> show, then Right through every record: each record's
// viewer comes in record order, and the first record of each viewer class
// is shown page by page (golden frames of the values pages). The positions,
// item types and viewers traced equal the job's records as the independent
// record reader decodes them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
namespace fs = std::filesystem;

// The item types of the job's unflagged rows in record order, decoded by the
// independent reader (a row it cannot decode makes the run fail).
std::vector<int> recordTypes(const std::string& db, const fs::path& file)
{
    const std::string script = "import sqlite3, sys\n"
                               "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                               "from read_records import decode\n"
                               "for (flag, blob) in sqlite3.connect(sys.argv[1]).execute("
                               "'SELECT fs_flag1, fs_object FROM fs_main ORDER BY fs_recid'):\n"
                               "    t, tokens = decode(blob)\n"
                               "    if (flag & 1) == 0:\n"
                               "        print(t)\n";
    std::ofstream(file) << script;
    std::istringstream lines(starterframes::commandOutput("/usr/bin/python3 '" + file.string() + "' '" + db + "'"));
    std::vector<int> types;
    int type = 0;
    while (lines >> type)
        types.push_back(type);
    return types;
}

// The viewer of each item type the job holds.
const std::map<int, int> RVRUN_VIEWERS = {
    {2, 7520},     {3, 7220},     {6, 7220},     {14, 7220},    {23, 7220},    {26, 7220},    {33, 7220},
    {68, 7220},    {71, 7220},    {81, 7220},    {89, 7220},    {112, 7220},   {113, 7220},   {9, 7250},
    {10, 7280},    {15, 7390},    {34, 7390},    {82, 7390},    {90, 7390},    {16, 7410},    {17, 7440},
    {21, 7465},    {91, 14960},   {93, 14941},   {96, 14980},   {94, 15000},   {95, 15030},   {52, 10820},
    {53, 10800},   {54, 10840},   {55, 10860},   {57, 10880},   {58, 10920},   {83, 14600},   {84, 14620},
    {85, 14640},   {86, 14660},   {87, 14680},   {88, 14700},   {72, 10440},   {73, 10460},   {74, 10419},
};
// Values pages of each viewer of the walk (five lines a page).
const std::map<int, int> RVRUN_PAGES = {
    {7220, 2},  {7250, 3},  {7390, 1},  {7410, 2},  {7440, 2},  {7465, 2},  {14960, 2}, {14941, 2},
    {14980, 2}, {15000, 3}, {15030, 1}, {10820, 2}, {10800, 2}, {10840, 2}, {10860, 2}, {10880, 1},
    {10920, 2}, {14600, 1}, {14620, 2}, {14640, 1}, {14660, 2}, {14680, 1}, {14700, 1}, {10440, 2},
    {10460, 3}, {10419, 3}, {7280, 0},  {7520, 0},
};

class RecordViewersRun : public starterframes::StarterRunC
{
protected:
    // The job writer's records of the set on the root; the types of the
    // job's records in record order as the independent reader decodes them.
    std::vector<int> writeJob(const std::string& set, std::string& written)
    {
        plat::ProcessC tool;
        tool.setOutputFile(file("viewerjob.txt"));
        std::vector<std::string> arguments = {root.root()};
        if (!set.empty())
            arguments.push_back(set);
        EXPECT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/record_viewer_job", arguments, {}));
        int code = -1;
        EXPECT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        EXPECT_EQ(code, 0);
        written = starterframes::readText(file("viewerjob.txt"));
        const std::vector<std::string> files = jobFiles();
        return files.size() == 1 ? recordTypes(files[0], work / "records.py") : std::vector<int>();
    }
    // Main menu -> data management -> measurements -> show (all jobs), then
    // Right through the records; the first record of each viewer (or every
    // record) is shown page by page, each values page shot as
    // "<viewer>-<page>.png" (or "<position>-<page>.png").
    std::string walk(const std::string& start, const std::vector<int>& list, const std::map<int, int>& viewers,
                     const std::map<int, int>& pages, bool everyRecord = false)
    {
        constexpr int MAIN = starterframes::MAIN_MENU;
        constexpr int MENU = 7880;
        constexpr int SELECTION = 7200;
        std::string script = start;
        script += key("right", MAIN) + key("enter", MENU) + key("right", MENU) + key("right", MENU);
        script += key("enter", SELECTION) + key("right", SELECTION) + key("f1", viewers.at(list[0]));
        std::set<int> seen;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const int viewer = viewers.at(list[i]);
            if (i > 0)
                script += "key right\nwaittrace \"viewer " + std::to_string(viewer) + " shows position " +
                          std::to_string(i + 1) + " of item\"\nwaitdialog " + std::to_string(viewer) + "\n";
            if (!seen.insert(viewer).second && !everyRecord)
                continue;
            const int count = pages.at(viewer);
            const std::string name = std::to_string(everyRecord ? static_cast<int>(i) + 1 : viewer);
            for (int page = 1; page <= count; ++page)
                script += key("?", viewer) + shot(name + "-" + std::to_string(page) + ".png");
            if (count > 0)
                script += key("?", viewer);
        }
        script += key("esc", MENU) + key("esc", MAIN) + "quit\n";
        return run(script);
    }
    // Every record traced once, in record order, in its viewer.
    static void expectShown(const std::string& out, const std::vector<int>& list, const std::map<int, int>& viewers)
    {
        const std::regex line("viewer (\\d+) shows position (\\d+) of item type (\\d+)");
        std::vector<std::vector<int>> shown;
        for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        {
            const std::vector<int> entry = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])};
            if (shown.empty() || shown.back() != entry)
                shown.push_back(entry);
        }
        ASSERT_EQ(shown.size(), list.size()) << out;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(shown[i][1], static_cast<int>(i) + 1);
            EXPECT_EQ(shown[i][2], list[i]);
            EXPECT_EQ(shown[i][0], viewers.at(list[i]));
        }
    }
};

TEST_F(RecordViewersRun, EveryRecordIsShownInItsViewerInRecordOrder)
{
    std::string written;
    const std::vector<int> types = writeJob("", written);
    ASSERT_FALSE(types.empty()) << "no job with the records: " << written;
    const std::set<int> group = {2,  3,  68, 6,  14, 89, 81, 10, 23, 26, 33, 71, 112, 113, 114, 115, 53, 9,  4,  5,
                                 69, 70, 7,  8,  16, 17, 21, 13, 15, 22, 24, 25, 35,  36,  27,  28,  29, 30, 31, 32,
                                 34, 72, 73, 74, 82, 83, 84, 85, 86, 87, 88, 90, 37,  38,  39,  40,  41, 42, 43, 44,
                                 45, 46, 47, 48, 49, 50, 51, 91, 93, 96, 94, 95, 98,  52,  54,  55,  57, 58};
    std::vector<int> list;
    for (int type : types)
        if (group.count(type) != 0)
            list.push_back(type);
    ASSERT_EQ(list.size(), 47u) << written;

    const std::string out = walk(starterframes::PASS_LEVEL, list, RVRUN_VIEWERS, RVRUN_PAGES);

    for (const auto& [viewer, pages] : RVRUN_PAGES)
        for (int page = 1; page <= pages; ++page)
            expectGolden(std::to_string(viewer) + "-" + std::to_string(page) + ".png",
                         "w77_viewer_" + std::to_string(viewer) + "_page" + std::to_string(page));
    expectSoundJob();

    // What the viewers showed, in order: every record, each in its viewer.
    expectShown(out, list, RVRUN_VIEWERS);
}
} // namespace

namespace
{
// The viewer of each item type of the COGO, projection, reference-plane and
// reference line and arc records, and its values pages (five lines a page).
const std::map<int, int> COGORUN_VIEWERS = {
    {44, 10579}, {45, 10593}, {46, 10607}, {47, 10621}, {48, 10635},  {49, 10652}, {50, 10665},
    {51, 10680}, {42, 15400}, {43, 15110}, {37, 10500}, {38, 10517},  {39, 10531}, {40, 10548},
    {41, 10563}, {114, 22170}, {98, 15090}, {36, 15060}, {35, 7583},  {115, 7583}, {25, 7569},
    {24, 7555},  {27, 7730},  {28, 10695}, {29, 10711}, {30, 10725}, {31, 10740}, {32, 10755},
};
const std::map<int, int> COGORUN_PAGES = {
    {10579, 1}, {10593, 1}, {10607, 1}, {10621, 1}, {10635, 2}, {10652, 1}, {10665, 1}, {10680, 1}, {15400, 1},
    {15110, 1}, {10500, 2}, {10517, 1}, {10531, 2}, {10548, 1}, {10563, 2}, {22170, 2}, {15090, 2}, {15060, 3},
    {7583, 1},  {7569, 1},  {7555, 1},  {7730, 1},  {10695, 2}, {10711, 1}, {10725, 1}, {10740, 1}, {10755, 1},
};

// The real instrument on a root whose default job holds one record of each
// item type the COGO, projection, reference-plane and reference line and arc
// viewers show: each comes in its viewer, in record order, and the first
// record of each viewer is shown page by page.
TEST_F(RecordViewersRun, EveryCogoAndReferenceRecordIsShownInItsViewer)
{
    std::string written;
    const std::vector<int> list = writeJob("cogo", written);
    ASSERT_EQ(list.size(), COGORUN_VIEWERS.size()) << written;
    const std::string out = walk(starterframes::PASS_LEVEL, list, COGORUN_VIEWERS, COGORUN_PAGES);
    for (const auto& [viewer, pages] : COGORUN_PAGES)
        for (int page = 1; page <= pages; ++page)
            expectGolden(std::to_string(viewer) + "-" + std::to_string(page) + ".png",
                         "w78_viewer_" + std::to_string(viewer) + "_page" + std::to_string(page));
    expectSoundJob();
    expectShown(out, list, COGORUN_VIEWERS);
}

// The same walk in German over the records that carry a COGO task name: a
// name stored under English stays as stored, names stored under German are
// shown as the tasks' names, the line-line entry's text as stored.
TEST_F(RecordViewersRun, CogoTaskNamesInGerman)
{
    std::string written;
    const std::vector<int> list = writeJob("cogo-tasknames", written);
    ASSERT_EQ(list, (std::vector<int>{38, 38, 39, 48})) << written;
    const std::map<int, int> pages = {{10517, 1}, {10531, 2}, {10635, 2}};
    const std::string out =
        walk(std::string(starterframes::PASS_LEVEL) + "language Korvex_Deutsch.lay\nwaitdialog " +
                 std::to_string(starterframes::MAIN_MENU) + "\n",
             list, COGORUN_VIEWERS, pages, true);
    for (std::size_t i = 0; i < list.size(); ++i)
        for (int page = 1; page <= pages.at(COGORUN_VIEWERS.at(list[i])); ++page)
            expectGolden(std::to_string(i + 1) + "-" + std::to_string(page) + ".png",
                         "w78_tasknames_de_" + std::to_string(i + 1) + "_page" + std::to_string(page));
    expectShown(out, list, COGORUN_VIEWERS);
}
} // namespace
