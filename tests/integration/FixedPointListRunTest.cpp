// The real instrument, headless, on a root with two jobs of fixed points
// written by the job helper (NORTH: 11, 12, 31; SOUTH: 11, 31): main menu ->
// data management (7880) -> fixed points (7140) -> left and right over the
// jobs and the all-jobs entry -> find (7180) the id 11 over all jobs -> the
// list on the last of its two points -> edit (7820): first the id of
// another point (7085, the id comes back), then a new easting, saved (7050)
// -> the list again, a job chosen with the arrows -> new point (7165): 10
// stored, then 10 again, overwritten (7080 answered 1) -> back -> the point
// shown deleted (7075, 7055). sqlite3's own check passes; the independent
// record reader finds the edited point under its record id with the new
// easting, 10 once and the deleted point gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
constexpr int FPRUN_MENU = 7880;
constexpr int FPRUN_LIST = 7140;
constexpr int FPRUN_FIND = 7180;
constexpr int FPRUN_NEW = 7165;
constexpr int FPRUN_EDIT = 7820;
constexpr int FPRUN_SAVED = 7050;
constexpr int FPRUN_OVERWRITE = 7080;
constexpr int FPRUN_ID_EXISTS = 7085;
constexpr int FPRUN_DELETE = 7075;
constexpr int FPRUN_DELETED = 7055;

// One decoded fixed point: its record id, id and easting token.
struct PointRowT
{
    long recid;
    std::string id;
    std::string easting;
};

class FixedPointListRun : public starterframes::StarterRunC
{
protected:
    // The fixed points of the job's files, decoded by the independent reader.
    std::vector<PointRowT> pointsOf(const std::string& job)
    {
        const std::filesystem::path reader = work / "points.py";
        std::ofstream(reader) << "import sqlite3, sys\n"
                                 "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                                 "from read_records import decode\n"
                                 "for (recid, blob) in sqlite3.connect(sys.argv[1]).execute("
                                 "'SELECT fs_recid, fs_object FROM fs_main ORDER BY fs_recid'):\n"
                                 "    t, tokens = decode(blob)\n"
                                 "    if t == 18:\n"
                                 "        print(recid, tokens[0], tokens[2])\n";
        std::vector<PointRowT> rows;
        for (const std::string& db : jobFiles())
        {
            // The file names are in lower case.
            std::string name = std::filesystem::path(db).filename().string();
            std::string prefix = "job-" + job + "-";
            for (std::string* text : {&name, &prefix})
                std::transform(text->begin(), text->end(), text->begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name.rfind(prefix, 0) != 0)
                continue;
            std::istringstream lines(
                starterframes::commandOutput("/usr/bin/python3 '" + reader.string() + "' '" + db + "'"));
            for (std::string line; std::getline(lines, line);)
            {
                std::istringstream fields(line);
                PointRowT row{};
                fields >> row.recid >> row.id >> row.easting;
                rows.push_back(row);
            }
        }
        return rows;
    }
    static std::string bitsOf(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char text[24];
        std::snprintf(text, sizeof text, "d:%016llx", static_cast<unsigned long long>(bits));
        return text;
    }
};

