// The reference plane program through the real main object, dialogs,
// softkeys, boxes, pools and job files: the set-up, three plane points
// measured and recorded, the plane test, a measured point and its result,
// the escapes and the keys the set-up and result steps refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../survey/SurveyFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UiServices.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/ProgramTable.h"
#include "app/programs/FieldProgramsC.h"
#include "app/programs/reference/plane/RefPlaneApplC.h"
#include "app/programs/reference/plane/RefPlaneStateT.h"
#include "app/programs/reference/plane/RepBasePtDlgC.h"
#include "app/programs/reference/plane/RepMsgBoxes.h"
#include "app/programs/reference/plane/RepResDlgC.h"
#include "app/programs/reference/plane/RepStoDlgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/storage/FSStorageC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSCOGOStoResultC.h"
#include "app/storage/FSRefPlaneResultC.h"
#include "../orientation/PointSearchDouble.h"

namespace
{
using namespace survey;

struct PlaneXyzT
{
    double e, n, h;
};

class RefPlaneProgramTest : public SurveyFixture
{
protected:
    RefPlaneApplC& startPlane()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new RefPlaneApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        m_appl = appl;
        return *appl;
    }
    void toPlanePoints()
    {
        startPlane();
        ASSERT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
        boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
        ASSERT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    }
    void aimAt(const PlaneXyzT& p)
    {
        m_observation->values[81] = p.e;
        m_observation->values[82] = p.n;
        m_observation->values[83] = p.h;
        m_observation->values[33] = p.h - 100.0;
    }
    // Aimed at the point, key 26 (measure and record): the boxes shown.
    std::vector<int> measure(const PlaneXyzT& p)
    {
        aimAt(p);
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf([&] { deliverKey(KEY_TRIGGER_1); }))
            if (id != RepBasePtDlgC::PLANE_POINTS && id != RepBasePtDlgC::MEASURED_POINTS &&
                id != RepResDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    std::vector<int> escape()
    {
        entry::ClockPumpC pump(m_clock, 20);
        // The exit question answered yes (its first softkey).
        pushKey(KEY_SOFT1);
        std::vector<int> out;
        for (int id : boxesOf([&] { deliverKey(KEY_ESC); }, 0))
            if (id != RepBasePtDlgC::PLANE_POINTS && id != RepBasePtDlgC::MEASURED_POINTS &&
                id != RepResDlgC::DIALOG_ID && id != RefPlaneApplC::SETUP_DIALOG)
                out.push_back(id);
        return out;
    }
    RefPlaneStateT& state() { return m_appl->state(); }
    std::vector<FSRefPlaneResultC> results()
    {
        std::vector<FSRefPlaneResultC> out;
        const std::string job = text(913);
        for (const RecordingRowT& row : rows(job.c_str()))
            if (row.type == 98)
            {
                FSRefPlaneResultC record;
                EXPECT_TRUE(record.load(refOf(row, job.c_str())));
                out.push_back(record);
            }
        return out;
    }
    std::vector<FSCOGOStoResultC> stakeouts()
    {
        std::vector<FSCOGOStoResultC> out;
        const std::string job = text(913);
        for (const RecordingRowT& row : rows(job.c_str()))
            if (row.type == 41)
            {
                FSCOGOStoResultC record;
                EXPECT_TRUE(record.load(refOf(row, job.c_str())));
                out.push_back(record);
            }
        return out;
    }
    // The plane of the result test, the point Q 2 m above it: the result
    // dialog on top.
    void toResult()
    {
        toPlanePoints();
        for (const PlaneXyzT& p : {PlaneXyzT{100, 200, 10}, PlaneXyzT{100, 210, 10}, PlaneXyzT{110, 200, 10}})
            measure(p);
        ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
        measure({103, 204, 12});
        ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    }
    // Pressed with the boxes closing on the clock (no key answers them).
    std::vector<int> pressTimed(std::int16_t softkey)
    {
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int id : boxesOf([&] { ASSERT_TRUE(pressSoftkey(softkey)); }, 0))
            if (id != RepBasePtDlgC::MEASURED_POINTS && id != RepResDlgC::DIALOG_ID && id != RepStoDlgC::DIALOG_ID)
                out.push_back(id);
        return out;
    }
    int calls(const char* name)
    {
        int n = 0;
        for (const std::string& call : m_doubles.log.calls())
            n += call.find(name) != std::string::npos ? 1 : 0;
        return n;
    }
    RefPlaneApplC* m_appl = nullptr;
    std::vector<std::uint8_t> m_german;
};

