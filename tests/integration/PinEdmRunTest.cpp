// The real instrument, headless, with the PIN locks and the EDM settings.
//  - A root with the start-up PIN on (916 = 1, 915 = 4711) boots to the PIN
//    entry (1750); a wrong code shows the box with the entries left (1775);
//    an outside computer on the cable port (tests/integration/python/
//    pin_client.py, python3-serial) sends "SETPIN/4711", gets "?" and the
//    main menu follows. Five wrong codes lock it: the locked line, and
//    escape changes nothing.
//  - Tools: the PIN item asks the PIN (1755), then its settings (1690); the
//    tolerance PIN item asks the tolerance PIN (1790), then its settings
//    (1695).
//  - The survey's EDM softkey asks the tolerance PIN (the default code) and
//    opens the EDM settings (1800); the prism type and the ppm changed and
//    stored (1950): the job holds a corrections record more, with that ppm
//    (sqlite3), and the next distance carries it. The ppm, atmosphere,
//    scale and reset dialogs and the question of leaving unsaved.
//  - User key 1 holding the EDM settings (quick function 18) opens the
//    signal dialog (1890) from the survey: its bar fills on T1's prism and
//    empties when the telescope turns to the sky.
//  - The settings menu's EDM item (1155) and the status bar reach 1790.
//  - A root whose status table makes the laser pointer (36) read-only: the
//    laser pointer of the function-key menu shows box 1920.
// Golden frames with the clock blanked.
#include <gtest/gtest.h>

#include "PythonClientRun.h"
#include "StarterRunFixture.h"
#include "SurveyRunScene.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int PINRUN_STARTUP = 1750;
constexpr int PINRUN_TOOLS_PIN = 1755;
constexpr int PINRUN_WRONG = 1775;
constexpr int PINRUN_TOLERANCE = 1790;
constexpr int PINRUN_PIN_SETTINGS = 1690;
constexpr int PINRUN_TOLERANCE_SETTINGS = 1695;
constexpr int PINRUN_EDM = 1800;
constexpr int PINRUN_SIGNAL = 1890;
constexpr int PINRUN_TOOLS = 1170;
constexpr int PINRUN_SETTINGS = 1150;
constexpr int PINRUN_SURVEY = 2600;
constexpr int PINRUN_LEVEL = starterframes::LEVEL_DIALOG;
constexpr int PINRUN_MAIN = starterframes::MAIN_MENU;
// The second distance to the scene's 60 m target: the mini prism's
// constant (-16.9 mm where the round prism's was -34.4 mm) and 25 ppm; the
// scene's air differs from the instrument's by about 8 ppm, in both
// distances alike.
constexpr double PINRUN_PPM_AND_PRISM_M = -0.0175 + 0.0015;
constexpr double PINRUN_PPM_AND_PRISM_TOLERANCE_M = 0.001;

class PinEdmRun : public starterframes::StarterRunC
{
protected:
    // A root whose start-up PIN is on with the code 4711.
    void pinOnRoot() { setPoolDefaults({{915, "4711"}, {916, "1"}}, {}); }
    // The PIN entry passed with the code, to the main menu.
    static std::string passPin()
    {
        return "waitdialog 1750\n" + type("4711", PINRUN_STARTUP) + key("enter", PINRUN_STARTUP) +
               key("f4", PINRUN_LEVEL) + key("f4", PINRUN_MAIN);
    }
    // The tolerance PIN's default code and OK, to the dialog it guards.
    static std::string passTolerance(int next)
    {
        return type("907318", PINRUN_TOLERANCE) + key("enter", PINRUN_TOLERANCE) + key("f4", next);
    }
    // From the main menu into the survey (Programs, Survey, its start).
    static std::string toSurvey()
    {
        return key("enter", PROGRAMS_MENU) + key("enter", SETUP_PANEL) + key("f4", PINRUN_SURVEY);
    }
    // The survey's softkey level holding EDM (the fourth, More three
    // times), and the key.
    static std::string surveyEdm()
    {
        return key("f4", PINRUN_SURVEY) + key("f4", PINRUN_SURVEY) + key("f4", PINRUN_SURVEY) +
               key("f1", PINRUN_TOLERANCE);
    }
    std::string sqliteOf(const std::string& db, const std::string& query) const
    {
        return starterframes::sqlite(db, query);
    }
};

