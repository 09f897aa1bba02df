// The real instrument, headless, transferring the station height on the
// scene of the set-orientation runs (the station at height 10, the prisms
// at the height of the tilting axis, fixed points 101 to 103 of height 10
// in the job). (1) In the survey, user key 1 holds quick function 4 (status
// 204): the target dialog (golden frame), its list softkey takes 103 and
// then 102 from the point search, each measured in both faces, the height
// computed and set; the job holds per target its point record and two
// measurements (code 123), then one result and one residual per target and
// the station record. (2) Set station's transfer softkey starts it in start
// mode 2; set station resumes and writes the station. (3) A point the
// survey measured, found by its id, gets its known height through the
// new-point key (5066, 8330) and is the first target.
#include <gtest/gtest.h>

#include "OrientationRunFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr int HGTRUN_TARGET = 5020;
constexpr int HGTRUN_FACE = 5095;
constexpr int HGTRUN_RESULT = 5100;
constexpr int HGTRUN_CHOICE = 5180;
constexpr int HGTRUN_POINT_LIST = 8300;

class HeightTransferRun : public orientationrun::OrientationRunC
{
protected:
    void SetUp() override
    {
        statusDefaults = {{204, 4}};
        OrientationRunC::SetUp();
    }
    // The list softkey (second level) and the list's line reached by the
    // downs, taken with ENTER.
    std::string fromList(int downs)
    {
        std::string script = "key f4\n" + key("f1", HGTRUN_POINT_LIST);
        for (int i = 0; i < downs; ++i)
            script += "key down\n";
        return script + key("enter", HGTRUN_TARGET);
    }
    // From the target dialog, the telescope on the target in face I: ALL
    // (first level again after three more levels), the other face through
    // the zenith, ALL again; the result dialog.
    std::string bothFaces(const std::string& name)
    {
        std::string script = "key f4\nkey f4\nkey f4\nwaitdialog 5020\n" + key("f1", HGTRUN_RESULT) + shot(name + "-5100.png");
        script += key("f2", HGTRUN_FACE) + shot(name + "-5095.png");
        script += turn("i", 36) + turn("l", 36) + "waitdialog 5020\n";
        script += key("f1", HGTRUN_RESULT);
        return script;
    }
    // The item types of the station, measurement and height-transfer
    // records in record order, read with sqlite3.
    std::string transferRecords() const
    {
        const std::string db = jobFileWith(69);
        if (db.empty())
            return {};
        std::string order = starterframes::sqlite(db, "SELECT fs_itemtype FROM fs_main WHERE fs_itemtype IN (2, 10, 68, 69, 70) "
                                       "ORDER BY fs_recid;");
        for (char& c : order)
            if (c == '\n')
                c = ' ';
        return order;
    }
};

TEST_F(HeightTransferRun, TwoTargetsInBothFacesSetTheStationHeightFromTheSurvey)
{
    std::string script = toPanel() + key("f4", orientationrun::OrientationRunC::SURVEY);
    script += key("f7", HGTRUN_TARGET) + shot("5020.png");
    script += fromList(0) + shot("5020-103.png") + turn("l", 9) + bothFaces("103");
    script += key("f1", HGTRUN_TARGET) + fromList(1) + shot("5020-102.png");
    script += turn("k", 36) + turn("j", 27) + bothFaces("102");
    script += key("f4", HGTRUN_CHOICE) + shot("5180.png");
    script += "key f1\nwaitdialog 2600\n" + shot("survey.png");
    script += key("f7", HGTRUN_TARGET) + "key esc\nwaitdialog 6320\n" + key("f1", 2600);
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("5020.png", "w90_height_run_5020");
    expectSoundJob();
    const std::string order = transferRecords();
    EXPECT_NE(order.find("68 10 10 68 10 10 69 70 70 2 "), std::string::npos) << order;
    // The last station record is the transfer's (code 123) with the scene's
    // station height, both prisms lying at the height of the tilting axis.
    std::istringstream lines(jobTool({"stations", root.root()}));
    std::string line;
    std::string last;
    while (std::getline(lines, line))
        last = line;
    std::istringstream words(last);
    int application = 0;
    int subId = 0;
    std::string id;
    double e = 0, n = 0, h = 0;
    words >> application >> subId >> id >> e >> n >> h;
    EXPECT_EQ(application, 123) << last;
    EXPECT_NEAR(h, 10.0, 0.002) << last;
    // For the exports of the program's records (a later CTest entry).
    leaveJobFilesFor("ORLA_HEIGHT_RUN_JOB");
}

