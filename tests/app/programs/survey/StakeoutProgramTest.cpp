// The stake-out program over real job files: the state table (set-up,
// compute, typed targets, view, settings and back), ESC in each state, the
// measurement event, the user key's EDM toggle, the PIN dialog's commands,
// stepping through the job's points, measuring and recording, the entry and
// settings dialogs, the direction words, and golden frames of the dialogs;
// what a new set-up and a typed target forget of the target before.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../orientation/PointSearchDouble.h"
#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/framework/DlgCmdC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/survey/StakeOutApplC.h"
#include "app/programs/survey/StoCmdC.h"
#include "app/programs/survey/StoComputeDlgC.h"
#include "app/programs/survey/StoCoordViewDlgC.h"
#include "app/programs/survey/StoManualBearingDistanceEntryDlgC.h"
#include "app/programs/survey/StoManualCoordEntryDlgC.h"
#include "app/programs/survey/StoSettingsDlgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/services/DirectionWords.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSStakeoutResultC.h"

namespace
{
using namespace survey;

class StakeoutKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t) override { return function; }
    void runQuickFunction(std::int32_t f, std::int32_t, CommandC*&) override { ran = f; }
    std::int32_t function = 0;
    std::int32_t ran = -1;
};

// A dialog that stands for the PIN entry: its id only, no layout.
class StakeoutPinD : public UserDialogAdgC
{
public:
    StakeoutPinD() : UserDialogAdgC(1750) {}
    bool show() override { return true; }
    void hide() override {}
};

class StakeoutProgramTest : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        // The default job the set-up opens, with two design points and a
        // height-only point ahead of the set-up's records.
        // The point list in record order, oldest first (status 303), over
        // the job's files: the fixed points' file, made first, leads the
        // measurements' (the set-up's backsight "BS").
        ASSERT_EQ(devSetStatus(303, 1), 0);
        ASSERT_TRUE(recordFixedPoint("Z2", "DEFAULT", 1012.0, 2021.0, 101.5, "").isValid());
        ASSERT_TRUE(recordFixedPoint("Z1", "DEFAULT", 1030.0, 2005.0, 102.0, "").isValid());
        makeJob("DEFAULT");
        setText(913, "DEFAULT");
        m_realKeys = UserKeyFunctionsIC::instance();
        UserKeyFunctionsIC::install(&m_keys);
        m_realSearch = PointSearchIC::instance();
    }
    void TearDown() override
    {
        PointSearchIC::install(m_realSearch);
        UserKeyFunctionsIC::install(m_realKeys);
        SurveyFixture::TearDown();
    }
    StakeOutApplC& start()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        m_appl = new StakeOutApplC();
        EXPECT_EQ(m_quill->startApplication(m_appl), 0);
        return *m_appl;
    }
    // Started and confirmed: the compute dialog on the first point.
    StakeOutApplC& startComputing()
    {
        start();
        boxesOf([&] { pressSoftkey(InitDlgC::START_SOFTKEY); });
        EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_COMPUTE);
        return *m_appl;
    }
    // The adget of the id on any page of the shown dialog, or null.
    AdgetC* findAdget(std::int16_t id)
    {
        draw();
        auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
        for (int p = 0; tree != nullptr && p < tree->getPageCount(); ++p)
            for (PageWdgC* page = tree->getPage(p); page != nullptr;)
            {
                for (int i = 0; i < page->getChildCount(); ++i)
                    if (page->getChild(i)->getAdgetId() == id && page->getChild(i)->getAdget() != nullptr)
                        return page->getChild(i)->getAdget();
                break;
            }
        return nullptr;
    }
    bool focusAdget(std::int16_t id)
    {
        draw();
        return top()->focusById(id);
    }
    StoComputeDlgC* compute() const { return dynamic_cast<StoComputeDlgC*>(top()); }
    std::string targetId() const { return narrow(m_appl->getCalc().m_targetId); }
    // Sends a stake-out command through the application as a dialog would.
    void sendSto(std::uint16_t kind, std::int32_t result)
    {
        auto* command = new StoCmdC(kind, 0);
        command->setResult(result);
        command->setTarget(top());
        CommandC* c = command;
        m_appl->filterCommand(c);
        if (c != nullptr)
            c->execute();
        delete c;
    }
    void frame(const std::string& name)
    {
        draw();
        const std::string diff =
            gfx::compareGolden("w51_stakeout_" + name, gfx::frameCodes(m_dc, false, false), 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }

    StakeOutApplC* m_appl = nullptr;
    StakeoutKeysD m_keys;
    UserKeyFunctionsIC* m_realKeys = nullptr;
    // Installed by the tests that search.
    orientationtest::PointSearchD m_search;
    PointSearchIC* m_realSearch = nullptr;
};

