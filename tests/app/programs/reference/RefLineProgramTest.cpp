// The reference line and arc program's steps over stand-ins for its
// dialogs, on the real main object, pools, boxes and job files: the set-up,
// the points taken from a search or a record with the base-line and arc
// checks, the shift and stake-out definitions, the escape, key and softkey
// routes, the distance each step discards, a stop and start, a dialog not
// built in and the programs menu's two places.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../orientation/PointSearchDouble.h"
#include "../survey/SurveyFixture.h"
#include "RefLineDialogDoubles.h"
#include "RefProgramFixture.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/reference/RLIDataC.h"
#include "app/programs/reference/RefGeometryStateT.h"
#include "app/programs/reference/RefLineApplC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSRefArcGivenPointC.h"
#include "app/storage/FSRefLineGivenPointC.h"
#include "app/storage/FSRefLineShiftC.h"
#include "app/storage/FSStorageC.h"

namespace
{
using namespace survey;
using reflinetest::RefLineDlgD;

constexpr int RLP_BASE_LINE_BOX = 5720;
constexpr int RLP_COORD_BOX = 5730;
constexpr int RLP_ARC_BOX = 11970;
constexpr int RLP_TERMINATE_BOX = 6320;
constexpr int RLP_NOT_AVAILABLE_BOX = 6755;
constexpr int RLP_MEMORY_FULL_BOX = 6700;
constexpr int RLP_SELECTED_BOX = 4995;
constexpr int RLP_FNC_DIALOG = 4000;

// Counts the distance stops (measuring command 3) the program sends.
class RefLineTmcD : public SurveyTmcD
{
public:
    using SurveyTmcD::SurveyTmcD;
    short measDist(TMC_MEASURE_PRG program, bool stop) override
    {
        if (program == 3 && stop)
            ++stops;
        return SurveyTmcD::measDist(program, stop);
    }
    int stops = 0;
};

class RefLineKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t) override { return function; }
    void runQuickFunction(std::int32_t f, std::int32_t code, CommandC*&) override { ran.push_back({f, code}); }
    std::int32_t function = 7;
    std::vector<std::pair<std::int32_t, std::int32_t>> ran;
};

