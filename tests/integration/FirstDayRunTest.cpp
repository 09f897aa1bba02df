// The instrument as a new user meets it, each case a run of the real starter
// on a root of its own: a fresh root measures the default scene's prisms at
// their true distances (the scene's prisms are the instrument's default
// prism), the fine drive aims at the far prisms, the language chosen is kept
// across a switch-off, a damaged language file gives way to the next valid
// one, a restore cut inside its language stage keeps the configured
// language, and the starter's dead ends end clearly: an empty root, a language
// file that is not there, a headless run without a script, a simulator
// beside a running instrument, and a script that outlives the instrument.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "StarterRunFixture.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::PASS_LEVEL;
using starterframes::readText;

constexpr double DEGREE = 3.14159265358979323846 / 180.0;
constexpr int SURVEY = 2600;
// The device message that asks whether to switch off (the power key held).
constexpr const char* ASK_POWER_OFF = "message 30\nwaitdialog 21500\n";

// The default scene (resources/sim/scene.txt): the station's tilting axis and
// the prisms' centres.
struct ScenePrismT
{
    const char* id;
    double easting, northing, centreHeight;
};
constexpr double AXIS_E = 1000.0, AXIS_N = 2000.0, AXIS_H = 100.0 + 1.55;
constexpr ScenePrismT P1 = {"P1", 1050.0, 2080.0, 101.2 + 1.5};
constexpr ScenePrismT P2 = {"P2", 1120.0, 1985.0, 99.4 + 1.5};
constexpr ScenePrismT P3 = {"P3", 960.0, 1930.0, 100.8};

double slopeTo(const ScenePrismT& p)
{
    return std::sqrt(std::pow(p.easting - AXIS_E, 2) + std::pow(p.northing - AXIS_N, 2) +
                     std::pow(p.centreHeight - AXIS_H, 2));
}

// The telescope's pose on a prism (degrees; the scene's circle is oriented
// to north).
void poseOn(const ScenePrismT& p, double& hz, double& v)
{
    const double dE = p.easting - AXIS_E, dN = p.northing - AXIS_N;
    hz = std::fmod(std::atan2(dE, dN) / DEGREE + 360.0, 360.0);
    v = std::atan2(std::hypot(dE, dN), p.centreHeight - AXIS_H) / DEGREE;
}

// Script lines pressing a key count times, the sign choosing of two keys.
std::string presses(long count, const char* plus, const char* minus)
{
    std::string out;
    for (long i = 0; i < std::labs(count); ++i)
        out += std::string("key ") + (count > 0 ? plus : minus) + "\n";
    return out;
}

// Script lines turning the telescope from one pose to another with the keys
// an operator has: 5 degrees, 0.05 degrees and the fine drive's 0.0002
// degrees; then until the instrument has read the pose.
std::string aim(double fromHz, double fromV, double hz, double v)
{
    double dHz = std::remainder(hz - fromHz, 360.0);
    double dV = v - fromV;
    const long coarseHz = std::lround(dHz / 5.0), coarseV = std::lround(dV / 5.0);
    dHz -= coarseHz * 5.0;
    dV -= coarseV * 5.0;
    const long smallHz = std::lround(dHz / 0.05), smallV = std::lround(dV / 0.05);
    dHz -= smallHz * 0.05;
    dV -= smallV * 0.05;
    const long fineHz = std::lround(dHz / 0.0002), fineV = std::lround(dV / 0.0002);
    return presses(coarseHz, "l", "j") + presses(coarseV, "k", "i") + presses(smallHz, "h", "f") +
           presses(smallV, "g", "t") + "key d\nwaittrace \"fine drive on\"\n" + presses(fineHz, "h", "f") +
           presses(fineV, "g", "t") + "key d\nwaittrace \"fine drive off\"\nwaitsettled\n";
}

struct MeasuredT
{
    double slope = 0, easting = 0, northing = 0, height = 0;
};