TEST_F(StakeoutProgramTest, StateTableAndEscInEachState)
{
    start();
    EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
    EXPECT_EQ(targetId(), "Z2") << "the first point of the job";

    struct RowT
    {
        std::int16_t softkey;
        std::int16_t dialog;
        std::int32_t state;
    };
    const RowT rows[] = {
        {StoComputeDlgC::KEY_MANUAL_COORDS, StoManualCoordEntryDlgC::DIALOG_ID, StakeOutApplC::STATE_MANUAL_COORDS},
        {StoComputeDlgC::KEY_BEARING_DISTANCE, StoManualBearingDistanceEntryDlgC::DIALOG_ID,
         StakeOutApplC::STATE_BEARING_DISTANCE},
        {StoComputeDlgC::KEY_COORD_VIEW, StoCoordViewDlgC::DIALOG_ID, StakeOutApplC::STATE_COORD_VIEW},
    };
    for (const RowT& r : rows)
    {
        ASSERT_TRUE(pressSoftkey(r.softkey)) << r.softkey;
        EXPECT_EQ(topId(), r.dialog);
        EXPECT_EQ(m_appl->getState(), r.state);
        // ESC: the application goes back from the entries, the view
        // answers it itself.
        deliverKey(KEY_ESC);
        EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID) << r.softkey;
        EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_COMPUTE);
    }
    // The view's own softkey and Enter go back as well.
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_COORD_VIEW));
    ASSERT_TRUE(pressSoftkey(StoCoordViewDlgC::KEY_BACK));
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);

    // Settings: reached by kind 1002 only; ESC there returns to the set-up.
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    sendSto(StoCmdC::KIND_SETTINGS_OPEN, 1);
    EXPECT_EQ(topId(), StoSettingsDlgC::DIALOG_ID);
    EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_SETTINGS);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);

    // Results that select no state leave the state.
    EXPECT_EQ(StakeOutApplC::nextStateOf(StoCmdC::KIND_COMPUTE, 3), 0);
    EXPECT_EQ(StakeOutApplC::nextStateOf(StoCmdC::KIND_COORD_VIEW, 2), 0);
    EXPECT_EQ(StakeOutApplC::nextStateOf(StoCmdC::KIND_SETTINGS, 2), StakeOutApplC::STATE_SETUP);

    // Confirming again selects the first point again; ESC in the set-up ends.
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(targetId(), "Z2");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_SETUP);
    // The main object alone keeps its last application: the command is
    // looked at.
    draw();
    CommandC* command = nullptr;
    EventC* esc = keyEvent(KEY_ESC);
    m_quill->handleEvent(esc, command);
    delete esc;
    ApplCmdC* end = toApplCmd(command);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getOperation(), APPL_OP_END);
    delete command;
}

TEST_F(StakeoutProgramTest, MeasurementEventRefreshesAndIsConsumed)
{
    startComputing();
    m_observation->values[81] = 1010.0;
    m_observation->values[82] = 2020.0;
    m_observation->values[83] = 101.0;
    auto* event = new MeasurementEvtC();
    CommandC* command = nullptr;
    m_quill->getTopApplication()->handleEvent(event, command);
    delete event;
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << "consumed";
    delete command;
    const StakeoutCalcC& c = m_appl->getCalc();
    EXPECT_DOUBLE_EQ(c.m_deltaEasting, 2.0);
    EXPECT_DOUBLE_EQ(c.m_deltaNorthing, 1.0);
    EXPECT_DOUBLE_EQ(c.m_deltaHeight, 0.5);
    // Before a measurement the middle fields show the target's distance.
    EXPECT_TRUE(compute()->isShowingTargetDistance());
    EXPECT_DOUBLE_EQ(compute()->getDistanceValue(), c.m_stationTargetDist);
}