TEST_F(RefPlaneProgramTest, ThreePointsAPlaneAMeasuredPointAndItsResultRecordedOnce)
{
    toPlanePoints();
    EXPECT_EQ(state().pointIndex, 0);
    EXPECT_TRUE(measure({100, 200, 10}).empty());
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    // The same point again: identical, the slot asked for again.
    EXPECT_EQ(measure({100.0005, 200, 10}), std::vector<int>({15711}));
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_TRUE(measure({100, 210, 10}).empty());
    EXPECT_EQ(measure({110, 200, 10}), std::vector<int>({RepMsgDefDlgC::BOX_ID}));
    ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
    EXPECT_EQ(state().pointIndex, 3);
    EXPECT_TRUE(measure({103, 204, 12}).empty());
    ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    auto* result = dynamic_cast<RepResDlgC*>(top());
    ASSERT_NE(result, nullptr);
    EXPECT_DOUBLE_EQ(result->getOffset(), 2.0); // clockwise, above
    EXPECT_DOUBLE_EQ(result->getAlong(), 4.0);
    EXPECT_DOUBLE_EQ(result->getAcross(), 3.0);
    // Next point: the result recorded as the step is left.
    {
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RepResDlgC::KEY_NEXT_POINT)); }),
                  std::vector<int>({RepMsgRecDlgC::BOX_ID, RepBasePtDlgC::MEASURED_POINTS}));
    }
    const std::vector<FSRefPlaneResultC> stored = results();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NEAR(stored[0].getValue1(), 2.0, 1e-9);
    EXPECT_NEAR(stored[0].getValue4(), 103.0, 1e-9);
    EXPECT_EQ(stored[0].getAppId(), 91);
    EXPECT_STREQ(state().points[3].id, "");
    EXPECT_TRUE(state().points[2].isComplete());
    // Each measurement under an id of its own, the refused one too.
    std::vector<std::string> ids = measuredIds(text(913).c_str());
    ASSERT_EQ(ids.size(), 5u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST_F(RefPlaneProgramTest, PointsOnALineSendTheOperatorBackToTheThirdPoint)
{
    toPlanePoints();
    EXPECT_TRUE(measure({0, 0, 0}).empty());
    EXPECT_TRUE(measure({1, 0, 0}).empty());
    EXPECT_EQ(measure({0, 0.2, 0}), std::vector<int>({RepMsgNotDefDlgC::BOX_ID}));
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(state().step, 3);
    EXPECT_EQ(state().pointIndex, 2);
    EXPECT_TRUE(state().points[0].isComplete());
    EXPECT_TRUE(state().points[1].isComplete());
    // The third asked for again under the next id, not the one just used.
    EXPECT_FALSE(state().points[2].isComplete());
    const std::vector<std::string> ids = measuredIds(text(913).c_str());
    ASSERT_EQ(ids.size(), 3u);
    auto* points = dynamic_cast<RepBasePtDlgC*>(top());
    ASSERT_NE(points, nullptr);
    char shown[32] = {};
    points->pointId(2).toNarrow(shown, sizeof shown);
    EXPECT_FALSE(shown[0] == '\0');
    EXPECT_EQ(std::find(ids.begin(), ids.end(), std::string(shown)), ids.end()) << shown;
    // The measured point's id is not taken ahead of the third point's.
    EXPECT_TRUE(points->pointId(3).isEmpty());
    EXPECT_STREQ(state().points[3].id, "");
}

TEST_F(RefPlaneProgramTest, EscapeGoesBackOnePointThenToTheSetUp)
{
    toPlanePoints();
    EXPECT_TRUE(measure({0, 0, 0}).empty());
    EXPECT_TRUE(measure({10, 0, 0}).empty());
    ASSERT_EQ(state().pointIndex, 2);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(state().pointIndex, 1);
    EXPECT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(state().pointIndex, 0);
    EXPECT_EQ(escape(), std::vector<int>({RepMsgExitDlgC::BOX_ID}));
    EXPECT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
    EXPECT_EQ(state().step, 2);
}
} // namespace

