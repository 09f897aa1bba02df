// The construction program through its own application, started from the
// programs menu's slot, on the real main object, dialogs, boxes, pools and
// job files: the start menu, the base-line points measured and given, the
// plausibility check, the stored site continued, the escapes and the end
// that puts the instrument back, and the resume after the program ended.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ConstructionFixture.h"
#include "app/framework/FieldProgramsIC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/TimerEvtC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserApplicationC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/reference/construction/CnsAsBuiltCheckDlgC.h"
#include "app/programs/reference/construction/CnsBaseLineDlgC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/CnsLayoutDlgC.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/CnsShiftLineDlgC.h"
#include "app/programs/reference/construction/ConstructionApplC.h"
#include "app/services/CurrentJob.h"
#include "app/storage/FSStationC.h"
#include "../../orientation/PointSearchDouble.h"
#include "app/framework/PointSearchIC.h"
#include "app/framework/SettingsServicesIC.h"
#include "app/framework/SetupServicesIC.h"

namespace
{
using namespace survey;
using constructiontest::CnsXyzT;

constexpr double CNS_TWO_PI = 6.28318530717958;

class ConstructionProgramTest : public constructiontest::ConstructionFixture
{
protected:
    // The programs menu's slot: the program on top of the main level.
    ConstructionApplC& startProgram()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        ApplicationC* made = FieldProgramsIC::instance()->createConstructionAppl();
        m_appl = dynamic_cast<ConstructionApplC*>(made);
        EXPECT_NE(m_appl, nullptr);
        EXPECT_EQ(m_quill->startApplication(made), 0);
        return *m_appl;
    }
    bool programRuns() const { return m_quill->getTopApplication() == m_appl; }
    ConstructionDataT& data() { return m_appl->data(); }
    // The boxes among what was shown (not the program's own dialogs).
    static std::vector<int> boxesOnly(const std::vector<int>& shown)
    {
        std::vector<int> out;
        for (int id : shown)
            if (id < 9500 || id > 9660 || id % 20 != 0)
                out.push_back(id);
        return out;
    }
    // Key 26 aimed at the point: the boxes shown on the way.
    std::vector<int> measure(const CnsXyzT& p)
    {
        aimAt(p);
        entry::ClockPumpC pump(m_clock, 20);
        return boxesOnly(boxesOf([&] { deliverKey(KEY_TRIGGER_1); }));
    }
    std::vector<int> pressed(std::int16_t softkey, int escapes = 3)
    {
        entry::ClockPumpC pump(m_clock, 20);
        return boxesOnly(boxesOf([&] { ASSERT_TRUE(pressSoftkey(softkey)) << softkey; }, escapes));
    }
    // Escape in the step; the quit question answered yes (answer 1), or
    // escaped.
    std::vector<int> escape(bool yes)
    {
        if (yes)
            pushKey(KEY_SOFT1);
        return boxesOnly(boxesOf([&] { deliverKey(KEY_ESC); }, yes ? 0 : 3));
    }
    void toNewSite()
    {
        startProgram();
        ASSERT_EQ(topId(), CnsStartDlgC::DIALOG_ID);
        pressed(CnsStartDlgC::KEY_NEW_SITE);
        ASSERT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    }
    // A site measured from the scene's station: start (0, 0, 0), end 50 m
    // north 1.2 m up; the layout on top.
    void measureSite()
    {
        toNewSite();
        measure(m_start);
        ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
        measure(m_end);
        ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    }
    int count(int type) const
    {
        int n = 0;
        for (const RecordingRowT& r : rows("SITE"))
            n += r.type == type ? 1 : 0;
        return n;
    }
    FSStationC newestStation()
    {
        FSStationC station;
        const std::vector<RecordingRowT> all = rows("SITE");
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->type == 2)
            {
                EXPECT_TRUE(station.load(refOf(*it)));
                break;
            }
        return station;
    }

    ConstructionApplC* m_appl = nullptr;
    CnsXyzT m_start{0.0, 0.0, 0.0};
    CnsXyzT m_end{0.0, 50.0, 1.2};
};