TEST_F(PinEdmRun, TheStartupPinAsksAndAComputerOpensItWithSetpin)
{
    pinOnRoot();
    std::string script = "waitdialog 1750\n" + shot("1750.png");
    script += type("1234", PINRUN_STARTUP) + key("enter", PINRUN_STARTUP) + key("f4", PINRUN_WRONG) +
              shot("1775.png") + key("f4", PINRUN_STARTUP);
    script += "# serial\n# send SETPIN/4711\n";
    script += "waitdialog 2300\n" + key("f4", PINRUN_MAIN) + shot("menu.png");
    std::ofstream(file("pin.txt")) << script;
    std::string report;
    const int status = pythonclient::run("pin_client.py", root, "'" + file("pin.txt") + "'", report);
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("reply SETPIN/4711 -> ?"), std::string::npos) << report;
    expectGolden("1750.png", "w75_pin_1750");
    expectGolden("1775.png", "w75_pin_box_1775");
}

TEST_F(PinEdmRun, FiveWrongCodesLockTheStartupPin)
{
    pinOnRoot();
    std::string script = "waitdialog 1750\n";
    for (int i = 0; i < 4; ++i)
        script += type("1", PINRUN_STARTUP) + key("enter", PINRUN_STARTUP) + key("f4", PINRUN_WRONG) +
                  key("f4", PINRUN_STARTUP);
    script += type("1", PINRUN_STARTUP) + key("enter", PINRUN_STARTUP) + key("f4", PINRUN_STARTUP) +
              shot("locked.png") + key("esc", PINRUN_STARTUP) + shot("locked-esc.png") + "quit\n";
    run(script);
    expectGolden("locked.png", "w75_pin_locked");
    expectSame("locked-esc.png", "locked.png");
}

TEST_F(PinEdmRun, ToolsOpenThePinAndTolerancePinSettings)
{
    pinOnRoot();
    std::string script = passPin();
    script += key("right", PINRUN_MAIN) + key("right", PINRUN_MAIN) + key("down", PINRUN_MAIN) +
              key("enter", PINRUN_TOOLS) + key("4", PINRUN_TOOLS_PIN) + shot("1755.png") +
              type("4711", PINRUN_TOOLS_PIN) + key("enter", PINRUN_TOOLS_PIN) + key("f4", PINRUN_PIN_SETTINGS) +
              shot("1690.png") + key("esc", PINRUN_MAIN);
    script += key("enter", PINRUN_TOOLS) + key("?", PINRUN_TOOLS) + key("enter", PINRUN_TOLERANCE) +
              shot("1790.png") + passTolerance(PINRUN_TOLERANCE_SETTINGS) + shot("1695.png") + key("esc", PINRUN_TOOLS);
    script += "quit\n";
    run(script);
    expectGolden("1755.png", "w75_pin_1755");
    expectGolden("1690.png", "w75_pin_1690");
    expectGolden("1790.png", "w75_pin_1790");
    expectGolden("1695.png", "w75_pin_1695");
}