namespace
{
TEST_F(RefPlaneProgramTest, ThePointDialogsShowTheirFrames)
{
    startPlane();
    expectGoldenFrame("w155_refplane_2400");
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    expectGoldenFrame("w155_refplane_15600_1");
    EXPECT_TRUE(measure({100, 200, 10}).empty());
    expectGoldenFrame("w155_refplane_15600_2");
    EXPECT_TRUE(measure({100, 210, 10}).empty());
    expectGoldenFrame("w155_refplane_15600_3");
    deliverKey(KEY_63); // the page key: the current relation's values
    expectGoldenFrame("w155_refplane_15600_3_current");
    measure({110, 200, 10});
    ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
    expectGoldenFrame("w155_refplane_15635");
    // The German texts on the same dialog (drawn anew with the page): the
    // kept values.
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    // Active again, as after the settings that switched the language.
    top()->deactivate();
    top()->activate();
    for (int page = 0; page < 3; ++page)
        deliverKey(KEY_63);
    expectGoldenFrame("w155_refplane_15635_kept_de");
}
} // namespace


namespace
{
// Page 3 of the colour programs menu, position 18: the real programs slot
// starts the reference plane on its set-up panel, titled 281.
TEST_F(RefPlaneProgramTest, TheProgramsMenuPlaceStartsTheProgram)
{
    FieldProgramsC programs;
    FieldProgramsIC* real = FieldProgramsIC::instance();
    FieldProgramsIC::install(&programs);
    ProgramListT list;
    buildColourProgramList(list);
    const std::int32_t programCase = findProgramCase(list, 18);
    EXPECT_EQ(getProgramId(programCase), 319);
    ApplicationC* created = createProgramApplication(programCase, nullptr);
    FieldProgramsIC::install(real);
    auto* plane = dynamic_cast<RefPlaneApplC*>(created);
    ASSERT_NE(plane, nullptr);
    m_quill = std::make_unique<QuillC>();
    QuillIC::install(m_quill.get());
    EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
    EXPECT_EQ(m_quill->startApplication(plane), 0);
    EXPECT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
    EXPECT_EQ(plane->state().step, 2);
}
} // namespace