TEST_F(ConstructionProgramTest, TheStartMenuTellsTheJobAndEscapeEndsAtOnce)
{
    startProgram();
    ASSERT_EQ(topId(), CnsStartDlgC::DIALOG_ID);
    EXPECT_EQ(data().step, CNS_STEP_START);
    // SITE has no corrections record: not usable (45).
    FixStringT notSet;
    notSet.loadText(45);
    EXPECT_EQ(idOf(static_cast<CnsStartDlgC*>(top())->getInfo()), idOf(notSet));
    expectGoldenFrame("w158_construction_start_45");
    ASSERT_TRUE(recordCorrections(ConstructionDataT::PROGRAM_CODE, 0, false, nullptr));
    top()->deactivate();
    top()->activate();
    FixStringT set;
    set.loadText(44);
    EXPECT_EQ(idOf(static_cast<CnsStartDlgC*>(top())->getInfo()), idOf(set));
    expectGoldenFrame("w158_construction_start_44");
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{});
    EXPECT_FALSE(programRuns());
}

TEST_F(ConstructionProgramTest, EscapesStepBackOrAskAndPutTheInstrumentBack)
{
    // Before a station: 88 and 84 to 86 back, nothing in the job.
    toNewSite();
    EXPECT_EQ(value(84), 0.0);
    EXPECT_EQ(value(88), 0.0);
    const std::size_t before = rows("SITE").size();
    // The question escaped: the step stays.
    EXPECT_EQ(escape(false), std::vector<int>{CnsSureToTermDlgC::BOX_ID});
    EXPECT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    expectGoldenFrame("w158_construction_start_point");
    // Coordinates of the start point, then escape: back without a question.
    pressed(CnsMeasStartPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    ASSERT_EQ(topId(), CnsEnterStartPntEnhC::DIALOG_ID);
    EXPECT_EQ(escape(false), std::vector<int>{});
    EXPECT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    EXPECT_EQ(escape(true), std::vector<int>{CnsSureToTermDlgC::BOX_ID});
    EXPECT_FALSE(programRuns());
    EXPECT_EQ(value(84), 1000.0);
    EXPECT_EQ(value(85), 2000.0);
    EXPECT_EQ(value(86), 100.0);
    EXPECT_EQ(value(88), 1.5);
    EXPECT_EQ(rows("SITE").size(), before);
}

TEST_F(ConstructionProgramTest, ASiteMeasuredIsLaidOutAndTheEndSetsTheDesignStationUp)
{
    toNewSite();
    // The start point recorded: its id stays, the running id moves past it.
    const std::string startId = idOf(data().startId);
    EXPECT_EQ(startId, "1");
    measure(m_start);
    EXPECT_EQ(idOf(data().startId), startId);
    EXPECT_EQ(text(11), std::to_string(std::stoi(startId) + 1));
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    expectGoldenFrame("w158_construction_end_point");
    // The end point at the start point's spot: too short, the dialog stays.
    EXPECT_EQ(measure(m_start), std::vector<int>{CnsBaseLineTooShortDlgC::BOX_ID});
    EXPECT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    EXPECT_EQ(measure(m_end), std::vector<int>{});
    ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    EXPECT_EQ(data().step, CNS_STEP_LAYOUT);
    // In the line system: the station 7 m right, 12 m before the start.
    EXPECT_NEAR(value(84), 7.0, 1e-6);
    EXPECT_NEAR(value(85), -12.0, 1e-6);
    // The shift from the layout: escape goes to the as-built check.
    pressed(CnsLayoutDlgC::KEY_SHIFT);
    ASSERT_EQ(topId(), CnsShiftLineDlgC::DIALOG_ID);
    EXPECT_EQ(escape(false), std::vector<int>{});
    ASSERT_EQ(topId(), CnsAsBuiltCheckDlgC::DIALOG_ID);
    pressed(CnsAsBuiltCheckDlgC::KEY_LAYOUT);
    ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    // The end: the design station (the scene's, the base line given in the
    // scene's system) and one more station and orientation record.
    const int stations = count(2);
    const int orientations = count(7);
    EXPECT_EQ(escape(true), std::vector<int>{CnsSureToTermDlgC::BOX_ID});
    EXPECT_FALSE(programRuns());
    EXPECT_NEAR(value(84), m_station.e, 1e-6);
    EXPECT_NEAR(value(85), m_station.n, 1e-6);
    EXPECT_EQ(count(2), stations + 1);
    EXPECT_EQ(count(7), orientations + 1);
    EXPECT_NEAR(newestStation().getEasting(), m_station.e, 1e-6);
    EXPECT_EQ(newestStation().getAppId(), ConstructionDataT::PROGRAM_CODE);
}

TEST_F(ConstructionProgramTest, EndingWhenTheInstrumentCannotBeSetStoresNoRecords)
{
    measureSite();
    const std::size_t before = rows("SITE").size();
    m_observation->failing[22] = 5;
    EXPECT_EQ(escape(true), std::vector<int>{CnsSureToTermDlgC::BOX_ID});
    m_observation->failing.clear();
    EXPECT_FALSE(programRuns());
    EXPECT_EQ(rows("SITE").size(), before);
}

// The end sets the instrument up and logs it with a station and an
// orientation record: either refused by the medium, neither is stored and
// the memory box says so (the instrument stays set up).
TEST_F(ConstructionProgramTest, EndingWhenTheJobRefusesTheSetUpSaysSoAndStoresNoneOfIt)
{
    measureSite();
    const std::vector<RecordingRowT> before = rows("SITE");
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = 7"));
    pushKey(KEY_SOFT1);
    pushKey(KEY_ESC);
    const std::vector<int> boxes = boxesOnly(boxesOf([&] { deliverKey(KEY_ESC); }, 0));
    allowWrites();
    EXPECT_EQ(boxes, (std::vector<int>{CnsSureToTermDlgC::BOX_ID, 6700}));
    EXPECT_FALSE(programRuns());
    EXPECT_EQ(rows("SITE"), before);
    EXPECT_FALSE(inTransaction());
    EXPECT_NEAR(value(84), m_station.e, 1e-6);
}

TEST_F(ConstructionProgramTest, BothPointsGivenAreCheckedThenMeasuredAgainOrAccepted)
{
    toNewSite();
    // OK without easting: 6060, the entry stays.
    pressed(CnsMeasStartPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    ASSERT_EQ(topId(), CnsEnterStartPntEnhC::DIALOG_ID);
    data().startE = INVALID_DOUBLE;
    data().startN = 0.0;
    EXPECT_EQ(pressed(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_OK), std::vector<int>{6060});
    EXPECT_EQ(topId(), CnsEnterStartPntEnhC::DIALOG_ID);
    setText(11, "5");
    data().startId.assignNarrow("S");
    type(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::EASTING, "0");
    type(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::NORTHING, "0");
    type(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::HEIGHT, "0");
    expectGoldenFrame("w158_construction_start_given");
    pressed(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_OK);
    ASSERT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    EXPECT_EQ(data().startGiven, 1);
    measure(m_start);
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    pressed(CnsMeasEndPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    ASSERT_EQ(topId(), CnsEnterEndPntEnhC::DIALOG_ID);
    data().endId.assignNarrow("E");
    type(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::EASTING, "0");
    type(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::NORTHING, "50.02");
    type(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::HEIGHT, "1.2");
    expectGoldenFrame("w158_construction_end_given");
    // Escape goes back to the end point without a question.
    EXPECT_EQ(escape(false), std::vector<int>{});
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    // The entry escaped was not taken: given again, OK.
    pressed(CnsMeasEndPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    data().endId.assignNarrow("E");
    pressed(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_OK);
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    measure(m_end);
    ASSERT_EQ(topId(), CnsPlausibilityCheckDlgC::DIALOG_ID);
    EXPECT_NEAR(data().givenBaseLength, 50.02, 1e-9);
    EXPECT_NEAR(data().measuredBaseLength, 50.0, 1e-6);
    EXPECT_NEAR(data().lengthDifference, 0.02, 1e-6);
    expectGoldenFrame("w158_construction_plausibility");
    // Measure again: coordinates cleared, neither given, the ids kept.
    pressed(CnsPlausibilityCheckDlgC::KEY_AGAIN);
    ASSERT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    EXPECT_EQ(data().startE, INVALID_DOUBLE);
    EXPECT_EQ(data().endN, INVALID_DOUBLE);
    EXPECT_EQ(data().startGiven + data().endGiven, 0);
    EXPECT_EQ(idOf(data().startId), "S");
    EXPECT_EQ(idOf(data().endId), "E");
}

TEST_F(ConstructionProgramTest, AcceptedGivenPointsComputeTheStationAndAFailureRestartsTheSite)
{
    toNewSite();
    data().startGiven = data().endGiven = 1;
    data().startE = 0.0, data().startN = 0.0, data().startH = 0.0;
    data().endE = 0.0, data().endN = 50.0, data().endH = 1.2;
    data().startId.assignNarrow("S");
    data().endId.assignNarrow("E");
    measure(m_start);
    measure(m_end);
    ASSERT_EQ(topId(), CnsPlausibilityCheckDlgC::DIALOG_ID);
    // Not computable (the angles unreadable at the set-up), 9682: step 3.
    m_observation->failing[22] = 5;
    pushKey(KEY_SOFT4);
    EXPECT_EQ(pressed(CnsPlausibilityCheckDlgC::KEY_ACCEPT, 0),
              std::vector<int>{CnsNoStationCalcPossibleMsgBoxC::BOX_ID});
    m_observation->failing.clear();
    ASSERT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    EXPECT_EQ(data().startE, INVALID_DOUBLE);
    EXPECT_EQ(data().startGiven + data().endGiven, 0);
    // Given again and accepted: the station, the layout.
    data().startGiven = data().endGiven = 1;
    data().startE = 0.0, data().startN = 0.0, data().startH = 0.0;
    data().endE = 0.0, data().endN = 50.0, data().endH = 1.2;
    measure(m_start);
    measure(m_end);
    ASSERT_EQ(topId(), CnsPlausibilityCheckDlgC::DIALOG_ID);
    pressed(CnsPlausibilityCheckDlgC::KEY_ACCEPT);
    ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    EXPECT_NEAR(value(84), 7.0, 1e-6);
    EXPECT_NEAR(value(85), -12.0, 1e-6);
}

TEST_F(ConstructionProgramTest, TheStoredSiteIsContinuedAndShiftedInTheLineSystem)
{
    // No site stored: 9720, the start menu stays.
    startProgram();
    EXPECT_EQ(pressed(CnsStartDlgC::KEY_CONTINUE), std::vector<int>{CnsNoSiteMeasuredDlgC::BOX_ID});
    EXPECT_EQ(topId(), CnsStartDlgC::DIALOG_ID);
    m_quill.reset();
    // A site kept from a run before, the instrument still on its station.
    const double kept[6] = {0.0, 0.0, 0.0, 0.0, 50.0, 1.2};
    FixStringT s, e;
    s.assignNarrow("S");
    e.assignNarrow("E");
    ASSERT_TRUE(saveBaseLineValues(s, e, kept));
    ASSERT_EQ(devSetSysValue(84, m_station.e, false), 0);
    ASSERT_EQ(devSetSysValue(85, m_station.n, false), 0);
    ASSERT_EQ(devSetSysValue(86, m_station.h, false), 0);
    startProgram();
    const int stations = count(2);
    pressed(CnsStartDlgC::KEY_CONTINUE);
    ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    EXPECT_EQ(count(2), stations + 1);
    EXPECT_NEAR(value(84), 7.0, 1e-6);
    EXPECT_NEAR(value(85), -12.0, 1e-6);
    pressed(CnsLayoutDlgC::KEY_SHIFT);
    ASSERT_EQ(topId(), CnsShiftLineDlgC::DIALOG_ID);
    data().shiftOffset = 1.0;
    data().shiftAlong = 0.0;
    data().shiftHeight = 0.0;
    pressed(CnsShiftLineDlgC::KEY_APPLY);
    ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    EXPECT_NEAR(data().startE, 1.0, 1e-9);
    EXPECT_NEAR(data().endE, 1.0, 1e-9);
    EXPECT_NEAR(data().endN, 50.0, 1e-9);
}

TEST_F(ConstructionProgramTest, FaceTwoTheFunctionMenuAndTheSubApplicationsReturnToTheDialog)
{
    toNewSite();
    // Face I: no box at a measurement event; face II: the box (which
    // closes itself at face I, a test of its own), here escaped.
    EXPECT_EQ(boxesOf([&] { deliver(new MeasurementEvtC()); }), std::vector<int>{});
    ASSERT_EQ(devSetStatus(170, 1), 0);
    EXPECT_EQ(boxesOf([&] { deliver(new MeasurementEvtC()); }), std::vector<int>{CnsWrongFaceDlgC::BOX_ID});
    ASSERT_EQ(devSetStatus(170, 0), 0);
    EXPECT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    // The function-key menu over the dialog, escaped: the dialog again.
    deliverKey(KEY_SYSTEM);
    ASSERT_EQ(topId(), FncDlgC::DIALOG_ID);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), CnsMeasStartPntDlgC::DIALOG_ID);
    EXPECT_EQ(data().step, CNS_STEP_MEASURE_START);
}

TEST_F(ConstructionProgramTest, TheProgramStartedAgainResumesAndRecordsOnlyWhatChanged)
{
    // A usable job: the resume keeps it.
    ASSERT_TRUE(recordCorrections(ConstructionDataT::PROGRAM_CODE, 0, false, nullptr));
    startProgram();
    ConstructionApplC& appl = *m_appl;
    // Ended (as escape in the start menu leaves it) and started again by
    // the framework: step 1, the start menu after 1 ms.
    appl.enterStep(CNS_STEP_ENDED);
    appl.stop();
    EXPECT_EQ(topId(), 0);
    ASSERT_TRUE(appl.start());
    EXPECT_EQ(appl.data().step, CNS_STEP_RESUME);
    ASSERT_TRUE(appl.getResumeTimer().isRunning());
    EXPECT_EQ(appl.getResumeTimer().getPeriod(), 1);
    const int stations = count(2);
    deliver(new TimerEvtC(appl.getResumeTimer().getId()));
    EXPECT_EQ(topId(), CnsStartDlgC::DIALOG_ID);
    EXPECT_FALSE(appl.getResumeTimer().isRunning());
    // The job had no station describing the instrument: recorded.
    EXPECT_EQ(count(2), stations + 1);
    // Again: nothing new.
    appl.enterStep(CNS_STEP_ENDED);
    appl.stop();
    ASSERT_TRUE(appl.start());
    deliver(new TimerEvtC(appl.getResumeTimer().getId()));
    EXPECT_EQ(count(2), stations + 1);
}

// The start menu and the base-line dialogs in German: the longer texts fit.
TEST_F(ConstructionProgramTest, TheDialogsReadInGerman)
{
    // The image stays in use after the test: kept for the process.
    static std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    toNewSite();
    expectGoldenFrame("w158_construction_start_point_de");
    pressed(CnsMeasStartPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    ASSERT_EQ(topId(), CnsEnterStartPntEnhC::DIALOG_ID);
    expectGoldenFrame("w158_construction_start_given_de");
    data().startGiven = data().endGiven = 1;
    data().startE = 0.0, data().startN = 0.0, data().startH = 0.0;
    data().endE = 0.0, data().endN = 50.02, data().endH = 1.2;
    data().startId.assignNarrow("S");
    data().endId.assignNarrow("E");
    pressed(CnsEnterStartPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_OK);
    measure(m_start);
    measure(m_end);
    ASSERT_EQ(topId(), CnsPlausibilityCheckDlgC::DIALOG_ID);
    expectGoldenFrame("w158_construction_plausibility_de");
    m_quill.reset();
    QuillIC::install(nullptr);
    startProgram();
    expectGoldenFrame("w158_construction_start_de");
}

// The search of the coordinate entries, through a point search that answers
// the point the test chose; its application ended at once.
class ConstructionSearchTest : public ConstructionProgramTest
{
protected:
    void SetUp() override
    {
        ConstructionProgramTest::SetUp();
        m_realSearch = PointSearchIC::instance();
        PointSearchIC::install(&m_search);
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        PointSearchIC::install(m_realSearch);
        ConstructionProgramTest::TearDown();
    }
    // The softkey pressed and the application it started ended: the boxes.
    std::vector<int> runAndEnd(std::int16_t softkey)
    {
        entry::ClockPumpC pump(m_clock, 20);
        return boxesOnly(boxesOf(
            [&] {
                ASSERT_TRUE(pressSoftkey(softkey)) << softkey;
                ApplCmdC end;
                end.setOperation(nullptr, APPL_OP_END);
                end.setExecutor(m_quill.get());
                end.execute();
            },
            3));
    }
    orientationtest::PointSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};

TEST_F(ConstructionSearchTest, ASearchedPointIsTakenAndOneWithoutNorthingIsRefused)
{
    const FSRecordRefT full = recordFixedPoint("E", "SITE", 0.0, 50.0, 1.2, "");
    const FSRecordRefT flat = recordFixedPoint("F", "SITE", 3.0, INVALID_DOUBLE, 1.0, "");
    toNewSite();
    measure(m_start);
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    pressed(CnsMeasEndPntDlgC::DIALOG_ID + CnsMeasPntDlgC::KEY_COORDINATES);
    ASSERT_EQ(topId(), CnsEnterEndPntEnhC::DIALOG_ID);
    m_search.answerId = "F";
    m_search.answerRef = flat;
    EXPECT_EQ(runAndEnd(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_LIST), std::vector<int>{6110});
    EXPECT_EQ(m_search.texts.back(), "*");
    EXPECT_EQ(m_search.code, ConstructionDataT::PROGRAM_CODE);
    ASSERT_EQ(topId(), CnsEnterEndPntEnhC::DIALOG_ID);
    m_search.answerId = "E";
    m_search.answerRef = full;
    EXPECT_EQ(runAndEnd(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_LIST), std::vector<int>{});
    ASSERT_EQ(topId(), CnsEnterEndPntEnhC::DIALOG_ID);
    EXPECT_EQ(idOf(data().endId), "E");
    EXPECT_EQ(data().endN, 50.0);
    pressed(CnsEnterEndPntEnhC::DIALOG_ID + CnsEnterPntEnhC::KEY_OK);
    ASSERT_EQ(topId(), CnsMeasEndPntDlgC::DIALOG_ID);
    EXPECT_EQ(idOf(data().endId), "E");
    EXPECT_EQ(data().endGiven, 1);
}

// Job selection and EDM settings that note their program code and do
// nothing.
struct CnsSetupD : SetupServicesIC
{
    ApplicationC* createJobSelectionAppl(std::uint8_t code) override
    {
        codes.push_back(code);
        return new orientationtest::IdleApplC();
    }
    std::vector<int> codes;
};
struct CnsSettingsD : SettingsServicesIC
{
    ApplicationC* createSettingsCommonAppl(std::int32_t) override { return nullptr; }
    ApplicationC* createSysInfoAppl() override { return nullptr; }
    ApplicationC* createCommunicationAppl() override { return nullptr; }
    ApplicationC* createEdmSetupAppl(std::int32_t first, std::int32_t second) override
    {
        codes.push_back(first * 1000 + second);
        return new orientationtest::IdleApplC();
    }
    void destroySettingsCache() override {}
    std::vector<int> codes;
};

// The job selection and the EDM settings from the start menu: back to it.
TEST_F(ConstructionSearchTest, TheSubApplicationsOfTheStartMenuReturnToIt)
{
    CnsSetupD setup;
    CnsSettingsD settings;
    SetupServicesIC* realSetup = SetupServicesIC::instance();
    SettingsServicesIC* realSettings = SettingsServicesIC::instance();
    SetupServicesIC::install(&setup);
    SettingsServicesIC::install(&settings);
    startProgram();
    for (std::int16_t key : {CnsStartDlgC::KEY_JOB, CnsStartDlgC::KEY_EDM})
    {
        const ApplicationC* below = m_appl;
        runAndEnd(key);
        EXPECT_EQ(m_quill->getTopApplication(), below) << key;
        EXPECT_EQ(topId(), CnsStartDlgC::DIALOG_ID) << key;
        EXPECT_EQ(data().subApplicationRequest, 0);
    }
    EXPECT_EQ(setup.codes, std::vector<int>{92});
    EXPECT_EQ(settings.codes, std::vector<int>{92000});
    m_quill.reset();
    QuillIC::install(nullptr);
    SetupServicesIC::install(realSetup);
    SettingsServicesIC::install(realSettings);
}

// The two tests of the resume against the newest records; the station
// height takes no part in the station's test.
TEST_F(ConstructionProgramTest, TheNewestRecordsMatchWithinTheirTolerances)
{
    ASSERT_TRUE(recordStationForProgram(ConstructionDataT::PROGRAM_CODE, 0, false, nullptr));
    ASSERT_TRUE(recordOrientationIfNeeded(ConstructionDataT::PROGRAM_CODE, 5, false, nullptr, FSRecordRefT::empty(),
                                          FSRecordRefT::empty()));
    struct CaseT
    {
        unsigned short id;
        double value;
        bool station;
        bool orientation;
    };
    const CaseT cases[] = {
        {84, 1000.0 + 4e-05, true, true},
        {84, 1000.0 + 6e-05, false, false},
        {86, 100.0 + 6e-05, true, false}, // the station height: the orientation's test only
        {88, 1.5 + 6e-05, false, false},
    };
    for (const CaseT& c : cases)
    {
        const double kept = value(c.id);
        ASSERT_EQ(devSetSysValue(c.id, c.value, false), 0);
        EXPECT_EQ(ConstructionApplC::lastStationMatches("SITE", "ST1"), c.station) << c.id << " " << c.value;
        EXPECT_EQ(ConstructionApplC::lastOrientationMatches("SITE", "ST1", "BS"), c.orientation) << c.id;
        ASSERT_EQ(devSetSysValue(c.id, kept, false), 0);
    }
    // The azimuth across zero: 6.3e-06 apart matches, 2.53e-05 does not.
    ASSERT_EQ(devSetSysValue(426, 6.283180, false), 0);
    ASSERT_TRUE(recordOrientationIfNeeded(ConstructionDataT::PROGRAM_CODE, 5, true, nullptr, FSRecordRefT::empty(),
                                          FSRecordRefT::empty()));
    ASSERT_EQ(devSetSysValue(426, 0.000001, false), 0);
    EXPECT_TRUE(ConstructionApplC::lastOrientationMatches("SITE", "ST1", "BS"));
    ASSERT_EQ(devSetSysValue(426, 0.000020, false), 0);
    EXPECT_FALSE(ConstructionApplC::lastOrientationMatches("SITE", "ST1", "BS"));
    EXPECT_FALSE(ConstructionApplC::lastOrientationMatches("SITE", "ST1", "OTHER"));
    EXPECT_FALSE(ConstructionApplC::lastStationMatches("SITE", "ST2"));
}

} // namespace