class RefLineProgramTest : public reflinetest::RefProgramFixture
{
protected:
    void SetUp() override
    {
        RefProgramFixture::SetUp();
        TMCMgrIC::install(&m_stops);
        m_realKeys = UserKeyFunctionsIC::instance();
        UserKeyFunctionsIC::install(&m_keys);
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
        refGeometryState() = RefGeometryStateT{};
        RefLineDlgD::s_failing.clear();
        m_table = reflinetest::refLineDoubles();
    }
    void TearDown() override
    {
        m_quill.reset();
        EXPECT_EQ(RefLineDlgD::s_live, 0) << "every stand-in deleted";
        PointSearchIC::install(m_realSearch);
        UserKeyFunctionsIC::install(m_realKeys);
        TMCMgrIC::install(&m_tmc);
        RefProgramFixture::TearDown();
    }
    RefLineApplC& start(std::int32_t kind, const RefLineDialogTableT* table)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        m_appl = new RefLineApplC(kind, table);
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        return *m_appl;
    }
    // Started and the set-up confirmed: the line's first point (3), the
    // arc's choice (9).
    RefLineApplC& confirmed(std::int32_t kind)
    {
        start(kind, &m_table);
        EXPECT_EQ(topId(), RefLineApplC::SETUP_DIALOG);
        boxesOnly([&] { EXPECT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        return *m_appl;
    }
    RefLineDlgD* current() const { return dynamic_cast<RefLineDlgD*>(top()); }
    void run(CommandC* command)
    {
        if (command != nullptr)
            command->execute();
        delete command;
    }
    // Straight to a step of a group, its stand-in on top.
    void jump(std::int32_t group, std::int32_t target)
    {
        m_appl->goToStep(group, target);
        run(m_appl->replaceCommand());
        ASSERT_NE(current(), nullptr);
        ASSERT_EQ(current()->step(), target);
    }
    // The point dialog's done command, as after a point recorded there.
    std::vector<int> pointDone(int escapes = 3)
    {
        return boxesOnly(
            [&] {
                CommandC* command = new UserDlgCmdC(0, -1);
                command->setTarget(top());
                m_appl->filterCommand(command);
                run(command);
            },
            escapes);
    }
    std::vector<int> recordPoint(const char* id, double e, double n, double h, int escapes = 3)
    {
        current()->record(id, e, n, h);
        return pointDone(escapes);
    }
    // The boxes shown, without the dialogs of the steps.
    template <class F>
    std::vector<int> boxesOnly(F call, int escapes = 3)
    {
        std::vector<int> out;
        for (int id : boxesOf(call, escapes))
            if ((id < 9960 || id > 9999) && id != RefLineApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    // A box answered with its button on the key (6320: the first, 11970:
    // its only one, the fourth).
    std::vector<int> yes(const std::function<void()>& call, std::int32_t key = KEY_SOFT1)
    {
        pushKey(key);
        return boxesOnly(call, 0);
    }
    int calls(const char* name)
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find(name) != std::string::npos ? 1 : 0;
        return n;
    }

    RefLineTmcD m_stops{m_doubles.log};
    RefLineKeysD m_keys;
    UserKeyFunctionsIC* m_realKeys = nullptr;
    orientationtest::PointSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
    RefLineDialogTableT m_table;
};

// The line: two base points recorded, each a given point of the line;
// points 0.005 apart in plan are one point (5720, the second asked for
// again), 0.02 apart a line (step 5); the line results cleared on the way.
TEST_F(RefLineProgramTest, BasePointsRecordedAndTheBaseLineCheckedBeforeItsDefinition)
{
    confirmed(0);
    ASSERT_EQ(step(), 3);
    EXPECT_EQ(data().getAppId(), 115);
    EXPECT_EQ(data().getAppSubId(), 3);
    EXPECT_EQ(data().getPointIndex(), 0);
    EXPECT_EQ(recordPoint("B1", 100.0, 200.0, 10.0), std::vector<int>());
    ASSERT_EQ(step(), 4);
    EXPECT_EQ(data().getPointIndex(), 1);
    data().gridAlongStart = 1.0;
    data().segmentValues[2] = 2.0;
    // Another height does not make another point.
    EXPECT_EQ(recordPoint("B2", 100.003, 200.004, 55.0), std::vector<int>({RLP_BASE_LINE_BOX}));
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(current()->step(), 4);
    EXPECT_EQ(data().gridAlongStart, INVALID_DOUBLE);
    EXPECT_EQ(data().segmentValues[2], INVALID_DOUBLE);
    EXPECT_TRUE(recordPoint("B3", 100.012, 200.016, 10.0).empty());
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(current()->step(), 5);
    EXPECT_STREQ(data().points[1].id, "B3");
    // Each point recorded as a given point of the line, in order.
    const auto given = records<FSRefLineGivenPointC>(23);
    ASSERT_EQ(given.size(), 3u);
    const char* ids[] = {"B1", "B2", "B3"};
    const double eastings[] = {100.0, 100.003, 100.012};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(given[i].getPointId(), ids[i]);
        EXPECT_EQ(given[i].getEasting(), eastings[i]);
        EXPECT_EQ(given[i].getAppId(), 115);
        EXPECT_EQ(given[i].getAppSubId(), 3);
    }
}

// A point the search found, taken as the program starts again over its
// dialog, before the dialog shows: slot 0 and recorded; a point without
// plan position is refused (5730) and the step stays; a search left
// without a point changes nothing.
TEST_F(RefLineProgramTest, APendingSearchResultIsTakenAsTheProgramResumes)
{
    confirmed(0);
    const std::string job = text(913);
    const FSRecordRefT f1 = recordFixedPoint("F1", job.c_str(), 110.0, 220.0, 12.0, "");
    ASSERT_TRUE(f1.isValid());
    const FSRecordRefT heightOnly = recordFixedPoint("F2", job.c_str(), INVALID_DOUBLE, INVALID_DOUBLE, 12.0, "");
    ASSERT_EQ(step(), 3);
    struct CaseT
    {
        const char* id;
        std::vector<int> boxes;
        std::int32_t step;
    } const cases[] = {{"", {}, 3}, {"F2", {RLP_COORD_BOX}, 3}, {"F1", {RLP_SELECTED_BOX}, 4}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.id);
        m_search.answerId = c.id;
        m_search.answerRef = std::string(c.id) == "F2" ? heightOnly : std::string(c.id) == "F1" ? f1 : FSRecordRefT::empty();
        CommandC* search = nullptr;
        current()->lookup().startSearch(search, wide("F"), RefLineApplC::PROGRAM_CODE, false, 2, false, false);
        current()->searchStarted = true;
        ASSERT_NE(search, nullptr);
        if (ApplCmdC* appl = toApplCmd(search))
            appl->setExecutor(m_quill.get());
        run(search);
        ASSERT_NE(dynamic_cast<orientationtest::IdleApplC*>(m_quill->getTopApplication()), nullptr);
        const std::vector<int> shown = boxesOnly([&] {
            ApplCmdC end;
            end.setOperation(nullptr, APPL_OP_END);
            end.setExecutor(m_quill.get());
            end.execute();
        });
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(step(), c.step);
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->step(), c.step);
    }
    EXPECT_STREQ(data().points[0].id, "F1");
    EXPECT_EQ(data().points[0].easting, 110.0);
    const auto given = records<FSRefLineGivenPointC>(23);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_STREQ(given[0].getPointId(), "F1");
}

