// The real instrument, headless, finding the foot of the perpendicular from
// a point onto a plane: the survey's function-key menu starts the offsets
// program, its plane method (11390) measures three prisms on a sloping
// plane and a fourth point off it, each where the telescope's key steps aim
// (11048 for each), computes (11405 with its plan) and stores. The job
// holds the four measurements of program 125, the task, the fixed point and
// the result, whose foot and distance a Python computation from the scene's
// coordinates gives within 1 mm (read with the independent record decoder).
// Once more with the third point picked in the point search (8300) from a
// fixed point stored at the third prism: the same foot and distance.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10, instrument height 1.5, the circle oriented to north.
// The first prism due north at the height of the tilting axis (the start
// pose), the second one key step right, the third one step up from the
// first, the offset point one step left of the first.
constexpr double PLANERUN_PI = 3.141592653589793;
constexpr double PLANERUN_STEP = 5.0 * PLANERUN_PI / 180.0;
constexpr double PLANERUN_AXIS = 11.5;

constexpr int PLANERUN_SURVEY = 2600;
constexpr int PLANERUN_FNC = 4000;
constexpr int PLANERUN_SELECT = 31500;
constexpr int PLANERUN_INPUT = 11390;
constexpr int PLANERUN_MEASURE = 11048;
constexpr int PLANERUN_RESULT = 11405;
constexpr int PLANERUN_RECORDED = 11095;
constexpr int PLANERUN_LIST = 8300;

struct PlaneRunPointT
{
    double e, n, h;
};

// Horizontally `d` from the station at Hz `hz`, `up` steps above the axis.
PlaneRunPointT planeRunAt(double hz, double d, int up)
{
    return {100.0 + d * std::sin(hz), 200.0 + d * std::cos(hz), PLANERUN_AXIS + d * std::tan(up * PLANERUN_STEP)};
}

const PlaneRunPointT PLANERUN_POINTS[4] = {planeRunAt(0.0, 10.0, 0), planeRunAt(PLANERUN_STEP, 12.0, 0),
                                           planeRunAt(0.0, 14.0, 1), planeRunAt(-PLANERUN_STEP, 9.0, 0)};

std::string planeRunScene()
{
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "temperature 12\npressure 1013.25\nhumidity 42\n";
    const char* names[4] = {"P1", "P2", "P3", "P4"};
    for (int i = 0; i < 4; ++i)
        scene << "target " << names[i] << " " << PLANERUN_POINTS[i].e << " " << PLANERUN_POINTS[i].n << " "
              << PLANERUN_POINTS[i].h << " 1 0\n";
    return scene.str();
}

std::string planeRunJoined(const std::vector<std::string>& record)
{
    std::string out;
    for (const std::string& field : record)
        out += field + " ";
    return out;
}

class PlaneOffsetRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        writeScene(planeRunScene());
        // The reflector height 0: a measured point is the prism's centre.
        setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {87, "0"}, {88, "1.5"}}, {});
    }
    // The survey, the function-key menu's offsets item (on its second
    // page), the plane (the selection's second softkey level).
    static std::string openPlane()
    {
        return key("f4", PLANERUN_SURVEY) + key("f6", PLANERUN_FNC) + key("?", PLANERUN_FNC) +
               key("enter", PLANERUN_SELECT) + key("f4", PLANERUN_SELECT) + key("f2", PLANERUN_INPUT);
    }
    // The focused point measured, recorded and taken (All).
    static std::string measureAimed()
    {
        return key("f1", PLANERUN_MEASURE) + key("f1", PLANERUN_INPUT);
    }
    // Compute (second level), the result id 900, store: back to the input,
    // then the survey.
    std::string computeAndStore() const
    {
        return key("f4", PLANERUN_INPUT) + key("f3", PLANERUN_RESULT) + shot("11405.png") +
               type("900", PLANERUN_RESULT) + key("enter", PLANERUN_RESULT) + "key f4\nwaitdialog " +
               std::to_string(PLANERUN_RECORDED) + "\nwaitdialog " + std::to_string(PLANERUN_INPUT) + "\n" +
               key("esc", PLANERUN_SURVEY) + "quit\n";
    }
    // The foot and the distance by an independent computation (Python).
    static std::vector<double> expectedFoot()
    {
        std::ostringstream program;
        program.precision(17);
        program << "import math\np = [";
        for (const PlaneRunPointT& q : PLANERUN_POINTS)
            program << "(" << q.e << "," << q.n << "," << q.h << "),";
        program << "]\n"
                   "u = [p[1][i] - p[0][i] for i in range(3)]\n"
                   "v = [p[2][i] - p[0][i] for i in range(3)]\n"
                   "n = [u[1]*v[2]-u[2]*v[1], u[2]*v[0]-u[0]*v[2], u[0]*v[1]-u[1]*v[0]]\n"
                   "l = math.sqrt(sum(x*x for x in n))\n"
                   "n = [x / l for x in n]\n"
                   "s = sum((p[3][i] - p[0][i]) * n[i] for i in range(3))\n"
                   "print(*[repr(p[3][i] - s * n[i]) for i in range(3)], repr(abs(s)))\n";
        const std::string out =
            starterframes::commandOutput("/usr/bin/python3 -c '" + program.str() + "'");
        std::istringstream numbers(out);
        std::vector<double> values;
        double x = 0.0;
        while (numbers >> x)
            values.push_back(x);
        EXPECT_EQ(values.size(), 4u) << out;
        return values;
    }
    // The job's records of the plane method against the expected foot.
    void expectStored(int measurementsOfTheRun)
    {
        const std::string db = jobFileWith(43);
        ASSERT_FALSE(db.empty()) << "no job with a plane offset result";
        int measurements = 0;
        int entries = 0;
        std::vector<std::vector<std::string>> results;
        std::vector<std::vector<std::string>> fixed;
        for (const auto& r : starterframes::decodedRecords(db, file("decode.py")))
        {
            ASSERT_GE(r.size(), 4u);
            if (r[0] == "10" && r[2] == "125")
                ++measurements;
            else if (r[0] == "42")
                ++entries;
            else if (r[0] == "43")
                results.push_back(r);
        }
        EXPECT_EQ(measurements, measurementsOfTheRun);
        EXPECT_EQ(entries, 1);
        // The fixed point under the result's id, wherever the job keeps its
        // fixed points.
        for (const std::string& file : jobFiles())
            for (const auto& r : starterframes::decodedRecords(file, this->file("decode.py")))
                if (!r.empty() && r[0] == "18" && std::find(r.begin() + 1, r.end(), "900") != r.end())
                    fixed.push_back(r);
        EXPECT_EQ(fixed.size(), 1u);
        ASSERT_EQ(results.size(), 1u);
        // Fields: type, time, application, sub-id, point id, easting,
        // northing, height, distance.
        const std::vector<std::string>& r = results[0];
        ASSERT_EQ(r.size(), 9u) << planeRunJoined(r);
        EXPECT_EQ(r[2], "125") << planeRunJoined(r);
        EXPECT_EQ(r[4], "900") << planeRunJoined(r);
        const std::vector<double> foot = expectedFoot();
        ASSERT_EQ(foot.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(std::stod(r[5 + i]), foot[i], 0.001) << i << ": " << planeRunJoined(r);
    }
};

TEST_F(PlaneOffsetRun, FourMeasuredPointsGiveTheFootOfThePerpendicularInTheJob)
{
    std::string script = toPanel() + openPlane() + shot("11390.png");
    // The first prism where the telescope starts.
    script += key("f1", PLANERUN_MEASURE) + shot("11048.png") + key("f1", PLANERUN_INPUT);
    // One step right, one step left and up, one step down and left again.
    script += turn("l", 1) + measureAimed();
    script += turn("j", 1) + turn("i", 1) + measureAimed();
    script += turn("k", 1) + turn("j", 1) + measureAimed();
    script += computeAndStore();
    run(script);
    expectGolden("11390.png", "w95_plane_run_11390");
    expectGolden("11048.png", "w95_plane_run_11048");
    expectGolden("11405.png", "w95_plane_run_11405");
    expectSoundJob();
    expectStored(4);
}

TEST_F(PlaneOffsetRun, TheThirdPointPickedFromAFixedPointGivesTheSameFoot)
{
    // The fixed point "3" (the id the method gives its third point) at the
    // third prism, before the instrument boots.
    const PlaneRunPointT c = PLANERUN_POINTS[2];
    std::ostringstream e, n, h;
    e.precision(12);
    n.precision(12);
    h.precision(12);
    e << c.e;
    n << c.n;
    h << c.h;
    jobTool({"write", root.root(), "3", e.str(), n.str(), h.str()});
    std::string script = toPanel() + openPlane();
    script += measureAimed();
    script += turn("l", 1) + measureAimed();
    // Point 3 from the job: the search for its id lists the fixed point.
    script += key("f2", PLANERUN_LIST) + key("enter", PLANERUN_INPUT);
    script += turn("j", 2) + measureAimed();
    script += computeAndStore();
    run(script);
    expectSoundJob();
    expectStored(3);
}
} // namespace
