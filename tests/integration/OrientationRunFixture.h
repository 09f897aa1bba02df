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

    // From the panel: 101 measured in face I and II, 102 in face I, the
    // results and residuals seen and the orientation set; the panel again,
    // the telescope at 102 in face I.
    std::string twoBacksights() const
    {
        std::string script;
        script += "key f3\nwait 2000\n" + shot("2190.png");                    // the orientation line
        script += "key f1\nwait 1500\n" + type("101") + "wait 500\n" + shot("2100.png");
        script += "key enter\nwait 2000\n" + shot("measure-1.png");             // 101 taken: measuring
        script += "key f1\nwait 4000\n" + shot("another-1.png");               // ALL in face I
        script += "key f1\nwait 1500\n" + shot("entry-2.png") + type("101") + shot("entry-2b.png");
        script += "key enter\nwait 2000\n" + shot("measure-2.png");
        // Face II: through the zenith, the alidade turned half round.
        script += keys("i", 36) + keys("l", 36) + "wait 1000\n" + shot("face2.png");
        script += "key f1\nwait 4000\n" + shot("another-2.png");               // ALL in face II
        script += "key f1\nwait 1500\n" + keys("k", 36) + keys("j", 18);       // back to face I, at 102
        script += type("102") + "key enter\nwait 2000\n" + shot("measure-3.png");
        script += "key f1\nwait 4000\n" + shot("another-3.png");               // ALL
        script += "key f4\nwait 2000\n" + shot("2220.png");                    // no other: results
        script += "key f1\nwait 1500\n" + shot("2240.png") + "key right\nwait 800\n" + shot("2240-second.png");
        script += "key f1\nwait 1500\nkey f4\n" + confirmShots();               // result, set
        script += shot("panel-after.png");
        return script;
    }

    // From the panel: the survey started, turned to 103 (nine steps, from
    // 101 to the right, from 102 to the left).
    std::string surveyAtThird(const char* turn, const std::string& name) const
    {
        return "key f4\nwait 2500\n" + keys(turn, 9) + "wait 1500\n" + shot(name) +
               "key esc\nwait 1500\nkey esc\nwait 1500\nquit\n";
    }

    // The confirmation box stays 800 ms once the records are stored, which
    // takes its own time: a screenshot every 100 ms after the key.
    std::string confirmShots() const
    {
        std::string out;
        for (int i = 0; i < CONFIRM_SHOTS; ++i)
            out += "wait 100\n" + shot("2140-" + std::to_string(i) + ".png");
        return out + "wait 1000\n";
    }
    // One of them is the box's golden frame. ORLA_UPDATE_GOLDEN=1 writes the
    // first without softkeys (the box has none; the results dialog under
    // the busy sign and the panel have); look at it.
    void expectConfirmGolden() const
    {
        if (starterframes::updatingGolden())
        {
            for (int i = 0; i < CONFIRM_SHOTS; ++i)
                if (const std::string name = "2140-" + std::to_string(i) + ".png"; withoutSoftkeys(frame(name)))
                {
                    expectGolden(name, "w54_orientation_run_2140");
                    return;
                }
            ADD_FAILURE() << "no frame of box 2140";
            return;
        }
        starterframes::ImageT golden;
        const std::string error = starterframes::readGolden("w54_orientation_run_2140", golden);
        ASSERT_TRUE(error.empty()) << error;
        bool found = false;
        for (int i = 0; i < CONFIRM_SHOTS && !found; ++i)
            found = starterframes::compareImages("w54_orientation_run_2140", golden,
                                                 frame("2140-" + std::to_string(i) + ".png"))
                        .empty();
        EXPECT_TRUE(found) << "no frame of box 2140";
    }
    // The softkey bar's row, one colour.
    static bool withoutSoftkeys(const starterframes::ImageT& image)
    {
        const int y = image.height - 10;
        if (y < 0)
            return false;
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 3;
        for (std::size_t x = 0; x < static_cast<std::size_t>(image.width) * 3; ++x)
            if (image.rgb[row + x] != image.rgb[row + x % 3])
                return false;
        return true;
    }
    static constexpr int CONFIRM_SHOTS = 30;

    static double angle(const std::string& value) { return std::stod(value); }
    static void expectNearAngle(double a, double b, const char* what)
    {
        EXPECT_NEAR(std::remainder(a - b, 2.0 * 3.141592653589793), 0.0, ORIENTATIONRUN_RESOLUTION) << what;
    }
};
} // namespace orientationrun