// The arc checks with fixture points, each as the last point of its group
// is recorded: where it passes the step moves on; where it fails box 11970
// asks, its first button leads to the group's first point, escape keeps
// the point step just left.
TEST_F(RefLineProgramTest, TheArcChecksOfEachGroup)
{
    struct XyT
    {
        double e, n;
    };
    struct CaseT
    {
        const char* what;
        std::int32_t group, step;
        std::vector<std::pair<int, XyT>> points; // slots filled before
        XyT last;                                  // recorded in the step
        std::int32_t passed;                       // 0: fails
        std::int32_t back;                         // the first point of the group
    } const cases[] = {
        {"3: start 10 from the centre", 3, 11, {{0, {0, 0}}}, {0, 10}, 15, 10},
        {"3: start on the centre", 3, 11, {{0, {0, 0}}}, {0.003, 0.004}, 0, 10},
        {"4: start apart", 4, 11, {{0, {0, 0}}}, {0, 10}, 12, 10},
        {"4: start on the centre", 4, 11, {{0, {0, 0}}}, {0.006, 0.008}, 0, 10},
        {"4: 10.000 and 10.003", 4, 12, {{0, {0, 0}}, {1, {0, 10}}}, {10.003, 0}, 15, 10},
        {"4: 10.000 and 10.005", 4, 12, {{0, {0, 0}}, {1, {0, 10}}}, {10.005, 0}, 0, 10},
        {"4: end on the start", 4, 12, {{0, {0, 0}}, {1, {0, 10}}}, {0.001, 10}, 0, 10},
        {"5: end apart", 5, 12, {{1, {0, 0}}}, {10, 0}, 14, 11},
        {"5: end on the start", 5, 12, {{1, {0, 0}}}, {0.005, 0.005}, 0, 11},
        {"6: middle apart", 6, 13, {{1, {-10, 0}}}, {0, 10}, 12, 11},
        {"6: middle on the start", 6, 13, {{1, {-10, 0}}}, {-10.005, 0.005}, 0, 11},
        // Start west, middle north, end east: clockwise about (0, 0).
        {"6: clockwise", 6, 12, {{1, {-10, 0}}, {3, {0, 10}}}, {10, 0}, 15, 11},
        {"6: counter-clockwise", 6, 12, {{1, {10, 0}}, {3, {0, 10}}}, {-10, 0}, 0, 11},
        {"6: three on a line", 6, 12, {{1, {-10, 0}}, {3, {0, 0}}}, {10, 0}, 0, 11},
    };
    confirmed(1);
    ASSERT_EQ(step(), 9);
    for (const CaseT& c : cases)
    {
        for (const bool answerYes : {false, true})
        {
            if (c.passed != 0 && answerYes)
                continue;
            SCOPED_TRACE(testing::Message() << c.what << (answerYes ? " (yes)" : ""));
            data().setArcMethod(c.group);
            jump(c.group, 9);
            for (RLICoordPointC& p : data().points)
                p.clear();
            for (const auto& [slot, xy] : c.points)
            {
                data().points[slot].easting = xy.e;
                data().points[slot].northing = xy.n;
                data().points[slot].height = 5.0;
            }
            jump(c.group, c.step);
            const auto record = [&] { return recordPoint("A1", c.last.e, c.last.n, 5.0, answerYes ? 0 : 3); };
            const std::vector<int> shown = answerYes ? yes([&] { record(); }, KEY_SOFT4) : record();
            if (c.passed != 0)
            {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(step(), c.passed);
                continue;
            }
            EXPECT_EQ(shown, std::vector<int>({RLP_ARC_BOX}));
            EXPECT_EQ(step(), answerYes ? c.back : c.step);
            EXPECT_EQ(current()->step(), step());
        }
    }
    // The three-point arc's centre and the midway radius.
    data().setArcMethod(6);
    jump(6, 9);
    data().points[1] = RLICoordPointC();
    data().points[1].easting = 90.0;
    data().points[1].northing = 50.0;
    data().points[3].easting = 100.0;
    data().points[3].northing = 60.0;
    jump(6, 12);
    EXPECT_TRUE(recordPoint("E", 110.0, 50.0, 1.0).empty());
    EXPECT_NEAR(data().points[0].easting, 100.0, 1e-9);
    EXPECT_NEAR(data().points[0].northing, 50.0, 1e-9);
    EXPECT_NEAR(data().getRadius(), 10.0, 1e-9);
    // The arc's given points are arc records.
    const auto given = records<FSRefArcGivenPointC>(26);
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(given.back().getAppSubId(), 4);
}