TEST_F(StakeoutProgramTest, UserKeyEdmToggleRefreshesAtOnceOtherFunctionsRunTheirWay)
{
    startComputing();
    m_observation->values[81] = 1011.0;
    m_keys.function = 0;
    boxesOf([&] { deliverKey(KEY_USER1); });
    EXPECT_DOUBLE_EQ(m_appl->getCalc().m_measured.e, 1011.0);
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
    m_keys.function = 5;
    m_observation->values[81] = 1009.0;
    deliverKey(KEY_USER2);
    EXPECT_EQ(m_keys.ran, 5);
    EXPECT_DOUBLE_EQ(m_appl->getCalc().m_measured.e, 1011.0) << "until the next measurement event";
}

// The toggle's refresh answer is the panel's own start command: a user key
// on the panel must not start the stake-out. The panel refuses the user
// keys with the beep.
TEST_F(StakeoutProgramTest, UserKeyEdmToggleOnTheSetupPanelLeavesThePanel)
{
    start();
    ASSERT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    m_keys.function = 0;
    const short mode = status(161);
    const std::size_t records = rows("DEFAULT").size();
    for (const std::int32_t key : {KEY_USER1, KEY_USER2})
    {
        const int beeps = calls("beepAlarm");
        EXPECT_TRUE(boxesOf([&] { deliverKey(key); }).empty()) << key;
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << key;
        EXPECT_EQ(status(161), mode) << key;
        EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG) << key;
        EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_SETUP) << key;
        EXPECT_EQ(rows("DEFAULT").size(), records) << "no set-up stored";
    }
    // The panel's own start still starts it.
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
}

// A point taken from the point search is the target until the set-up is
// confirmed again: then the first point of the job is.
TEST_F(StakeoutProgramTest, SetupConfirmedAfterAPointSearchForgetsTheSearchedPoint)
{
    const FSRecordRefT z7 = recordFixedPoint("Z7", "DEFAULT", 1050.0, 2050.0, 103.0, "");
    ASSERT_TRUE(z7.isValid());
    PointSearchIC::install(&m_search);
    startComputing();
    ASSERT_EQ(targetId(), "Z2");
    m_search.answerId = "Z7";
    m_search.answerRef = z7;
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_POINT_SEARCH));
    ASSERT_EQ(m_search.searches(), 1);
    boxesOf([&] { m_quill->endApplication(); });
    ASSERT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
    const PointLookupC& lookup = m_appl->getCalc().m_lookup;
    ASSERT_EQ(targetId(), "Z7");
    ASSERT_TRUE(lookup.isTakenFromSearch());

    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY)); });
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
    EXPECT_FALSE(lookup.isTakenFromSearch());
    EXPECT_EQ(targetId(), "Z2");
    EXPECT_DOUBLE_EQ(m_appl->getCalc().m_target.e, 1012.0);
}

// A target typed after a direction-only one (whose azimuth comes from its
// orientation result) is sighted by its own azimuth.
TEST_F(StakeoutProgramTest, TypedTargetForgetsTheAzimuthOfThePreviousTarget)
{
    const FSRecordRefT direction = recordDirectionTarget("DEFAULT", "BSD", 1.25);
    ASSERT_TRUE(direction.isValid());
    startComputing();
    StakeoutCalcC& c = m_appl->getCalc();

    struct RowT
    {
        const char* kind;
        std::int16_t softkey;
        std::int16_t accept;
        // Plan offsets of the typed target from the station.
        double de, dn;
    };
    const RowT rows[] = {
        {"coordinates", StoComputeDlgC::KEY_MANUAL_COORDS, StoManualCoordEntryDlgC::KEY_ACCEPT, 12.0, 12.0},
        {"bearing and distance", StoComputeDlgC::KEY_BEARING_DISTANCE, StoManualBearingDistanceEntryDlgC::KEY_ACCEPT,
         20.0 * std::sin(0.5), 20.0 * std::cos(0.5)},
    };
    for (const RowT& r : rows)
    {
        ASSERT_TRUE(c.readTargetAndCompute(direction)) << r.kind;
        ASSERT_TRUE(c.m_azimuthGiven) << r.kind;
        ASSERT_DOUBLE_EQ(c.m_targetAzimuth, 1.25);
        ASSERT_TRUE(pressSoftkey(r.softkey)) << r.kind;
        if (auto* entry = dynamic_cast<StoManualCoordEntryDlgC*>(top()))
        {
            entry->getEasting() = c.m_station.e + r.de;
            entry->getNorthing() = c.m_station.n + r.dn;
            entry->getHeight() = 100.0;
        }
        else
        {
            ASSERT_NE(dynamic_cast<StoManualBearingDistanceEntryDlgC*>(top()), nullptr) << r.kind;
            c.m_polarPointId.assignNarrow("P9");
            c.m_polarBearing = 0.5;
            c.m_polarDistance = 20.0;
        }
        ASSERT_TRUE(pressSoftkey(r.accept)) << r.kind;
        ASSERT_EQ(topId(), StoComputeDlgC::DIALOG_ID) << r.kind;
        EXPECT_FALSE(c.m_azimuthGiven) << r.kind;
        const double azimuth = std::atan2(r.de, r.dn);
        EXPECT_NEAR(c.m_targetAzimuth, azimuth, 1e-9) << r.kind;
        EXPECT_NEAR(c.m_deltaHz, StakeoutCalcC::angleDifference(0.5, azimuth), 1e-9) << r.kind;
    }
}