namespace
{
// The stake-out of the foot point (103/204/10) from a station 13 m west and
// 14 m south of it, with 10 and -4 ppm: the reduced distance counts.
constexpr double REFPLANE_TO_FOOT = 19.104973174542799; // sqrt(13^2 + 14^2)
constexpr double REFPLANE_PI = 3.141592653589793;

class RefPlaneStakeoutTest : public RefPlaneProgramTest
{
protected:
    void SetUp() override
    {
        RefPlaneProgramTest::SetUp();
        for (const auto& [id, value] : std::vector<std::pair<unsigned short, double>>{{84, 90.0}, {85, 190.0}, {86, 10.0}})
            ASSERT_EQ(devSetSysValue(id, value, false), 0) << id;
        m_observation->values[523] = 10.0;
        m_observation->values[524] = -4.0;
        m_azimuth = std::atan2(13.0, 14.0);
    }
    // The telescope `turn` short of the foot point, in the face the
    // vertical angle gives (Hz read half a turn off in face II), measuring
    // the foot point itself.
    void aimAtFoot(double turn, double v, bool halfTurn)
    {
        aimAt({103, 204, 10});
        m_observation->values[21] = m_azimuth - turn + (halfTurn ? REFPLANE_PI : 0.0);
        m_observation->values[22] = v;
        m_observation->values[32] = REFPLANE_TO_FOOT / (1.0 + 6e-6);
    }
    RepStoDlgC* stakeout() const { return dynamic_cast<RepStoDlgC*>(top()); }
    double m_azimuth = 0.0;
};

TEST_F(RefPlaneStakeoutTest, TheFootPointIsStakedOutRecordedAndTheResultStaysRecordedOnce)
{
    toResult();
    aimAtFoot(0.1, 1.5, false);
    EXPECT_EQ(pressTimed(RepResDlgC::KEY_STAKEOUT), std::vector<int>({RepMsgRecDlgC::BOX_ID}));
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    EXPECT_EQ(state().step, 6);
    ASSERT_EQ(results().size(), 1u);
    // Before a distance of its own: the whole plan distance to the foot.
    EXPECT_TRUE(stakeout()->hasNoDistanceYet());
    EXPECT_NEAR(stakeout()->getDistanceToGo(), REFPLANE_TO_FOOT, 1e-9);
    EXPECT_NEAR(stakeout()->getAngleToTurn(), 0.1, 1e-12);
    expectGoldenFrame("w155_refplane_15690");
    const std::string id = [&] {
        char text[32] = {};
        stakeout()->pointId().toNarrow(text, sizeof text);
        return std::string(text);
    }();
    ASSERT_FALSE(id.empty());
    // Measured and recorded 0.25 m short of the foot point and 0.4 m
    // below it: the whole record.
    m_observation->values[32] = (REFPLANE_TO_FOOT - 0.25) / (1.0 + 6e-6);
    m_observation->values[83] = 9.6;
    {
        entry::ClockPumpC pump(m_clock, 20);
        const int beeps = calls("beepLong");
        EXPECT_EQ(boxesOf([&] { deliverKey(KEY_TRIGGER_1); }, 0), std::vector<int>({RepMsgRecDlgC::BOX_ID}));
        EXPECT_EQ(calls("beepLong"), beeps + 1);
    }
    EXPECT_FALSE(stakeout()->hasNoDistanceYet());
    const std::vector<FSCOGOStoResultC> stakes = stakeouts();
    ASSERT_EQ(stakes.size(), 1u);
    const FSCOGOStoResultC& r = stakes[0];
    EXPECT_EQ(std::string(r.getPointId()), id);
    const double expected[5] = {10.0, 1.3, 0.25, 0.4, 0.1}; // design H, reflector, dDist, dH, turn
    const double got[5] = {r.getDesignHeight(), r.getTargetHeight(), r.getDistanceDifference(),
                           r.getHeightDifference(), r.getAngleDifference()};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
    EXPECT_EQ(r.getAppId(), 91);
    EXPECT_EQ(std::string(r.getJobName()), text(913));
    deliverKey(KEY_63); // the graph's page
    expectGoldenFrame("w155_refplane_15690_graph");
    // Back to the result without a question, then the next point: the
    // result step left twice for one point, its record written once.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }, 0), std::vector<int>({RepResDlgC::DIALOG_ID}));
    ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    EXPECT_EQ(state().step, 5);
    EXPECT_TRUE(pressTimed(RepResDlgC::KEY_NEXT_POINT).empty());
    ASSERT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
    EXPECT_EQ(results().size(), 1u);
    EXPECT_EQ(stakeouts().size(), 1u);
}

// The face the circle was oriented in (status 121) against the telescope's
// face (V above pi): the same target turns by the same angle in each.
TEST_F(RefPlaneStakeoutTest, TheAngleToTurnFollowsTheFaceTheCircleWasOrientedIn)
{
    struct CaseT
    {
        short orientedFace;
        double v;
        bool hzHalfTurnOff;
    } const cases[] = {{0, 1.5, false}, {0, 4.5, true}, {1, 1.5, true}, {1, 4.5, false}};
    toResult();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.orientedFace << " " << c.v);
        ASSERT_EQ(devSetStatus(121, c.orientedFace), 0);
        aimAtFoot(0.1, c.v, c.hzHalfTurnOff);
        pressTimed(RepResDlgC::KEY_STAKEOUT);
        ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
        EXPECT_NEAR(stakeout()->getAngleToTurn(), 0.1, 1e-12);
        deliverKey(KEY_ESC);
        ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    }
}

