// The real instrument, headless, recording to the serial interface (status
// 76) with every record confirmed (status 75), and an outside computer on the
// cable port (tests/integration/python/record_client.py, python3-serial).
// The programs menu does not open while status 76 is set, so the set-up panel
// that sets the orientation cannot be reached then: a first start sets the
// orientation on the scene's backsights (101, 102) into the job as the
// set-orientation run does; both pools are then laid again, the statuses
// with 76 and 75 set, and the second start runs the survey from the main menu, whose
// user key 1 opens the backsight check (21000) on 101; ALL measures and
// sends the measurement record.
//  - Answered: the computer reads the GSI8 line (point id 101, Hz and V as
//    the instrument reads them, the scene's slope distance, the reflector
//    and instrument heights), then "w", and answers "?": the check goes on
//    and the job holds no record of it.
//  - Silent: after the 3 s wait the no-answer box (6270, golden frame), and
//    the check goes on after the boxes that follow.
// A start after an abnormal shutdown with text 1010 = "3" and five codes in
// the code list leaves the first three (the cut-back of an interrupted
// code-list import).
#include <gtest/gtest.h>

#include "OrientationRunFixture.h"
#include "PythonClientRun.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The main menu's survey (quick dialog), the backsight check.
constexpr int SERIALRUN_QUICK_SURVEY = 2700;
constexpr int SERIALRUN_CHECK = 21000;
constexpr int SERIALRUN_NO_ANSWER = 6270;
// The scene's slope distance to 101 (60 m due north at the axis' height)
// within the EDM's millimetre and a half.
constexpr double SERIALRUN_SLOPE_MM = 60000.0;
constexpr double SERIALRUN_EDM_MM = 1.5;
// GSI8 angles in gon with five decimals: a unit of the last digit, and the
// circle's rounding. The instrument's own reading (MEAS/ANGLE_GON) has four.
constexpr double SERIALRUN_ANGLE_DIGITS = 2.0;
constexpr double SERIALRUN_READING_DIGITS = 6.0;
// The scene's telescope starts on 101 with the circle reading 330 degrees.
constexpr double SERIALRUN_HZ_GON = 330.0 / 0.9;

class SerialRecordRun : public orientationrun::OrientationRunC
{
protected:
    void SetUp() override
    {
        // User key 1: the backsight check (quick function 16).
        statusDefaults = {{204, 16}};
        OrientationRunC::SetUp();
        if (HasFatalFailure())
            return;
        // The first start: the orientation on 101 and 102 into the job.
        run(toPanel() + twoBacksights() + key("esc", PROGRAMS_MENU) + "quit\n");
        measurementsBefore = measurements();
        ASSERT_EQ(measurementsBefore, 3);
        // The statuses laid again, now with the serial recording and its
        // confirmation, and the values laid again from their defaults (the
        // scene's station and heights). The first start ends without a
        // power-off, so what it kept of its values (the circle offset the
        // orientation set) depended on whether the pools' 10 s backup had
        // come before the end: on a slow machine it had, and the check read
        // the oriented circle. The second start reads the raw circle.
        starterframes::forgetAbnormalShutdown(root.root());
        for (const char* name : {"CPLUSER1.conf", "CPLUSER2.conf", "SPLUSER1.conf", "SPLUSER2.conf"})
            std::filesystem::remove(std::filesystem::path(root.root()) / "Internal Memory" / "System" / name);
        setPoolDefaults(valueDefaults, {{204, 16}, {76, 1}, {75, 1}});
    }

