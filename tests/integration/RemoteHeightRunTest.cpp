// The real instrument, headless, measuring a remote height: Programs ->
// Remote height, the set-up panel's continue, the reference dialog (both
// pages) measuring and recording the base prism, then the remote dialog
// with the telescope turned up by its key steps to the top of a pole that
// stands on the base point, recorded (the box that closes by itself). The
// job, read with Python's sqlite3 and the independent record decoder,
// holds the two measurements of the program and its result with the height
// of the pole top above the base as the scene and the aimed pose give it.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10 with 1.5 m instrument height, circle zero north. The
// base prism stands due north at the height of the tilting axis (the start
// pose aims at it), on a base point of height 10; the pole on the base
// point reaches 12 m above it, where three steps of 5 degrees up aim.
constexpr double REHRUN_PI = 3.141592653589793;
constexpr double REHRUN_STEP = 5.0 * REHRUN_PI / 180.0;
constexpr int REHRUN_STEPS = 3;
constexpr double REHRUN_ABOVE_BASE = 12.0;
const double REHRUN_DISTANCE = (REHRUN_ABOVE_BASE - 1.5) / std::tan(REHRUN_STEPS * REHRUN_STEP);

constexpr int REHRUN_REFERENCE = 5200;
constexpr int REHRUN_REMOTE = 5270;
constexpr int REHRUN_RECORDED = 5300;

std::string remoteHeightRunScene()
{
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "temperature 12\npressure 1013.25\nhumidity 42\n"
          << "target B 100 " << 200.0 + REHRUN_DISTANCE << " 10 1 1.5\n";
    return scene.str();
}

std::string joined(const std::vector<std::string>& record)
{
    std::string out;
    for (const std::string& field : record)
        out += field + " ";
    return out;
}

class RemoteHeightRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(remoteHeightRunScene());
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "1.5"}, {88, "1.5"}}, {});
    }
};

TEST_F(RemoteHeightRun, BasePrismAndPoleTopGiveTheHeightAboveTheBase)
{
    // Programs, page 2, its second program; the set-up panel's continue.
    std::string script = std::string(starterframes::PASS_LEVEL);
    script += key("enter", PROGRAMS_MENU) + key("?", PROGRAMS_MENU) + key("right", PROGRAMS_MENU);
    script += key("enter", SETUP_PANEL) + key("f4", REHRUN_REFERENCE) + shot("5200.png");
    // The stake-out page ("?" pages on; both pages carry the same bar).
    script += key("?", REHRUN_REFERENCE) + shot("5200-stakeout.png");
    // Measure and record the base prism (the start pose aims at it).
    script += key("f2", REHRUN_REMOTE);
    script += turn("i", REHRUN_STEPS) + shot("5270.png");
    script += "key f4\nwaitdialog " + std::to_string(REHRUN_RECORDED) + "\n" + shotNow("5300.png");
    script += "waitdialog " + std::to_string(REHRUN_REMOTE) + "\nquit\n";
    run(script);
    expectGolden("5200.png", "w91_remote_height_run_5200");
    expectGolden("5200-stakeout.png", "w91_remote_height_run_5200_stakeout");
    expectGolden("5270.png", "w91_remote_height_run_5270");
    expectGolden("5300.png", "w91_remote_height_run_5300");
    expectSoundJob();

    const std::string db = jobFileWith(17);
    ASSERT_FALSE(db.empty()) << "no job with a remote height result";
    int measurements = 0;
    std::vector<std::vector<std::string>> results;
    for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
    {
        ASSERT_GE(r.size(), 4u);
        // The set-up panel's own records (sub-id 5) aside.
        if (r[0] == "10" && r[2] == "109" && r[3] == "0")
            ++measurements;
        else if (r[0] == "17")
            results.push_back(r);
    }
    EXPECT_EQ(measurements, 2);
    ASSERT_EQ(results.size(), 1u);
    // Fields: type, time, application, sub-id, remote height, remote id,
    // reference id, easting and northing differences, base northing,
    // easting and height.
    const std::vector<std::string>& r = results[0];
    ASSERT_EQ(r.size(), 12u) << joined(r);
    EXPECT_EQ(r[2], "109") << joined(r);
    // The aimed pose: three steps up from the horizon, over the measured
    // horizontal distance to the base prism on the pole.
    const double aimed = REHRUN_PI / 2.0 - REHRUN_STEPS * REHRUN_STEP;
    const double expected = REHRUN_DISTANCE / std::tan(aimed) + 1.5 + 10.0 - 10.0;
    EXPECT_NEAR(std::stod(r[4]), expected, 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[7]), 0.0, 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[8]), 0.0, 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[9]), 200.0 + REHRUN_DISTANCE, 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[10]), 100.0, 0.001) << joined(r);
    EXPECT_NEAR(std::stod(r[11]), 10.0, 0.001) << joined(r);
}
} // namespace
