// The real instrument, headless, setting its orientation from the survey's
// set-up panel on a scene whose circle's zero points 30 degrees east of
// north. The instrument root holds the scene's station in its pools and a
// job with that station and the fixed points of the scene's three prisms
// (written by a helper with the job classes before the starter boots; the
// same helper reads the orientation's records back afterwards).
//  - Backsight points: the panel's orientation line opens the method (2190),
//    its points the backsight entry (2100); 101 is measured in face I and,
//    through the zenith, face II, 102 in face I; the results (2220), the
//    residuals (2240), set (2140), and the survey aimed at 103 shows its
//    azimuth as Hz. The job holds two targets (sub-id 5, source 10), one
//    measurement per face with sequence face + 1, a result of method 2 over
//    two targets with the scene's orientation and two residuals, all under
//    the survey's code 107.
//  - Entered Hz (2120): an Hz entered while aimed 30 degrees left of 101
//    follows the telescope to 101 and is set there; the result has method 1
//    and the offset at entry, the scene's orientation.
//  - One backsight (2210): an Hz entered at 101 and set with the angle only;
//    method 1, the target (source 10) without coordinates.
// Each leaves the survey reading the azimuth of 103 (golden frames).
#include <gtest/gtest.h>

#include "StarterRunFixture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// The circle's zero lies at azimuth 30 degrees; the prisms lie due north
// (circle 330), due east (60) and north-east (15) at the height of the
// tilting axis, so the start pose aims at the first and steps of 5 degrees
// reach the others. The air gives 0 ppm, so distances come back true.
const char* const ORIENTATIONRUN_SCENE = R"(station 100 200 10 1.5
orientation 30
telescope 330 90
temperature 12
pressure 1013.25
humidity 42
target T1 100 260 10 1 1.5
target T2 160 200 10 1 1.5
target T3 140 240 10 1 1.5
)";
constexpr double ORIENTATIONRUN_ORIENTATION = 30.0 * 3.141592653589793 / 180.0;
// The circle readings are rounded to 1e-7 rad; the mean of two faces and of
// two targets stays within two of those steps.
constexpr double ORIENTATIONRUN_RESOLUTION = 2e-7;

struct OrientationRunPointT
{
    const char* id;
    const char* easting;
    const char* northing;
    const char* height;
};
const OrientationRunPointT ORIENTATIONRUN_POINTS[] = {
    {"101", "100", "260", "10"}, {"102", "160", "200", "10"}, {"103", "140", "240", "10"}};

struct OrientationRunRecordT
{
    int type = 0;
    int application = 0;
    int subId = 0;
    std::string pointId;
    std::vector<std::string> values;
};

