// The real instrument, headless, on a scene whose instrument carries known
// errors: collimation 12", vertical index -8", tilting axis 15", tilt
// indexes 5" and -3". Tools, Calibration: each procedure aims at a target
// with the telescope keys, measures face I, turns the telescope over and
// round, measures face II and sets the result; an outside computer on the
// cable port (tests/integration/python/calibration_client.py) reads the
// error the instrument now holds, which must be the scene's within 1".
// The compensator index goes before the vertical index: the stand-in
// calculation library computes the vertical index from angles corrected
// with the tilt indexes in force. The tilting axis sights 50 gon up at a
// high target, after the collimation. Then the survey measures the low
// target in both faces: with the errors calibrated the faces agree within
// the encoder's resolution. Golden frames of every dialog and of box 8160
// (a horizontal sight for the tilting axis), clock blanked.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"

namespace
{
// Low target T1 due north at the instrument's height; high target T2 due
// north, 45 degrees up (50 gon). The telescope starts 10 degrees left of them.
const char* const CALRUN_SCENE = R"(station 0 0 100 1.5
orientation 0
telescope 350 90
rate 50
target T1 0 100 101.5 1 0
target T2 0 100 201.5 1 0
collimation 12
v-index -8
tilting-axis 15
tilt-index 5 -3
)";
constexpr double CALRUN_ARC_SECOND = 3.14159265358979323846 / (180.0 * 3600.0);
// The simulated encoders' resolution (radians).
constexpr double CALRUN_ENCODER = 1e-7;
constexpr int CALRUN_MENU = 8000;
constexpr int CALRUN_TOOLS = 1170;
constexpr int CALRUN_SURVEY = 2600;

class CalibrationRun : public starterframes::StarterRunC
{
protected:
    // Over the zenith into the other face (up by `up` keys of 5 degrees)
    // and the alidade half a turn round: the same target in face II.
    static std::string toFaceTwo(int up) { return turn("i", up) + turn("l", 36); }
    // And back into face I at the low target.
    static std::string backToFaceOne(int down) { return turn("j", 36) + turn("k", down); }
    // One procedure from the calibration menu: its item, face I where the
    // telescope points, face II after `up` keys, set; screenshots named by
    // the prefix when given.
    std::string procedure(const std::string& item, int up, int result, const std::string& prefix) const
    {
        std::string s = key(item, 8040);
        if (!prefix.empty())
            s += shot(prefix + "8040.png");
        s += key("f1", 8050);
        if (!prefix.empty())
            s += shot(prefix + "8050.png");
        s += toFaceTwo(up) + "waitdialog 8060\n";
        if (!prefix.empty())
            s += shot(prefix + "8060.png");
        s += key("f1", result);
        if (!prefix.empty())
            s += shot(prefix + std::to_string(result) + ".png");
        s += "key f1\nwaitdialog 8120\n";
        if (!prefix.empty())
            s += shotNow(prefix + "8120.png");
        return s + "waitdialog 8000\n";
    }
    // The numbers after the colon of the reply to the request.
    static std::vector<double> replyValues(const std::string& report, const std::string& request)
    {
        const std::string mark = "reply " + request + " -> ";
        const std::size_t at = report.find(mark);
        std::vector<double> values;
        if (at == std::string::npos)
            return values;
        const std::size_t end = report.find('\n', at);
        std::string answer = report.substr(at + mark.size(), end - at - mark.size());
        const std::size_t colon = answer.find(':');
        if (colon == std::string::npos)
            return values;
        std::istringstream fields(answer.substr(colon + 1));
        std::string field;
        while (std::getline(fields, field, ','))
            values.push_back(std::atof(field.c_str()));
        return values;
    }
};