TEST_F(FixedPointListRun, PointsAreFoundEditedStoredAndDeletedInTheList)
{
    jobTool({"writejob", root.root(), "NORTH", "11", "100", "200", "10", "12", "110", "210", "11", "31", "120",
             "220", "12"});
    jobTool({"writejob", root.root(), "SOUTH", "11", "300", "400", "30", "31", "310", "410", "31"});
    const std::vector<PointRowT> north = pointsOf("NORTH");
    const std::vector<PointRowT> south = pointsOf("SOUTH");
    ASSERT_EQ(north.size(), 3u);
    ASSERT_EQ(south.size(), 2u);

    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("right", starterframes::MAIN_MENU) + key("enter", FPRUN_MENU);
    script += key("right", FPRUN_MENU) + key("enter", FPRUN_LIST) + shot("7140-start.png");
    // Left and right over the jobs and the all-jobs entry.
    script += key("left", FPRUN_LIST) + shot("7140-left1.png");
    script += key("left", FPRUN_LIST) + shot("7140-left2.png");
    script += key("right", FPRUN_LIST) + key("right", FPRUN_LIST) + shot("7140-back.png");
    script += key("right", FPRUN_LIST) + shot("7140-right1.png");
    script += key("right", FPRUN_LIST) + shot("7140-all.png");
    // Find (second softkey level) the id 11 while the list shows all jobs.
    // Standing on 12: the record remembered does not match the id found.
    script += key("down", FPRUN_LIST) + key("down", FPRUN_LIST) + key("right", FPRUN_LIST);
    script += key("f4", FPRUN_LIST) + key("f1", FPRUN_FIND) + type("11", FPRUN_FIND) + shot("7180.png");
    script += key("enter", FPRUN_LIST) + shot("7140-found.png");
    // The edit: another point's id is refused, then a new easting is saved.
    script += key("f3", FPRUN_EDIT) + shot("7820.png");
    script += type("31", FPRUN_EDIT) + "key enter\nwaitdialog " + std::to_string(FPRUN_ID_EXISTS) + "\n" +
              shot("7085.png") + key("f4", FPRUN_EDIT) + shot("7820-restored.png");
    script += key("down", FPRUN_EDIT) + type("555", FPRUN_EDIT) + key("enter", FPRUN_EDIT);
    script += "key f4\nwaitdialog " + std::to_string(FPRUN_SAVED) + "\nwaitdialog " + std::to_string(FPRUN_LIST) +
              "\n" + shot("7140-edited.png");
    // A job chosen with the arrows; a new point, then the same id again.
    script += key("right", FPRUN_LIST) + shot("7140-job.png");
    script += key("f1", FPRUN_NEW) + type("10", FPRUN_NEW) + key("enter", FPRUN_NEW);
    script += type("700", FPRUN_NEW) + key("enter", FPRUN_NEW) + type("800", FPRUN_NEW) + key("enter", FPRUN_NEW);
    script += type("70", FPRUN_NEW) + key("enter", FPRUN_NEW) + shot("7165.png");
    script += "key f2\nwaitdialog " + std::to_string(FPRUN_SAVED) + "\nwaitdialog " + std::to_string(FPRUN_NEW) +
              "\n" + shot("7165-next.png");
    // The box's closing brought the focus back to the id.
    script += type("10", FPRUN_NEW) + key("enter", FPRUN_NEW) + key("f2", FPRUN_OVERWRITE) + shot("7080.png");
    script += "key f1\nwaitdialog " + std::to_string(FPRUN_SAVED) + "\nwaitdialog " + std::to_string(FPRUN_NEW) + "\n";
    script += key("f1", FPRUN_LIST) + shot("7140-after-new.png");
    // The point shown deleted from the id line.
    script += key("down", FPRUN_LIST) + key("down", FPRUN_LIST) + key("f2", FPRUN_DELETE) + shot("7075.png");
    script += "key f1\nwaitdialog " + std::to_string(FPRUN_DELETED) + "\nwaitdialog " + std::to_string(FPRUN_LIST) +
              "\n" + shot("7140-deleted.png");
    script += key("esc", FPRUN_MENU) + key("esc", starterframes::MAIN_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("7140-start.png", "w108_fixed_points_7140_job");
    expectGolden("7140-all.png", "w108_fixed_points_7140_all_jobs");
    expectGolden("7180.png", "w108_fixed_points_7180");
    expectGolden("7820.png", "w108_fixed_points_7820");
    expectGolden("7085.png", "w108_fixed_points_box_7085");
    expectGolden("7165.png", "w108_fixed_points_7165");
    expectGolden("7080.png", "w108_fixed_points_box_7080");
    // The arrows come back to where they started; the entry is not a job.
    expectSame("7140-start.png", "7140-back.png");
    expectSame("7140-left1.png", "7140-all.png");
    expectSame("7140-left2.png", "7140-right1.png");
    EXPECT_FALSE(same("7140-start.png", "7140-left1.png"));
    expectSame("7820.png", "7820-restored.png");

    expectSoundJob();
    // The edited point: the last 11 in list order over all jobs, SOUTH's.
    const std::vector<PointRowT> southAfter = pointsOf("SOUTH");
    ASSERT_EQ(southAfter.size(), 2u) << out;
    EXPECT_EQ(southAfter[0].recid, south[0].recid);
    EXPECT_EQ(southAfter[0].id, "t:11");
    EXPECT_EQ(southAfter[0].easting, bitsOf(555.0));
    // In the job chosen: 10 once, and the 11 the list stood on deleted.
    std::vector<PointRowT> changed = pointsOf("NORTH");
    std::vector<PointRowT> other = southAfter;
    if (std::none_of(changed.begin(), changed.end(), [](const PointRowT& r) { return r.id == "t:10"; }))
        std::swap(changed, other);
    const auto count = [&](const char* id) {
        return std::count_if(changed.begin(), changed.end(), [&](const PointRowT& r) { return r.id == id; });
    };
    EXPECT_EQ(count("t:10"), 1) << out;
    EXPECT_EQ(count("t:11"), 0) << out;
}
} // namespace