TEST_F(HeightTransferRun, AMeasuredPointGetsItsKnownHeightThroughTheNewPointKey)
{
    constexpr int HGTRUN_SEARCH_LIST = 8300;
    constexpr int HGTRUN_POINT_HEIGHT = 8330;
    // The survey records point 1 on 103's prism, which has no fixed point
    // of that id.
    std::string script = toPanel() + key("f4", orientationrun::OrientationRunC::SURVEY);
    script += turn("l", 9) + "key f1\nwaitframe stable\n";
    // In the transfer: 1 typed and committed, the search by id lists the
    // measured point, taken; the new-point key (second level) opens its
    // height entry, 10 typed and stored.
    script += key("f7", HGTRUN_TARGET) + type("1", HGTRUN_TARGET) + key("enter", HGTRUN_SEARCH_LIST);
    script += key("f1", HGTRUN_TARGET) + "key f4\n" + key("f2", HGTRUN_POINT_HEIGHT);
    script += key("down", HGTRUN_POINT_HEIGHT) + type("10", HGTRUN_POINT_HEIGHT) + key("enter", HGTRUN_POINT_HEIGHT);
    script += shot("8330.png") + key("f1", HGTRUN_TARGET) + shot("5020-new.png") + bothFaces("1");
    // The second target from the list (the new point 1 heads it): 102.
    script += key("f1", HGTRUN_TARGET) + fromList(2) + turn("k", 36) + turn("j", 27) + bothFaces("102");
    script += key("f4", HGTRUN_CHOICE) + "key f1\nwaitdialog 2600\n";
    script += key("esc", SETUP_PANEL) + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);

    expectGolden("8330.png", "w90_height_run_8330");
    expectSoundJob();
    EXPECT_NE(transferRecords().find("68 10 10 68 10 10 69 70 70 2 "), std::string::npos) << transferRecords();
    // The new fixed point with the entered height, and the targets in order.
    const std::string fixedDb = jobFileWith(18);
    ASSERT_FALSE(fixedDb.empty());
    EXPECT_EQ(starterframes::sqlite(fixedDb, "SELECT count(*) FROM fs_main WHERE fs_itemtype = 18 AND fs_textid = '1';"),
              "1\n");
    const std::string db = jobFileWith(68);
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(starterframes::sqlite(db, "SELECT fs_textid FROM fs_main WHERE fs_itemtype = 68 ORDER BY fs_recid;"),
              "1\n102\n");
    std::istringstream lines(jobTool({"stations", root.root()}));
    std::string line;
    std::string last;
    while (std::getline(lines, line))
        last = line;
    std::istringstream words(last);
    int application = 0;
    int subId = 0;
    std::string id;
    double e = 0, n = 0, h = 0;
    words >> application >> subId >> id >> e >> n >> h;
    EXPECT_EQ(application, 123) << last;
    EXPECT_NEAR(h, 10.0, 0.002) << last;
}

TEST_F(HeightTransferRun, SetStationStartsTheTransferAndWritesTheTransferredHeight)
{
    constexpr int SET_STATION = 3000;
    constexpr int HEIGHT = 3020;
    std::string script = toPanel();
    // The station from the list (its last line), the instrument height as
    // it stands (1.5), the transfer softkey (3025): the target dialog over
    // set station.
    script += key("2", SET_STATION) + key("f2", HGTRUN_POINT_LIST) + "key up\n" + key("enter", HEIGHT);
    script += key("f2", HGTRUN_TARGET) + shot("transfer-5020.png");
    script += fromList(0) + turn("l", 9) + "key f4\nkey f4\nkey f4\nwaitdialog 5020\n";
    script += key("f1", HGTRUN_RESULT) + key("f4", HGTRUN_CHOICE) + "key f1\nwaitdialog 3090\n";
    script += "waitdialog 2400\n" + key("esc", PROGRAMS_MENU) + "quit\n";
    run(script);
    expectSoundJob();
    const std::string order = transferRecords();
    EXPECT_NE(order.find("68 10 69 70 2 "), std::string::npos) << order;
    // Set station wrote the station last, with the transferred height.
    std::istringstream lines(jobTool({"stations", root.root()}));
    std::string line;
    std::string last;
    while (std::getline(lines, line))
        last = line;
    std::istringstream words(last);
    int application = 0;
    int subId = 0;
    std::string id;
    double e = 0, n = 0, h = 0, hi = 0;
    words >> application >> subId >> id >> e >> n >> h >> hi;
    EXPECT_NE(application, 123) << last;
    EXPECT_NEAR(h, 10.0, 0.002) << last;
    EXPECT_NEAR(hi, 1.5, 1e-9) << last;
}
} // namespace
