// The real instrument, headless, running the COGO program from the programs
// menu on a scene of three prisms, with fixed points of two of them in the
// job before the start: Programs (third page) -> COGO, the set-up
// confirmed, the task menu; bearing-bearing with point 1 typed and found by
// id and point 2 taken from the list of all points, the bearings typed,
// computed and recorded; distance-distance with its two solutions, each
// given its id, recorded; the inverse of two measured points (the telescope
// turned onto each prism), left, taken back from the leave question and
// recorded. The job, read with sqlite3 and the independent record decoder,
// holds the entries, fixed points and results under code 125, and a Python
// computation from the entries and the input points read back from the job
// gives every recorded result within 1 mm.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10, instrument height 1.5, the circle oriented to north;
// the instrument's own station is its pools' (0, 0, 0), so a prism at the
// height of the tilting axis is measured at its plan offset from the
// scene's station, height 0. T1 due north 30 m, T2 due east 30 m (Hz 90:
// 18 coarse steps of 5 degrees), T3 north-east.
const char* const COGORUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target T1 100 230 11.5 1 0
target T2 130 200 11.5 1 0
target T3 120 220 11.5 1 0
)";
constexpr double COGORUN_COARSE_DEG = 5.0;

constexpr int COGORUN_MENU = 11000;
constexpr int COGORUN_INVERSE = 11035;
constexpr int COGORUN_BB = 11130;
constexpr int COGORUN_DD = 11175;
constexpr int COGORUN_INV_RESULT = 11069;
constexpr int COGORUN_RESULT = 11085;
constexpr int COGORUN_TWO = 11160;
constexpr int COGORUN_LEAVE = 11381;
constexpr int COGORUN_MEASURE = 11048;
constexpr int COGORUN_LIST = 8300;

int cogoRunSteps(double fromDeg, double toDeg)
{
    return static_cast<int>(std::lround((toDeg - fromDeg) / COGORUN_COARSE_DEG));
}

class CogoRun : public starterframes::StarterRunC
{
protected:
    // Programs, the third page, its first program; the set-up confirmed.
    std::string toCogo() const
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) +
               key("?", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + shot("2400.png") + key("f4", COGORUN_MENU);
    }
    // The point id typed into the focused point field, committed (the focus
    // moves on), back on the field and found by id in the point search.
    static std::string findPoint(const std::string& id, int dialog)
    {
        return type(id, dialog) + key("enter", dialog) + key("up", dialog) + key("f2", COGORUN_LIST) +
               key("f1", dialog);
    }
    static std::string value(const std::string& digits, int dialog)
    {
        return type(digits, dialog) + key("enter", dialog);
    }
};