// Group 6 leaving its end point for the result without a point taken
// there goes to the middle point; other point steps go where asked.
TEST_F(RefLineProgramTest, APointStepLeftWithoutAPoint)
{
    confirmed(1);
    data().setArcMethod(6);
    jump(6, 12);
    m_appl->goToStep(6, 15);
    run(m_appl->replaceCommand());
    EXPECT_EQ(step(), 13);
    EXPECT_EQ(current()->step(), 13);
    data().setArcMethod(4);
    jump(4, 12);
    m_appl->goToStep(4, 11);
    run(m_appl->replaceCommand());
    EXPECT_EQ(step(), 11);
    EXPECT_EQ(current()->step(), 11);
}

// The escape table: where it asks (6320), a yes leads on and a no stays.
TEST_F(RefLineProgramTest, EscapeLeadsBackStepByStep)
{
    struct CaseT
    {
        std::int32_t group, step, method;
        bool asks;
        std::int32_t to;
    } const cases[] = {
        {0, 3, 0, false, 2},  {0, 4, 0, true, 3},   {0, 5, 0, true, 4},   {0, 6, 0, false, 5},
        {0, 7, 0, false, 5},  {0, 26, 0, false, 5}, {0, 28, 0, false, 5}, {0, 8, 0, false, 7},
        {0, 27, 0, false, 26}, {0, 29, 0, false, 28}, {1, 9, 0, false, 2}, {2, 10, 0, false, 9},
        {5, 11, 0, false, 9}, {3, 11, 0, true, 10}, {6, 11, 0, true, 9},  {4, 11, 0, true, 10},
        {6, 12, 0, true, 13}, {4, 12, 0, true, 11}, {6, 13, 0, true, 11}, {2, 14, 0, true, 10},
        {5, 14, 0, true, 12}, {2, 15, 0, true, 14}, {5, 15, 0, true, 14}, {3, 15, 0, true, 11},
        {4, 15, 0, true, 12}, {6, 15, 0, true, 12}, {5, 16, 0, true, 14}, {1, 17, 0, false, 15},
        {1, 18, 0, false, 15}, {1, 19, 0, false, 18}, {1, 23, 0, false, 18}, {1, 20, 3, false, 22},
        {1, 24, 1, false, 19}, {1, 24, 4, false, 23},
    };
    confirmed(1);
    for (const CaseT& c : cases)
    {
        for (const bool answerYes : {true, false})
        {
            if (!c.asks && !answerYes)
                continue;
            SCOPED_TRACE(testing::Message() << "group " << c.group << " step " << c.step << " method " << c.method
                                            << (answerYes ? "" : " (no)"));
            data().setArcMethod(c.group >= 2 ? c.group : 4);
            data().setArcStakeMethod(c.method);
            jump(1, 9);
            jump(c.group, c.step);
            data().stakeFlag = 0;
            data().pointAlong = 3.0;
            data().arcStakeWord = 4;
            const auto escape = [&] { deliverKey(KEY_ESC); };
            const std::vector<int> shown = answerYes ? yes(escape) : boxesOnly(escape);
            EXPECT_EQ(shown, c.asks ? std::vector<int>({RLP_TERMINATE_BOX}) : std::vector<int>());
            const std::int32_t expected = answerYes ? c.to : c.step;
            EXPECT_EQ(step(), expected);
            if (expected != 2)
                EXPECT_EQ(current()->step(), expected);
            EXPECT_EQ(data().stakeFlag, c.step == 20 || c.step == 24 ? 1 : 0);
            const bool cleared = c.step == 19 || c.step == 23;
            // The stake-out definition hands its values over as it is left.
            EXPECT_EQ(data().pointAlong, cleared ? 0.0 : c.step == 7 && answerYes ? INVALID_DOUBLE : 3.0);
            EXPECT_EQ(data().arcStakeWord, cleared ? 0 : 4);
            if (expected == 2)
                EXPECT_EQ(topId(), RefLineApplC::SETUP_DIALOG);
        }
    }
    // Escape on the set-up ends the program.
    jump(1, 9);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), RefLineApplC::SETUP_DIALOG);
    deliverKey(KEY_ESC);
    EXPECT_EQ(m_quill->getTopApplication() == m_appl, false);
    m_appl = nullptr;
}