class FirstDayRun : public starterframes::StarterRunC
{
protected:
    // Runs the starter on the root with the arguments after it; its exit
    // code, its output in out (ORLA_STARTER_TRACE=1).
    int start(const std::vector<std::string>& arguments, std::string& out, const std::string& hostRoot = {})
    {
        std::vector<std::string> args = {"--root", hostRoot.empty() ? root.root() : hostRoot, "--scale", "1"};
        args.insert(args.end(), arguments.begin(), arguments.end());
        plat::ProcessC starter;
        starter.setOutputFile(file("out.txt"));
        EXPECT_TRUE(starter.start(starterframes::STARTER, args, {"ORLA_STARTER_TRACE=1"}));
        int code = -1;
        if (!starter.wait(starterframes::RUN_WAIT_MS, code)) {
            starter.kill();
            starter.wait(-1, code);
            code = -1;
        }
        out = readText(file("out.txt"));
        return code;
    }
    int runScript(const std::string& script, std::string& out, std::vector<std::string> more = {})
    {
        std::ofstream(file("script.txt")) << script;
        std::vector<std::string> args = {"--headless", "--script", file("script.txt")};
        args.insert(args.end(), more.begin(), more.end());
        return start(args, out);
    }
    // The measurements recorded in the default job, by point id.
    std::map<std::string, MeasuredT> measurements()
    {
        std::map<std::string, MeasuredT> found;
        std::istringstream lines(jobTool({"measurements", root.root()}));
        std::string id;
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string slope, e, n, h;
            if (words >> id >> slope >> e >> n >> h && slope != "-")
                found[id] = {std::atof(slope.c_str()), std::atof(e.c_str()), std::atof(n.c_str()), std::atof(h.c_str())};
        }
        return found;
    }
    // Boots into the survey dialog (Programs, Survey, its start).
    static std::string toSurvey() { return toPanel() + key("f4", SURVEY); }
};

TEST_F(FirstDayRun, AFreshRootMeasuresP1AtItsTrueDistanceAndCoordinates)
{
    // The operator's station is the scene's; the prism, its constant and the
    // air are the instrument's own, untouched.
    setPoolDefaults({{84, "1000"}, {85, "2000"}, {86, "100"}, {88, "1.55"}, {87, "1.5"}}, {});
    double hz = 0, v = 0;
    poseOn(P1, hz, v);
    std::string out;
    ASSERT_EQ(runScript(toSurvey() + aim(0, 90, hz, v) + key("f1", SURVEY) + "quit\n", out), 0) << out;

    const auto measured = measurements();
    ASSERT_EQ(measured.count("1"), 1u) << jobTool({"measurements", root.root()});
    const MeasuredT& m = measured.at("1");
    EXPECT_NEAR(m.slope, slopeTo(P1), 0.001);
    EXPECT_NEAR(m.easting, 1050.0, 0.001);
    EXPECT_NEAR(m.northing, 2080.0, 0.001);
    EXPECT_NEAR(m.height, 101.2, 0.001);
}

TEST_F(FirstDayRun, TheFineDriveAimsAtTheFarPrismsInPrismMode)
{
    // P2 (121 m) and P3 (81 m) lie between the 0.05-degree steps: only the
    // fine drive brings the beam within the 2.5 cm a prism answers in. A
    // prism that does not answer shows the EDM's error box, and the wait for
    // the survey dialog fails.
    double hz2 = 0, v2 = 0, hz3 = 0, v3 = 0;
    poseOn(P2, hz2, v2);
    poseOn(P3, hz3, v3);
    std::string out;
    ASSERT_EQ(runScript(toSurvey() + aim(0, 90, hz2, v2) + key("f1", SURVEY) + aim(hz2, v2, hz3, v3) +
                            key("f1", SURVEY) + "quit\n",
                        out),
              0)
        << out;
    const auto measured = measurements();
    ASSERT_EQ(measured.count("1"), 1u) << jobTool({"measurements", root.root()});
    ASSERT_EQ(measured.count("2"), 1u) << jobTool({"measurements", root.root()});
    EXPECT_NEAR(measured.at("1").slope, slopeTo(P2), 0.001);
    EXPECT_NEAR(measured.at("2").slope, slopeTo(P3), 0.001);
}

TEST_F(FirstDayRun, TheLanguageChosenIsKeptAcrossASwitchOff)
{
    // German chosen, then switched off with "Yes" (F4) on the power-off
    // question: the run ends with the instrument.
    std::string out;
    ASSERT_EQ(runScript(std::string(PASS_LEVEL) +
                            "language Korvex_Deutsch.lay\nwaitmessage 19\nwaittrace \"Deutsch loaded\"\nwaitdialog 800\n" +
                            ASK_POWER_OFF + "key f4\nwaittrace \"starter: switched off\"\n",
                        out),
              0)
        << out;
    ASSERT_NE(out.find("starter: switched off"), std::string::npos) << out;

    // Started again: German, and no abnormal shutdown to report.
    ASSERT_EQ(runScript("waittrace \"loaded from\"\nwaitdialog 2300\n", out), 0) << out;
    EXPECT_NE(out.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos) << out;
    EXPECT_EQ(out.find("English loaded from"), std::string::npos) << out;
}