TEST_F(RefPlaneStakeoutTest, ACommittedTargetHeightIsReplacedByTheFootPointsHeight)
{
    toResult();
    aimAtFoot(0.0, 1.5, false);
    pressTimed(RepResDlgC::KEY_STAKEOUT);
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    EXPECT_DOUBLE_EQ(stakeout()->getTargetHeight(), 10.0);
    // Typed and committed: the refresh takes the foot point's height again.
    ASSERT_TRUE(top()->focusById(RepStoDlgC::TARGET_HEIGHT));
    deliverKey(KEY_0 + 5);
    deliverKey(KEY_0 + 5);
    deliverKey(KEY_ENTER);
    EXPECT_DOUBLE_EQ(stakeout()->getTargetHeight(), 10.0);
    // Left in the value, the next measurement replaces it.
    stakeout()->targetHeight() = 55.0;
    deliver(new MeasurementEvtC());
    EXPECT_DOUBLE_EQ(stakeout()->getTargetHeight(), 10.0);
    EXPECT_NEAR(stakeout()->getHeightDifference(), 0.0, 1e-12);
}

// With status 76 records go to the interface, where this one has no line:
// nothing is written, and the interface's box says so (not "recorded").
TEST_F(RefPlaneStakeoutTest, RecordingToTheInterfaceWritesNoStakeoutAndSaysSo)
{
    toResult();
    aimAtFoot(0.0, 1.5, false);
    pressTimed(RepResDlgC::KEY_STAKEOUT);
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    ASSERT_EQ(devSetStatus(76, 1), 0);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RepStoDlgC::KEY_RECORD)); }, 1), std::vector<int>({6250}));
    EXPECT_TRUE(stakeouts().empty());
    ASSERT_EQ(devSetStatus(76, 0), 0);
    {
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RepStoDlgC::KEY_RECORD)); }, 0),
                  std::vector<int>({RepMsgRecDlgC::BOX_ID}));
    }
    EXPECT_EQ(stakeouts().size(), 1u);
    // A full job: its box, not "recorded", and no record.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(RepStoDlgC::KEY_RECORD)); }, 1), std::vector<int>({6700}));
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(stakeouts().size(), 1u);
    EXPECT_EQ(topId(), RepStoDlgC::DIALOG_ID);
}

// The EDM settings over the program (code 91): when they end, the
// stake-out is on top again with its values read anew.
class RefPlaneSettingsD : public SettingsServicesIC
{
public:
    ApplicationC* createSettingsCommonAppl(std::int32_t) override { return nullptr; }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) override
    {
        codes = {first, second};
        return new orientationtest::IdleApplC();
    }
    void destroySettingsCache() override {}
    std::vector<std::int32_t> codes;
};

TEST_F(RefPlaneStakeoutTest, TheEdmSettingsRunOverTheStakeoutAndLeaveItOnTop)
{
    RefPlaneSettingsD settings;
    SettingsServicesIC* real = SettingsServicesIC::instance();
    SettingsServicesIC::install(&settings);
    toResult();
    aimAtFoot(0.1, 1.5, false);
    pressTimed(RepResDlgC::KEY_STAKEOUT);
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(RepStoDlgC::KEY_EDM));
    EXPECT_EQ(settings.codes, (std::vector<std::int32_t>{91, 0}));
    EXPECT_NE(dynamic_cast<orientationtest::IdleApplC*>(m_quill->getTopApplication()), nullptr);
    // Turned meanwhile: the stake-out reads the new direction on its return.
    aimAtFoot(0.2, 1.5, false);
    {
        ApplCmdC end;
        end.setOperation(nullptr, APPL_OP_END);
        end.setExecutor(m_quill.get());
        end.execute();
    }
    SettingsServicesIC::install(real);
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    EXPECT_EQ(state().step, 6);
    EXPECT_NEAR(stakeout()->getAngleToTurn(), 0.2, 1e-12);
    EXPECT_TRUE(boxesOf([&] { deliverKey(KEY_ESC); }, 0) == std::vector<int>({RepResDlgC::DIALOG_ID}));
}

