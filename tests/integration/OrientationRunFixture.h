#pragma once
// The scene and steps of the set-orientation runs of the real starter,
// shared by the runs that start from a set orientation: the instrument root
// holds the scene's station in its pools and a job with that station and
// the fixed points of the scene's three prisms (written by a helper with the
// job classes before the starter boots; the same helper reads the records
// back afterwards).
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orientationrun
{
// The circle's zero lies at azimuth 30 degrees; the prisms lie due north
// (circle 330), due east (60) and north-east (15) at the height of the
// tilting axis, so the start pose aims at the first and steps of 5 degrees
// reach the others. The air gives 0 ppm, so distances come back true.
inline const char* const ORIENTATIONRUN_SCENE = R"(station 100 200 10 1.5
orientation 30
telescope 330 90
temperature 12
pressure 1013.25
humidity 42
target T1 100 260 10 1 1.5
target T2 160 200 10 1 1.5
target T3 140 240 10 1 1.5
)";
inline constexpr double ORIENTATIONRUN_ORIENTATION = 30.0 * 3.141592653589793 / 180.0;
// The circle readings are rounded to 1e-7 rad; the mean of two faces and of
// two targets stays within two of those steps.
inline constexpr double ORIENTATIONRUN_RESOLUTION = 2e-7;

struct OrientationRunPointT
{
    const char* id;
    const char* easting;
    const char* northing;
    const char* height;
};
inline const OrientationRunPointT ORIENTATIONRUN_POINTS[] = {
    {"101", "100", "260", "10"}, {"102", "160", "200", "10"}, {"103", "140", "240", "10"}};

struct OrientationRunRecordT
{
    int type = 0;
    int application = 0;
    int subId = 0;
    std::string pointId;
    std::vector<std::string> values;
};

class OrientationRunC : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(ORIENTATIONRUN_SCENE);
        setPoolDefaults(valueDefaults, statusDefaults);
        if (HasFatalFailure())
            return;
        // The station's id is the one the first start gives the instrument.
        std::vector<std::string> write{"write", root.root()};
        for (const OrientationRunPointT& p : ORIENTATIONRUN_POINTS)
            for (const char* word : {p.id, p.easting, p.northing, p.height})
                write.push_back(word);
        jobTool(write);
        jobTool({"station", root.root(), "DEFAULT", "100", "200", "10", "1.5"});
    }

    // The pools' defaults, compiled once in SetUp: the scene's station, its
    // instrument height and the prisms' reflector height, and the statuses a
    // run asks for. A run's fixture changes them before SetUp.
    std::map<int, std::string> valueDefaults{{84, "100"}, {85, "200"}, {86, "10"}, {87, "1.5"}, {88, "1.5"}};
    std::map<int, int> statusDefaults;

    // The orientation's records of the default job through the record classes.
    std::vector<OrientationRunRecordT> records()
    {
        std::vector<OrientationRunRecordT> all;
        std::istringstream lines(jobTool({"orientation", root.root()}));
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream words(line);
            OrientationRunRecordT record;
            words >> record.type >> record.application >> record.subId >> record.pointId;
            std::string value;
            while (words >> value)
                record.values.push_back(value);
            all.push_back(record);
        }
        return all;
    }

    // The dialogs of the set orientation: the method (2190), the backsight
    // entry (2100), measuring (2130), another target? (2270), the results
    // (2220), the residuals (2240), the confirmation that closes by itself
    // (2140); the survey (2600).
    static constexpr int METHOD = 2190;
    static constexpr int ENTRY = 2100;
    static constexpr int MEASURING = 2130;
    static constexpr int ANOTHER = 2270;
    static constexpr int RESULTS = 2220;
    static constexpr int RESIDUALS = 2240;
    static constexpr int CONFIRMATION = 2140;
    static constexpr int SURVEY = 2600;

    // From the panel: 101 measured in face I and II, 102 in face I, the
    // results and residuals seen and the orientation set; the panel again,
    // the telescope at 102 in face I.
    std::string twoBacksights() const
    {
        std::string script;
        script += key("f3", METHOD) + shot("2190.png"); // the orientation line
        script += key("f1", ENTRY) + type("101", ENTRY) + shot("2100.png");
        script += key("enter", MEASURING) + shot("measure-1.png"); // 101 taken: measuring
        script += key("f1", ANOTHER) + shot("another-1.png");      // ALL in face I
        script += key("f1", ENTRY) + shot("entry-2.png") + type("101", ENTRY) + shot("entry-2b.png");
        script += key("enter", MEASURING) + shot("measure-2.png");
        // Face II: through the zenith, the alidade turned half round.
        script += turn("i", 36) + turn("l", 36) + shot("face2.png");
        script += key("f1", ANOTHER) + shot("another-2.png"); // ALL in face II
        script += key("f1", ENTRY) + turn("k", 36) + turn("j", 18); // back to face I, at 102
        script += type("102", ENTRY) + key("enter", MEASURING) + shot("measure-3.png");
        script += key("f1", ANOTHER) + shot("another-3.png"); // ALL
        script += key("f4", RESULTS) + shot("2220.png");      // no other: results
        script += key("f1", RESIDUALS) + shot("2240.png") + key("right", RESIDUALS) + shot("2240-second.png");
        script += key("f1", RESULTS) + "key f4\n" + confirmShot(); // result, set
        script += shot("panel-after.png");
        return script;
    }

    // From the panel: the survey started, turned to 103 (nine steps, from
    // 101 to the right, from 102 to the left).
    std::string surveyAtThird(const char* direction, const std::string& name) const
    {
        return key("f4", SURVEY) + turn(direction, 9) + shot(name) + key("esc", SETUP_PANEL) +
               key("esc", PROGRAMS_MENU) + "quit\n";
    }

    // The confirmation box once the records are stored (which takes its own
    // time); it closes by itself after 800 ms and the panel comes back.
    std::string confirmShot() const
    {
        return "waitdialog 2140\n" + shot("2140.png") + "waitdialog 2400\n";
    }
    void expectConfirmGolden() const { expectGolden("2140.png", "w54_orientation_run_2140"); }

    static double angle(const std::string& value) { return std::stod(value); }
    static void expectNearAngle(double a, double b, const char* what)
    {
        EXPECT_NEAR(std::remainder(a - b, 2.0 * 3.141592653589793), 0.0, ORIENTATIONRUN_RESOLUTION) << what;
    }
};
} // namespace orientationrun