TEST_F(StakeoutProgramTest, PinDialogCommandsPassUntouched)
{
    startComputing();
    ASSERT_TRUE(m_appl->pushDialog(new StakeoutPinD()));
    // Its close goes to the program as executor, unchanged.
    auto* close = new DlgCmdC();
    close->setOperation(nullptr, DLG_OP_CLOSE);
    CommandC* c = close;
    m_appl->filterCommand(c);
    ASSERT_EQ(c, close);
    EXPECT_EQ(close->getExecutor(), m_appl);
    // Its own answers are neither taken as a change of state nor dropped.
    auto* answer = new StoCmdC(StoCmdC::KIND_COMPUTE, 0);
    answer->setResult(1);
    c = answer;
    m_appl->filterCommand(c);
    EXPECT_EQ(c, answer);
    EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_COMPUTE);
    delete c;
    // ESC reaches only the PIN dialog.
    CommandC* esc = nullptr;
    auto* key = keyEvent(KEY_ESC);
    m_appl->handleEvent(key, esc);
    delete key;
    EXPECT_EQ(esc, nullptr);
    EXPECT_EQ(m_appl->getState(), StakeOutApplC::STATE_COMPUTE);
    close->execute();
    delete close;
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
}

TEST_F(StakeoutProgramTest, ArrowsStepOverRejectedMeasurementsAndBeepWithOnePoint)
{
    // A measurement without distance is no point: stepping skips it.
    FSMeasurementC rejected;
    rejected.setJobName("DEFAULT");
    rejected.setPointId("ZM");
    rejected.setHz(0.1);
    rejected.setV(1.5);
    ASSERT_TRUE(rejected.store());
    ASSERT_TRUE(recordFixedPoint("Z0", "DEFAULT", 1040.0, 2040.0, 100.0, "").isValid());
    startComputing();
    std::vector<std::string> seen{targetId()};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(m_appl->getCalc().isPointReady());
        auto* list = dynamic_cast<DialogAdgC*>(top());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(focusAdget(StoComputeDlgC::POINT_LIST));
        boxesOf([&] { deliverKey(KEY_RIGHT); });
        seen.push_back(targetId());
    }
    for (const std::string& id : seen)
        EXPECT_NE(id, "ZM");
    EXPECT_EQ(seen[1], "Z1");
    EXPECT_TRUE(compute()->isShowingTargetDistance());

    // A pattern that matches one point: the arrow beeps.
    m_appl->getCalc().m_pointPattern.assignNarrow("Z1");
    m_appl->getCalc().m_lookup.searchById(m_appl->getCalc().m_pointPattern, 2);
    const int beeps = calls("beepAlarm");
    boxesOf([&] { deliverKey(KEY_RIGHT); });
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(targetId(), seen.back());
}