TEST_F(RefPlaneStakeoutTest, TheStakeoutShowsItsFramesInGerman)
{
    toResult();
    aimAtFoot(0.1, 1.5, false);
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    pressTimed(RepResDlgC::KEY_STAKEOUT);
    ASSERT_EQ(topId(), RepStoDlgC::DIALOG_ID);
    expectGoldenFrame("w155_refplane_15690_de");
    deliverKey(KEY_63);
    expectGoldenFrame("w155_refplane_15690_graph_de");
}
} // namespace

namespace
{
// The user keys and the function menu's key 27 in the set-up and result
// steps: nothing runs, key 27 beeps; elsewhere the key's function runs with
// the program's code.
class RefPlaneKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t) override { return 7; }
    void runQuickFunction(std::int32_t function, std::int32_t code, CommandC*&) override
    {
        ran.push_back(function);
        codes.push_back(code);
    }
    std::vector<std::int32_t> ran;
    std::vector<std::int32_t> codes;
};

TEST_F(RefPlaneProgramTest, UserKeysAndTheFunctionKeyDoNothingInTheSetUpAndResultSteps)
{
    RefPlaneKeysD keys;
    UserKeyFunctionsIC* real = UserKeyFunctionsIC::instance();
    UserKeyFunctionsIC::install(&keys);
    const auto refused = [&](std::int16_t dialog) {
        SCOPED_TRACE(dialog);
        for (const std::int32_t key : {KEY_USER1, KEY_USER2})
            EXPECT_TRUE(boxesOf([&] { deliverKey(key); }, 0).empty());
        const int beeps = calls("beepAlarm");
        EXPECT_TRUE(boxesOf([&] { deliverKey(KEY_SYSTEM); }, 0).empty());
        EXPECT_EQ(calls("beepAlarm"), beeps + 1);
        EXPECT_TRUE(keys.ran.empty());
        EXPECT_EQ(topId(), dialog);
    };
    startPlane();
    ASSERT_EQ(topId(), RefPlaneApplC::SETUP_DIALOG);
    refused(RefPlaneApplC::SETUP_DIALOG);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    for (const PlaneXyzT& p : {PlaneXyzT{100, 200, 10}, PlaneXyzT{100, 210, 10}, PlaneXyzT{110, 200, 10}})
        measure(p);
    // The measured point's step: the key's function with code 91.
    deliverKey(KEY_USER1);
    EXPECT_EQ(keys.ran, std::vector<std::int32_t>({7}));
    EXPECT_EQ(keys.codes, std::vector<std::int32_t>({91}));
    keys.ran.clear();
    measure({103, 204, 12});
    ASSERT_EQ(topId(), RepResDlgC::DIALOG_ID);
    refused(RepResDlgC::DIALOG_ID);
    UserKeyFunctionsIC::install(real);
}