// The user keys and key 27 in the steps that refuse them: nothing runs,
// key 27 beeps; elsewhere the key's function runs with code 115 and key 27
// opens the function menu; the EDM toggle runs directly; key 26 in the
// line's stake-out goes back to its definition.
TEST_F(RefLineProgramTest, KeysRefusedInTheDefinitionAndChoiceSteps)
{
    confirmed(0);
    const std::int32_t refused[] = {5, 7, 9, 14, 15, 16, 18, 19, 21, 22, 23, 26, 28};
    for (std::int32_t s : refused)
    {
        SCOPED_TRACE(s);
        const std::int32_t group = s == 9 ? 0 : (s >= 14 && s <= 16) ? 5 : s >= 18 && s <= 23 ? 1 : 0;
        data().setArcMethod(5);
        jump(group, s);
        const int beeps = calls("beepAlarm");
        for (std::int32_t key : {KEY_USER1, KEY_USER2})
            EXPECT_TRUE(boxesOnly([&] { deliverKey(key); }).empty());
        EXPECT_TRUE(m_keys.ran.empty());
        deliverKey(KEY_SYSTEM);
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
        EXPECT_EQ(current()->step(), s);
    }
    for (std::int32_t s : {3, 6, 8, 17, 20})
    {
        SCOPED_TRACE(s);
        jump(s == 17 || s == 20 ? 1 : 0, s);
        m_keys.ran.clear();
        deliverKey(KEY_USER2);
        EXPECT_EQ(m_keys.ran, (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 115}}));
        deliverKey(KEY_SYSTEM);
        ASSERT_EQ(topId(), RLP_FNC_DIALOG);
        {
            auto* close = new DlgCmdC();
            close->setOperation(nullptr, DLG_OP_CLOSE);
            close->setExecutor(m_appl);
            run(close);
        }
        ASSERT_NE(current(), nullptr);
        EXPECT_EQ(current()->step(), s);
    }
    // The EDM toggle: run here, nothing passed to the quick functions.
    m_keys.function = 0;
    m_keys.ran.clear();
    jump(0, 6);
    boxesOnly([&] { deliverKey(KEY_USER1); });
    EXPECT_TRUE(m_keys.ran.empty());
    EXPECT_EQ(current()->step(), 6);
    // Key 26 left alone by the stake-out: back to its definition.
    jump(0, 8);
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(current()->step(), 7);
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(step(), 7);
}

// The softkeys of the line and arc bars: each to its step, with the
// stake-out flag and the line results as the table says; another softkey
// of those bars is consumed.
TEST_F(RefLineProgramTest, SoftkeysLeadToTheirSteps)
{
    struct CaseT
    {
        std::int32_t group, from;
        std::int16_t softkey;
        std::int32_t method;
        std::int32_t to;
        int flag; // -1 unchanged
    } const cases[] = {
        {0, 5, 5621, 0, 3, -1},   {0, 5, 5622, 0, 6, -1},   {0, 5, 5623, 0, 7, 0},    {0, 5, 5625, 0, 26, -1},
        {0, 5, 5626, 0, 28, -1},  {0, 5, 5624, 0, 5, -1},   {0, 6, 5655, 0, 5, -1},   {0, 7, 5681, 0, 5, -1},
        {0, 7, 5682, 0, 8, -1},   {0, 8, 5712, 0, 7, 1},    {0, 8, 5713, 0, 7, 1},    {0, 8, 5716, 0, 7, 1},
        {0, 8, 5715, 0, 5, -1},   {0, 26, 13005, 0, 5, -1}, {0, 26, 13006, 0, 27, -1}, {0, 28, 13034, 0, 5, -1},
        {0, 28, 13035, 0, 29, -1}, {1, 20, 11994, 1, 15, -1}, {1, 20, 11991, 4, 23, 1}, {1, 24, 11992, 1, 19, 1},
        {1, 24, 11995, 2, 21, 1},
    };
    confirmed(0);
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.softkey);
        jump(c.group, 9);
        jump(c.group, c.from);
        data().setArcStakeMethod(c.method);
        data().setArcMethod(4);
        data().stakeFlag = 7;
        current()->along = 10.0;
        current()->offset = 1.0;
        data().gridAlongStep = 1.0;
        data().segmentValues[0] = 1.0;
        const int made = RefLineDlgD::s_live;
        // The line definition leaves for its steps with a record.
        EXPECT_TRUE(boxesOnly([&] { ASSERT_TRUE(pressSoftkey(c.softkey)); }).empty());
        EXPECT_EQ(step(), c.to);
        EXPECT_EQ(current()->step(), c.to);
        EXPECT_EQ(data().stakeFlag, c.flag < 0 ? 7 : c.flag);
        const bool cleared = c.softkey == 5621;
        EXPECT_EQ(data().gridAlongStep, cleared ? INVALID_DOUBLE : 1.0);
        EXPECT_EQ(data().segmentValues[0], cleared ? INVALID_DOUBLE : 1.0);
        EXPECT_EQ(RefLineDlgD::s_live, made) << "the dialog left goes";
    }
}

