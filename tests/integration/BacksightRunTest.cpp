// The real instrument, headless, checking its backsight: on the scene of the
// set-orientation runs, with user key 1 holding quick function 16 (status
// 204), the survey's set-up panel sets the orientation on 101 and 102 as the
// set-orientation run does; the survey is started, the telescope turned
// back to 101 and user key 1 opens the backsight check (21000), whose list
// starts with 101: before DIST it shows the station-target distance, after
// DIST the differences (golden frames), and ALL measures and records. The
// job passes sqlite3's check and holds, after the orientation's records, a
// stake-out record set of the check (14, 10, 15 under the check's code 86)
// whose differences are those of a target measured where it lies.
#include <gtest/gtest.h>

#include "OrientationRunFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
// The stake-out run's bound on its differences: the EDM's millimetre and a
// half (the circle's rounding adds some micrometres at 60 m).
constexpr double BACKSIGHTRUN_RESOLUTION = 0.0015;

class BacksightRun : public orientationrun::OrientationRunC
{
protected:
    void SetUp() override
    {
        statusDefaults = {{204, 16}};
        OrientationRunC::SetUp();
    }
};

TEST_F(BacksightRun, AllAtTheFirstBacksightRecordsTheCheckWithoutDifferences)
{
    std::string script = toPanel() + twoBacksights();
    // The survey started, turned from 102 back to 101; user key 1: the
    // check (21000). ALL records (its box 4310 closes by itself).
    script += key("f4", SURVEY) + turn("j", 18);
    script += key("f7", 21000) + shot("21000-before.png");
    script += key("f2", 21000) + shot("21000-after.png"); // DIST
    script += key("f1", 21000) + shot("21000-all.png");   // ALL
    script += key("esc", SURVEY) + shot("survey.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    const std::string out = run(script);

    expectGolden("21000-before.png", "w57_backsight_run_21000_before");
    expectGolden("21000-after.png", "w57_backsight_run_21000_after");

    expectSoundJob();
    // The check's records in record order, after the orientation's.
    std::istringstream lines(jobTool({"read", root.root()}));
    std::string line;
    std::string order;
    int results = 0;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        int type = 0;
        int application = 0;
        words >> type >> application;
        if (application != 86)
        {
            EXPECT_EQ(application, 107) << line;
            EXPECT_TRUE(order.empty()) << line;
            continue;
        }
        order += std::to_string(type) + " ";
        if (type == 14 || type == 10)
        {
            std::string id;
            words >> id;
            EXPECT_EQ(id, "101") << line;
        }
        else if (type == 15)
        {
            ++results;
            double de = 1.0;
            double dn = 1.0;
            double dh = 1.0;
            words >> de >> dn >> dh;
            EXPECT_NEAR(de, 0.0, BACKSIGHTRUN_RESOLUTION) << line;
            EXPECT_NEAR(dn, 0.0, BACKSIGHTRUN_RESOLUTION) << line;
            EXPECT_NEAR(dh, 0.0, BACKSIGHTRUN_RESOLUTION) << line;
        }
    }
    EXPECT_EQ(order, "14 10 15 ") << out;
    EXPECT_EQ(results, 1);
}
} // namespace
