// The real instrument, headless, staking out the second solution of a
// bearing-distance task from the COGO program: the task's points stored as
// fixed points before the start, Programs (third page) -> COGO, the set-up
// confirmed, bearing-distance computed with ids for both solutions, the
// stake-out softkey, the record question answered "record and stake out",
// the second solution chosen in the list, the telescope turned onto the
// prism that stands there (coarse, then fine drive; key counts from the
// scene), measured and recorded; then through the zenith into face II and
// the alidade half a turn, measured and recorded again. In both faces the
// angle to turn and the distance to go are 0 within the encoder and EDM
// resolution; the job, read with sqlite3 and the independent record
// decoder, holds the entry, the two-point result and both stake records
// under code 125.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10, instrument height 1.5, the circle oriented to north;
// the instrument's own station is its pools' (0, 0, 0). In its frame: point
// 21 at E -20 N 10, the bearing 100 gon (east) from it, point 22 at E 12 N
// 16 with a radius of 10 m: solutions at E 4 N 10 and E 20 N 10. The prism
// stands on the second (scene 120/210, at the tilting axis' height).
const char* const COGOSTORUN_SCENE = R"(station 100 200 10 1.5
orientation 0
telescope 0 90
target S2 120 210 11.5 1 0
)";
constexpr int COGOSTORUN_BD = 11145;
constexpr int COGOSTORUN_TWO = 11160;
constexpr int COGOSTORUN_ASK = 11365;
constexpr int COGOSTORUN_STO = 11345;
constexpr int COGOSTORUN_RECORDED = 11095;
constexpr int COGOSTORUN_MENU = 11000;
constexpr int COGOSTORUN_LIST = 8300;

class CogoStakeoutRun : public starterframes::StarterRunC
{
protected:
    std::string toCogo() const
    {
        return std::string(starterframes::PASS_LEVEL) + key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) +
               key("?", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + key("f4", COGOSTORUN_MENU);
    }
    static std::string findPoint(const std::string& id, int dialog)
    {
        return type(id, dialog) + key("enter", dialog) + key("up", dialog) + key("f2", COGOSTORUN_LIST) +
               key("f1", dialog);
    }
    static std::string value(const std::string& digits, int dialog)
    {
        return type(digits, dialog) + key("enter", dialog);
    }
    static std::string record()
    {
        return "key f3\nwaitdialog " + std::to_string(COGOSTORUN_RECORDED) + "\nwaitdialog " +
               std::to_string(COGOSTORUN_STO) + "\n";
    }
};

TEST_F(CogoStakeoutRun, TheSecondSolutionStakedInBothFacesTurnsByNothingOnThePrism)
{
    writeScene(COGOSTORUN_SCENE);
    jobTool({"write", root.root(), "21", "-20", "10", "0", "22", "12", "16", "0"});

    // The aim at the prism: bearing atan2(20, 10) from the station, in
    // steps of 5, 0.05 and (fine drive) 0.0002 degrees.
    const double bearingDeg = std::atan2(20.0, 10.0) * 180.0 / 3.14159265358979323846;
    const int coarse = static_cast<int>(bearingDeg / 5.0);
    const int medium = static_cast<int>((bearingDeg - coarse * 5.0) / 0.05);
    const int fine = static_cast<int>(std::lround((bearingDeg - coarse * 5.0 - medium * 0.05) / 0.0002));

    std::string script = toCogo();
    script += key("4", COGOSTORUN_BD) + findPoint("21", COGOSTORUN_BD) + value("100", COGOSTORUN_BD);
    script += findPoint("22", COGOSTORUN_BD) + value("10", COGOSTORUN_BD);
    script += key("f4", COGOSTORUN_BD) + key("f3", COGOSTORUN_TWO) + value("31", COGOSTORUN_TWO);
    script += key("f2", COGOSTORUN_TWO) + value("32", COGOSTORUN_TWO);
    // Stake out, recording first.
    script += key("f1", COGOSTORUN_ASK) + shot("11365.png");
    script += "key f1\nwaitdialog " + std::to_string(COGOSTORUN_RECORDED) + "\nwaitdialog " +
              std::to_string(COGOSTORUN_STO) + "\n";
    script += key("right", COGOSTORUN_STO) + shot("11345-before.png");
    script += turn("l", coarse) + turn("h", medium) + "key d\n" + turn("h", fine);
    script += key("f2", COGOSTORUN_STO) + shot("11345-measured.png") + record();
    // Face II: up through the zenith, the alidade half a turn.
    script += turn("i", 36) + turn("l", 36);
    script += key("f2", COGOSTORUN_STO) + shot("11345-face2.png") + record();
    script += key("esc", COGOSTORUN_TWO) + "quit\n";
    const std::string out = run(script);

    expectGolden("11365.png", "w163_cogo_run_11365");
    expectGolden("11345-before.png", "w163_cogo_run_11345_before");
    expectGolden("11345-measured.png", "w163_cogo_run_11345_measured");
    expectGolden("11345-face2.png", "w163_cogo_run_11345_face2");
    expectSoundJob();

    const std::string db = jobFileWith(41);
    ASSERT_FALSE(db.empty()) << "no job with a stake record\n" << out;
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_itemtype, count(*) FROM fs_main WHERE fs_itemtype IN "
                                        "(39, 41, 46) GROUP BY fs_itemtype ORDER BY fs_itemtype;"),
              "39|1\n41|2\n46|1\n");
    int stakes = 0;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        if (r.empty())
            continue;
        if (r[0] == "39" || r[0] == "46")
            EXPECT_EQ(r[2], "125") << r[0];
        if (r[0] != "41")
            continue;
        ASSERT_EQ(r.size(), 10u);
        ++stakes;
        EXPECT_EQ(r[2], "125");
        EXPECT_EQ(r[3], "0");
        EXPECT_EQ(r[4], "32");
        // Distance and angle to go: the EDM's millimetre, the aim's and
        // encoder's few tenths of a milligon.
        EXPECT_NEAR(std::stod(r[7]), 0.0, 0.002) << stakes;
        EXPECT_NEAR(std::stod(r[9]), 0.0, 2e-5) << stakes;
    }
    EXPECT_EQ(stakes, 2);
    // The computed points beside the two given ones.
    std::vector<std::string> ids;
    for (const std::string& f : jobFiles())
        for (const auto& r : starterframes::decodedRecords(f, file("decode.py")))
            if (r.size() >= 2 && r[0] == "18")
                ids.push_back(r[1]);
    EXPECT_EQ(ids.size(), 4u);
}
} // namespace