// The distance each group discards as it enters a step: cleared (the
// target offset kept), stopped, or left.
TEST_F(RefLineProgramTest, EnteringAStepDiscardsTheDistanceByGroup)
{
    struct CaseT
    {
        std::int32_t group;
        std::vector<std::int32_t> clear, stop, neither;
    } const cases[] = {
        {0, {3, 4, 5, 7}, {9}, {6, 8, 26}},
        {1, {15}, {9, 16, 18}, {17, 20}},
        {2, {15}, {9, 10, 14}, {}},
        {3, {9, 10, 11, 15}, {}, {}},
        {4, {15}, {9, 10, 11, 12}, {}},
        {5, {11, 12, 14, 15, 16}, {9}, {}},
        {6, {11, 12, 13, 15}, {9}, {}},
    };
    confirmed(0);
    for (const CaseT& c : cases)
    {
        const auto expect = [&](std::int32_t target, int stops, short offset) {
            SCOPED_TRACE(testing::Message() << "group " << c.group << " step " << target);
            jump(c.group, 9);
            ASSERT_EQ(devSetStatus(168, 1), 0);
            const int before = m_stops.stops;
            jump(c.group, target);
            EXPECT_EQ(m_stops.stops - before, stops);
            EXPECT_EQ(status(168), offset);
        };
        for (std::int32_t target : c.clear)
            expect(target, 1, 1);
        for (std::int32_t target : c.stop)
            expect(target, 1, 0);
        for (std::int32_t target : c.neither)
            expect(target, 0, 1);
    }
}

// Leaving the line definition for the measuring records the shift (24):
// rotation, along, offset, height shift; a full memory keeps step 5 with
// its box. Leaving it backwards records nothing.
TEST_F(RefLineProgramTest, TheLineDefinitionRecordsItsShiftBeforeItIsLeft)
{
    confirmed(0);
    jump(0, 5);
    current()->rotation = 0.25;
    current()->alongShift = 1.5;
    current()->offsetShift = -2.0;
    current()->heightShift = 0.75;
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxesOnly([&] { ASSERT_TRUE(pressSoftkey(5622)); }), std::vector<int>({RLP_MEMORY_FULL_BOX}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(current()->step(), 5);
    EXPECT_TRUE(records<FSRefLineShiftC>(24).empty());
    EXPECT_TRUE(boxesOnly([&] { ASSERT_TRUE(pressSoftkey(5622)); }).empty());
    EXPECT_EQ(step(), 6);
    const double want[] = {0.25, 1.5, -2.0, 0.75};
    const double got[] = {data().rotation, data().alongShift, data().offsetShift, data().heightShift};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(got[i], want[i]) << i;
    const auto shifts = records<FSRefLineShiftC>(24);
    ASSERT_EQ(shifts.size(), 1u);
    const double recorded[] = {shifts[0].getShift1(), shifts[0].getShift2(), shifts[0].getShift3(),
                               shifts[0].getShift4()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recorded[i], want[i]) << i;
    EXPECT_EQ(shifts[0].getAppId(), 115);
    EXPECT_EQ(shifts[0].getAppSubId(), 3);
    EXPECT_EQ(std::string(shifts[0].getJobName()), text(913));
    // Back to the base points: no record.
    jump(0, 5);
    jump(0, 4);
    EXPECT_EQ(records<FSRefLineShiftC>(24).size(), 1u);
}

// The stake-out definition: without along or offset the stake-out does not
// open; with both it opens, the id in text 11 and the position in the data
// object; a point from the search is reduced against the line.
TEST_F(RefLineProgramTest, TheStakeoutDefinitionNeedsAlongAndOffset)
{
    confirmed(0);
    jump(0, 7);
    current()->id.assignNarrow("S9");
    current()->offset = 2.0;
    EXPECT_TRUE(boxesOnly([&] { ASSERT_TRUE(pressSoftkey(5682)); }).empty());
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(current()->step(), 7);
    current()->along = 12.0;
    current()->heightDiff = -0.5;
    ASSERT_TRUE(pressSoftkey(5682));
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(text(11), "S9");
    EXPECT_EQ(data().pointAlong, 12.0);
    EXPECT_EQ(data().pointOffset, 2.0);
    EXPECT_EQ(data().pointHeightDiff, -0.5);
    // A job point found: along and offset against the line north through
    // (100, 200).
    data().points[0].easting = 100.0;
    data().points[0].northing = 200.0;
    data().points[0].height = 10.0;
    data().points[1].easting = 100.0;
    data().points[1].northing = 210.0;
    data().points[1].height = 10.0;
    setRefLine(data().points[0], data().points[1], data().station, 0.0, 0.0, 0.0, 0.0);
    m_search.answerId = "J1";
    m_search.answerRef = recordFixedPoint("J1", text(913).c_str(), 103.0, 204.0, 11.0, "");
    jump(0, 7);
    CommandC* search = nullptr;
    current()->lookup().startSearch(search, wide("J"), RefLineApplC::PROGRAM_CODE, false, 2, false, false);
    current()->searchStarted = true;
    if (ApplCmdC* appl = toApplCmd(search))
        appl->setExecutor(m_quill.get());
    run(search);
    EXPECT_EQ(boxesOnly([&] {
                  ApplCmdC end;
                  end.setOperation(nullptr, APPL_OP_END);
                  end.setExecutor(m_quill.get());
                  end.execute();
              }),
              std::vector<int>({RLP_SELECTED_BOX}));
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(current()->step(), 8);
    EXPECT_NEAR(data().pointAlong, 4.0, 1e-9);
    EXPECT_NEAR(data().pointOffset, 3.0, 1e-9);
    EXPECT_NEAR(data().pointHeightDiff, 1.0, 1e-9);
}

// Another application over the program: the function menu goes, the
// program's dialog comes back when the program starts again, and one more
// dialog below it is parked until the program ends.
TEST_F(RefLineProgramTest, AStopParksTheDialogAndAStartShowsItAgain)
{
    confirmed(0);
    jump(0, 6);
    DialogAdgC* dialog = top();
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), RLP_FNC_DIALOG);
    EXPECT_EQ(m_quill->startApplication(new orientationtest::IdleApplC()), 0);
    EXPECT_FALSE(m_appl->holdsDialog(dialog));
    EXPECT_EQ(m_appl->getCurrentDialog(), dialog);
    ApplCmdC end;
    end.setOperation(nullptr, APPL_OP_END);
    end.setExecutor(m_quill.get());
    end.execute();
    ASSERT_EQ(top(), dialog);
    EXPECT_EQ(step(), 6);
    // A dialog opened over the program's: parked at the next stop, the
    // program's dialog shown at the start, the parked one deleted with the
    // program (the fixture counts the stand-ins).
    ASSERT_TRUE(m_appl->pushDialog(new RefLineDlgD(99, 9969, 0, {})));
    EXPECT_EQ(RefLineDlgD::s_live, 2);
    EXPECT_EQ(m_quill->startApplication(new orientationtest::IdleApplC()), 0);
    end.execute();
    EXPECT_EQ(top(), dialog);
    EXPECT_EQ(RefLineDlgD::s_live, 2);
}