TEST_F(CalibrationRun, FourCalibrationsTakeTheScenesErrorsAndBothFacesThenAgree)
{
    writeScene(CALRUN_SCENE);
    std::string script = std::string(starterframes::PASS_LEVEL) + turn("l", 2);
    script += key("right", starterframes::MAIN_MENU) + key("right", starterframes::MAIN_MENU) +
              key("down", starterframes::MAIN_MENU) + key("enter", CALRUN_TOOLS) + key("1", CALRUN_MENU) +
              shot("8000.png");
    script += procedure("1", 36, 8080, "hz-") + "# ask %F1Q,12012:\n" + backToFaceOne(36);
    script += procedure("3", 36, 8100, "comp-") + "# ask %F1Q,12016:\n" + backToFaceOne(36);
    script += procedure("2", 36, 8080, "") + "# ask %F1Q,12008:\n" + backToFaceOne(36);
    // The tilting axis: a horizontal sight is refused; then 50 gon up.
    script += key("4", 8040) + key("f1", 8160) + shot("8160.png") + key("f4", 8040) + turn("i", 9);
    script += key("f1", 8050) + toFaceTwo(18) + "waitdialog 8060\n" + key("f1", 8080) + "key f1\nwaitdialog 8120\n" +
              "waitdialog 8000\n# ask %F1Q,12014:\n" + turn("j", 36) + turn("k", 27);
    // The stored values and the reminder; store keeps the fixed interval.
    script += key("5", 8020) + shot("8020.png") + key("f1", CALRUN_MENU);
    script += key("6", 8140) + shot("8140.png") + "key f4\nwaitdialog 6260\nwaitdialog 8140\n" +
              shot("8140-stored.png") + key("f1", CALRUN_MENU);
    // The survey: the low target in face I, then in face II.
    // Back on the main menu's programs item, where the tools item left the focus.
    script += key("esc", CALRUN_TOOLS) + key("esc", starterframes::MAIN_MENU) + key("up", starterframes::MAIN_MENU) +
              key("left", starterframes::MAIN_MENU) + key("left", starterframes::MAIN_MENU) +
              key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + key("f4", CALRUN_SURVEY);
    script += key("f1", CALRUN_SURVEY) + toFaceTwo(36) + key("f1", CALRUN_SURVEY);
    // The client ends the run.
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU);
    std::ofstream(file("calibration.txt")) << script;
    std::string report;
    const int status = pythonclient::run("calibration_client.py", root, "'" + file("calibration.txt") + "'", report);
    ASSERT_EQ(status, 0) << report;

    const struct
    {
        const char* request;
        std::size_t index;
        double seconds;
    } errors[] = {{"%F1Q,12012:", 1, 12.0},
                  {"%F1Q,12016:", 1, 5.0},
                  {"%F1Q,12016:", 2, -3.0},
                  {"%F1Q,12008:", 1, -8.0},
                  {"%F1Q,12014:", 1, 15.0}};
    for (const auto& e : errors)
    {
        const std::vector<double> values = replyValues(report, e.request);
        ASSERT_GT(values.size(), e.index) << e.request << "\n" << report;
        EXPECT_EQ(values[0], 0.0) << e.request;
        EXPECT_NEAR(values[e.index] / CALRUN_ARC_SECOND, e.seconds, 1.0) << e.request << " value " << e.index;
    }

    // Both faces of the survey's target: the face II direction turned back
    // and the zenith angle mirrored agree with face I.
    const std::string records = jobTool({"orientation", root.root()});
    std::istringstream lines(records);
    std::string line;
    std::map<int, std::pair<double, double>> faces;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        // The survey's measurements (face 1 or 2), with their distances.
        std::string type, app, sub, id, face, hz, v, slope;
        if (words >> type >> app >> sub >> id >> face >> hz >> v >> slope && type == "10" && slope != "-")
            faces[std::stoi(face)] = {std::stod(hz), std::stod(v)};
    }
    ASSERT_EQ(faces.size(), 2u) << records;
    ASSERT_EQ(faces.count(1) + faces.count(2), 2u) << records;
    const double pi = 3.14159265358979323846;
    double hzDifference = faces[1].first - (faces[2].first - pi);
    hzDifference = std::remainder(hzDifference, 2.0 * pi);
    const double vDifference = faces[1].second - (2.0 * pi - faces[2].second);
    // Each face lies within one resolution of the faces' mean.
    EXPECT_LE(std::fabs(hzDifference) / 2.0, CALRUN_ENCODER + 1e-12) << records;
    EXPECT_LE(std::fabs(vDifference) / 2.0, CALRUN_ENCODER + 1e-12) << records;

    expectGolden("8000.png", "w110_calibration_8000");
    expectGolden("hz-8040.png", "w110_calibration_8040");
    expectGolden("hz-8050.png", "w110_calibration_8050");
    expectGolden("hz-8060.png", "w110_calibration_8060");
    expectGolden("hz-8080.png", "w110_calibration_8080");
    expectGolden("hz-8120.png", "w110_calibration_8120");
    expectGolden("comp-8100.png", "w110_calibration_8100");
    expectGolden("8160.png", "w110_calibration_box_8160");
    expectGolden("8020.png", "w110_calibration_8020");
    expectGolden("8140.png", "w110_calibration_8140");
    expectSame("8140-stored.png", "8140.png");
}
} // namespace
