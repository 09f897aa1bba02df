// The real instrument, headless, after the survey recorded into job DEFAULT
// beside the fixed points of STAKE: Tools -> System information (950)
// turned through its four pages, the job browser's counts equal to sqlite3's
// counts of the job files, the clock ticking; the software information
// (995) turned through its pages, the hardware information (1025), the
// service date stored in 1075 (text 950 in the user value files), the hidden
// key sequence to 21520 with the setting's code (box 7055, the power
// information gone); the battery icon of the status bar opens 950 too.
// A second root: softkey 981 answered 1 formats the internal memory (the
// user's data go, "\Internal Memory\System" stays), the starter launches the
// instrument once more and it starts in the language chosen before.
// Golden frames with the clock blanked and the changing values masked.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <vector>
#include <regex>
#include <set>
#include <string>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

namespace
{
namespace fs = std::filesystem;
using starterframes::ImageT;

constexpr int MAIN_MENU = 800;
constexpr int TOOLS = 1170;
constexpr int SYSINFO = 950;
constexpr int SOFTWARE = 995;
constexpr int HARDWARE = 1025;
constexpr int SERVICE_DATE = 1075;
constexpr int POWER_RESET = 21520;
constexpr int RESET_ALL = 1595;
constexpr int SURVEY = 2600;

// Blacks out a rectangle of a frame (scale 1): values that change with the
// day or the clock.
void mask(ImageT& image, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1 && y < image.height; ++y)
        for (int x = x0; x < x1 && x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3 + c] = 0;
}