// A step whose dialog is not built in shows the "not available" box and
// keeps the step before; a dialog that cannot be made leaves no current
// dialog while the step is set (kept).
TEST_F(RefLineProgramTest, AStepWithoutItsDialogKeepsTheStepBefore)
{
    m_table = reflinetest::refLineDoubles({4, 6});
    confirmed(0);
    ASSERT_EQ(step(), 3);
    EXPECT_EQ(recordPoint("B1", 0.0, 0.0, 0.0), std::vector<int>({RLP_NOT_AVAILABLE_BOX}));
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(current()->step(), 3);
    // The point was taken and recorded all the same.
    EXPECT_STREQ(data().points[0].id, "B1");
    jump(0, 5);
    EXPECT_EQ(boxesOnly([&] { ASSERT_TRUE(pressSoftkey(5622)); }), std::vector<int>({RLP_NOT_AVAILABLE_BOX}));
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(current()->step(), 5);
    RefLineDlgD::s_failing = {7};
    ASSERT_TRUE(pressSoftkey(5623));
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(m_appl->getCurrentDialog(), nullptr);
    EXPECT_EQ(current()->step(), 5) << "the shown dialog stays";
}

// The programs menu's places 10 and 11 (page 2) start the line and the arc
// on their set-up panels, titled 277 and 279; the first step after the
// set-up is built in for both, its escape returns to the panel, and escape
// there ends the program.
TEST_F(RefLineProgramTest, TheProgramsMenuPlacesStartTheLineAndTheArc)
{
    FieldProgramsC programs;
    FieldProgramsIC* real = FieldProgramsIC::instance();
    for (const auto& [position, kind] : std::vector<std::pair<int, int>>{{10, 0}, {11, 1}})
    {
        SCOPED_TRACE(position);
        FieldProgramsIC::install(&programs);
        ProgramListT list;
        buildColourProgramList(list);
        const std::int32_t programCase = findProgramCase(list, position);
        EXPECT_EQ(getProgramId(programCase), kind == 0 ? 303 : 314);
        ApplicationC* created = createProgramApplication(programCase, nullptr);
        FieldProgramsIC::install(real);
        auto* line = dynamic_cast<RefLineApplC*>(created);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getKind(), kind);
        FixStringT title;
        title.loadText(kind == 0 ? 277 : 279);
        char got[64] = {};
        char want[64] = {};
        line->getTitle().toNarrow(got, sizeof got);
        title.toNarrow(want, sizeof want);
        EXPECT_STREQ(got, want);
        EXPECT_NE(want[0], '\0');
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        EXPECT_EQ(m_quill->startApplication(line), 0);
        m_appl = line;
        ASSERT_EQ(topId(), RefLineApplC::SETUP_DIALOG);
        EXPECT_EQ(data().getAppSubId(), kind == 0 ? 3 : 4);
        const std::vector<int> shown = boxesOnly([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        // The line's first base point and the arc's method menu are built
        // in; their escape is the panel's again.
        const int first = kind == 0 ? 5500 : 11600;
        EXPECT_EQ(shown, std::vector<int>{first});
        EXPECT_EQ(topId(), first);
        EXPECT_EQ(step(), kind == 0 ? 3 : 9);
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), RefLineApplC::SETUP_DIALOG);
        EXPECT_EQ(step(), 2);
        deliverKey(KEY_ESC);
        EXPECT_NE(m_quill->getTopApplication(), static_cast<ApplicationC*>(line));
        m_appl = nullptr;
        m_quill.reset();
    }
}