class OrientationRun : public starterframes::StarterRunC
{
protected:
    void SetUp() override
    {
        StarterRunC::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories(fs::path(root.root()) / "sim");
        std::ofstream(fs::path(root.root()) / "sim" / "scene.txt") << ORIENTATIONRUN_SCENE;
        setStationDefaults();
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

    // The scene's station, its instrument height and the prisms' reflector
    // height as the pools' defaults, compiled by the pool tool.
    void setStationDefaults()
    {
        const std::map<int, std::string> values = {{84, "100"}, {85, "200"}, {86, "10"},
                                                   {87, "1.5"}, {88, "1.5"}};
        const fs::path tables = work / "pools";
        fs::create_directories(tables);
        const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
        for (const char* name : {"status.txt", "factory.txt"})
            fs::copy_file(source / name, tables / name, fs::copy_options::overwrite_existing);
        std::ifstream in(source / "sysvalues.txt");
        std::ofstream out(tables / "sysvalues.txt");
        std::string line;
        std::size_t changed = 0;
        while (std::getline(in, line))
        {
            std::istringstream row(line);
            std::string rowId, unit, precision, flags, oldValue, rest;
            row >> rowId >> unit >> precision >> flags >> oldValue;
            const bool number = !rowId.empty() && rowId.find_first_not_of("0123456789") == std::string::npos;
            if (auto it = number ? values.find(std::stoi(rowId)) : values.end(); it != values.end())
            {
                std::getline(row, rest);
                line = rowId + " " + unit + " " + precision + " " + flags + " " + it->second + rest;
                ++changed;
            }
            out << line << "\n";
        }
        out.close();
        ASSERT_EQ(changed, values.size());
        plat::ProcessC tool;
        tool.setOutputFile(file("pooltool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                               {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
        int code = -1;
        ASSERT_TRUE(tool.wait(30000, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    }

    // The job classes on the root, run by the helper program; its output.
    std::string jobTool(const std::vector<std::string>& arguments)
    {
        plat::ProcessC tool;
        tool.setOutputFile(file("jobtool.txt"));
        EXPECT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/run_job_records", arguments, {}));
        int code = -1;
        EXPECT_TRUE(tool.wait(30000, code));
        const std::string out = starterframes::readText(file("jobtool.txt"));
        EXPECT_EQ(code, 0) << out;
        return out;
    }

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

    // The job file passes sqlite3's own check.
    void expectSoundJob()
    {
        std::string checked;
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root.root()) / "Internal Memory" / "DB"))
            if (entry.is_regular_file() && entry.path().extension() == ".db")
            {
                const std::string out = sqlite(entry.path().string(), "PRAGMA integrity_check;");
                EXPECT_EQ(out, "ok\n") << entry.path();
                checked += out;
            }
        EXPECT_FALSE(checked.empty()) << "no job file";
    }

    static std::string sqlite(const std::string& db, const std::string& sql)
    {
        const std::string command = "/usr/bin/sqlite3 '" + db + "' \"" + sql + "\" 2>&1";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        std::string out;
        std::array<char, 256> buffer{};
        while (pipe != nullptr && std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr)
            out += buffer.data();
        return out;
    }

    static std::string keys(const char* key, int count, int waitMs = 100)
    {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string("key ") + key + "\nwait " + std::to_string(waitMs) + "\n";
        return out + "wait 800\n";
    }
    static std::string type(const std::string& digits)
    {
        std::string out;
        for (char c : digits)
            out += std::string("key ") + c + "\nwait 200\n";
        return out;
    }

    // Boots to the survey's set-up panel (Programs, Survey).
    std::string toPanel() const
    {
        return "wait 3000\n" + std::string(starterframes::PASS_LEVEL) + "key enter\nwait 1500\nkey enter\nwait 1500\n";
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
        if (const char* update = std::getenv("ORLA_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1")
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
        bool found = false;
        for (int i = 0; i < CONFIRM_SHOTS && !found; ++i)
            found = starterframes::compareGolden("w54_orientation_run_2140", frame("2140-" + std::to_string(i) + ".png"))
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

TEST_F(OrientationRun, TwoBacksightsMeasuredInBothFacesSetTheSceneOrientation)
{
    std::string script = toPanel();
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
    script += surveyAtThird("j", "survey.png"); // from 102
    const std::string out = run(script);

    expectGolden("2190.png", "w54_orientation_run_2190");
    expectGolden("2100.png", "w54_orientation_run_2100");
    expectGolden("2220.png", "w54_orientation_run_2220");
    expectGolden("2240.png", "w54_orientation_run_2240");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    const std::vector<OrientationRunRecordT> all = records();
    int targets = 0;
    int measurements = 0;
    int results = 0;
    int residuals = 0;
    std::string faces;
    for (const OrientationRunRecordT& r : all)
    {
        std::ostringstream line;
        line << r.type << " " << r.application << " " << r.subId << " " << r.pointId;
        SCOPED_TRACE(line.str());
        EXPECT_EQ(r.application, 107);
        if (r.type == 6)
        {
            ++targets;
            EXPECT_EQ(r.subId, 5);
            ASSERT_EQ(r.values.size(), 3u);
            EXPECT_EQ(r.values[0], "10");
        }
        else if (r.type == 10)
        {
            ++measurements;
            EXPECT_EQ(r.subId, 5);
            ASSERT_FALSE(r.values.empty());
            faces += r.pointId + "/" + r.values[0] + " ";
        }
        else if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "2");
            EXPECT_EQ(r.values[1], "2");
            expectNearAngle(angle(r.values[2]), ORIENTATIONRUN_ORIENTATION, "orientation");
        }
        else if (r.type == 8)
        {
            ++residuals;
            ASSERT_EQ(r.values.size(), 1u);
            EXPECT_NEAR(angle(r.values[0]), 0.0, ORIENTATIONRUN_RESOLUTION);
        }
    }
    EXPECT_EQ(targets, 2) << out;
    EXPECT_EQ(measurements, 3);
    // One measurement per face, its sequence the face + 1.
    EXPECT_EQ(faces, "101/1 101/2 102/1 ");
    EXPECT_EQ(results, 1);
    EXPECT_EQ(residuals, 2);
}

TEST_F(OrientationRun, EnteredHzFollowsTheTelescopeAndIsSetAtTheBacksight)
{
    // Aimed 45 degrees left of 101 (azimuth 315 degrees, 350 gon), the Hz
    // entered there turns with the telescope back to 101 and is set there.
    std::string script = toPanel() + "key f3\nwait 2000\nkey f1\nwait 1500\n";
    script += "key f4\nwait 800\nkey f2\nwait 2000\n" + keys("j", 9);
    script += type("350") + "key enter\nwait 800\n" + keys("l", 9) + "wait 1000\n" + shot("2120.png");
    script += "key f1\n" + confirmShots();
    script += surveyAtThird("l", "survey.png"); // from 101
    const std::string out = run(script);

    expectGolden("2120.png", "w54_orientation_run_2120");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    int results = 0;
    for (const OrientationRunRecordT& r : records())
    {
        EXPECT_EQ(r.application, 107) << r.type;
        if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "1");
            // The offset at entry: the circle 285 degrees against 315.
            EXPECT_NEAR(std::fabs(angle(r.values[2])), ORIENTATIONRUN_ORIENTATION, ORIENTATIONRUN_RESOLUTION);
        }
    }
    EXPECT_EQ(results, 1) << out;
}

TEST_F(OrientationRun, OneBacksightWithAnEnteredHzSetsTheAngleOnly)
{
    // Aimed at 101 (azimuth 0): Hz 0 entered in the third line, set with
    // the angle only.
    std::string script = toPanel() + "key f3\nwait 2000\nkey f2\nwait 2000\n";
    script += "key down\nwait 300\nkey down\nwait 300\n" + type("0") + "key enter\nwait 800\n" + shot("2210.png");
    script += "key f2\n" + confirmShots();
    script += surveyAtThird("l", "survey.png"); // from 101
    const std::string out = run(script);

    expectGolden("2210.png", "w54_orientation_run_2210");
    expectConfirmGolden();
    expectGolden("survey.png", "w54_orientation_run_survey");

    expectSoundJob();
    int targets = 0;
    int results = 0;
    for (const OrientationRunRecordT& r : records())
    {
        EXPECT_EQ(r.application, 107) << r.type;
        if (r.type == 6)
        {
            ++targets;
            ASSERT_EQ(r.values.size(), 3u);
            EXPECT_EQ(r.values[0], "10");
            EXPECT_EQ(r.values[1], "-");
            EXPECT_EQ(r.values[2], "-");
        }
        else if (r.type == 7)
        {
            ++results;
            ASSERT_EQ(r.values.size(), 4u);
            EXPECT_EQ(r.values[0], "1");
        }
    }
    EXPECT_EQ(targets, 1) << out;
    EXPECT_EQ(results, 1) << out;
}
} // namespace