TEST_F(PinEdmRun, TheSurveysEdmSettingsStoreAChangeWithACorrectionsRecord)
{
    writeScene(surveyrun::SCENE);
    std::string script = std::string(starterframes::PASS_LEVEL) + toSurvey();
    script += key("f1", PINRUN_SURVEY); // ALL at T1 before
    script += surveyEdm() + passTolerance(PINRUN_EDM) + shot("1800.png");
    // EDM mode: to "RL fast" and back; then the prism type: mini prism.
    for (int i = 0; i < 4; ++i)
        script += key("right", PINRUN_EDM);
    script += shot("1800-reflectorless.png");
    for (int i = 0; i < 4; ++i)
        script += key("left", PINRUN_EDM);
    script += key("down", PINRUN_EDM) + key("right", PINRUN_EDM) + shot("1800-mini.png");
    // ppm: 25, OK back; atmosphere and back; scale over the settings.
    script += key("f1", 1840) + type("25", 1840) + key("enter", 1840) + shot("1840.png") + key("f4", PINRUN_EDM);
    script += key("f2", 1860) + shot("1860.png") + key("f4", PINRUN_EDM);
    script += key("f3", PINRUN_EDM) + key("f2", 1880) + shot("1880.png") + key("f4", PINRUN_EDM) +
              shot("after-scale.png");
    // Reset asks (1990), No; ESC asks (1940), No; OK stores (1950).
    script += key("f4", 1990) + shot("1990.png") + key("f4", PINRUN_EDM);
    script += key("esc", 1940) + shot("1940.png") + key("f4", PINRUN_EDM);
    script += key("f3", PINRUN_EDM) + "key f4\nwaitdialog 1950\n" + shotNow("1950.png") + "waitdialog 2600\n";
    // Back on the first softkey level: ALL with the new ppm.
    script += key("f4", PINRUN_SURVEY) + key("f1", PINRUN_SURVEY) + shot("survey-after.png");
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);
    expectGolden("1800.png", "w75_edm_1800");
    expectGolden("1800-reflectorless.png", "w75_edm_1800_reflectorless");
    expectGolden("1840.png", "w75_edm_1840");
    expectGolden("1860.png", "w75_edm_1860");
    expectGolden("1880.png", "w75_edm_1880");
    expectGolden("1990.png", "w75_edm_box_1990");
    expectGolden("1940.png", "w75_edm_box_1940");
    expectGolden("1950.png", "w75_edm_box_1950");
    EXPECT_FALSE(same("1800-mini.png", "1800.png"));
    expectSoundJob();
    const std::string db = jobFileWith(9);
    ASSERT_FALSE(db.empty());
    // The start's corrections and the stored change's.
    EXPECT_EQ(sqliteOf(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 9;"), "2\n");
    // The same target before and after: the second distance carries the
    // 25 ppm and the mini prism's constant.
    const std::string measured = jobTool({"measurements", root.root()});
    std::istringstream lines(measured);
    std::string id, slope, rest;
    std::vector<double> slopes;
    while (lines >> id >> slope && std::getline(lines, rest))
        if (slope != "-")
            slopes.push_back(std::stod(slope));
    ASSERT_EQ(slopes.size(), 2u) << measured;
    EXPECT_NEAR(slopes[1] - slopes[0], PINRUN_PPM_AND_PRISM_M, PINRUN_PPM_AND_PRISM_TOLERANCE_M) << measured;
}

// A fresh instrument: the survey measures T1, the atmosphere page shows the
// air and ppm of the defaults, the EDM mode goes to reflectorless (OK) and
// back to the prism (OK), and T1 measured again reads the same: the ppm
// measured with was the page's from the first start (once 0 ppm against a
// page of 20 degrees and 8 ppm, and the way back stored the 8 ppm).
TEST_F(PinEdmRun, AFreshInstrumentMeasuresWithThePagesPpmAndTheModeRoundTripChangesNothing)
{
    writeScene(surveyrun::SCENE);
    std::string script = std::string(starterframes::PASS_LEVEL) + toSurvey();
    script += key("f1", PINRUN_SURVEY);
    script += surveyEdm() + passTolerance(PINRUN_EDM) + key("f2", 1860) + shot("1860.png") + key("f4", PINRUN_EDM);
    for (int i = 0; i < 4; ++i)
        script += key("right", PINRUN_EDM);
    script += key("f4", 1950) + "waitdialog 2600\n";
    // The bar is still on the level holding EDM.
    script += key("f1", PINRUN_TOLERANCE) + passTolerance(PINRUN_EDM);
    for (int i = 0; i < 4; ++i)
        script += key("left", PINRUN_EDM);
    script += key("f4", 1950) + "waitdialog 2600\n";
    script += key("f4", PINRUN_SURVEY) + key("f1", PINRUN_SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);
    expectGolden("1860.png", "w75_edm_1860");
    const std::string measured = jobTool({"measurements", root.root()});
    std::istringstream lines(measured);
    std::string id, slope, rest;
    std::vector<std::string> slopes;
    while (lines >> id >> slope && std::getline(lines, rest))
        if (slope != "-")
            slopes.push_back(slope);
    ASSERT_EQ(slopes.size(), 2u) << measured;
    EXPECT_EQ(slopes[0], slopes[1]) << measured;
}

TEST_F(PinEdmRun, UserKeyOneOpensTheSignalDialog)
{
    setDefaultStatus({{204, 18}});
    writeScene(surveyrun::SCENE);
    std::string script = std::string(starterframes::PASS_LEVEL) + toSurvey();
    // The telescope starts on T1's prism: the bar fills with the first
    // readout (the meter lets its prism setting and dimming settle first,
    // about 2 s). Two turns of 5 degrees aim it at the open sky: it empties.
    script += key("f7", PINRUN_SIGNAL) + "waittrace \"signal bar 90 %\"\n" + shot("1890-prism.png");
    script += turn("l", 2) + "waittrace \"signal bar 0 %\"\n" + shot("1890-sky.png") + key("f4", PINRUN_SURVEY);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);
    expectGolden("1890-prism.png", "w75_edm_1890_prism");
    expectGolden("1890-sky.png", "w75_edm_1890");
}