TEST_F(StakeoutProgramTest, MeasureAndRecordWritesTheStakedPoint)
{
    ASSERT_EQ(devSetStatus(301, 1), 0);
    setText(405, "S");
    startComputing();
    m_observation->values[81] = 1010.0;
    m_observation->values[82] = 2020.0;
    m_observation->values[83] = 101.0;
    const std::size_t before = rows("DEFAULT").size();
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_TRIGGER_1); }), std::vector<int>{4310});
    EXPECT_FALSE(compute()->isShowingTargetDistance());
    std::vector<RecordingRowT> all = rows("DEFAULT");
    ASSERT_EQ(all.size(), before + 3);
    FSStakeoutResultC result;
    ASSERT_TRUE(result.load(refOf(all.back(), "DEFAULT")));
    EXPECT_DOUBLE_EQ(result.getDeltaEasting(), 2.0);
    EXPECT_EQ(measuredIds("DEFAULT").back(), "SZ2");

    // Reflector height edited: value 87 written and the values recomputed.
    StakeoutCalcC& c = m_appl->getCalc();
    const double sighted = c.m_sightedHeightDiff;
    c.m_reflectorHeight = 2.25;
    auto* edited = new StoCmdC(StoCmdC::KIND_COMPUTE, 0);
    edited->setTarget(findAdget(StoComputeDlgC::REFLECTOR_HEIGHT));
    ASSERT_NE(edited->getTarget(), nullptr);
    CommandC* command = edited;
    compute()->filterCommand(command);
    EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
    delete command;
    EXPECT_DOUBLE_EQ(value(87), 2.25);
    EXPECT_NE(c.m_sightedHeightDiff, sighted);

    // Records to the serial interface: nothing stored in the job.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    const std::size_t stored = rows("DEFAULT").size();
    boxesOf([&] { ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_RECORD)); });
    EXPECT_EQ(rows("DEFAULT").size(), stored);
}

TEST_F(StakeoutProgramTest, DirectionWords)
{
    struct RowT
    {
        double value;
        bool always;
        TEXT_ID expected; // 0: "---"
    };
    // The word follows the value's sign with its threshold, not the printed
    // resolution: a negative zero counts as zero, -0.4 mm (printed 0.000) is nearer.
    const RowT rows[] = {{0.0, false, 16},   {-0.0, false, 16},           {-1e-7, false, 16},
                         {-1e-5, false, 17}, {-4e-4, false, 17},          {INVALID_DOUBLE, false, 0},
                         {2.0, false, 16}};
    for (const RowT& r : rows)
    {
        FixStringT word;
        directionWord(r.value, 16, 17, "---", r.always, word, StoComputeDlgC::WORD_THRESHOLD);
        FixStringT expected;
        if (r.expected == 0)
            expected.assignNarrow("---");
        else
            expected.loadText(r.expected);
        EXPECT_EQ(narrow(word), narrow(expected)) << r.value;
    }
    // In the dialog: a missing turn shows "---" as well.
    startComputing();
    m_appl->getCalc().m_target = {INVALID_DOUBLE, INVALID_DOUBLE, 100.0};
    compute()->refreshDisplay();
    EXPECT_EQ(narrow(compute()->getWord(StoComputeDlgC::WORD_DELTA_HZ)), "---");
    EXPECT_EQ(narrow(compute()->getWord(StoComputeDlgC::WORD_ALONG)), "---");
}

TEST_F(StakeoutProgramTest, BearingAndDistanceEntry)
{
    startComputing();
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_BEARING_DISTANCE));
    auto* entry = dynamic_cast<StoManualBearingDistanceEntryDlgC*>(top());
    ASSERT_NE(entry, nullptr);
    StakeoutCalcC& c = m_appl->getCalc();
    auto commit = [&](std::int16_t adget) {
        auto* command = new StoCmdC(StoCmdC::KIND_BEARING_DISTANCE, 0);
        command->setTarget(findAdget(adget));
        CommandC* cmd = command;
        entry->filterCommand(cmd);
        const bool accepted = cmd != nullptr && cmd->getKind() == StoCmdC::KIND_BEARING_DISTANCE;
        delete cmd;
        return accepted;
    };
    // A negative distance: beep and 0.0; incomplete, so not accepted.
    c.m_polarDistance = -3.0;
    const int beeps = calls("beepAlarm");
    EXPECT_FALSE(commit(StoManualBearingDistanceEntryDlgC::DISTANCE));
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_DOUBLE_EQ(c.m_polarDistance, 0.0);
    // Accept with the id missing: box 4300, the dialog stays.
    EXPECT_EQ(boxesOf([&] { ASSERT_TRUE(pressSoftkey(StoManualBearingDistanceEntryDlgC::KEY_ACCEPT)); }),
              std::vector<int>{4300});
    EXPECT_EQ(topId(), StoManualBearingDistanceEntryDlgC::DIALOG_ID);
    // The measure keys do nothing here.
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(topId(), StoManualBearingDistanceEntryDlgC::DIALOG_ID);
    // Distance and bearing typed, the id last: accepted without the softkey.
    c.m_polarDistance = 20.0;
    c.m_polarBearing = 0.5;
    c.m_polarPointId.assignNarrow("P9");
    EXPECT_TRUE(commit(StoManualBearingDistanceEntryDlgC::POINT_ID));
    EXPECT_EQ(targetId(), "P9");
    EXPECT_NEAR(c.m_target.e, c.m_station.e + 20.0 * std::sin(0.5), 1e-9);
    EXPECT_EQ(c.m_target.h, INVALID_DOUBLE);
}