// A restore's switch cut inside the language stage: the instrument's
// language files are aside, the backup's copies (German, the configured
// one, among them) not yet moved in, the set not yet applied. The next start
// completes the restore before it reads the language and the statuses:
// German is shown, a switch-off keeps it, and the set's status is saved.
TEST_F(FirstDayRun, ARestoreCutInsideTheLanguageStageKeepsTheConfiguredLanguage)
{
    std::string out;
    ASSERT_EQ(runScript(std::string(PASS_LEVEL) +
                            "language Korvex_Deutsch.lay\nwaitmessage 19\nwaittrace \"Deutsch loaded\"\nwaitdialog 800\n" +
                            ASK_POWER_OFF + "key f4\nwaittrace \"starter: switched off\"\n",
                        out),
              0)
        << out;
    const fs::path system = fs::path(root.root()) / "Internal Memory" / "System";
    const fs::path staging = fs::path(root.root()) / "Internal Memory" / "Restore.tmp";
    std::string mark = "files\nstage System\t\n";
    std::map<std::string, std::string> languages;
    for (const auto& entry : fs::directory_iterator(system))
        if (entry.path().extension() == ".lay")
            languages[entry.path().filename().string()] = readText(entry.path());
    ASSERT_EQ(languages.count("Korvex_Deutsch.lay"), 1u);
    fs::create_directories(staging / "System");
    fs::create_directories(staging / "System-old");
    for (const auto& [name, bytes] : languages) {
        std::ofstream(staging / "System" / name, std::ios::binary) << bytes;
        fs::rename(system / name, staging / "System-old" / name);
        mark += "file System\t" + name + "\n";
    }
    // The backup's set, applied by the completed switch: the face status.
    ASSERT_EQ(statusInUserFiles(120), (std::vector<int>{0, 0}));
    fs::create_directories(staging / "Settings");
    std::ofstream(staging / "Settings" / "TPS 1.CFG", std::ios::binary)
        << "@t:CONFIG\r\n@i:TPS 1\r\n@d:15.12.2026\r\n//" << std::string(45, '-') << "\r\n0:SET/120/1\r\n";
    std::ofstream(staging / "Switch", std::ios::binary) << mark << "settings TPS 1.CFG\nend\n";

    ASSERT_EQ(runScript(std::string(PASS_LEVEL) + ASK_POWER_OFF + "key f4\nwaittrace \"starter: switched off\"\n", out), 0)
        << out;
    EXPECT_NE(out.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos) << out;
    EXPECT_EQ(out.find("English loaded from"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(staging));
    for (const auto& [name, bytes] : languages)
        EXPECT_EQ(readText(system / name), bytes) << name;
    EXPECT_EQ(statusInUserFiles(120), (std::vector<int>{1, 1}));
    // Started again after the switch-off: still German.
    ASSERT_EQ(runScript("waittrace \"loaded from\"\nwaitdialog 2300\n", out), 0) << out;
    EXPECT_NE(out.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos) << out;
    EXPECT_EQ(out.find("English loaded from"), std::string::npos) << out;
}

TEST_F(FirstDayRun, ADamagedLanguageFileGivesWayToTheNextValidOne)
{
    const fs::path english = fs::path(root.root()) / "Internal Memory" / "System" / "Korvex_English.lay";
    const std::string whole = readText(fs::path(ORLA_RESOURCE_DIR) / "Internal Memory" / "System" / "Korvex_English.lay");
    ASSERT_GT(whole.size(), 1000u);
    std::mt19937 random(67);
    std::string noise(200, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    struct CaseT
    {
        const char* name;
        std::string bytes;
    };
    const CaseT cases[] = {{"cut short", whole.substr(0, whole.size() / 2)}, {"empty", ""}, {"random bytes", noise}};
    for (const CaseT& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(english, std::ios::binary | std::ios::trunc) << c.bytes;
        starterframes::forgetAbnormalShutdown(root.root());
        // The start goes on in German to the level dialog and the main menu.
        std::string out;
        EXPECT_EQ(runScript(std::string(PASS_LEVEL) + "quit\n", out), 0) << out;
        EXPECT_NE(out.find("language file \\Internal Memory\\System\\Korvex_English.lay is damaged"), std::string::npos)
            << out;
        EXPECT_NE(out.find("Deutsch loaded from \\Internal Memory\\System\\Korvex_Deutsch.lay"), std::string::npos) << out;
        EXPECT_EQ(out.find("English loaded from"), std::string::npos) << out;
        EXPECT_EQ(out.find("no valid language file"), std::string::npos) << out;
    }
}

TEST_F(FirstDayRun, AnEmptyRootIsNotLaidOut)
{
    // A folder the build never laid out: said so, with how to lay it out,
    // and nothing is written into it.
    const fs::path empty = work / "empty";
    fs::create_directories(empty);
    std::ofstream(file("script.txt")) << "screenshot " << file("empty.png") << "\n";
    std::string out;
    EXPECT_EQ(start({"--headless", "--script", file("script.txt")}, out, empty.string()), 4) << out;
    EXPECT_NE(out.find("the instrument root " + empty.string() + " is not laid out"), std::string::npos) << out;
    EXPECT_NE(out.find("scripts/run"), std::string::npos) << out;
    EXPECT_EQ(out.find("starter: running"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_empty(empty));
    EXPECT_FALSE(fs::exists(file("empty.png")));
}

TEST_F(FirstDayRun, ALanguageFileThatIsNotThereIsAScriptError)
{
    std::string out;
    EXPECT_EQ(runScript(std::string(PASS_LEVEL) + "language Nope.lay\nwaitdialog 800\n", out), 1) << out;
    EXPECT_NE(out.find("script.txt line 4: no language file 'Nope.lay' in \\Internal Memory\\System"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("starter: message 19"), std::string::npos) << "no language change posted\n" << out;
}

TEST_F(FirstDayRun, HeadlessWithoutAScriptRunsUntilTheHostEndsIt)
{
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless"}, {"ORLA_STARTER_TRACE=1"}));
    // It runs on to the start-up's level dialog and waits there.
    EXPECT_TRUE(starterframes::waitForText(file("out.txt"), "starter: dialog 2300", 120000)) << readText(file("out.txt"));
    EXPECT_EQ(readText(file("out.txt")).find("starter: closed"), std::string::npos) << readText(file("out.txt"));
    ASSERT_TRUE(starter.requestEnd());
    int code = -1;
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    const std::string out = readText(file("out.txt"));
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("starter: switching off"), std::string::npos) << out;
}

TEST_F(FirstDayRun, TheSimulatorRefusesTheRootOfARunningInstrument)
{
    plat::ProcessC starter;
    starter.setOutputFile(file("out.txt"));
    ASSERT_TRUE(starter.start(starterframes::STARTER, {"--root", root.root(), "--headless"}, {"ORLA_STARTER_TRACE=1"}));
    ASSERT_TRUE(starterframes::waitForText(file("out.txt"), "starter: dialog 2300", 120000)) << readText(file("out.txt"));
    const fs::path ports = fs::path(root.root()) / "ports";
    std::map<std::string, fs::path> links;
    for (const char* name : {"COM4", "COM6", "STM1"})
        links[name] = fs::read_symlink(ports / name);

    std::string out;
    plat::ProcessC sim;
    sim.setOutputFile(file("sim.txt"));
    ASSERT_TRUE(sim.start(std::string(ORLA_BINARY_DIR) + "/instrument_sim", {"--root", root.root()}, {}));
    int code = -1;
    ASSERT_TRUE(sim.wait(starterframes::HELPER_WAIT_MS, code));
    out = readText(file("sim.txt"));
    EXPECT_EQ(code, 3) << out;
    EXPECT_NE(out.find("an instrument is already running on " + root.root()), std::string::npos) << out;
    for (const auto& [name, target] : links) {
        std::error_code ec;
        EXPECT_EQ(fs::read_symlink(ports / name, ec), target) << name;
    }

    ASSERT_TRUE(starter.requestEnd());
    ASSERT_TRUE(starter.wait(starterframes::RUN_WAIT_MS, code));
    EXPECT_EQ(code, 0) << readText(file("out.txt"));
}

TEST_F(FirstDayRun, AfterTheInstrumentSwitchedItselfOffTheExitPictureIsWrittenAndTheRestNamed)
{
    std::string out;
    EXPECT_EQ(runScript(std::string(PASS_LEVEL) + ASK_POWER_OFF + "key f4\nwaitdialog 800 60000\n" + "screenshot " +
                            file("late.png") + "\n# a comment is no line to run\nkey esc\n",
                        out, {"--screenshot", file("exit.png")}),
              0)
        << out;
    EXPECT_NE(out.find("script.txt line 7: not met, the instrument switched itself off: waitdialog 800 60000"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("script.txt line 8: not run, the instrument switched itself off: screenshot"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("script.txt line 10: not run, the instrument switched itself off: key esc"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("line 9"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(file("late.png")));
    starterframes::ImageT shot;
    ASSERT_TRUE(starterframes::readPng(file("exit.png"), shot)) << out;
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
}
} // namespace