TEST_F(RefPlaneProgramTest, AnIdTypedForTheFirstPointClearsTheOtherPoints)
{
    toPlanePoints();
    for (const PlaneXyzT& p : {PlaneXyzT{0, 0, 0}, PlaneXyzT{10, 0, 0}})
        measure(p);
    escape();
    escape();
    ASSERT_EQ(state().pointIndex, 0);
    ASSERT_TRUE(state().points[1].isComplete());
    state().points[3].easting = 5.0;
    ASSERT_TRUE(top()->focusById(RepBasePtDlgC::PLANE_POINTS + RepBasePtDlgC::FIRST_ID));
    deliverKey(KEY_0 + 7);
    deliverKey(KEY_0 + 7);
    boxesOf([&] { deliverKey(KEY_ENTER); });
    for (int slot = 1; slot < 4; ++slot)
    {
        EXPECT_FALSE(state().points[slot].isComplete()) << slot;
        EXPECT_EQ(state().points[slot].easting, INVALID_DOUBLE) << slot;
    }
    EXPECT_TRUE(state().points[0].isComplete());
}
} // namespace

namespace
{
// The point search as the plane program meets it: a fixed point taken for
// the second plane point; one without height is refused (5730, alarm,
// 1,600 ms on the clock) and the same point asked for again.
class RefPlaneSearchTest : public RefPlaneProgramTest
{
protected:
    void SetUp() override
    {
        RefPlaneProgramTest::SetUp();
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        PointSearchIC::install(m_realSearch);
        RefPlaneProgramTest::TearDown();
    }
    // The search softkey, the double's point taken and its application
    // ended: the program starts again and takes it. The boxes shown.
    std::vector<int> pick(const char* id, const FSRecordRefT& ref, std::uint64_t& advanced)
    {
        m_search.answerId = id;
        m_search.answerRef = ref;
        entry::ClockPumpC pump(m_clock, 20);
        std::vector<int> out;
        for (int shown : boxesOf(
                 [&] {
                     ASSERT_TRUE(pressSoftkey(RepBasePtDlgC::PLANE_POINTS + RepBasePtDlgC::KEY_SEARCH));
                     ApplCmdC end;
                     end.setOperation(nullptr, APPL_OP_END);
                     end.setExecutor(m_quill.get());
                     end.execute();
                 },
                 0))
            if (shown != RepBasePtDlgC::PLANE_POINTS)
                out.push_back(shown);
        advanced = pump.advanced();
        return out;
    }
    orientationtest::PointSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};

TEST_F(RefPlaneSearchTest, AFixedPointIsTakenFromTheSearchAndOneWithoutHeightIsRefused)
{
    const FSRecordRefT full = recordFixedPoint("F2", "SITE", 100.0, 210.0, 10.0, "");
    const FSRecordRefT flat = recordFixedPoint("F3", "SITE", 110.0, 200.0, INVALID_DOUBLE, "");
    ASSERT_TRUE(full.isValid());
    ASSERT_TRUE(flat.isValid());
    toPlanePoints();
    measure({100, 200, 10});
    ASSERT_EQ(state().pointIndex, 1);
    std::uint64_t advanced = 0;
    EXPECT_TRUE(pick("F2", full, advanced).empty());
    EXPECT_EQ(m_search.code, 91);
    ASSERT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(state().pointIndex, 2);
    EXPECT_STREQ(state().points[1].id, "F2");
    EXPECT_DOUBLE_EQ(state().points[1].northing, 210.0);
    EXPECT_DOUBLE_EQ(state().points[1].height, 10.0);
    // Without height: the box closes by itself after 1,600 ms.
    const int alarms = calls("beepAlarm");
    EXPECT_EQ(pick("F3", flat, advanced), std::vector<int>({RepErrCoordInpDlgC::BOX_ID}));
    EXPECT_GE(advanced, 1600u);
    EXPECT_EQ(calls("beepAlarm"), alarms + 1);
    ASSERT_EQ(topId(), RepBasePtDlgC::PLANE_POINTS);
    EXPECT_EQ(state().pointIndex, 2);
    EXPECT_FALSE(state().points[2].isComplete());
    // The same point measured goes on to the plane.
    EXPECT_EQ(measure({110, 200, 10}), std::vector<int>({RepMsgDefDlgC::BOX_ID}));
    EXPECT_EQ(topId(), RepBasePtDlgC::MEASURED_POINTS);
}
} // namespace