TEST_F(StakeoutProgramTest, ManualCoordinateEntry)
{
    startComputing();
    // The id typed names the target; none typed, "DEFAULT".
    struct RowT
    {
        const char* id;
        double e, n, h;
        bool accepted;
        const char* target;
    };
    const RowT rows[] = {{"", INVALID_DOUBLE, INVALID_DOUBLE, 99.0, true, "DEFAULT"},
                         {"D7", 1000.0, INVALID_DOUBLE, INVALID_DOUBLE, false, ""},
                         {"D1", 1010.0, 2010.0, 98.0, true, "D1"},
                         {"", 1000.0, 2000.0, INVALID_DOUBLE, true, "DEFAULT"}};
    for (const RowT& r : rows)
    {
        ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_MANUAL_COORDS));
        auto* entry = dynamic_cast<StoManualCoordEntryDlgC*>(top());
        ASSERT_NE(entry, nullptr);
        entry->getPointId().assignNarrow(r.id);
        entry->getEasting() = r.e;
        entry->getNorthing() = r.n;
        entry->getHeight() = r.h;
        const std::vector<int> boxes =
            boxesOf([&] { ASSERT_TRUE(pressSoftkey(StoManualCoordEntryDlgC::KEY_ACCEPT)); });
        if (r.accepted)
        {
            EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID) << r.e << " " << r.h;
            EXPECT_EQ(targetId(), r.target);
            EXPECT_EQ(m_appl->getCalc().m_target.h, r.h);
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<int>{4300});
            EXPECT_EQ(topId(), StoManualCoordEntryDlgC::DIALOG_ID);
            deliverKey(KEY_ESC);
        }
    }
    // Clear, then accept: 0.0 everywhere, complete.
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_MANUAL_COORDS));
    auto* entry = dynamic_cast<StoManualCoordEntryDlgC*>(top());
    ASSERT_NE(entry, nullptr);
    EXPECT_DOUBLE_EQ(entry->getEasting(), 1000.0) << "opens with the current target";
    ASSERT_TRUE(pressSoftkey(StoManualCoordEntryDlgC::KEY_CLEAR));
    EXPECT_EQ(entry->getEasting(), 0.0);
    EXPECT_EQ(entry->getHeight(), 0.0);
    ASSERT_TRUE(pressSoftkey(StoManualCoordEntryDlgC::KEY_ACCEPT));
    EXPECT_EQ(topId(), StoComputeDlgC::DIALOG_ID);
    EXPECT_EQ(targetId(), "DEFAULT");
    EXPECT_EQ(m_appl->getCalc().m_target.n, 0.0);
}

// Coordinates typed key by key: a digit past the last decimal is refused
// with the error beep and the value keeps the digits typed before it
// (1239.7128 gives 1239.712, never 1239.718).
TEST_F(StakeoutProgramTest, ADigitPastTheLastDecimalOfATypedCoordinateIsRefused)
{
    startComputing();
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_MANUAL_COORDS));
    auto* entry = dynamic_cast<StoManualCoordEntryDlgC*>(top());
    ASSERT_NE(entry, nullptr);
    auto typeInto = [&](std::int16_t field, const char* keys) {
        ASSERT_TRUE(focusAdget(field));
        for (const char* k = keys; *k != '\0'; ++k)
        {
            draw();
            deliver(new KeyEvtC(*k == '.' ? KEY_POINT : KEY_0 + (*k - '0'), static_cast<char16_t>(*k)));
            // The key that opened the editor comes again for it.
            for (int guard = 0; guard < 8; ++guard)
            {
                EventC* again = m_pending.pop();
                if (again == nullptr)
                    break;
                deliver(again);
            }
        }
        deliverKey(KEY_ENTER);
    };
    const int beeps = calls("beepAlarm");
    typeInto(StoManualCoordEntryDlgC::EASTING, "1239.7128");
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    typeInto(StoManualCoordEntryDlgC::NORTHING, "5100.125");
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_NEAR(entry->getEasting(), 1239.712, 1e-9);
    EXPECT_NEAR(entry->getNorthing(), 5100.125, 1e-9);
}