    int measurements() const
    {
        const std::string db = jobFileWith(10);
        if (db.empty())
            return 0;
        return std::stoi(starterframes::sqlite(db, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 10;"));
    }

    // The second start up to the check's ALL ("# measure" marks where the
    // client has read the angles), then what follows.
    std::string checkScript(const std::string& afterAll) const
    {
        std::string script = std::string(starterframes::PASS_LEVEL);
        script += key("down", starterframes::MAIN_MENU) + key("enter", SERIALRUN_QUICK_SURVEY);
        // The angles the client reads are the telescope's once the main
        // board has answered the instrument's angle requests.
        script += key("f7", SERIALRUN_CHECK) + "waitsettled\nwaitframe stable\n";
        script += "# measure\n";
        script += "key f1\n" + afterAll;
        script += key("esc", SERIALRUN_QUICK_SURVEY) + key("esc", starterframes::MAIN_MENU) + "quit\n";
        return script;
    }

    // The client's run with the script; what it printed.
    std::string clientRun(const std::string& script, const char* mode)
    {
        std::ofstream(file("check.txt")) << script;
        std::string report;
        const int status = pythonclient::run("record_client.py", root, "'" + file("check.txt") + "' " + mode, report);
        EXPECT_EQ(status, 0) << report;
        return report;
    }

    // The value of a GSI8 word of the record line the client printed.
    static double word(const std::string& report, const std::string& index)
    {
        const std::size_t at = report.find("record ");
        if (at == std::string::npos)
            return -1.0;
        std::istringstream words(report.substr(at + 7, report.find('\n', at) - at - 7));
        std::string w;
        while (words >> w)
            if (w.compare(0, 2, index) == 0 && w.size() == 15)
                return std::stod(w.substr(7)) * (w[6] == '-' ? -1.0 : 1.0);
        return -1.0;
    }
    static double angleGon(const std::string& report, int which)
    {
        const std::size_t at = report.find("angles ");
        double hz = -1.0;
        double v = -1.0;
        char comma = 0;
        std::istringstream(report.substr(at == std::string::npos ? 0 : at + 7)) >> hz >> comma >> v;
        return which == 0 ? hz : v;
    }
    void expectRecordOfTheScene(const std::string& report) const
    {
        // Hz and V of the scene's sight to 101, as the instrument reads them.
        EXPECT_NEAR(word(report, "21"), SERIALRUN_HZ_GON * 100000.0, SERIALRUN_ANGLE_DIGITS) << report;
        EXPECT_NEAR(word(report, "21"), angleGon(report, 0) * 100000.0, SERIALRUN_READING_DIGITS) << report;
        EXPECT_NEAR(word(report, "22"), 100.0 * 100000.0, SERIALRUN_ANGLE_DIGITS) << report;
        EXPECT_NEAR(angleGon(report, 1), 100.0, 0.0001) << report;
        EXPECT_NEAR(word(report, "31"), SERIALRUN_SLOPE_MM, SERIALRUN_EDM_MM) << report;
        EXPECT_EQ(word(report, "87"), 1500.0) << report;
        EXPECT_EQ(word(report, "88"), 1500.0) << report;
    }

    int measurementsBefore = 0;
};

TEST_F(SerialRecordRun, AConfirmedRecordReachesTheComputerAndNotTheJob)
{
    const std::string report = clientRun(checkScript(key("f1", SERIALRUN_CHECK) + shot("after.png")), "answer");
    expectRecordOfTheScene(report);
    expectSoundJob();
    // The check wrote nothing: no measurement, no record of its code 86.
    EXPECT_EQ(measurements(), measurementsBefore) << report;
    std::istringstream lines(jobTool({"read", root.root()}));
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        int type = 0;
        int application = 0;
        words >> type >> application;
        EXPECT_NE(application, 86) << line;
    }
}

TEST_F(SerialRecordRun, ASilentComputerGetsTheNoAnswerBoxAndTheCheckGoesOn)
{
    const std::string boxes = "waitdialog " + std::to_string(SERIALRUN_NO_ANSWER) + "\n" + shot("6270.png") +
                              "key esc\nwaitdialog 6250\nkey esc\nwaitdialog 6700\nkey esc\nwaitdialog " +
                              std::to_string(SERIALRUN_CHECK) + "\n" + shot("after.png");
    const std::string report = clientRun(checkScript(boxes), "silent");
    expectGolden("6270.png", "w74_serial_record_run_6270");
    EXPECT_EQ(measurements(), measurementsBefore) << report;
}
} // namespace

namespace
{
class CodeListCutBackRun : public starterframes::StarterRunC
{
};

TEST_F(CodeListCutBackRun, AnInterruptedImportsCodesAreCutBackAfterTheAbnormalShutdown)
{
    // Text 1010 holds the count of codes before an import that did not end;
    // the first start ends without switching off, as a broken import would.
    setPoolDefaults({{1010, "\"3\""}}, {});
    run(std::string(starterframes::PASS_LEVEL) + "quit\n");
    jobTool({"codes", root.root(), "C1", "C2", "C3", "C4", "C5"});
    const std::string db = jobFileWith(20);
    ASSERT_FALSE(db.empty());
    // The next start reports the abnormal shutdown (6520) after the clean-up.
    run("waitdialog 6520\nkey esc\n" + std::string(starterframes::PASS_LEVEL) + "quit\n");
    EXPECT_EQ(starterframes::sqlite(db, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 20 ORDER BY fs_recid;"),
              "C1\nC2\nC3\n");
}
} // namespace