std::string rlpRun(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "(no pipe)";
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        out += buffer;
    if (::pclose(pipe) != 0)
        out += "(failed)";
    return out;
}

std::string rlpToken(double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char token[24];
    std::snprintf(token, sizeof token, "d:%016llx", static_cast<unsigned long long>(bits));
    return token;
}

// The records of a line and an arc as the job files hold them, read by the
// independent reader: the line's two given points (23) and its shift (24),
// the arc's centre and start (26), every field in order.
TEST_F(RefLineProgramTest, TheRecordsReadBackByTheIndependentReader)
{
    confirmed(0);
    EXPECT_TRUE(recordPoint("L1", 1000.0, 2000.0, 100.5).empty());
    EXPECT_TRUE(recordPoint("L2", 1000.0, 2010.0, INVALID_DOUBLE).empty());
    ASSERT_EQ(step(), 5);
    current()->rotation = 0.125;
    current()->alongShift = 2.5;
    current()->offsetShift = -1.25;
    current()->heightShift = 0.5;
    ASSERT_TRUE(pressSoftkey(5625));
    ASSERT_EQ(step(), 26);
    const std::string job = text(913);
    std::ostringstream expected;
    const auto head = [&](const FSFieldbookItemC& r, int type, int subId) {
        expected << job << " 1 " << r.getRecordRef().rowId() << " i:" << type << " i:" << r.getTimeStamp().getSeconds()
                 << " i:115 i:" << subId;
    };
    const auto lines = records<FSRefLineGivenPointC>(23);
    ASSERT_EQ(lines.size(), 2u);
    const double lineN[] = {2000.0, 2010.0};
    const double lineH[] = {100.5, INVALID_DOUBLE};
    for (int i = 0; i < 2; ++i)
    {
        head(lines[i], 23, 3);
        expected << " t:L" << i + 1 << " " << rlpToken(1000.0) << " " << rlpToken(lineN[i]) << " "
                 << rlpToken(lineH[i]) << "\n";
    }
    const auto shifts = records<FSRefLineShiftC>(24);
    ASSERT_EQ(shifts.size(), 1u);
    head(shifts[0], 24, 3);
    expected << " " << rlpToken(0.125) << " " << rlpToken(2.5) << " " << rlpToken(-1.25) << " " << rlpToken(0.5)
             << "\n";
    m_quill.reset();

    confirmed(1);
    data().setArcMethod(3);
    jump(3, 10);
    EXPECT_TRUE(recordPoint("C1", 500.0, 600.0, 7.0).empty());
    EXPECT_TRUE(recordPoint("S1", 500.0, 610.0, 7.0).empty());
    EXPECT_EQ(step(), 15);
    EXPECT_NEAR(data().getRadius(), 10.0, 1e-12);
    const auto arcs = records<FSRefArcGivenPointC>(26);
    ASSERT_EQ(arcs.size(), 2u);
    const char* arcIds[] = {"C1", "S1"};
    const double arcN[] = {600.0, 610.0};
    for (int i = 0; i < 2; ++i)
    {
        head(arcs[i], 26, 4);
        expected << " t:" << arcIds[i] << " " << rlpToken(500.0) << " " << rlpToken(arcN[i]) << " " << rlpToken(7.0)
                 << "\n";
    }
    const std::string folder = m_root.host("Internal Memory/DB");
    std::ofstream(folder + "/records.txt") << expected.str();
    const std::string out = rlpRun("/usr/bin/python3 -B " ORLA_SOURCE_DIR "/tests/app/storage/python/read_records.py '" +
                                   folder + "' 2>&1");
    EXPECT_EQ(out.find("(failed)"), std::string::npos) << out;
    EXPECT_NE(out.find(" 5 records compared, 0 failures"), std::string::npos) << out;
    std::filesystem::remove(folder + "/records.txt");
}
} // namespace