TEST_F(StakeoutProgramTest, SettingsSaveOnOkOnlyAndRespectAFixedStatus)
{
    ASSERT_EQ(devSetStatus(301, 0), 0);
    ASSERT_EQ(devSetStatus(345, 1), 0);
    setText(405, "AB");
    start();
    sendSto(StoCmdC::KIND_SETTINGS_OPEN, 1);
    auto* settings = dynamic_cast<StoSettingsDlgC*>(top());
    ASSERT_NE(settings, nullptr);
    settings->getAffix().assignNarrow("XYZ");
    // ESC: nothing saved.
    deliverKey(KEY_ESC);
    EXPECT_EQ(status(301), 0);
    EXPECT_EQ(text(405), "AB");
    EXPECT_EQ(status(345), 1);
    // OK in mode 0 keeps the affix as typed; the beep switched off.
    sendSto(StoCmdC::KIND_SETTINGS_OPEN, 1);
    settings = dynamic_cast<StoSettingsDlgC*>(top());
    ASSERT_NE(settings, nullptr);
    settings->getAffix().assignNarrow("XYZ");
    auto* beep = dynamic_cast<SelectionListAdgC*>(findAdget(StoSettingsDlgC::BEEP_LIST));
    ASSERT_NE(beep, nullptr);
    beep->setSelectionAndInitial(1);
    auto* fromBeep = new StoCmdC(StoCmdC::KIND_SETTINGS, 0);
    fromBeep->setTarget(beep);
    CommandC* c = fromBeep;
    settings->filterCommand(c);
    EXPECT_EQ(c->getKind(), CMD_KIND_NOP);
    delete c;
    ASSERT_TRUE(pressSoftkey(StoSettingsDlgC::KEY_OK));
    EXPECT_EQ(topId(), StakeOutApplC::SETUP_DIALOG);
    EXPECT_EQ(status(301), 0);
    EXPECT_EQ(text(405), "XYZ");
    EXPECT_EQ(status(345), 0);
}
} // namespace

namespace
{
class StakeoutFramesTest : public StakeoutProgramTest
{
protected:
    void measurementEvent()
    {
        auto* event = new MeasurementEvtC();
        deliver(event);
    }
    void eachPage(const std::string& tag)
    {
        // The graph's page (4) is left to the real instrument's run: the
        // test language has no pictures.
        for (int page = 1; page <= 4; ++page)
        {
            if (page == 4)
            {
                auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
                ASSERT_NE(tree, nullptr);
                tree->nextPage();
                continue;
            }
            frame("4100_page" + std::to_string(page) + "_" + tag);
            auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
            ASSERT_NE(tree, nullptr);
            tree->nextPage();
        }
        draw();
    }
};

TEST_F(StakeoutFramesTest, ComputeDialogBeforeAndAfterMeasuringEntriesViewAndSettings)
{
    startComputing();
    m_observation->values[81] = 1010.0;
    m_observation->values[82] = 2020.0;
    m_observation->values[83] = 101.0;
    measurementEvent();
    eachPage("before");
    deliverKey(KEY_TRIGGER_2);
    measurementEvent();
    eachPage("measured");
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_BEARING_DISTANCE));
    frame("4200");
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_MANUAL_COORDS));
    frame("4450");
    deliverKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(StoComputeDlgC::KEY_COORD_VIEW));
    frame("4400");
    deliverKey(KEY_ESC);
    deliverKey(KEY_ESC);
    sendSto(StoCmdC::KIND_SETTINGS_OPEN, 1);
    frame("4470");
}
} // namespace
