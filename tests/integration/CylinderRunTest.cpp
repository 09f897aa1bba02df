// The real instrument, headless, on a scene with a cylinder due north of
// the station (centre 50 m away, its radius 50 m x sin 5 degrees, so both
// tangents lie one coarse telescope step either side of north) and a prism
// at its front point on the line of sight to the centre. The survey's
// offset softkey opens the offset entry (golden frame); an offset of 0.5 in
// mode "once" is set and ALL measures the prism: the job holds the offset
// record and the measurement. The offset softkey again, the cylinder
// softkey: the measuring dialog takes the left and the right tangent, shows
// the turn to the centre both ways (golden frames), and on the centre
// direction measures and shows the results (golden frame), which are
// stored. The job, read with the independent record decoder, holds the
// centre as a target of the program (90) within 2 mm of the scene's.
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Station 100/200/10, instrument height 1.5 (the root's defaults set to
// them), the circle oriented to north.
constexpr double CYLRUN_CENTRE_E = 100.0;
constexpr double CYLRUN_CENTRE_N = 250.0;
constexpr double CYLRUN_CENTRE_H = 11.5; // the aimed height at the front
const double CYLRUN_RADIUS = 50.0 * std::sin(5.0 * M_PI / 180.0);

std::string cylinderRunScene()
{
    std::ostringstream scene;
    scene.precision(12);
    scene << "station 100 200 10 1.5\norientation 0\ntelescope 0 90\n"
          << "target FRONT 100 " << CYLRUN_CENTRE_N - CYLRUN_RADIUS << " 10 1 1.5\n";
    return scene.str();
}

class CylinderRun : public starterframes::StarterRunC
{
protected:
    // Every record of the job as its fields, by the independent decoder.
    std::vector<std::vector<std::string>> records(const std::string& db)
    {
        std::istringstream lines(starterframes::commandOutput(
            "/usr/bin/python3 '" ORLA_SOURCE_DIR "/tests/integration/python/cylinder_records.py' '" ORLA_SOURCE_DIR
            "/tests/app/storage/python' '" +
            db + "'"));
        std::vector<std::vector<std::string>> out;
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::vector<std::string> record;
            std::string field;
            while (fields >> field)
                record.push_back(field);
            out.push_back(record);
        }
        return out;
    }
};

TEST_F(CylinderRun, AnOffsetSetOnceAndACylinderCentreMeasuredFromItsTangentsAreRecorded)
{
    setPoolDefaults({{84, "100"}, {85, "200"}, {86, "10"}, {88, "1.5"}, {87, "1.5"}}, {});
    writeScene(cylinderRunScene());

    constexpr int SURVEY = 2600;
    constexpr int ENTRY = 5400;
    constexpr int MEASURE = 15750;
    constexpr int RESULTS = 15780;
    // The survey's offset softkey sits on the fourth level of its bar.
    const std::string offsetKey = key("f4", SURVEY) + key("f4", SURVEY) + key("f4", SURVEY) + key("f2", ENTRY);
    std::string script = toPanel() + key("f4", SURVEY) + offsetKey + shot("5400.png");
    // The length offset (third field) 0.5, once; SET.
    script += key("down", ENTRY) + key("down", ENTRY) + type("0", ENTRY) + key("point", ENTRY) + type("5", ENTRY) +
              key("enter", ENTRY) + shot("5400-set.png") + key("f4", SURVEY);
    // Back on the survey's first level: ALL at the prism.
    script += key("f4", SURVEY) + key("f1", SURVEY) + shot("survey.png");
    // The cylinder offset: left tangent one step left, right tangent one
    // step right of north; the turn shown from the right, then from the left.
    script += offsetKey + key("f2", MEASURE);
    script += turn("j", 1) + key("f1", MEASURE) + turn("l", 2) + key("f2", MEASURE) + shot("15750-left.png");
    script += turn("j", 2) + shot("15750-right.png");
    script += turn("l", 1) + shot("15750-centre.png");
    // Measure and show, then store and end: the box closes by itself.
    script += key("f3", RESULTS) + shot("15780.png") + key("f4", ENTRY);
    script += key("esc", SURVEY) + key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("5400.png", "w93_cylinder_run_5400");
    expectGolden("15750-left.png", "w93_cylinder_run_15750_left");
    expectGolden("15750-right.png", "w93_cylinder_run_15750_right");
    expectGolden("15780.png", "w93_cylinder_run_15780");

    const std::string db = jobFileWith(71);
    ASSERT_FALSE(db.empty()) << "no job with the centre";
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    const std::vector<std::vector<std::string>> all = records(db);
    // Fields: type, time, application, sub-id, then the record's own.
    std::vector<std::string> order;
    const std::vector<std::string>* offset = nullptr;
    const std::vector<std::string>* centre = nullptr;
    for (const auto& r : all)
    {
        ASSERT_GE(r.size(), 4u);
        if (r[0] == "22" || (r[0] == "10" && r[2] == "107" && r[3] == "0") || r[0] == "71")
            order.push_back(r[0]);
        if (r[0] == "22")
            offset = &r;
        if (r[0] == "71")
            centre = &r;
    }
    // The offset just before the survey's measurement, the centre after.
    EXPECT_EQ(order, (std::vector<std::string>{"22", "10", "71"}));
    ASSERT_NE(offset, nullptr);
    ASSERT_GE(offset->size(), 8u);
    EXPECT_DOUBLE_EQ(std::stod((*offset)[5]), 0.5);
    EXPECT_DOUBLE_EQ(std::stod((*offset)[6]), 0.0);
    EXPECT_DOUBLE_EQ(std::stod((*offset)[7]), 0.0);
    ASSERT_NE(centre, nullptr);
    ASSERT_GE(centre->size(), 9u);
    EXPECT_EQ((*centre)[2], "90");
    EXPECT_NEAR(std::stod((*centre)[6]), CYLRUN_CENTRE_E, 0.002);
    EXPECT_NEAR(std::stod((*centre)[7]), CYLRUN_CENTRE_N, 0.002);
    EXPECT_NEAR(std::stod((*centre)[8]), CYLRUN_CENTRE_H, 0.002);
}
} // namespace