class SysInfoRun : public starterframes::StarterRunC
{
protected:
    void expectMasked(const std::string& name, const std::string& golden, int x0, int y0, int x1, int y1)
    {
        ImageT image = frame(name);
        mask(image, x0, y0, x1, y1);
        const std::string diff = starterframes::compareGolden(golden, image);
        EXPECT_TRUE(diff.empty()) << name << ": " << diff;
    }
    // The bytes of the user value files of the pools.
    std::string userValueFiles() const
    {
        std::string bytes;
        for (const char* name : {"SPLUSER1.conf", "SPLUSER2.conf"})
        {
            std::ifstream in(fs::path(root.root()) / "Internal Memory" / "System" / name, std::ios::binary);
            bytes += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return bytes;
    }
    static std::string count(const std::string& db, const std::string& where)
    {
        std::string out = starterframes::sqlite(db, "SELECT count(*) FROM fs_main" + where + ";");
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
};

TEST_F(SysInfoRun, TheInformationShowsTheJobsTheVersionsAndTheServiceDialogs)
{
    writeScene(surveyrun::SCENE);
    setPoolDefaults({{913, "\"DEFAULT\""}}, {});
    {
        // Job STAKE with two fixed points, written by the job classes.
        plat::ProcessC tool;
        tool.setOutputFile(file("jobtool.txt"));
        ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/run_job_records",
                               {"write", root.root(), "F1", "500", "600", "10", "F2", "510", "610", "11"},
                               {"ORLA_RUN_JOB_NAME=STAKE"}));
        int code = -1;
        ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
        ASSERT_EQ(code, 0) << starterframes::readText(file("jobtool.txt"));
    }
    // The survey records two points into the current job, DEFAULT.
    std::string script = toPanel() + key("f4", SURVEY) + key("f1", SURVEY) + turn("l", 18) + key("f1", SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + key("esc", MAIN_MENU);
    // Back on the programs button: across to the settings, down to the tools.
    script += key("right", MAIN_MENU) + key("right", MAIN_MENU) + key("down", MAIN_MENU) + key("enter", TOOLS);
    script += key("3", SYSINFO);
    script += shot("950-1.png") + key("?", SYSINFO) + shot("950-2.png") + key("?", SYSINFO) + shot("950-3.png");
    script += key("right", SYSINFO) + shot("950-3-next.png") + key("?", SYSINFO) + shot("950-4.png");
    // The clock runs on: the frame changes by itself. Two changes: the first
    // may be the status bar's minute alone (blanked in the comparison) when
    // it rolls over before the page's seconds do.
    script += "waitframe changed 3000\nwaitframe changed 3000\n" + shotNow("950-4-later.png");
    // The hidden sequence on the fourth page, the code, the box 7055.
    script += "key 0\nkey 1\n" + key("f1", POWER_RESET) + shot("21520.png");
    script += type("315062", POWER_RESET) + key("enter", POWER_RESET) + shot("21520-typed.png");
    script += "key f4\nwaitdialog 7055\n" + shotNow("7055.png") + "waitdialog " + std::to_string(SYSINFO) + "\n";
    // The software information, page after page.
    script += key("f1", SOFTWARE) + shot("995-1.png");
    for (int page = 2; page <= 6; ++page)
        script += key("?", SOFTWARE) + shot("995-" + std::to_string(page) + ".png");
    script += key("esc", SYSINFO) + key("f2", HARDWARE) + shot("1025.png") + key("esc", SYSINFO);
    // Reset all on the bar's second level, answered no.
    script += key("f3", SYSINFO) + key("f1", RESET_ALL) + shot("1595.png") + key("f4", SYSINFO);
    // The service date on the bar's third level: the proposed date stored.
    script += key("f3", SYSINFO) + key("f1", SERVICE_DATE) + shot("1075.png");
    // The reminder off and stored, then on again with the proposed date: the
    // status changes, so the pools' next save traces it, and the value pool
    // is saved in the same beat.
    script += key("right", SERVICE_DATE) + shot("1075-off.png") + key("f4", SYSINFO);
    script += key("f1", SERVICE_DATE) + key("right", SERVICE_DATE) + key("f4", SYSINFO);
    script += "waittrace \"BACK UP id:322 value: 0\"\n" + key("esc", TOOLS);
    // The battery icon of the status bar.
    script += "tap 295 16\nwaitdialog " + std::to_string(SYSINFO) + "\n" + shot("950-from-status-bar.png");
    script += key("esc", TOOLS) + key("esc", MAIN_MENU) + "quit\n";
    starterEnvironment = {starterframes::POOL_BACKUP_ENV};
    const std::string out = run(script);

    // The browser's counts against sqlite3's counts of the job files.
    const std::regex shown("system information shows job (\\w+): (\\d+) stations, (\\d+) fixed points, (\\d+) records");
    std::map<std::string, std::vector<std::string>> counts;
    for (std::sregex_iterator it(out.begin(), out.end(), shown), end; it != end; ++it)
        counts[(*it)[1]] = {(*it)[2], (*it)[3], (*it)[4]};
    ASSERT_EQ(counts.size(), 2u) << out;
    ASSERT_EQ(counts.count("DEFAULT"), 1u);
    ASSERT_EQ(counts.count("STAKE"), 1u);
    const std::string survey = jobFileWith(10);
    const std::string fixedPoints = jobFileWith(18);
    ASSERT_FALSE(survey.empty());
    ASSERT_FALSE(fixedPoints.empty());
    EXPECT_EQ(counts["DEFAULT"][0], count(survey, " WHERE fs_itemtype = 2"));
    EXPECT_EQ(counts["DEFAULT"][2], count(survey, ""));
    EXPECT_EQ(counts["STAKE"][1], count(fixedPoints, " WHERE fs_itemtype IN (18, 56)"));
    EXPECT_EQ(counts["STAKE"][1], "2");
    EXPECT_NE(counts["DEFAULT"][2], "0");
    expectSoundJob();

    // The service date proposed (today plus one year) is the stored text.
    // The instrument's clock is the host's local time here.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16] = {};
    std::snprintf(text, sizeof text, "%02d%02d%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900 + 1);
    EXPECT_NE(userValueFiles().find(text), std::string::npos) << text;
    // The power information was deleted.
    EXPECT_FALSE(fs::exists(fs::path(root.root()) / "Internal Memory" / "Debug" / "SysInfo.sys"));

    // The pages, with the values of the day and the sensors masked: the
    // service date, battery and temperature (page 1), the clock (page 4).
    expectMasked("950-1.png", "w98_sysinfo_950_page1", 120, 136, 320, 196);
    expectGolden("950-2.png", "w98_sysinfo_950_page2");
    expectGolden("950-3.png", "w98_sysinfo_950_page3");
    expectGolden("950-3-next.png", "w98_sysinfo_950_page3_next");
    expectMasked("950-4.png", "w98_sysinfo_950_page4", 120, 76, 320, 122);
    EXPECT_FALSE(same("950-4.png", "950-4-later.png")) << "the clock did not tick";
    expectGolden("21520.png", "w98_sysinfo_21520");
    expectGolden("21520-typed.png", "w98_sysinfo_21520_masked_code");
    expectGolden("7055.png", "w98_sysinfo_box_7055");
    expectGolden("995-1.png", "w98_sysinfo_995_page1");
    int pages = 0;
    for (int page = 2; page <= 6 && pages == 0; ++page)
        if (same("995-" + std::to_string(page) + ".png", "995-1.png"))
            pages = page - 1;
    ASSERT_GE(pages, 2) << "the page key turns back to the first page";
    for (int page = 2; page <= pages; ++page)
        expectGolden("995-" + std::to_string(page) + ".png", "w98_sysinfo_995_page" + std::to_string(page));
    expectGolden("1025.png", "w98_sysinfo_1025");
    expectGolden("1595.png", "w98_sysinfo_box_1595");
    expectMasked("1075.png", "w98_sysinfo_1075", 130, 108, 320, 128);
    expectGolden("1075-off.png", "w98_sysinfo_1075_off");
    expectMasked("950-from-status-bar.png", "w98_sysinfo_950_page1", 120, 136, 320, 196);
}

// The format: a folder of the user's, the jobs and the power information go;
// System keeps every file; the instrument restarts once, in German.
TEST(SysInfoFormatRun, FormattingKeepsTheSystemFolderAndTheInstrumentStartsAgainInItsLanguage)
{
    TempRootC root;
    pythonclient::layRoot(root, surveyrun::SCENE);
    const fs::path memory = fs::path(root.root()) / "Internal Memory";
    fs::create_directories(memory / "Demo");
    std::ofstream(memory / "Demo" / "demo.txt") << "demo";
    std::ofstream(fs::path(root.outside()) / "outside.txt") << "outside";
    std::set<std::string> systemFiles;
    const std::string script =
        std::string(starterframes::PASS_LEVEL) + "language Korvex_Deutsch.lay\nwaitdialog 800\n"
        "key right\nwaitdialog 800\nkey right\nwaitdialog 800\nkey down\nwaitdialog 800\nkey enter\nwaitdialog 1170\n"
        "key 3\nwaitdialog 950\n"
        "key f3\nwaitdialog 950\nkey f2\nwaitdialog 1640\nscreenshot " + root.outside() + "/1640.png\n"
        "key f1\n# restart\n" + starterframes::PASS_LEVEL + "waitframe stable\nscreenshot " + root.outside() +
        "/after.png\n";
    const std::string scriptFile = root.outside() + "/script.txt";
    std::ofstream(scriptFile) << script;
    // Before: the System folder as laid out.
    for (const auto& entry : fs::recursive_directory_iterator(memory / "System"))
        if (entry.is_regular_file())
            systemFiles.insert(fs::relative(entry.path(), memory).string());
    ASSERT_FALSE(systemFiles.empty());
    std::string report;
    // The format's flash settling (30 s on the instrument) shortened for the
    // run; the restart and all after it are the instrument's own.
    ASSERT_EQ(pythonclient::run("restart_client.py", root, "'" + scriptFile + "'", report, "ORLA_FORMAT_SETTLE_MS=500"), 0)
        << report;

    EXPECT_FALSE(fs::exists(memory / "Demo")) << report;
    for (const std::string& file : systemFiles)
        EXPECT_TRUE(fs::exists(memory / file)) << file;
    EXPECT_TRUE(fs::exists(fs::path(root.outside()) / "outside.txt"));
    starterframes::ImageT box;
    ASSERT_TRUE(starterframes::readPng(root.outside() + "/1640.png", box));
    starterframes::blankClock(box);
    EXPECT_EQ(starterframes::compareGolden("w98_sysinfo_box_1640_german", box), "");
    starterframes::ImageT after;
    ASSERT_TRUE(starterframes::readPng(root.outside() + "/after.png", after));
    starterframes::blankClock(after);
    EXPECT_EQ(starterframes::compareGolden("w46_main_menu_german", after), "") << report;
}
// A script file given to the starter runs through a restart the instrument
// makes itself (the format): the launch after it goes on from the line after
// the one that caused it, never from the script's first line again (which
// formatted once more and restarted until the starter gave up).
TEST(SysInfoFormatRun, AScriptFileGoesOnAfterTheRestartItCaused)
{
    TempRootC root;
    pythonclient::layRoot(root, surveyrun::SCENE);
    const std::string after = root.outside() + "/after.png";
    const std::string script =
        std::string(starterframes::PASS_LEVEL) +
        "key right\nwaitdialog 800\nkey right\nwaitdialog 800\nkey down\nwaitdialog 800\nkey enter\nwaitdialog 1170\n"
        "key 3\nwaitdialog 950\nkey f3\nwaitdialog 950\nkey f2\nwaitdialog 1640\nkey f1\n" +
        starterframes::PASS_LEVEL + "waitframe stable\nscreenshot " + after + "\nquit\n";
    const std::string scriptFile = root.outside() + "/script.txt";
    std::ofstream(scriptFile) << script;
    plat::ProcessC starter;
    const std::string outFile = root.outside() + "/out.txt";
    starter.setOutputFile(outFile);
    ASSERT_TRUE(starter.start(starterframes::STARTER,
                              {"--root", root.root(), "--headless", "--scale", "1", "--script", scriptFile},
                              {"ORLA_FORMAT_SETTLE_MS=500"}));
    int code = -1;
    const bool ended = starter.wait(180000, code);
    if (!ended)
    {
        starter.kill();
        starter.wait(-1, code);
    }
    const std::string out = starterframes::readText(outFile);
    ASSERT_TRUE(ended) << out;
    EXPECT_EQ(code, 0) << out;
    std::size_t restarts = 0;
    for (std::size_t at = out.find("the instrument restarts"); at != std::string::npos;
         at = out.find("the instrument restarts", at + 1))
        ++restarts;
    EXPECT_EQ(restarts, 1u) << out;
    EXPECT_TRUE(fs::exists(after)) << out;
    EXPECT_FALSE(fs::exists(fs::path(root.root()) / ".Orla_Script.resume"));
}
} // namespace