TEST_F(CogoRun, IntersectionsAndAMeasuredInverseRecordedAndRecomputedFromTheJob)
{
    writeScene(COGORUN_SCENE);
    jobTool({"write", root.root(), "21", "0", "30", "0", "22", "30", "0", "0"});

    std::string script = toCogo() + shot("11000.png");
    // Bearing-bearing: 21 found by id, 22 from the list of all points (the
    // newest first), bearings 100 and 0 gon.
    script += key("3", COGORUN_BB) + findPoint("21", COGORUN_BB) + value("100", COGORUN_BB);
    script += key("f3", COGORUN_LIST) + shot("8300.png") + key("f1", COGORUN_BB);
    script += value("0", COGORUN_BB) + shot("11130.png");
    script += key("f4", COGORUN_BB) + key("f3", COGORUN_RESULT) + value("41", COGORUN_RESULT) + shot("11085.png");
    script += "key f4\nwaitdialog 11095\nwaitdialog " + std::to_string(COGORUN_BB) + "\n";
    script += key("esc", COGORUN_MENU);
    // Distance-distance: two solutions, ids 31 and 32.
    script += key("5", COGORUN_DD) + findPoint("21", COGORUN_DD) + value("30", COGORUN_DD);
    script += findPoint("22", COGORUN_DD) + value("30", COGORUN_DD) + shot("11175.png");
    script += key("f4", COGORUN_DD) + key("f3", COGORUN_TWO) + value("31", COGORUN_TWO) + shot("11160-first.png");
    script += key("f2", COGORUN_TWO) + value("32", COGORUN_TWO) + shot("11160-second.png");
    script += key("f2", COGORUN_TWO);
    script += "key f4\nwaitdialog 11095\nwaitdialog " + std::to_string(COGORUN_DD) + "\n";
    script += key("esc", COGORUN_MENU) + shot("11000-again.png");
    // The inverse of T1 (where the telescope starts) and T2, both measured.
    script += key("1", COGORUN_INVERSE) + shot("11035.png");
    script += key("f1", COGORUN_MEASURE) + key("f1", COGORUN_INVERSE);
    script += turn("l", cogoRunSteps(0.0, 90.0)) + key("f1", COGORUN_MEASURE) + key("f1", COGORUN_INVERSE);
    script += key("f4", COGORUN_INVERSE) + key("f3", COGORUN_INV_RESULT) + shot("11069.png");
    // Left, taken back, recorded.
    script += key("esc", COGORUN_LEAVE) + shot("11381.png") + key("f4", COGORUN_INV_RESULT);
    script += "key f4\nwaitdialog 11095\nwaitdialog " + std::to_string(COGORUN_INVERSE) + "\n";
    script += key("esc", COGORUN_MENU) + key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("2400.png", "w161_cogo_run_2400");
    expectGolden("11000.png", "w161_cogo_run_11000");
    expectGolden("11000-again.png", "w161_cogo_run_11000_remembered");
    expectGolden("11130.png", "w161_cogo_run_11130");
    expectGolden("11085.png", "w161_cogo_run_11085");
    expectGolden("11175.png", "w161_cogo_run_11175");
    expectGolden("11160-first.png", "w161_cogo_run_11160_first");
    expectGolden("11160-second.png", "w161_cogo_run_11160_second");
    expectGolden("11035.png", "w161_cogo_run_11035");
    expectGolden("11069.png", "w161_cogo_run_11069");
    expectGolden("11381.png", "w161_cogo_run_11381");
    expectSoundJob();

    const std::string db = jobFileWith(37);
    ASSERT_FALSE(db.empty()) << "no job with an inverse result\n" << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, count(*) FROM fs_main WHERE fs_itemtype IN "
                                        "(37, 38, 39, 45, 47) GROUP BY fs_itemtype ORDER BY fs_itemtype;"),
              "37|1\n38|1\n39|1\n45|1\n47|1\n");
    // Every COGO record under application 125, and the two measurements.
    int measurements = 0;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        ASSERT_GE(r.size(), 4u);
        if (r[0] == "37" || r[0] == "38" || r[0] == "39" || r[0] == "45" || r[0] == "47")
            EXPECT_EQ(r[2], "125") << r[0];
        if (r[0] == "10" && r[2] == "125" && r[3] == "0")
            ++measurements;
    }
    EXPECT_EQ(measurements, 2);
    // The computed points as fixed points, coded with their task's text
    // (11451, 11453), wherever the job keeps its fixed points.
    std::vector<std::string> codes;
    for (const std::string& f : jobFiles())
        for (const auto& r : starterframes::decodedRecords(f, file("decode.py")))
            if (r.size() >= 6 && r[0] == "18" && (r[1] == "41" || r[1] == "31" || r[1] == "32"))
                codes.push_back(r[1] + ":" + r.back());
    EXPECT_EQ(codes, (std::vector<std::string>{"41:BRG-BRG", "31:DIST-DIST", "32:DIST-DIST"}));
    // The results recomputed from the job alone (fixed points of every job
    // file, the entries, the measurements).
    std::string files;
    for (const std::string& f : jobFiles())
        files += " '" + f + "'";
    const std::string check = starterframes::commandOutput(
        "/usr/bin/python3 '" ORLA_SOURCE_DIR "/tests/integration/cogo_run_check.py' '" + db + "'" + files + " 2>&1");
    EXPECT_NE(check.find("checked 3 results"), std::string::npos) << check;
    EXPECT_EQ(check.find("MISMATCH"), std::string::npos) << check;
}
} // namespace