TEST_F(PinEdmRun, TheSettingsMenuAndTheStatusBarAskTheTolerancePin)
{
    std::string script = std::string(starterframes::PASS_LEVEL) + key("right", PINRUN_MAIN) +
                         key("right", PINRUN_MAIN) + key("enter", PINRUN_SETTINGS) + key("5", PINRUN_TOLERANCE) +
                         shot("from-menu.png") + key("esc", PINRUN_SETTINGS) + key("esc", PINRUN_MAIN);
    // The status bar's EDM icon; the entry's ESC ends the application.
    script += "tap 66 16\nwaitdialog 1790\n" + shot("from-status-bar.png") + key("esc", PINRUN_MAIN);
    script += "quit\n";
    run(script);
    expectGolden("from-menu.png", "w75_pin_1790");
    expectGolden("from-status-bar.png", "w75_pin_1790");
}

TEST_F(PinEdmRun, AReadOnlyLaserPointerShowsItsBox)
{
    namespace fs = std::filesystem;
    const fs::path tables = work / "pools";
    fs::create_directories(tables);
    const fs::path source = fs::path(ORLA_SOURCE_DIR) / "resources" / "pools";
    for (const char* table : {"factory.txt", "dataflash.txt", "sysvalues.txt"})
        fs::copy_file(source / table, tables / table, fs::copy_options::overwrite_existing);
    editPoolTable(source / "status.txt", tables / "status.txt", 3, {{36, "R"}});
    plat::ProcessC tool;
    tool.setOutputFile(file("pooltool.txt"));
    ASSERT_TRUE(tool.start(std::string(ORLA_BINARY_DIR) + "/pooltool",
                           {tables.string(), (fs::path(root.root()) / "Windows").string()}, {}));
    int code = -1;
    ASSERT_TRUE(tool.wait(starterframes::HELPER_WAIT_MS, code));
    ASSERT_EQ(code, 0) << starterframes::readText(file("pooltool.txt"));
    // The laser pointer is the fourth item of the function-key menu.
    std::string script = std::string(starterframes::PASS_LEVEL) + key("f6", 4000) + key("right", 4000) +
                         key("right", 4000) + key("right", 4000) + key("enter", 1920) + shotNow("1920.png") +
                         "waitdialog 800\nquit\n";
    run(script);
    expectGolden("1920.png", "w75_edm_box_1920");
}
} // namespace
