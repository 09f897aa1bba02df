// The traverse program on the built language file, real job files and the
// real pools: the open-traverse reminder as the start-up and the programs
// menu ask it, the begin panel, the configuration, the known points, the
// start option, the main, decision and closing menus, the steps the
// escape key goes back to, the station completed from its sets, and the
// steps whose dialogs are not built in yet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../../orientation/PointSearchDouble.h"
#include "../../survey/SurveyFixture.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/data/search/JseApplC.h"
#include "app/framework/EventQueueIC.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/UiServices.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/menus/FncDlgC.h"
#include "app/programs/SetupServicesC.h"
#include "app/menus/InitDlgC.h"
#include "app/programs/traverse/traverse/TraBeginPanelDlgC.h"
#include "app/programs/traverse/traverse/TraCalcResultT.h"
#include "app/programs/traverse/traverse/TraCalcStateT.h"
#include "app/programs/traverse/traverse/TraDataT.h"
#include "app/programs/traverse/traverse/TraObservationSetC.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/programs/traverse/traverse/TraConfigDlgC.h"
#include "app/programs/traverse/traverse/TraDefinePointDlgC.h"
#include "app/programs/traverse/traverse/TraMeasureDlgC.h"
#include "app/programs/traverse/traverse/TraMeasPointDlgC.h"
#include "app/programs/traverse/traverse/TraCheckPointResultsDlgC.h"
#include "app/programs/traverse/traverse/TraResultDlgC.h"
#include "app/programs/traverse/traverse/TraAdjustmentDlgC.h"
#include "app/programs/traverse/traverse/TraProcAdjustmentDlgC.h"
#include "app/storage/ISConnectionC.h"
#include "app/storage/ISDatabaseC.h"
#include "app/storage/ISResultT.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTraAdjParametersC.h"
#include "app/storage/FSTraCheckPointResultC.h"
#include "app/programs/traverse/traverse/TraToleranceT.h"
#include "app/services/JobRecordQueries.h"
#include "app/programs/traverse/traverse/TraRecordText.h"
#include "app/framework/TimerEvtC.h"
#include "app/settings/EdmSetupApplC.h"
#include "app/settings/SettingsServicesC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include <algorithm>
#include "app/programs/traverse/traverse/TraStationResultT.h"
#include "app/programs/traverse/traverse/TraverseApplC.h"
#include "app/programs/traverse/traverse/TraverseC.h"
#include "app/services/CurrentJob.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSOrientationResultC.h"
#include "app/storage/FSOrientationTargetPointC.h"
#include "app/storage/FSTraConfigC.h"
#include "app/storage/FSTraCalcResultC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSTraStationInfoC.h"

namespace
{
constexpr double PI = 3.14159265358979;

FixStringT traText(const char* narrow)
{
    FixStringT result;
    result.assignNarrow(narrow);
    return result;
}

class TraverseProgramTest : public survey::SurveyFixture
{
protected:
    void SetUp() override
    {
        survey::SurveyFixture::SetUp();
        PointSearchIC::install(&m_search);
        TraverseC::installIfEmpty();
        getTraverseCalcState().reset();
        // The job is usable: it holds its corrections.
        ASSERT_TRUE(recordCorrections(89, 0, false, nullptr));
    }
    void TearDown() override
    {
        m_quill.reset();
        QuillIC::install(nullptr);
        // The dialogs went before the language data they point into.
        if (!m_german.empty())
            loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
        TraverseC::destroyInstance();
        PointSearchIC::install(nullptr);
        SetupServicesC::destroyInstance();
        survey::SurveyFixture::TearDown();
    }

    // The traverse started as the programs menu starts it, with the answer.
    TraverseApplC& startTraverse(std::int32_t answer = TraverseApplC::DECISION_NONE)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The main menu below, as on the instrument.
        EXPECT_EQ(m_quill->startApplication(new orientationtest::IdleApplC()), 0);
        auto* traverse = static_cast<TraverseApplC*>(TraverseIC::instance()->createTraverseAppl(&answer));
        EXPECT_EQ(m_quill->startApplication(traverse), 0);
        draw();
        return *traverse;
    }
    TraverseApplC* traverse() const
    {
        return m_quill != nullptr ? dynamic_cast<TraverseApplC*>(m_quill->getTopApplication()) : nullptr;
    }
    // Opens the step directly, as the routing does.
    void openStep(TraverseApplC& program, std::int32_t step)
    {
        ASSERT_TRUE(program.showStep(step)) << step;
        draw();
    }
    template <class D>
    D& topAs()
    {
        D* dialog = dynamic_cast<D*>(top());
        EXPECT_NE(dialog, nullptr) << "top " << topId();
        return *dialog;
    }
    // The reminder through the traverse's slot; the boxes shown and the
    // keys the boxes left.
    std::int32_t remind(bool atStartup, const std::vector<std::int32_t>& keys, std::vector<int>& boxes)
    {
        for (std::int32_t key : keys)
            pushKey(key);
        const std::size_t before = m_factory.shown.size();
        std::int32_t answer = -1;
        runOpenTraverseReminder(&answer, atStartup);
        boxes.assign(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
        EXPECT_TRUE(drainPending().empty()) << "keys left over";
        return answer;
    }
    // The keys, each handled by the program.
    std::vector<int> keysShowing(const std::vector<std::int32_t>& keys, const std::vector<std::int32_t>& boxKeys = {})
    {
        for (std::int32_t key : boxKeys)
            pushKey(key);
        const std::size_t before = m_factory.shown.size();
        for (std::int32_t key : keys)
            deliverKey(key);
        draw();
        EXPECT_TRUE(drainPending().empty()) << "box keys left over";
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
    // The softkey, with the keys the boxes it raises take; the boxes shown.
    std::vector<int> softkeyShowing(std::int16_t id, const std::vector<std::int32_t>& boxKeys = {})
    {
        for (std::int32_t key : boxKeys)
            pushKey(key);
        const std::size_t before = m_factory.shown.size();
        EXPECT_TRUE(pressSoftkey(id)) << id;
        draw();
        EXPECT_TRUE(drainPending().empty()) << "box keys left over";
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }

    // A station record of the traverse (an open traverse).
    static void storeStation(const char* id, double easting, double northing)
    {
        TraStationResultT station;
        station.stationPoint = TraPointC(traText(id), easting, northing, 100.0, 1.5, FixStringT(), 0);
        station.backsightPoint = TraPointC(traText("BS"), easting, northing + 100.0, 99.0, 1.3, FixStringT(), 0);
        station.foresightPoint = TraPointC(traText("F1"), easting + 50.0, northing, 101.0, 1.4, FixStringT(), 0);
        station.angle = PI / 2.0;
        ASSERT_NE(station.store(), 0);
    }
    int count(std::uint8_t type) const
    {
        int n = 0;
        for (const recording::RecordingRowT& row : rows("SITE"))
            n += row.type == type ? 1 : 0;
        return n;
    }
    // A fixed point of the job; its reference.
    static FSRecordRefT fixedPoint(const char* id, double easting, double northing, double height)
    {
        FSFixedPointC point;
        point.setJobName("SITE");
        point.setPointId(id);
        point.setEasting(easting);
        point.setNorthing(northing);
        point.setHeight(height);
        point.setCode("");
        EXPECT_TRUE(point.store()) << id;
        return point.getRecordRef();
    }
    // The point search answers the point; the search application it
    // started ends, and the dialog takes the point on its activation.
    void searchAnswers(const char* id, const FSRecordRefT& ref, std::int16_t softkey)
    {
        m_search.answerId = id;
        m_search.answerRef = ref;
        ASSERT_TRUE(pressSoftkey(softkey));
        ASSERT_EQ(traverse(), nullptr) << "the search runs above the traverse";
        m_quill->endApplication();
        draw();
    }
    // A measurement the observations take next: Hz, horizontal distance
    // (V 90 degrees) and the reflector height giving the height difference
    // with the instrument height 1.5.
    static FSRecordRefT measure(double hz, double distance, double reflector = 1.5)
    {
        FSMeasurementC m;
        m.setJobName("SITE");
        m.setAppId(89);
        m.setPointId("T");
        m.setHz(hz);
        m.setV(PI / 2.0);
        m.setTargetHeight(reflector);
        if (distance < INVALID_DOUBLE)
        {
            m.setSlopeDistance(distance);
            m.setHasDistance(true);
        }
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    // A station's first backsight as the program stores it: the
    // orientation's target and result on R, then the measurement (sub-id
    // 6, purpose 1); the measurement's reference.
    static FSRecordRefT firstBacksight(double hz)
    {
        FSOrientationTargetPointC target;
        target.setJobName("SITE");
        target.setAppId(89);
        target.setAppSubId(5);
        target.setPointId("R");
        EXPECT_TRUE(target.store());
        FSOrientationResultC orientation;
        orientation.setJobName("SITE");
        orientation.setAppId(89);
        orientation.setAppSubId(6);
        orientation.setPointId("R");
        orientation.setAzimuth(0.5);
        EXPECT_TRUE(orientation.store());
        FSMeasurementC m;
        m.setJobName("SITE");
        m.setAppId(89);
        m.setAppSubId(6);
        m.setPurpose(1);
        m.setPointId("R");
        m.setHz(hz);
        m.setV(PI / 2.0);
        m.setSlopeDistance(100.0);
        m.setHasDistance(true);
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    static bool locked(const AdgetC& adget) { return adget.getStateFlag() && adget.getSecondFlag(); }
    // The shown page of the top dialog shows its focus on the adget.
    bool focused(const AdgetC& adget)
    {
        draw();
        auto* tree = top() != nullptr ? dynamic_cast<DialogWdgC*>(top()->getWidget()) : nullptr;
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        const LeafWdgC* child = page != nullptr ? page->getFocusedChild() : nullptr;
        return child != nullptr && child->isFocused() && child->getAdget() == &adget;
    }
    // The job memory padded so the share given is free (the 2 MiB limit).
    void padJobMemory(double freePercent)
    {
        ASSERT_EQ(devSetStatus(184, 0), 0);
        std::uintmax_t used = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_root.host("Internal Memory/DB")))
            if (entry.path().filename().string().rfind("job-", 0) == 0 && entry.path().filename() != "job-pad-00.db")
                used += entry.file_size();
        const auto target = static_cast<std::uintmax_t>(2097152.0 * (1.0 - freePercent / 100.0));
        ASSERT_LT(used, target);
        const std::string pad = m_root.host("Internal Memory/DB/job-pad-00.db");
        std::ofstream(pad, std::ios::binary).put('\0');
        std::filesystem::resize_file(pad, target - used);
    }

    // The search double, noting the dialog each search starts with (8315:
    // the coordinate entry).
    class TraPointSearchD : public orientationtest::PointSearchD
    {
    public:
        ApplicationC* createPointSearch(FixStringT* pointId, PseIteratorC* iterator, std::int32_t* result,
                                        FSRecordRefT* ref, std::uint8_t programCode, bool checkFlag,
                                        std::uint8_t* entered, std::int16_t startDialog, bool allJobs) override
        {
            startDialogs.push_back(startDialog);
            return orientationtest::PointSearchD::createPointSearch(pointId, iterator, result, ref, programCode,
                                                                     checkFlag, entered, startDialog, allJobs);
        }
        std::vector<std::int16_t> startDialogs;
    };
    TraPointSearchD m_search;
    std::vector<std::uint8_t> m_german;
};
} // namespace

// The reminder as the programs menu (flag off) and the start-up (flag on)
// ask it on a job with an open traverse: its answers and status 339.
TEST_F(TraverseProgramTest, TheOpenTraverseReminderAnswersAndRemembersAPutOff)
{
    std::vector<int> boxes;
    EXPECT_EQ(remind(false, {}, boxes), TraverseApplC::DECISION_NONE) << "no open traverse";
    EXPECT_TRUE(boxes.empty());
    storeStation("S1", 1000.0, 2000.0);
    // A finished traverse is not open.
    TraCalcResultT finished;
    ASSERT_EQ(finished.storeToJob(), 1);
    EXPECT_EQ(remind(false, {}, boxes), TraverseApplC::DECISION_NONE);
    for (const recording::RecordingRowT& row : rows("SITE"))
        if (row.type == FS_ITEM_TRAVERSE_RESULT)
        {
            FSTraCalcResultC result;
            ASSERT_TRUE(result.load(refOf(row, "SITE")));
            result.deleteStored();
        }

    struct CaseT
    {
        const char* what;
        bool atStartup;
        short before;
        std::vector<std::int32_t> keys;
        std::int32_t answer;
        short after;
        std::vector<int> boxes;
    } cases[] = {
        {"program start, later", false, 0, {KEY_SOFT3}, 2, 0, {17300}},
        {"power-on, later", true, 0, {KEY_SOFT3}, 2, 1, {17300}},
        {"the next power-on", true, 1, {}, 4, 1, {}},
        {"a program start still asks", false, 1, {KEY_SOFT3}, 2, 1, {17300}},
        {"ESC does not close it", false, 1, {KEY_ESC, KEY_SOFT3}, 2, 1, {17300}},
        {"new, declined: asked again", false, 1, {KEY_SOFT4, KEY_SOFT2, KEY_SOFT3}, 2, 1, {17300, 17310, 17300}},
        {"continue", true, 0, {KEY_SOFT1}, 1, 0, {17300}},
        {"new, confirmed", false, 1, {KEY_SOFT4, KEY_SOFT1}, 0, 0, {17300, 17310}},
    };
    // Another program's configuration record stays.
    FSTraConfigC foreign;
    foreign.setJobName("SITE");
    foreign.setAppId(90);
    ASSERT_TRUE(foreign.store());
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(devSetStatus(339, c.before), 0);
        EXPECT_EQ(remind(c.atStartup, c.keys, boxes), c.answer);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(status(339), c.after);
    }
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 0) << "the traverse's records deleted";
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_CONFIG), 1) << "another program's record kept";
}

TEST_F(TraverseProgramTest, LittleFreeJobMemoryIsToldWithItsPercentage)
{
    struct CaseT
    {
        double free;
        std::int32_t shown;
    } cases[] = {{0.0, 1}, {0.4, 1}, {1.0, 1}, {1.5, 1}, {1.99, 1}, {2.0, 0}, {50.0, 0},
                 {std::nan(""), 1}, {-3.0, 1}};
    for (const CaseT& c : cases)
        EXPECT_EQ(TraverseApplC::freeMemoryToShow(c.free), c.shown) << c.free;

    // The reminder's continue on a job with 1.5 % free: the box shows 1;
    // declined, later (2). With 0 % free accepted: continue, the program
    // opens the next station.
    storeStation("S1", 1000.0, 2000.0);
    padJobMemory(1.5);
    std::vector<int> boxes;
    EXPECT_EQ(remind(false, {KEY_SOFT1, KEY_SOFT2}, boxes), TraverseApplC::DECISION_LATER);
    EXPECT_EQ(boxes, (std::vector<int>{17300, 17370}));
    EXPECT_EQ(m_factory.fields.back(), "1");
    padJobMemory(0.0);
    EXPECT_EQ(remind(false, {KEY_SOFT1, KEY_SOFT1}, boxes), TraverseApplC::DECISION_CONTINUE);
    EXPECT_EQ(boxes, (std::vector<int>{17300, 17370}));
    EXPECT_EQ(m_factory.fields.back(), "1");
    TraverseApplC& program = startTraverse(TraverseApplC::DECISION_CONTINUE);
    EXPECT_EQ(program.getState(), 8);
    EXPECT_EQ(topId(), TraDefinePointDlgC::DIALOG_ID);
    ASSERT_NE(program.getObservations(), nullptr);
    EXPECT_TRUE(program.getObservations()->getWithBacksight());
}

TEST_F(TraverseProgramTest, TheBeginPanelStartsANewTraverseOrRefusesAFinishedOne)
{
    TraverseApplC& program = startTraverse();
    EXPECT_EQ(program.getState(), 1);
    EXPECT_EQ(topId(), TraBeginPanelDlgC::DIALOG_ID);
    expectGoldenFrame("w150_traverse_panel_17000");

    // The compensator out of range: its box, the panel stays.
    ASSERT_EQ(devSetStatus(174, 2), 0);
    EXPECT_EQ(softkeyShowing(InitDlgC::START_SOFTKEY, {KEY_ESC}).front(), 6030);
    EXPECT_EQ(topId(), TraBeginPanelDlgC::DIALOG_ID);
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_TOLERANCE), 0);
    ASSERT_EQ(devSetStatus(174, 0), 0);

    // A fresh job: the tolerances from the system values stored, then the
    // configuration.
    ASSERT_EQ(devSetSysValue(1238, 2.4240684e-05, false), 0);
    ASSERT_EQ(devSetStatus(318, 1), 0);
    EXPECT_EQ(softkeyShowing(InitDlgC::START_SOFTKEY), std::vector<int>{TraConfigDlgC::DIALOG_ID});
    EXPECT_EQ(program.getState(), 2);
    EXPECT_EQ(topId(), TraConfigDlgC::DIALOG_ID);
    FSTraToleranceC tolerances;
    ASSERT_TRUE(TraToleranceT::loadNewestOfJob("SITE", tolerances));
    EXPECT_EQ(tolerances.getValue1(), 2.4240684e-05);
    EXPECT_EQ(count(FS_ITEM_STATION), 0) << "the panel stores the job only";

    // ESC goes back to the panel; a finished traverse in the job: refused
    // with the alarm box, and the job search opens.
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), TraBeginPanelDlgC::DIALOG_ID);
    storeStation("S1", 1000.0, 2000.0);
    TraCalcResultT finished;
    ASSERT_EQ(finished.storeToJob(), 1);
    SetupServicesC::installIfEmpty();
    const std::vector<int> shown = softkeyShowing(InitDlgC::START_SOFTKEY, {KEY_SOFT1});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 17360);
    EXPECT_NE(dynamic_cast<JseApplC*>(m_quill->getTopApplication()), nullptr) << "the job search opens";
    EXPECT_EQ(topId(), 2900);
}

TEST_F(TraverseProgramTest, TheTolerancesOpenOverThePanelAndCloseBackToIt)
{
    startTraverse();
    // Line 4 of the panel: the tolerances.
    keysShowing({KEY_0 + 4});
    ASSERT_EQ(topId(), TraTolerancesDlgC::DIALOG_ID);
    auto& tolerances = topAs<TraTolerancesDlgC>();
    EXPECT_FALSE(tolerances.isViewOnly());
    EXPECT_EQ(tolerances.getApplication(), traverse());
    tolerances.setEditedAngle(2.4240684e-05);
    CommandC* commit = new UserCmdC(CMD_KIND_USER, 0);
    commit->setTarget(&tolerances.getAngleField());
    tolerances.filterCommand(commit);
    delete commit;
    ASSERT_TRUE(pressSoftkey(TraTolerancesDlgC::KEY_ACCEPT));
    draw();
    EXPECT_EQ(topId(), TraBeginPanelDlgC::DIALOG_ID);
    FSTraToleranceC stored;
    ASSERT_TRUE(TraToleranceT::loadNewestOfJob("SITE", stored));
    EXPECT_EQ(stored.getValue1(), 2.4240684e-05);
}

TEST_F(TraverseProgramTest, TheConfigurationKeepsWhatFitsAndIsStoredOnce)
{
    // No record in the job, a set tolerance saved on the instrument: the
    // instrument's last configuration, not the defaults.
    ASSERT_EQ(devSetSysValue(1243, 3e-5, false), 0);
    ASSERT_EQ(devSetStatus(320, 3), 0);
    ASSERT_EQ(devSetStatus(319, 1), 0);
    ASSERT_EQ(devSetStatus(321, 1), 0);
    setText(1007, "LAST");
    TraverseApplC& program = startTraverse();
    openStep(program, 2);
    auto& config = topAs<TraConfigDlgC>();
    EXPECT_EQ(msgbox::narrow(config.getEditedText(0)), "LAST");
    EXPECT_EQ(config.getEditedTolerance(), 3e-5);
    EXPECT_EQ(config.getSetsList().getSelection(), 2);
    EXPECT_EQ(config.getOrderList().getSelection(), 1);
    // The orders by their numbers: 0 BS-FS-FS-BS, 1 BS-BS-FS-FS, 2 BS-FS.
    const char* const orders[] = {"BS-FS-FS-BS", "BS-BS-FS-FS", "BS-FS"};
    for (std::uint16_t i = 0; i < 3; ++i)
    {
        config.getOrderList().select(i);
        EXPECT_EQ(msgbox::narrow(*config.getOrderList().getSelectedText()), orders[i]) << i;
    }
    config.getOrderList().select(0);
    expectGoldenFrame("w150_traverse_config_17030");

    // An empty id and a text longer than the record holds: the text in
    // force again (the longer one with an alarm).
    const auto commit = [&](int field, const char* typed) {
        config.getEditedText(field).assignNarrow(typed);
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&config.getTextField(field));
        config.filterCommand(command);
        delete command;
        return msgbox::narrow(config.getEditedText(field));
    };
    const int beeps = calls("beepAlarm");
    EXPECT_EQ(commit(0, ""), "LAST");
    EXPECT_EQ(calls("beepAlarm"), beeps);
    EXPECT_EQ(commit(1, "ABCDEFGHIJKLMNOPQ"), "");
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(commit(1, "ABCDEFGHIJKLMNOP"), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(commit(0, "T1"), "T1");
    EXPECT_EQ(commit(2, "Ann"), "Ann");

    // The check off: the tolerance is left out.
    config.getCheckList().select(1);
    CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
    command->setTarget(&config.getCheckList());
    config.filterCommand(command);
    delete command;
    EXPECT_EQ(config.getToleranceField().getEditState(), 1);

    // Continue twice: one record with what was set, the system values.
    config.getSetsList().select(1);
    ASSERT_TRUE(pressSoftkey(TraConfigDlgC::KEY_CONTINUE));
    draw();
    EXPECT_EQ(program.getState(), 3);
    keysShowing({KEY_ESC});
    ASSERT_EQ(topId(), TraConfigDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(TraConfigDlgC::KEY_CONTINUE));
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_CONFIG), 1);
    FSTraConfigC stored;
    TraConfigT loaded;
    loaded.loadFromJob();
    ASSERT_TRUE(stored.load(loaded.getStoredRecord()));
    EXPECT_STREQ(stored.getTraverseId(), "T1");
    EXPECT_STREQ(stored.getDescription(), "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(stored.getObserver(), "Ann");
    EXPECT_EQ(stored.getNumberOfSets(), 2);
    EXPECT_EQ(stored.getMeasurementOrder(), 0);
    EXPECT_EQ(stored.getSwitch(), 0);
    EXPECT_EQ(status(319), 0);
    EXPECT_EQ(status(320), 2);
    EXPECT_EQ(status(321), 0);
    EXPECT_EQ(value(1243), 3e-5);
    EXPECT_EQ(text(1007), "T1");
    EXPECT_EQ(text(1008), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(text(1009), "Ann");
}

// The start station: the instrument's id and height offered without
// coordinates; the search supplies them; continue needs an id, plan
// coordinates and a height; accepted, the point is the instrument's station.
TEST_F(TraverseProgramTest, TheStartStationComesFromTheSearchAndBecomesTheInstrumentsStation)
{
    setText(912, "A");
    ASSERT_EQ(devSetSysValue(88, 1.6, false), 0);
    TraverseApplC& program = startTraverse();
    openStep(program, 3);
    auto& point = topAs<TraDefinePointDlgC>();
    EXPECT_EQ(msgbox::narrow(point.getHandlerPointId()), "A");
    EXPECT_EQ(point.getHeight(), 1.6);
    EXPECT_FALSE(point.getPoint().getX() < INVALID_DOUBLE) << "no coordinates offered";
    EXPECT_EQ(point.getSoftkeys().findEntry(TraDefinePointDlgC::KEY_CONTINUE)->state, 2) << "continue hidden";
    expectGoldenFrame("w150_traverse_point_17050_kind0");

    // A found point without northing is not taken.
    const FSRecordRefT halfRef = fixedPoint("H", 5.0, INVALID_DOUBLE, 1.0);
    searchAnswers("H", halfRef, TraDefinePointDlgC::KEY_SEARCH);
    EXPECT_FALSE(topAs<TraDefinePointDlgC>().isPointValid());
    EXPECT_EQ(point.getSoftkeys().findEntry(TraDefinePointDlgC::KEY_CONTINUE)->state, 2);

    // The coordinate entry: the search for the id opens on 8315; nothing
    // keyed in, nothing taken.
    searchAnswers("", FSRecordRefT::empty(), TraDefinePointDlgC::KEY_ENTER);
    EXPECT_EQ(m_search.startDialogs.back(), 8315);
    EXPECT_FALSE(point.isPointValid());

    // The id typed and committed searches it: the stored point, its
    // coordinates, continue shown, focus on the height.
    const FSRecordRefT ref = fixedPoint("A", 1000.0, 2000.0, 100.0);
    m_search.answerId = "A";
    m_search.answerRef = ref;
    point.getHandlerPointId().assignNarrow("A");
    CommandC* committed = new UserCmdC(CMD_KIND_USER, 0);
    committed->setTarget(&point.getPointField());
    point.filterCommand(committed);
    ASSERT_NE(toApplCmd(committed), nullptr) << "the search starts";
    toApplCmd(committed)->setExecutor(m_quill.get());
    committed->execute();
    delete committed;
    m_quill->endApplication();
    draw();
    EXPECT_EQ(m_search.startDialogs.back(), 0);
    EXPECT_EQ(m_search.texts.back(), "A");
    EXPECT_EQ(m_search.code, 89);
    EXPECT_TRUE(point.isPointValid());
    EXPECT_EQ(point.getPoint().getX(), 1000.0);
    EXPECT_EQ(point.getPoint().getY(), 2000.0);
    EXPECT_EQ(point.getPoint().getSourceItemType(), FS_ITEM_FIXED_POINT);
    EXPECT_EQ(point.getSoftkeys().findEntry(TraDefinePointDlgC::KEY_CONTINUE)->state, 0);
    EXPECT_TRUE(point.getDialogWidget()->isFocusedChild(point.getHeightField()));

    // Without a height: the alarm, the focus on the height, nothing stored.
    point.setHeight(INVALID_DOUBLE);
    const int beeps = calls("beepAlarm");
    const int stations = count(FS_ITEM_STATION);
    ASSERT_TRUE(pressSoftkey(TraDefinePointDlgC::KEY_CONTINUE));
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(topId(), TraDefinePointDlgC::DIALOG_ID);
    EXPECT_EQ(count(FS_ITEM_STATION), stations);

    point.setHeight(1.55);
    ASSERT_TRUE(pressSoftkey(TraDefinePointDlgC::KEY_CONTINUE));
    draw();
    EXPECT_EQ(program.getState(), 10);
    EXPECT_EQ(topId(), 17070);
    EXPECT_EQ(text(912), "A");
    EXPECT_EQ(value(84), 1000.0);
    EXPECT_EQ(value(85), 2000.0);
    EXPECT_EQ(value(86), 100.0);
    EXPECT_EQ(value(88), 1.55);
    EXPECT_EQ(count(FS_ITEM_STATION), stations + 1);
}

// The other kinds: what each offers, what each locks, where each stores.
TEST_F(TraverseProgramTest, EachKindOfPointOffersLocksAndStoresItsOwn)
{
    TraverseApplC& program = startTraverse();
    // A check point known in height only passes; one without any
    // coordinate is refused with its box.
    openStep(program, 9);
    auto& check = topAs<TraDefinePointDlgC>();
    EXPECT_EQ(check.getHeight(), 1.3) << "the reflector height";
    EXPECT_EQ(check.getSoftkeys().findEntry(TraDefinePointDlgC::KEY_CONTINUE)->state, 2);
    pushKey(KEY_SOFT1);
    CommandC* refused = check.accept();
    EXPECT_EQ(refused->getKind(), CMD_KIND_NOP);
    delete refused;
    EXPECT_EQ(m_factory.shown.back(), 17290);
    EXPECT_TRUE(drainPending().empty());
    searchAnswers("HC", fixedPoint("HC", INVALID_DOUBLE, INVALID_DOUBLE, 99.5), TraDefinePointDlgC::KEY_LIST);
    EXPECT_EQ(m_search.texts.back(), "*");
    EXPECT_TRUE(check.isPointValid());
    EXPECT_EQ(softkeyShowing(TraDefinePointDlgC::KEY_CONTINUE), std::vector<int>{17650});
    EXPECT_EQ(msgbox::narrow(program.getData().getPoint(TraDataT::POINT_CHECK).getName()), "HC");
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_CHECK).getHeight(), 99.5);
    EXPECT_EQ(topId(), 17650) << "the check point's measuring";

    // The next station: page 1, the id locked, the newest station's
    // foresight point with its computed coordinates.
    storeStation("S1", 1000.0, 2000.0);
    storeStation("S2", 1050.0, 2000.0);
    openStep(program, 8);
    auto& next = topAs<TraDefinePointDlgC>();
    EXPECT_EQ(msgbox::narrow(next.getPoint().getName()), "F1");
    EXPECT_EQ(next.getPoint().getX(), 1100.0);
    EXPECT_EQ(next.getHeight(), 1.4);
    EXPECT_TRUE(locked(next.getPointField()));
    EXPECT_EQ(msgbox::narrow(program.getData().getPoint(TraDataT::POINT_BACKSIGHT).getName()), "S2");
    expectGoldenFrame("w150_traverse_point_17050_kind1");

    // The end station: the height locked, the instrument height shown.
    openStep(program, 6);
    auto& end = topAs<TraDefinePointDlgC>();
    EXPECT_TRUE(locked(end.getHeightField()));
    EXPECT_EQ(end.getHeight(), 1.5);
    expectGoldenFrame("w150_traverse_point_17050_kind4");

    // The end reference: into the computation state (code 8) and the
    // traverse's foresight.
    openStep(program, 7);
    searchAnswers("R", fixedPoint("R", 1300.0, 2100.0, 98.0), TraDefinePointDlgC::KEY_SEARCH);
    topAs<TraDefinePointDlgC>().setHeight(1.45);
    expectGoldenFrame("w150_traverse_point_17050_kind5");
    ASSERT_TRUE(pressSoftkey(TraDefinePointDlgC::KEY_CONTINUE));
    const TraPointC* reference = getTraverseCalcState().getPoint(TRA_CALC_END_REF);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(msgbox::narrow(reference->getName()), "R");
    EXPECT_EQ(reference->getMarkHeight(), 1.45);
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getX(), 1300.0);

    // The start backsight and its title.
    openStep(program, 4);
    EXPECT_EQ(msgbox::narrow(topAs<TraDefinePointDlgC>().getTitleText()), "Start backsight");
    expectGoldenFrame("w150_traverse_point_17050_kind2");
    openStep(program, 9);
    expectGoldenFrame("w150_traverse_point_17050_kind3");
}

TEST_F(TraverseProgramTest, TheStartOptionChoosesTheFirstStationsOrientation)
{
    TraverseApplC& program = startTraverse();
    openStep(program, 10);
    expectGoldenFrame("w150_traverse_start_17070");
    // Line 2: observations with backsight, start option 1, the backsight.
    keysShowing({KEY_0 + 2});
    EXPECT_EQ(program.getState(), 4);
    ASSERT_NE(program.getObservations(), nullptr);
    EXPECT_TRUE(program.getObservations()->getWithBacksight());
    EXPECT_EQ(status(341), 1);
    EXPECT_EQ(topAs<TraDefinePointDlgC>().getDefineKind(), TraDefinePointDlgC::KIND_START_BACKSIGHT);

    // Line 1: the foresight at once.
    openStep(program, 10);
    EXPECT_EQ(keysShowing({KEY_0 + 1}), std::vector<int>{17600});
    EXPECT_EQ(topId(), 17600);
    EXPECT_EQ(program.getState(), 12);
    EXPECT_FALSE(program.getObservations()->getWithBacksight());
    EXPECT_EQ(status(341), 0);

    // Line 3: set Hz; not set (ESC): back to the start option; set: the
    // foresight.
    openStep(program, 10);
    keysShowing({KEY_0 + 3});
    EXPECT_EQ(topId(), 2790);
    EXPECT_EQ(program.getState(), 13);
    EXPECT_EQ(status(341), 2);
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), 17070);
    EXPECT_EQ(program.getState(), 10);
    keysShowing({KEY_0 + 3});
    EXPECT_EQ(softkeyShowing(2795), std::vector<int>{17600});
    EXPECT_EQ(topId(), 17600);
}

// ESC in each step goes back as the table says.
TEST_F(TraverseProgramTest, EscapeGoesBackAStep)
{
    TraverseApplC& program = startTraverse();
    struct CaseT
    {
        std::int32_t step;
        std::int32_t closeKind;
        std::int32_t back;
    } cases[] = {{2, 1, 1}, {3, 1, 2}, {4, 1, 10}, {9, 1, 20}, {10, 1, 3}, {7, 6, 5}, {7, 4, 21}, {5, 1, 21},
                 {6, 1, 21}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.step);
        program.getData().setCloseKind(c.closeKind);
        openStep(program, c.step);
        keysShowing({KEY_ESC});
        EXPECT_EQ(program.getState(), c.back);
        EXPECT_EQ(program.getCurrentDialog(), top());
    }

    // Step 8 entered from elsewhere: the newest station again the
    // instrument's, with its backsight.
    storeStation("S1", 1000.0, 2000.0);
    storeStation("S2", 1050.0, 2000.0);
    const int stations = count(FS_ITEM_STATION);
    openStep(program, 20);
    openStep(program, 8);
    setText(912, "X");
    keysShowing({KEY_ESC});
    EXPECT_EQ(program.getState(), 20);
    EXPECT_EQ(text(912), "S2");
    EXPECT_EQ(value(84), 1050.0);
    EXPECT_EQ(value(85), 2000.0);
    EXPECT_EQ(value(86), 100.0);
    EXPECT_EQ(value(88), 1.5);
    EXPECT_EQ(count(FS_ITEM_STATION), stations + 1);
    ASSERT_NE(program.getObservations(), nullptr);
    EXPECT_TRUE(program.getObservations()->getWithBacksight());
    EXPECT_EQ(msgbox::narrow(program.getData().getPoint(TraDataT::POINT_BACKSIGHT).getName()), "BS");
    EXPECT_TRUE(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getName().isEmpty());

    // Step 21 with observations: foresight on, variant 0, the foresight.
    program.getObservations()->setWithForesight(false);
    program.getData().setMeasureVariant(1);
    openStep(program, 21);
    EXPECT_EQ(keysShowing({KEY_ESC}), std::vector<int>{17600});
    EXPECT_TRUE(program.getObservations()->getWithForesight());
    EXPECT_EQ(program.getData().getMeasureVariant(), 0);
    EXPECT_EQ(topId(), 17600);
}

TEST_F(TraverseProgramTest, TheClosingMenuSetsHowTheTraverseCloses)
{
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    struct CaseT
    {
        std::int32_t line;
        std::int32_t closeKind;
        bool foresight;
        std::int32_t step;
    } cases[] = {{1, 6, true, 5}, {2, 4, true, 7}, {3, 2, false, 6}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.line);
        getTraverseCalcState().setPoint(TraPointC(traText("OLD"), 1.0, 2.0, 3.0, 0.0, FixStringT(), 0), TRA_CALC_END);
        openStep(program, 21);
        keysShowing({KEY_0 + c.line});
        EXPECT_EQ(program.getData().getCloseKind(), c.closeKind);
        EXPECT_EQ(program.getObservations()->getWithForesight(), c.foresight);
        EXPECT_EQ(program.getState(), c.step);
        EXPECT_FALSE(getTraverseCalcState().isPresent(TRA_CALC_END)) << "reset first";
    }
    expectGoldenFrame("w150_traverse_point_17050_end_station");
    // Open: the station is not complete, the next target is due.
    openStep(program, 21);
    expectGoldenFrame("w150_traverse_close_17190");
    EXPECT_EQ(keysShowing({KEY_0 + 4}), std::vector<int>{17550});
    EXPECT_EQ(program.getData().getCloseKind(), 1);
    EXPECT_FALSE(program.getObservations()->getWithForesight());
    EXPECT_EQ(topId(), 17550);
}

TEST_F(TraverseProgramTest, TheMainMenuAsksBeforeTheLastStationIsMeasuredAgainOrTheProgramEnds)
{
    TraverseApplC& program = startTraverse();
    storeStation("S1", 1000.0, 2000.0);
    storeStation("S2", 1050.0, 2000.0);
    openStep(program, 20);
    expectGoldenFrame("w150_traverse_main_17080");
    // Cancel: nothing changes.
    EXPECT_EQ(keysShowing({KEY_ESC}, {KEY_SOFT2}), std::vector<int>{17180});
    EXPECT_EQ(topId(), 17080);
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 2);
    // Again: the sets restarted, the newest station and its first
    // backsight's orientation deleted, the last station's measuring due.
    program.getData().createObservations(true);
    const FSRecordRefT measured = firstBacksight(0.5);
    ASSERT_EQ(program.getObservations()->record(), 1);
    EXPECT_EQ(keysShowing({KEY_ESC}, {KEY_SOFT3}), (std::vector<int>{17180, 17550}));
    EXPECT_EQ(topId(), 17550);
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 1);
    EXPECT_EQ(count(FS_ITEM_ORIENTATION_RESULT), 0);
    EXPECT_EQ(count(FS_ITEM_ORIENTATION_TARGET), 0);
    FSMeasurementC gone;
    EXPECT_FALSE(gone.load(measured));
    EXPECT_EQ(program.getObservations()->getCurrentSetObject()->getCurrentSlot(), TRA_SLOT_BS_I);
    // The fourth line does nothing; line 2 the next station with new
    // observations.
    openStep(program, 20);
    keysShowing({KEY_0 + 4});
    EXPECT_EQ(topId(), 17080);
    keysShowing({KEY_0 + 2});
    EXPECT_EQ(program.getState(), 8);
    // End: the program ends.
    openStep(program, 20);
    keysShowing({KEY_ESC}, {KEY_SOFT4});
    EXPECT_EQ(traverse(), nullptr);
}

TEST_F(TraverseProgramTest, TheDecisionMenuUndoesRestartsOrQuits)
{
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    const FSRecordRefT first = measure(0.5, 100.0);
    ASSERT_EQ(program.getObservations()->record(), 1);
    openStep(program, 19);
    expectGoldenFrame("w150_traverse_decision_17090");
    // ESC does nothing: a line must be chosen.
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), 17090);
    // Quit, not confirmed: the dialog stays.
    EXPECT_EQ(keysShowing({KEY_0 + 3}, {KEY_SOFT4}), std::vector<int>{17170});
    EXPECT_EQ(topId(), 17090);
    FSMeasurementC m;
    EXPECT_TRUE(m.load(first));
    // Restart: the sets anew, foresight on, variant 0, the next target due.
    program.getObservations()->setWithForesight(false);
    program.getData().setMeasureVariant(1);
    EXPECT_EQ(keysShowing({KEY_0 + 2}), std::vector<int>{17550});
    EXPECT_EQ(topId(), 17550);
    EXPECT_FALSE(m.load(first));
    EXPECT_TRUE(program.getObservations()->getWithForesight());
    EXPECT_EQ(program.getData().getMeasureVariant(), 0);
    // Quit, confirmed: the station's measurements deleted, the program ends;
    // the stations stored before stay.
    storeStation("S1", 1000.0, 2000.0);
    const FSRecordRefT second = measure(0.5, 100.0);
    ASSERT_EQ(program.getObservations()->record(), 1);
    openStep(program, 19);
    keysShowing({KEY_0 + 3}, {KEY_SOFT3});
    EXPECT_EQ(traverse(), nullptr);
    EXPECT_FALSE(m.load(second));
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 1);
}

// The station from its sets: the foresight point from the backsight's
// direction, or from the newest orientation's azimuth; a station that
// cannot be stored keeps its measurements and is measured again.
TEST_F(TraverseProgramTest, ACompletedStationGivesTheForesightPoint)
{
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    TraverseApplC& program = startTraverse();
    // Station (1000, 2000, 100), backsight due north; the angle pi/2, the
    // foresight 100 m (reflector 0.3 below the instrument: +1.2).
    program.getData().setPoint(TraDataT::POINT_BACKSIGHT,
                               TraPointC(traText("N"), 1000.0, 2100.0, 100.0, 1.5, FixStringT(), 0));
    ASSERT_EQ(devSetStatus(319, 2), 0);
    ASSERT_EQ(devSetStatus(320, 1), 0);
    ASSERT_EQ(devSetSysValue(1243, 4.8481e-05, false), 0);
    program.getData().createObservations(true);
    measure(0.0, 80.0);
    program.getObservations()->record();
    measure(PI / 2.0, 100.0, 0.3);
    ASSERT_EQ(program.getObservations()->record(), 0);
    ASSERT_TRUE(program.completeStation());
    const TraPointC& foresight = program.getData().getPoint(TraDataT::POINT_FORESIGHT);
    TraStationResultT stored;
    ASSERT_TRUE(stored.load(true));
    EXPECT_NEAR(foresight.getX(), 1100.0, 1e-6);
    EXPECT_NEAR(foresight.getY(), 2000.0, 1e-6);
    EXPECT_NEAR(stored.foresightHeightDiff, 1.2, 0.001);
    EXPECT_EQ(foresight.getHeight(), 100.0 + stored.foresightHeightDiff);
    EXPECT_NEAR(stored.angle, PI / 2.0, 1e-12);
    EXPECT_EQ(msgbox::narrow(stored.stationPoint.getName()), "ST1");
    EXPECT_EQ(msgbox::narrow(stored.backsightPoint.getName()), "N");
    EXPECT_NEAR(stored.foresightPoint.getX(), 1100.0, 1e-6);

    // Without backsight: the newest orientation's azimuth 0.5, the
    // foresight direction 1.5: the angle 1.0.
    FSOrientationResultC orientation;
    orientation.setJobName("SITE");
    orientation.setAppId(89);
    orientation.setAzimuth(0.5);
    ASSERT_TRUE(orientation.store());
    program.getData().createObservations(false);
    measure(1.5, 100.0);
    ASSERT_EQ(program.getObservations()->record(), 0);
    ASSERT_TRUE(program.completeStation());
    ASSERT_TRUE(stored.load(true));
    EXPECT_NEAR(stored.angle, 1.0, 1e-12);
    // Azimuth 0.5 + angle 1.0 = bearing 1.5 from the station.
    EXPECT_NEAR(stored.foresightPoint.getX(), 1000.0 + 100.0 * std::sin(1.5), 1e-6);
    EXPECT_NEAR(stored.foresightPoint.getY(), 2000.0 + 100.0 * std::cos(1.5), 1e-6);

    // The storage full: the memory box, nothing stored, the measurements
    // kept and the last target's measuring due again; the foresight point
    // the one of the station stored last.
    program.getData().createObservations(false);
    const TraPointC foresightBefore = program.getData().getPoint(TraDataT::POINT_FORESIGHT);
    const FSRecordRefT last = measure(1.2, 100.0);
    program.getData().setMeasureVariant(0);
    openStep(program, 12);
    const int stations = count(FS_ITEM_TRAVERSE_STATION);
    FSStorageC::getInstance()->setMemoryFull(true);
    program.getData().setMeasureVariant(0);
    // The foresight dialog's answer: recorded, the station complete.
    pushKey(KEY_ESC);
    const std::size_t before = m_factory.shown.size();
    CommandC* recorded = new UserDlgCmdC(0, 0);
    recorded->setTarget(top());
    program.filterCommand(recorded);
    delete recorded;
    drainPending();
    const std::vector<int> boxes(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(boxes, (std::vector<int>{6700, 17600}));
    EXPECT_EQ(topId(), 17600);
    EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), stations);
    FSMeasurementC kept;
    EXPECT_TRUE(kept.load(last));
    EXPECT_FALSE(program.getObservations()->isComplete());
    EXPECT_EQ(program.getObservations()->getCurrentSetObject()->getCurrentTarget().getRef().key, last.key);
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getX(), foresightBefore.getX());
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getY(), foresightBefore.getY());
}

TEST_F(TraverseProgramTest, AStopDropsTheFunctionMenuAndAStartShowsTheStepAgain)
{
    TraverseApplC& program = startTraverse();
    openStep(program, 10);
    DialogAdgC* step = top();
    ASSERT_TRUE(program.pushDialog(new FncDlgC(89, 89, 48)));
    ASSERT_EQ(topId(), 4000);
    program.stop();
    EXPECT_EQ(program.getTopDialog(), nullptr);
    EXPECT_EQ(program.getCurrentDialog(), step);
    ASSERT_TRUE(program.start());
    EXPECT_EQ(top(), step);
    draw();
    EXPECT_EQ(topId(), 17070);
}

// The German texts in the traverse's dialogs: each frame readable and
// unclipped.
TEST_F(TraverseProgramTest, TheGermanDialogsShowTheirTextsWhole)
{
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    setText(912, "A");
    TraverseApplC& program = startTraverse();
    expectGoldenFrame("w150_traverse_panel_17000_de");
    struct CaseT
    {
        std::int32_t step;
        const char* golden;
    } cases[] = {{2, "w150_traverse_config_17030_de"},     {3, "w150_traverse_point_17050_kind0_de"},
                 {4, "w150_traverse_point_17050_kind2_de"}, {9, "w150_traverse_point_17050_kind3_de"},
                 {10, "w150_traverse_start_17070_de"},      {19, "w150_traverse_decision_17090_de"},
                 {20, "w150_traverse_main_17080_de"},       {21, "w150_traverse_close_17190_de"}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.golden);
        openStep(program, c.step);
        expectGoldenFrame(c.golden);
    }
}

namespace
{
// The measuring of a station: the backsight R due north of the station ST1
// (1000, 2000, 100), the circle reading 0.5 on it before the orientation.
class TraverseMeasuringTest : public TraverseProgramTest
{
protected:
    static constexpr std::int16_t BACKSIGHT = 17550;
    static constexpr std::int16_t FORESIGHT = 17600;

    // The instrument's circle: what is set is read back.
    class CircleD : public recording::ObservationD
    {
    public:
        using recording::ObservationD::ObservationD;
        short setSysValue(unsigned short id, double value, bool convert, int caller,
                          VALUE_RELATION relation) override
        {
            if (id == 21)
            {
                values[21] = value;
                return 0;
            }
            return recording::ObservationD::setSysValue(id, value, convert, caller, relation);
        }
        short setHzAngle(double value, bool) override
        {
            values[21] = value;
            return 0;
        }
    };

    void SetUp() override
    {
        TraverseProgramTest::SetUp();
        auto circle = std::make_unique<CircleD>(SPLMgrC::getInstance());
        circle->values = m_observation->values;
        m_observation = std::move(circle);
        SPLMgrIC::install(m_observation.get());
    }
    void TearDown() override
    {
        if (m_trigger)
            FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.tra_full");
        TraverseProgramTest::TearDown();
    }
    TraverseApplC& startMeasuring()
    {
        TraverseApplC& program = startTraverse();
        program.getData().setPoint(TraDataT::POINT_BACKSIGHT,
                                   TraPointC(traText("R"), 1000.0, 2100.0, 99.0, 1.6, FixStringT(), 1));
        program.getData().createObservations(true);
        return program;
    }
    // The job "SITE" takes no more rows of the item type.
    void refuse(int itemType)
    {
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        ASSERT_EQ(storage->getDatabase().lookupJob("SITE", 1, alias, jobId), ISDatabaseC::LOOKUP_OK);
        std::string error;
        ASSERT_EQ(storage->getConnection().exec("CREATE TEMP TRIGGER tra_full BEFORE INSERT ON " + alias +
                                                    ".fs_main WHEN NEW.fs_itemtype = " + std::to_string(itemType) +
                                                    " BEGIN SELECT RAISE(FAIL, 'full'); END",
                                                &error),
                  ISConnectionC::RC_OK)
            << error;
        m_trigger = true;
    }
    void allow()
    {
        FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.tra_full");
        m_trigger = false;
    }
    static double temp(unsigned short id)
    {
        char* text = nullptr;
        double display = 0.0;
        double system = -1.0;
        SPL_UNIT unit{};
        char precision = 0;
        devGetTempPoolData(id, text, display, system, unit, precision);
        return system;
    }
    // The events of the pending queue, with a look at the display each
    // time the application asks whether one is there.
    class LookingQueueC : public EventQueueIC
    {
    public:
        LookingQueueC(EventQueueIC& inner, std::function<void()> look) : m_inner(inner), m_look(std::move(look)) {}
        void push(EventC* event) override { m_inner.push(event); }
        bool isEmpty() const override
        {
            m_look();
            return m_inner.isEmpty();
        }
        EventC* pop() override { return m_inner.pop(); }

    private:
        EventQueueIC& m_inner;
        std::function<void()> m_look;
    };
    // Runs `act` and compares the frame of the box `boxId` with the golden
    // frame: the frame as the box first waits for input, drawn over its
    // dialog where the program raised it.
    void expectGoldenBoxShown(const std::string& golden, std::int16_t boxId, const std::function<void()>& act)
    {
        std::vector<std::uint8_t> frame;
        LookingQueueC looking(m_pending, [&] {
            if (frame.empty() && topId() == boxId)
                frame = gfx::frameCodes(m_dc, false, false);
        });
        EventQueueIC::install(&looking);
        act();
        EventQueueIC::install(&m_pending);
        ASSERT_FALSE(frame.empty()) << "box " << boxId << " did not wait for input";
        const std::string diff = gfx::compareGolden(golden, frame, 320, 240);
        EXPECT_TRUE(diff.empty()) << diff;
    }
    bool m_trigger = false;
};
} // namespace

// The first backsight orients the circle on R and stores the station, the
// orientation, its code and the measurement in one transaction (the key's);
// a refused write leaves nothing of it, and recording again orients the
// same way.
TEST_F(TraverseMeasuringTest, TheFirstBacksightOrientsTheStationAndIsStoredWhole)
{
    TraverseApplC& program = startMeasuring();
    openStep(program, 11);
    auto& backsight = topAs<TraMeasureDlgC>();
    EXPECT_EQ(backsight.getId(), BACKSIGHT);
    EXPECT_EQ(msgbox::narrow(backsight.getPointId()), "R");
    EXPECT_EQ(backsight.getReflectorHeight(), 1.6) << "from the point definition";
    EXPECT_TRUE(locked(backsight.getPointField()));
    EXPECT_TRUE(locked(backsight.getHeightField())) << "the first station's backsight";
    // Nothing to type on the page: no focus offers the locked fields.
    EXPECT_FALSE(focused(backsight.getPointField()));
    EXPECT_FALSE(focused(backsight.getHeightField()));
    EXPECT_EQ(value(87), 1.6);
    expectGoldenFrame("w151_traverse_measure_17550");

    // The orientation's target, its result, the measurement refused, and
    // the measurement's refusal ending the key's transaction: nothing of
    // the first backsight stays, the station recorded with it neither (one
    // key, one transaction), the memory box, the dialog stays. The circle,
    // the target id, the azimuth and the circle's face are as they were
    // (the circle reads 0.5, the orientation in force is BS's 0.5 taken in
    // face II).
    ASSERT_EQ(devSetStatus(121, 1), 0);
    const std::vector<recording::RecordingRowT> unrecorded = rows();
    const int before = static_cast<int>(unrecorded.size()) + 1;
    struct RefusedT
    {
        int type;
        const char* raise;
    } refusals[] = {{FS_ITEM_ORIENTATION_TARGET, "FAIL"},
                    {FS_ITEM_ORIENTATION_RESULT, "FAIL"},
                    {FS_ITEM_MEASUREMENT, "FAIL"},
                    {FS_ITEM_MEASUREMENT, "ROLLBACK"}};
    for (const RefusedT& refused : refusals)
    {
        SCOPED_TRACE(std::to_string(refused.type) + " " + refused.raise);
        ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                             "NEW.fs_itemtype = " + std::to_string(refused.type), false,
                                             refused.raise));
        EXPECT_EQ(softkeyShowing(BACKSIGHT + TraMeasureDlgC::KEY_RECORD, {KEY_ESC}), std::vector<int>{6700});
        allowWrites();
        EXPECT_EQ(rows(), unrecorded);
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
        EXPECT_EQ(topId(), BACKSIGHT);
        EXPECT_FALSE(topAs<TraMeasureDlgC>().isRecorded());
        EXPECT_FALSE(program.getObservations()->getCurrentSetObject()->getTarget(TRA_SLOT_BS_I).exists());
        EXPECT_EQ(value(21), 0.5) << "the circle reads as before";
        EXPECT_EQ(value(426), 0.5) << "the orientation in force";
        EXPECT_EQ(text(72), "BS");
        EXPECT_EQ(status(121), 1);
        // The key cleared the temporary entries before; R's coordinates
        // are not left there.
        EXPECT_NE(temp(423), 1000.0);
        EXPECT_NE(temp(424), 2100.0);
        EXPECT_NE(temp(425), 99.0);
    }
    // Every record written, the key's commit refused (a deferred constraint
    // the measurement's row breaks): the circle and the pools are put back
    // by the transaction's rollback.
    {
        ISConnectionC& connection = FSStorageC::getInstance()->getConnection();
        std::string alias;
        int jobId = 0;
        ASSERT_EQ(FSStorageC::getInstance()->getDatabase().lookupJob("SITE", FS_CONTENT_MEASUREMENT, alias, jobId),
                  ISDatabaseC::LOOKUP_OK);
        ASSERT_EQ(connection.exec("PRAGMA foreign_keys=ON;"), ISConnectionC::RC_OK);
        std::string error;
        ASSERT_EQ(connection.exec("CREATE TEMP TABLE tra_parent ( id INTEGER PRIMARY KEY ); "
                                  "CREATE TEMP TABLE tra_child ( p INTEGER REFERENCES tra_parent(id) "
                                  "DEFERRABLE INITIALLY DEFERRED ); "
                                  "CREATE TEMP TRIGGER tra_commit AFTER INSERT ON " +
                                      alias + ".fs_main WHEN NEW.fs_itemtype = 10 "
                                              "BEGIN INSERT INTO tra_child VALUES(1); END;",
                                  &error),
                  ISConnectionC::RC_OK)
            << error;
        EXPECT_EQ(softkeyShowing(BACKSIGHT + TraMeasureDlgC::KEY_RECORD, {KEY_ESC}), std::vector<int>{6700});
        connection.exec("DROP TRIGGER temp.tra_commit; DROP TABLE temp.tra_child; DROP TABLE temp.tra_parent;");
        connection.exec("PRAGMA foreign_keys=OFF;");
        EXPECT_EQ(rows(), unrecorded);
        EXPECT_FALSE(connection.isInTransaction());
        EXPECT_EQ(topId(), BACKSIGHT);
        EXPECT_EQ(value(21), 0.5) << "the circle reads as before";
        EXPECT_EQ(value(426), 0.5);
        EXPECT_EQ(text(72), "BS");
        EXPECT_EQ(status(121), 1);
        EXPECT_NE(temp(423), 1000.0);
    }

    // Recorded: the circle, the pools and the three records. The field
    // shows the circle as the angle stream brings it.
    ASSERT_EQ(devSetSysValue(21, 0.5, false), 0);
    topAs<TraMeasureDlgC>().readMeasuredValues();
    ASSERT_TRUE(pressSoftkey(BACKSIGHT + TraMeasureDlgC::KEY_RECORD));
    draw();
    EXPECT_EQ(value(21), 0.0);
    EXPECT_EQ(value(426), 0.0);
    EXPECT_EQ(status(121), status(122));
    EXPECT_EQ(text(72), "R");
    EXPECT_EQ(temp(423), 1000.0);
    EXPECT_EQ(temp(424), 2100.0);
    EXPECT_EQ(temp(425), 99.0);
    const std::vector<int> stored = types(rows());
    const std::vector<int> added(stored.begin() + before - 1, stored.end());
    EXPECT_EQ(added, (std::vector<int>{FS_ITEM_STATION, FS_ITEM_ORIENTATION_TARGET, FS_ITEM_ORIENTATION_RESULT,
                                       FS_ITEM_MEASUREMENT}));
    FSOrientationResultC orientation;
    ASSERT_TRUE(orientation.load(refOf(rows()[before + 1])));
    EXPECT_NEAR(orientation.getResultValue(), 2.0 * 3.14159265358979 - 0.5, 1e-9) << "the correction";
    FSMeasurementC measurement;
    ASSERT_TRUE(measurement.load(refOf(rows()[before + 2])));
    EXPECT_STREQ(measurement.getPointId(), "R");
    EXPECT_EQ(measurement.getAppSubId(), 6);
    EXPECT_EQ(measurement.getPurpose(), 1);
    EXPECT_EQ(measurement.getSampleCount(), 1);
    EXPECT_EQ(measurement.getHz(), 0.0);
    EXPECT_EQ(measurement.getTargetHeight(), 1.6);
    EXPECT_EQ(measurement.getSlopeDistance(), 25.0);
    // The application took it as the set's backsight and opened the next
    // target.
    EXPECT_TRUE(program.getObservations()->getSet(0)->getTarget(TRA_SLOT_BS_I).exists());
    EXPECT_NE(topId(), 0);
}

// A station of two sets BS-FS-FS-BS after the first: the backsight's
// reflector height asked once, the foresight's id and height typed once and
// kept, each record carrying its purpose and set; the wrong face and a
// missing distance record nothing.
TEST_F(TraverseMeasuringTest, TheTargetsOfAStationAreMeasuredInTheirOrderFacesAndSets)
{
    ASSERT_EQ(devSetStatus(319, 0), 0);
    ASSERT_EQ(devSetStatus(320, 2), 0);
    // The sets checked against 10" (value 1243).
    ASSERT_EQ(devSetStatus(321, 1), 0);
    ASSERT_EQ(devSetSysValue(1243, 4.8481e-05, false), 0);
    storeStation("S0", 900.0, 2000.0);
    TraverseApplC& program = startMeasuring();
    // The circle reads the target in the face given (the backsight north,
    // the foresight east of the station).
    const auto recordShowing = [this](std::int16_t dialog, std::int32_t face,
                                      const std::vector<std::int32_t>& boxKeys = {}, double off = 0.0) {
        EXPECT_EQ(devSetStatus(122, static_cast<short>(face)), 0);
        m_observation->values[21] = (dialog == BACKSIGHT ? 0.0 : PI / 2.0) + (face == 1 ? PI : 0.0) + off;
        return softkeyShowing(static_cast<std::int16_t>(dialog + TraMeasureDlgC::KEY_RECORD), boxKeys);
    };
    // Set 1, face I backsight of a later station: its height is asked.
    openStep(program, 26);
    auto& backsight = topAs<TraMeasureDlgC>();
    ASSERT_EQ(backsight.getId(), BACKSIGHT);
    EXPECT_TRUE(locked(backsight.getPointField()));
    EXPECT_FALSE(locked(backsight.getHeightField()));
    EXPECT_TRUE(focused(backsight.getHeightField())) << "the field to type, not the locked point";
    EXPECT_EQ(msgbox::narrow(backsight.getSetText()), "1/I");
    // The wrong face: the box until the telescope is turned, nothing
    // measured.
    const std::size_t rowsBefore = rows().size();
    m_observation->onRead = [](unsigned short id) {
        if (id == 22)
            devSetStatus(122, 0);
    };
    push(new MeasurementEvtC());
    expectGoldenBoxShown("w151_traverse_box_6540", 6540,
                         [&] { EXPECT_EQ(recordShowing(BACKSIGHT, 1), std::vector<int>{6540}); });
    m_observation->onRead = nullptr;
    EXPECT_EQ(rows().size(), rowsBefore);
    EXPECT_EQ(topId(), BACKSIGHT);
    backsight.setReflectorHeight(1.45);
    EXPECT_EQ(recordShowing(BACKSIGHT, 0), std::vector<int>{FORESIGHT});

    // Set 1, face I foresight: id and height typed, the end softkey offered
    // (a station record is in the job, no face I foresight yet).
    auto& foresight = topAs<TraMeasureDlgC>();
    EXPECT_FALSE(locked(foresight.getPointField()));
    EXPECT_FALSE(locked(foresight.getHeightField()));
    EXPECT_EQ(foresight.getSoftkeys().findEntry(FORESIGHT + TraMeasureDlgC::KEY_END)->state, 0);
    expectGoldenFrame("w151_traverse_measure_17600");
    foresight.getPointId().assignNarrow("F9");
    foresight.setReflectorHeight(1.7);
    // No distance where one is required: the alarm and 17160, nothing
    // stored.
    ASSERT_EQ(devSetStatus(160, 0), 0);
    EXPECT_EQ(recordShowing(FORESIGHT, 0, {KEY_ESC}), std::vector<int>{17160});
    EXPECT_EQ(topId(), FORESIGHT);
    ASSERT_EQ(devSetStatus(160, 1), 0);
    EXPECT_EQ(recordShowing(FORESIGHT, 0), std::vector<int>{FORESIGHT});
    EXPECT_EQ(msgbox::narrow(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getName()), "F9");
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_FORESIGHT).getMarkHeight(), 1.7);
    EXPECT_EQ(program.getData().getPoint(TraDataT::POINT_BACKSIGHT).getMarkHeight(), 1.45);

    // Face II foresight: both locked, taken from the data; no end softkey.
    auto& second = topAs<TraMeasureDlgC>();
    EXPECT_EQ(msgbox::narrow(second.getSetText()), "1/II");
    EXPECT_TRUE(locked(second.getPointField()));
    EXPECT_TRUE(locked(second.getHeightField()));
    EXPECT_EQ(msgbox::narrow(second.getPointId()), "F9");
    EXPECT_EQ(second.getReflectorHeight(), 1.7);
    EXPECT_EQ(second.getSoftkeys().findEntry(FORESIGHT + TraMeasureDlgC::KEY_END)->state, 2);
    EXPECT_EQ(recordShowing(FORESIGHT, 1), std::vector<int>{BACKSIGHT});
    // Face II backsight: the height reused and locked. Its reading 12.3"
    // off makes the faces of the set differ by more than the set
    // tolerance (10"): the box, accepted.
    EXPECT_TRUE(locked(topAs<TraMeasureDlgC>().getHeightField()));
    EXPECT_EQ(topAs<TraMeasureDlgC>().getReflectorHeight(), 1.45);
    expectGoldenBoxShown("w151_traverse_box_17280", 17280, [&] {
        EXPECT_EQ(recordShowing(BACKSIGHT, 1, {KEY_SOFT4}, 12.3 * PI / 180.0 / 3600.0),
                  (std::vector<int>{17280, BACKSIGHT}));
    });
    // Set 2.
    EXPECT_EQ(msgbox::narrow(topAs<TraMeasureDlgC>().getSetText()), "2/I");
    EXPECT_TRUE(locked(topAs<TraMeasureDlgC>().getHeightField()));
    EXPECT_EQ(recordShowing(BACKSIGHT, 0), std::vector<int>{FORESIGHT});
    EXPECT_EQ(recordShowing(FORESIGHT, 0), std::vector<int>{FORESIGHT});

    // The measurements as stored: point, purpose (1011) and set (1012);
    // both entries 0 once recorded.
    struct StoredT
    {
        std::string id;
        int purpose;
        int set;
        int face;
    };
    std::vector<StoredT> stored;
    for (const recording::RecordingRowT& row : rows())
    {
        FSMeasurementC m;
        if (row.type == FS_ITEM_MEASUREMENT && m.load(refOf(row)))
            stored.push_back({m.getPointId(), m.getPurpose(), m.getSampleCount(), m.getFace()});
    }
    const std::vector<StoredT> expected = {{"R", 1, 1, 1}, {"F9", 2, 1, 1}, {"F9", 2, 1, 2},
                                           {"R", 1, 1, 2}, {"R", 1, 2, 1}, {"F9", 2, 2, 1}};
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored[i].id, expected[i].id);
        EXPECT_EQ(stored[i].purpose, expected[i].purpose);
        EXPECT_EQ(stored[i].set, expected[i].set);
        EXPECT_EQ(stored[i].face, expected[i].face);
    }
    EXPECT_EQ(temp(1011), 0.0);
    EXPECT_EQ(temp(1012), 0.0);
}

// The check point measured from the station: its deviations known minus
// measured stored and shown, the box when one exceeds its tolerance; side
// shots one after the other with purpose 4, the running id going on where
// it was once they are done.
TEST_F(TraverseMeasuringTest, ACheckPointIsJudgedAndSideShotsKeepTheNumbering)
{
    // The station oriented, so measurements have coordinates.
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    FSOrientationResultC orientation;
    orientation.setJobName("SITE");
    orientation.setAppId(89);
    // As the pools hold it (value 426, text 72): no orientation is due
    // again when the check point is recorded.
    orientation.setPointId("BS");
    orientation.setAzimuth(0.5);
    orientation.setResultValue(0.0);
    ASSERT_TRUE(orientation.store());
    TraverseApplC& program = startMeasuring();
    // Where the instrument's measurement puts the target: the angles, the
    // distance and the check point's reflector height the dialog records.
    FSMeasurementC measured;
    measured.setJobName("SITE");
    measured.setAppId(89);
    measured.setPointId("P");
    measured.setHz(0.5);
    measured.setV(1.5);
    measured.setSlopeDistance(25.0);
    measured.setHasDistance(true);
    measured.setTargetHeight(1.3);
    ASSERT_TRUE(measured.store());
    const double east = measured.getEasting();
    const double north = measured.getNorthing();
    ASSERT_LT(east, INVALID_DOUBLE);
    TraToleranceT tolerances;
    tolerances.loadFromJob();
    tolerances.setCheckOn(true);
    tolerances.setDistanceTolerance2(0.002);
    tolerances.store();
    program.getData().setPoint(TraDataT::POINT_CHECK,
                               TraPointC(traText("K"), east + 0.003, north, 101.0, 1.3, FixStringT(), 1));
    openStep(program, 15);
    auto& check = topAs<TraMeasPointDlgC>();
    EXPECT_EQ(msgbox::narrow(check.getPointId()), "K");
    EXPECT_TRUE(locked(check.getPointField()));
    EXPECT_FALSE(focused(check.getPointField()));
    EXPECT_EQ(check.getSoftkeys().findEntry(TraMeasPointDlgC::KEY_DONE)->state, 2);
    expectGoldenFrame("w151_traverse_point_17650_check");

    const int beeps = calls("beepAlarm");
    const std::uint64_t from = m_clock.nowMs();
    expectGoldenBoxShown("w151_traverse_box_17245", 17245, [&] {
        entry::ClockPumpC pump(m_clock, 20);
        EXPECT_EQ(softkeyShowing(TraMeasPointDlgC::KEY_RECORD), (std::vector<int>{17230, 17245}));
    });
    EXPECT_GE(m_clock.nowMs() - from, 1000u);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    auto& result = topAs<TraCheckPointResultsDlgC>();
    EXPECT_NEAR(result.getEastingDeviation(), 0.003, 1e-9) << "known minus measured";
    EXPECT_NEAR(result.getNorthingDeviation(), 0.0, 1e-9);
    EXPECT_TRUE(result.isOutOfTolerance());
    expectGoldenFrame("w151_traverse_checkresult_17230");
    FSTraCheckPointResultC stored;
    ASSERT_TRUE(stored.load(refOf(rows().back())));
    EXPECT_STREQ(stored.getText1(), "K");
    EXPECT_NEAR(stored.getValue2(), 0.003, 1e-9);
    FSMeasurementC checkMeasurement;
    ASSERT_TRUE(checkMeasurement.load(findLastMeasurementRef()));
    EXPECT_EQ(checkMeasurement.getPurpose(), 8);
    // ESC does nothing; continue goes to the main menu.
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), TraCheckPointResultsDlgC::DIALOG_ID);
    softkeyShowing(TraCheckPointResultsDlgC::KEY_CONTINUE);
    EXPECT_EQ(topId(), 17080);

    // Side shots: the dialog stays after each, ids from the proposal.
    setText(11, "100");
    setText(1023, "S10");
    openStep(program, 16);
    EXPECT_EQ(msgbox::narrow(topAs<TraMeasPointDlgC>().getPointId()), "S10");
    expectGoldenFrame("w151_traverse_point_17650_sideshots");
    // A monochrome display: the page in the title.
    EXPECT_EQ(msgbox::narrow(topAs<TraMeasPointDlgC>().getTitleText()), "Side shots 1/4");
    keysShowing({KEY_63});
    EXPECT_EQ(msgbox::narrow(topAs<TraMeasPointDlgC>().getTitleText()), "Side shots 2/4");
    keysShowing({KEY_63, KEY_63, KEY_63});
    for (const char* id : {"S10", "S11"})
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(softkeyShowing(TraMeasPointDlgC::KEY_RECORD), std::vector<int>{});
        EXPECT_EQ(topId(), TraMeasPointDlgC::DIALOG_ID);
        FSMeasurementC shot;
        ASSERT_TRUE(shot.load(findLastMeasurementRef()));
        EXPECT_STREQ(shot.getPointId(), id);
        EXPECT_EQ(shot.getPurpose(), 4);
    }
    softkeyShowing(TraMeasPointDlgC::KEY_DONE);
    EXPECT_EQ(topId(), 17080);
    EXPECT_EQ(text(11), "100") << "the running id where it was";
    EXPECT_EQ(text(1023), "S12");
}

namespace
{
// The link traverse worked by hand: A (1000, 1000, 50) with reference R
// (1000, 900), B, end point E (1100, 1100, 52) with reference S (1200,
// 1100); misclosures 10" in angle, east -0.006616 and north +0.003384
// (known minus computed), height +0.004.
void storeLinkTraverse()
{
    constexpr double deg = PI / 180.0;
    struct LegT
    {
        const char* id;
        double angle;
        double bs;
        double fs;
        double bsHeight;
        double fsHeight;
    } legs[] = {
        {"A", 270.0 * deg, INVALID_DOUBLE, 100.010, INVALID_DOUBLE, 1.000},
        {"B", 90.0 * deg + 10.0 * deg / 3600.0, 100.000, 99.990, -1.002, 0.990},
        {"E", 270.0 * deg, 100.000, INVALID_DOUBLE, -1.000, INVALID_DOUBLE},
    };
    for (const LegT& leg : legs)
    {
        TraStationResultT r;
        r.angle = leg.angle;
        r.backsightDistance = leg.bs;
        r.foresightDistance = leg.fs;
        r.backsightHeightDiff = leg.bsHeight;
        r.foresightHeightDiff = leg.fsHeight;
        const bool first = std::string(leg.id) == "A";
        r.stationPoint = TraPointC(traText(leg.id), first ? 1000.0 : INVALID_DOUBLE, first ? 1000.0 : INVALID_DOUBLE,
                                   first ? 50.0 : INVALID_DOUBLE, 1.5, FixStringT(), 0);
        if (first)
            r.backsightPoint = TraPointC(traText("R"), 1000.0, 900.0, INVALID_DOUBLE, 1.5, FixStringT(), 0);
        r.foresightPoint = TraPointC(traText("FS"), INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE, INVALID_DOUBLE,
                                     FixStringT(), 0);
        ASSERT_EQ(r.store(), 1) << leg.id;
    }
    TraCalcStateT& state = getTraverseCalcState();
    state.setPoint(TraPointC(traText("E"), 1100.0, 1100.0, 52.0, INVALID_DOUBLE, FixStringT(), 0), TRA_CALC_END);
    state.setPoint(TraPointC(traText("S"), 1200.0, 1100.0, INVALID_DOUBLE, INVALID_DOUBLE, FixStringT(), 0),
                   TRA_CALC_END_REF);
}

void storeTolerances(bool checkOn)
{
    TraToleranceT tolerances;
    tolerances.loadFromJob();
    tolerances.setCheckOn(checkOn);
    tolerances.setAngleTolerance(5.0 * PI / 180.0 / 3600.0);
    tolerances.setDistanceTolerance1(0.05);
    tolerances.setDistanceTolerance2(0.005);
    tolerances.setDistanceTolerance3(0.05);
    tolerances.setDistanceTolerance4(0.05);
    tolerances.store();
}
} // namespace

// The result of the link traverse with its verdicts, the adjustment's
// choices stored with the result, and the processing that stores the
// adjusted points and ends the program.
TEST_F(TraverseMeasuringTest, TheResultIsJudgedAdjustedAndStored)
{
    storeLinkTraverse();
    storeTolerances(true);
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    {
        // Out of tolerance: the quiet box, gone after its period.
        entry::ClockPumpC pump(m_clock, 20);
        openStep(program, 22);
    }
    auto& result = topAs<TraResultDlgC>();
    EXPECT_EQ(msgbox::narrow(result.getPlanRatioText()), "1/26913.8527");
    EXPECT_EQ(msgbox::narrow(result.getHeightRatioText()), "1/50000.0000");
    EXPECT_NEAR(result.getEastError(), 0.006616, 5e-7) << "computed minus known";
    FixStringT within;
    within.loadText(TraResultDlgC::WITHIN);
    FixStringT exceeded;
    exceeded.loadText(TraResultDlgC::EXCEEDED);
    // Linear, angular, easting, northing, height.
    const FixStringT* verdicts[] = {&within, &exceeded, &exceeded, &within, &within};
    for (int i = 0; i < TraResultDlgC::VERDICTS; ++i)
        EXPECT_EQ(msgbox::narrow(result.getVerdict(i)), msgbox::narrow(*verdicts[i])) << i;
    EXPECT_EQ(result.getSoftkeys().findEntry(TraResultDlgC::KEY_ADJUST)->state, 0);
    EXPECT_EQ(result.getSoftkeys().findEntry(TraResultDlgC::KEY_TOLERANCES)->state, 0);
    expectGoldenFrame("w151_traverse_result_17325");
    keysShowing({KEY_63});
    expectGoldenFrame("w151_traverse_result_17325_errors");
    keysShowing({KEY_63});

    // Adjust: the box with its alarm, then the adjustment's choices.
    EXPECT_EQ(softkeyShowing(TraResultDlgC::KEY_ADJUST, {KEY_SOFT4}), (std::vector<int>{6550, 17350}));
    auto& adjustment = topAs<TraAdjustmentDlgC>();
    EXPECT_EQ(adjustment.getMethodField().getSelectedTextId(), 17027) << "the compass rule";
    EXPECT_EQ(adjustment.getHeightField().getSelectedTextId(), 17029) << "equal per leg";
    // The texts the data manager's viewer shows for the stored codes.
    FixStringT shown;
    shown.loadText(adjustment.getMethodField().getSelectedTextId());
    EXPECT_EQ(msgbox::narrow(shown), "Compass rule");
    shown.loadText(adjustment.getHeightField().getSelectedTextId());
    EXPECT_EQ(msgbox::narrow(shown), "Equal");
    EXPECT_FALSE(locked(adjustment.getMethodField()));
    EXPECT_FALSE(locked(adjustment.getSideShotField())) << "a linked traverse";
    expectGoldenFrame("w151_traverse_adjustment_17350");
    adjustment.getSideShotField().setSelectionAndInitial(1);
    EXPECT_EQ(softkeyShowing(TraAdjustmentDlgC::KEY_CONTINUE), std::vector<int>{17365});
    // Nothing is written before the run: the parameters and the result go
    // with the points, in one transaction.
    EXPECT_FALSE(traFindRecord(FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, true).isValid());
    EXPECT_FALSE(traFindRecord(FS_ITEM_TRAVERSE_RESULT, true).isValid());

    // The processing: 100 ms on the clock, then the records, the points and
    // the end.
    auto& processing = topAs<TraProcAdjustmentDlgC>();
    expectGoldenFrame("w151_traverse_processing_17365");
    ASSERT_TRUE(processing.getTimer().isRunning());
    EXPECT_EQ(processing.getTimer().getPeriod(), TraProcAdjustmentDlgC::PERIOD_MS);
    deliver(new TimerEvtC(processing.getTimer().getId()));
    EXPECT_EQ(traverse(), nullptr) << "the program ended";
    FSTraAdjParametersC parameters;
    ASSERT_TRUE(parameters.load(traFindRecord(FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, true)));
    EXPECT_EQ(parameters.getAdjustmentMethod(), 0);
    EXPECT_EQ(parameters.getHeightDistribution(), 1);
    EXPECT_EQ(parameters.getApplyScale(), 0) << "side shots as measured";
    EXPECT_EQ(parameters.getAppId(), 89);
    EXPECT_TRUE(traFindRecord(FS_ITEM_TRAVERSE_RESULT, true).isValid());
    std::vector<std::string> fixed;
    FSFixedPointIteratorC walk;
    walk.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    ASSERT_TRUE(walk.open("SITE"));
    for (int step = 0; step < walk.getCount(); ++step)
    {
        if (step > 0 && !walk.next())
            break;
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        FSFixedPointC point;
        if (point.load(ref))
            fixed.push_back(point.getPointId());
    }
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "CB"), fixed.end()) << "the adjusted B";
    EXPECT_NE(std::find(fixed.begin(), fixed.end(), "S"), fixed.end()) << "the end reference";
}

// Checking off: no verdict, no box, no tolerances softkey; store without
// adjustment leads to the processing.
TEST_F(TraverseMeasuringTest, WithoutCheckingTheResultIsShownUnjudged)
{
    storeLinkTraverse();
    storeTolerances(false);
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    EXPECT_EQ(boxesOf([&] { openStep(program, 22); }, 0), std::vector<int>{17325});
    auto& result = topAs<TraResultDlgC>();
    for (int i = 0; i < TraResultDlgC::VERDICTS; ++i)
        EXPECT_EQ(msgbox::narrow(result.getVerdict(i)), " ") << i;
    EXPECT_EQ(result.getSoftkeys().findEntry(TraResultDlgC::KEY_TOLERANCES)->state, 2);
    EXPECT_EQ(softkeyShowing(TraResultDlgC::KEY_STORE), std::vector<int>{17365});
    EXPECT_EQ(getTraverseCalcState().getAdjustMethod(), TRA_ADJ_NONE);
}

// An open traverse cannot be adjusted: stored as computed, its points go
// into the job. An unoriented link keeps its method read-only (stored 2).
TEST_F(TraverseMeasuringTest, OpenAndUnorientedTraversesKeepTheirMethod)
{
    storeLinkTraverse();
    storeTolerances(true);
    getTraverseCalcState().reset();
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    {
        entry::ClockPumpC pump(m_clock, 20);
        openStep(program, 22);
    }
    EXPECT_EQ(getTraverseCalcState().getTraverseKind(), TRA_KIND_OPEN);
    EXPECT_EQ(topAs<TraResultDlgC>().getSoftkeys().findEntry(TraResultDlgC::KEY_ADJUST)->state, 2);
    EXPECT_EQ(softkeyShowing(TraResultDlgC::KEY_STORE), std::vector<int>{17365});
    deliver(new TimerEvtC(topAs<TraProcAdjustmentDlgC>().getTimer().getId()));
    EXPECT_EQ(traverse(), nullptr);
    FSFixedPointIteratorC walk;
    ASSERT_TRUE(walk.open("SITE"));
    bool stored = false;
    for (int step = 0; step < walk.getCount(); ++step)
    {
        if (step > 0 && !walk.next())
            break;
        FSRecordRefT ref;
        walk.getCurrentRef(ref);
        FSFixedPointC point;
        stored = stored || (point.load(ref) && std::string(point.getPointId()) == "CB");
    }
    EXPECT_TRUE(stored) << "the unadjusted B";

    TraverseApplC& again = startTraverse();
    getTraverseCalcState().setTraverseKind(TRA_KIND_LINKED_UNORIENTED);
    getTraverseCalcState().getResult().setPlanAdjustable(true);
    openStep(again, 23);
    EXPECT_TRUE(locked(topAs<TraAdjustmentDlgC>().getMethodField()));
    softkeyShowing(TraAdjustmentDlgC::KEY_CONTINUE);
    deliver(new TimerEvtC(topAs<TraProcAdjustmentDlgC>().getTimer().getId()));
    FSTraAdjParametersC parameters;
    ASSERT_TRUE(parameters.load(traFindRecord(FS_ITEM_TRAVERSE_ADJUSTMENT_PARAMETERS, true)));
    EXPECT_EQ(parameters.getAdjustmentMethod(), 2);
}

// The adjustment run is one transaction: the result record the store key
// left due, the reference points and the adjusted points. A point refused
// by the medium leaves none of them: the memory box, the traverse open and
// the result shown again; stored again, the run goes through once.
TEST_F(TraverseMeasuringTest, AnAdjustmentRunRefusedPartWayLeavesTheTraverseOpen)
{
    storeLinkTraverse();
    storeTolerances(true);
    ASSERT_TRUE(recordFixedPoint("OTHER", "SITE", 1.0, 2.0, 3.0, "").isValid());
    getTraverseCalcState().reset();
    TraverseApplC& program = startTraverse();
    program.getData().createObservations(true);
    {
        entry::ClockPumpC pump(m_clock, 20);
        openStep(program, 22);
    }
    const std::size_t fixedBefore = fixedPointsOf().size();
    EXPECT_EQ(softkeyShowing(TraResultDlgC::KEY_STORE), std::vector<int>{17365});
    EXPECT_FALSE(traFindRecord(FS_ITEM_TRAVERSE_RESULT, true).isValid()) << "nothing before the run";
    ASSERT_NO_FATAL_FAILURE(
        refuseWrites("SITE", FS_CONTENT_FIXPOINT, "NEW.fs_itemtype = 18 AND NEW.fs_textid = 'CB'"));
    const std::vector<int> boxes =
        boxesOf([&] { deliver(new TimerEvtC(topAs<TraProcAdjustmentDlgC>().getTimer().getId())); });
    allowWrites();
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), 6700), boxes.end());
    EXPECT_EQ(traverse(), &program) << "not ended as adjusted";
    EXPECT_EQ(topId(), TraResultDlgC::DIALOG_ID) << "back where the store was asked for";
    EXPECT_FALSE(traFindRecord(FS_ITEM_TRAVERSE_RESULT, true).isValid());
    EXPECT_EQ(fixedPointsOf().size(), fixedBefore);
    EXPECT_TRUE(hasOpenTraverse());
    EXPECT_FALSE(inTransaction());

    EXPECT_EQ(softkeyShowing(TraResultDlgC::KEY_STORE), std::vector<int>{17365});
    deliver(new TimerEvtC(topAs<TraProcAdjustmentDlgC>().getTimer().getId()));
    EXPECT_EQ(traverse(), nullptr);
    EXPECT_FALSE(hasOpenTraverse());
    int results = 0;
    for (const recording::RecordingRowT& row : rows())
        results += row.type == FS_ITEM_TRAVERSE_RESULT ? 1 : 0;
    EXPECT_EQ(results, 1);
    const std::vector<FSFixedPointC> fixed = fixedPointsOf();
    EXPECT_EQ(std::count_if(fixed.begin(), fixed.end(),
                            [](const FSFixedPointC& point) { return std::string(point.getPointId()) == "CB"; }),
              1);
}

// The EDM settings opened from the backsight leave the reflector heights
// alone when the target kind changes: the traverse keeps its own.
TEST_F(TraverseMeasuringTest, TheEdmSettingsKeepTheTraversesReflectorHeights)
{
    SettingsServicesC::installIfEmpty();
    TraverseApplC& program = startMeasuring();
    openStep(program, 11);
    ASSERT_EQ(devSetStatus(201, 0), 0);
    ASSERT_EQ(devSetSysValue(420, 0.25, false), 0);
    ASSERT_TRUE(pressSoftkey(BACKSIGHT + TraMeasureDlgC::KEY_EDM));
    auto* settings = dynamic_cast<EdmSetupApplC*>(m_quill->getTopApplication());
    ASSERT_NE(settings, nullptr) << "the EDM settings over the traverse";
    EXPECT_FALSE(settings->getData().getSyncReflectorHeights());
    // Reflectorless, with a reflector height of its own.
    settings->getData().values().edmMode = 7;
    settings->getData().values().reflectorHeight = 0.0;
    settings->getData().apply();
    EXPECT_EQ(value(87), 1.6);
    EXPECT_EQ(value(420), 0.25);
    m_quill->endApplication();
    SettingsServicesC::destroyInstance();
}

// The measuring and closing dialogs in German: texts whole and aligned.
TEST_F(TraverseMeasuringTest, TheGermanMeasuringAndClosingDialogsShowTheirTextsWhole)
{
    m_german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(m_german.empty());
    loadUiResources(m_german.data(), static_cast<std::uint32_t>(m_german.size()));
    storeLinkTraverse();
    storeTolerances(false);
    TraverseApplC& program = startMeasuring();
    program.getData().setPoint(TraDataT::POINT_CHECK,
                               TraPointC(traText("K"), 1010.0, 2020.0, 101.0, 1.3, FixStringT(), 1));
    struct CaseT
    {
        std::int32_t step;
        const char* golden;
        int pages;
    } cases[] = {{11, "w151_traverse_measure_17550_de", 4}, {15, "w151_traverse_point_17650_check_de", 1},
                 {16, "w151_traverse_point_17650_sideshots_de", 1}, {18, "w151_traverse_checkresult_17230_de", 1},
                 {22, "w151_traverse_result_17325_de", 2},          {23, "w151_traverse_adjustment_17350_de", 1}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.golden);
        openStep(program, c.step);
        expectGoldenFrame(c.golden);
        for (int page = 1; page < c.pages; ++page)
        {
            keysShowing({KEY_63});
            expectGoldenFrame((std::string(c.golden) + "_" + std::to_string(page + 1)).c_str());
        }
    }
    openStep(program, 24);
    expectGoldenFrame("w151_traverse_processing_17365_de");
}

// The first backsight's code record: before the measurement with status
// 138 clear (the measurement linked to it), after it with 138 set (the
// stored measurement then updated with the link).
TEST_F(TraverseMeasuringTest, TheFirstBacksightsCodeGoesFirstOrIsLinkedAfter)
{
    for (const short after : {short(0), short(1)})
    {
        SCOPED_TRACE(after);
        ASSERT_EQ(devSetStatus(138, after), 0);
        TraverseApplC& program = startMeasuring();
        openStep(program, 11);
        CodeListManagerC::instance()->setFreeCode("KERB", true);
        const std::size_t before = rows().size();
        ASSERT_TRUE(pressSoftkey(BACKSIGHT + TraMeasureDlgC::KEY_RECORD));
        const std::vector<recording::RecordingRowT> all = rows();
        const std::vector<recording::RecordingRowT> added(all.begin() + static_cast<long>(before), all.end());
        std::vector<int> kinds;
        FSRecordRefT measurementRef;
        FSRecordRefT codeRef;
        for (const recording::RecordingRowT& row : added)
        {
            if (row.type == FS_ITEM_STATION)
                continue;
            kinds.push_back(row.type == FS_ITEM_MEASUREMENT ? 10 : row.type == FS_ITEM_ORIENTATION_TARGET ||
                                                                       row.type == FS_ITEM_ORIENTATION_RESULT
                                                                  ? row.type
                                                                  : 0);
            if (row.type == FS_ITEM_MEASUREMENT)
                measurementRef = refOf(row);
            else if (row.type != FS_ITEM_ORIENTATION_TARGET && row.type != FS_ITEM_ORIENTATION_RESULT)
                codeRef = refOf(row);
        }
        // The orientation, then the code and the measurement in the order
        // status 138 asks.
        ASSERT_GE(kinds.size(), 4u);
        EXPECT_EQ(kinds[0], FS_ITEM_ORIENTATION_TARGET);
        EXPECT_EQ(kinds[1], FS_ITEM_ORIENTATION_RESULT);
        EXPECT_EQ(kinds[2], after == 0 ? 0 : 10) << "the first after the orientation";
        EXPECT_EQ(kinds.back(), after == 0 ? 10 : 0);
        FSMeasurementC measurement;
        ASSERT_TRUE(measurement.load(measurementRef));
        FSRecordRefT linked;
        measurement.getLinkedRef(linked);
        EXPECT_TRUE(linked.isValid()) << "the measurement knows its code";
        EXPECT_EQ(linked.type, codeRef.type);
        CodeListManagerC::destroyInstance();
    }
}


namespace
{
// The traverse's actions that delete records, each refused part-way by the
// medium or, its job file held by another program, unable to read what it
// would delete: the box, the screen where it was, the sets and the job as
// they were; once the medium takes it (the file let go), the same action
// goes through, takes exactly its rows, and measuring again stores no
// second measurement beside the first.
enum class TraDeleteSiteT
{
    REDO_STATION,
    REDO_FROM_JOB,
    BACK_FROM_RESULT,
    NEW_TRAVERSE,
    NEW_TRAVERSE_HELD_AT_ASK,
    RESTART_SETS,
    UNDO_LAST,
    QUIT,
    FIRST_BACKSIGHT_DEFINED,
};

struct TraDeleteCaseT
{
    const char* name;
    TraDeleteSiteT site;
    // Boxes and dialogs shown by the refused action (the screen then stays
    // where it was), and what the action shows once it goes through.
    std::vector<int> refusedShown;
    std::vector<int> doneShown;
    // The item types of the rows the action takes once it goes through, in
    // row order; it adds none.
    std::vector<int> gone;
    // Held by another program: the box up when it takes the file (0: before
    // the first key).
    int holdAt = 0;
};

class TraverseRefusedDeleteTest : public TraverseMeasuringTest, public ::testing::WithParamInterface<TraDeleteCaseT>
{
protected:
    using FileRowsT = std::vector<std::pair<long long, int>>;

    // What the sets hold: the current set, and per set its slot, its
    // complete mark and the four measurements' keys.
    static std::vector<long> heldBy(const TraverseApplC& program)
    {
        std::vector<long> held;
        const TraStationObservationsC* observations = program.getObservations();
        if (observations == nullptr)
            return held;
        held.push_back(observations->getCurrentSetNumber());
        for (int i = 0; i < observations->getSetCount(); ++i)
        {
            const TraObservationSetC* set = observations->getSet(i);
            held.push_back(set->getCurrentSlot());
            held.push_back(set->isComplete() ? 1 : 0);
            for (std::int32_t slot = 0; slot < TraObservationSetC::SLOTS; ++slot)
                held.push_back(set->getTarget(slot).getRef().key);
        }
        return held;
    }
    static int measurementsHeld(const TraverseApplC& program)
    {
        int n = 0;
        const TraStationObservationsC* observations = program.getObservations();
        for (int i = 0; observations != nullptr && i < observations->getSetCount(); ++i)
            for (std::int32_t slot = 0; slot < TraObservationSetC::SLOTS; ++slot)
                n += observations->getSet(i)->getTarget(slot).exists() ? 1 : 0;
        return n;
    }
    // The operator measures a target: the observations take it.
    static FSRecordRefT measured(TraverseApplC& program, double hz)
    {
        const FSRecordRefT ref = measure(hz, 100.0);
        EXPECT_EQ(program.getObservations()->record(), 1);
        return ref;
    }
    // The backsight face I and the foresight face I measured.
    void twoTargets(TraverseApplC& program)
    {
        m_first = measured(program, 0.5);
        m_second = measured(program, 2.0);
    }
    // Deletes of the measurement refused.
    void refuseDeleteOf(const FSRecordRefT& ref)
    {
        int row = -1;
        for (const recording::RecordingRowT& stored : rows())
            if (refOf(stored).key == ref.key)
                row = stored.row;
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_recid = " + std::to_string(row), true));
    }
    // The keys a box takes; the box of a refused action closed with ESC.
    static std::vector<std::int32_t> boxKeys(bool refused, std::vector<std::int32_t> keys)
    {
        if (refused)
            keys.push_back(KEY_ESC);
        return keys;
    }
    // The job's measurement file, as the storage attached it.
    static std::string jobFile()
    {
        std::string alias;
        int jobId = 0;
        FSStorageC* storage = FSStorageC::getInstance();
        EXPECT_EQ(storage->getDatabase().lookupJob("SITE", FS_CONTENT_MEASUREMENT, alias, jobId),
                  ISDatabaseC::LOOKUP_OK);
        ISResultT result;
        for (int rc = storage->getConnection().query("PRAGMA database_list;", nullptr, result);
             rc == ISConnectionC::RC_ROW; rc = result.next())
            if (result.getText(1) != nullptr && alias == result.getText(1) && result.getText(2) != nullptr)
                return result.getText(2);
        return {};
    }
    // The file's rows (id and type) as the sqlite3 program reads them.
    static FileRowsT fileRows(const std::string& file)
    {
        FileRowsT out;
        FILE* pipe = popen(("/usr/bin/sqlite3 -readonly '" + file +
                            "' 'SELECT fs_recid, fs_itemtype FROM fs_main ORDER BY fs_recid;' 2>&1")
                               .c_str(),
                           "r");
        EXPECT_NE(pipe, nullptr);
        char line[128] = {};
        while (pipe != nullptr && fgets(line, sizeof line, pipe) != nullptr)
        {
            long long id = 0;
            int type = 0;
            if (std::sscanf(line, "%lld|%d", &id, &type) == 2)
                out.emplace_back(id, type);
            else
                ADD_FAILURE() << "sqlite3: " << line;
        }
        if (pipe != nullptr)
            EXPECT_EQ(pclose(pipe), 0);
        return out;
    }
    // The types of the rows of before that after lacks, in row order;
    // after holding a row before lacks fails.
    static std::vector<int> goneFrom(const FileRowsT& before, const FileRowsT& after)
    {
        std::vector<int> gone;
        for (const auto& row : before)
            if (std::find(after.begin(), after.end(), row) == after.end())
                gone.push_back(row.second);
        for (const auto& row : after)
            EXPECT_NE(std::find(before.begin(), before.end(), row), before.end())
                << "row " << row.first << " added, type " << row.second;
        return gone;
    }
    // The site made ready in the running program; its action, refused or
    // going through. With refuse the medium refuses the delete part-way.
    std::function<std::vector<int>(bool)> arrange(TraverseApplC& program, TraDeleteSiteT site, bool refuse)
    {
        switch (site)
        {
        case TraDeleteSiteT::REDO_STATION:
            // The station stored, its first backsight stored after its
            // orientation: the orientation's delete, which goes with the
            // first backsight, is refused.
            storeStation("S1", 1000.0, 2000.0);
            storeStation("S2", 1050.0, 2000.0);
            m_first = firstBacksight(0.5);
            EXPECT_EQ(program.getObservations()->record(), 1);
            m_second = measured(program, 2.0);
            openStep(program, 20);
            if (refuse)
                refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                             "OLD.fs_itemtype = " + std::to_string(FS_ITEM_ORIENTATION_RESULT), true);
            return [this](bool refused) { return keysShowing({KEY_ESC}, boxKeys(refused, {KEY_SOFT3})); };
        case TraDeleteSiteT::REDO_FROM_JOB:
        {
            // Station S2's targets stored before its record, and the sets
            // new (on to the next station and back): the redo finds them
            // in the job.
            storeStation("S1", 1000.0, 2000.0);
            m_first = firstBacksight(0.5);
            FSMeasurementC foresight;
            foresight.setJobName("SITE");
            foresight.setAppId(89);
            foresight.setPurpose(2);
            foresight.setPointId("F");
            foresight.setHz(2.0);
            foresight.setV(PI / 2.0);
            EXPECT_TRUE(foresight.store());
            m_second = foresight.getRecordRef();
            storeStation("S2", 1050.0, 2000.0);
            program.getData().createObservations(true);
            openStep(program, 20);
            if (refuse)
                refuseDeleteOf(m_second);
            return [this](bool refused) { return keysShowing({KEY_ESC}, boxKeys(refused, {KEY_SOFT3})); };
        }
        case TraDeleteSiteT::BACK_FROM_RESULT:
            // The station complete on its foresight face I: back from the
            // result deletes the newest station record, then that
            // measurement (refused).
            storeLinkTraverse();
            storeTolerances(false);
            twoTargets(program);
            program.getObservations()->getCurrentSetObject()->setCurrentSlot(TRA_SLOT_FS_I);
            openStep(program, 22);
            EXPECT_EQ(topId(), TraResultDlgC::DIALOG_ID);
            if (refuse)
                refuseDeleteOf(m_second);
            return [this](bool refused) { return keysShowing({KEY_ESC}, boxKeys(refused, {})); };
        case TraDeleteSiteT::NEW_TRAVERSE:
        case TraDeleteSiteT::NEW_TRAVERSE_HELD_AT_ASK:
            // An open traverse, a new one confirmed: its records go
            // together, the last station's delete refused; the reminder
            // asks again and is put off. Held before it is asked, the
            // program cannot tell whether a traverse is open: it says so
            // and is not started.
            storeStation("S1", 1000.0, 2000.0);
            storeStation("S2", 1050.0, 2000.0);
            if (refuse)
                refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                             "OLD.fs_itemtype = " + std::to_string(FS_ITEM_TRAVERSE_STATION) +
                                 " AND OLD.fs_recid = (SELECT MAX(fs_recid) FROM {rows} WHERE fs_itemtype = " +
                                 std::to_string(FS_ITEM_TRAVERSE_STATION) + ")",
                             true);
            return [this, site](bool refused) {
                std::vector<int> boxes;
                if (!refused)
                    EXPECT_EQ(remind(false, {KEY_SOFT4, KEY_SOFT1}, boxes), TraverseApplC::DECISION_NEW);
                else if (site == TraDeleteSiteT::NEW_TRAVERSE_HELD_AT_ASK)
                    EXPECT_EQ(remind(false, {KEY_ESC}, boxes), TraverseApplC::DECISION_LATER) << "not started";
                else
                    EXPECT_EQ(remind(false, {KEY_SOFT4, KEY_SOFT1, KEY_ESC, KEY_SOFT3}, boxes),
                              TraverseApplC::DECISION_LATER)
                        << "no new traverse over the old one";
                return boxes;
            };
        case TraDeleteSiteT::RESTART_SETS:
            twoTargets(program);
            program.getObservations()->setWithForesight(false);
            openStep(program, 19);
            // The first delete goes through, the second is refused.
            if (refuse)
                refuseDeleteOf(m_second);
            return [this](bool refused) { return keysShowing({KEY_0 + 2}, boxKeys(refused, {})); };
        case TraDeleteSiteT::UNDO_LAST:
            twoTargets(program);
            openStep(program, 19);
            if (refuse)
                refuseDeleteOf(m_second);
            return [this](bool refused) { return keysShowing({KEY_0 + 1}, boxKeys(refused, {})); };
        case TraDeleteSiteT::QUIT:
            twoTargets(program);
            openStep(program, 19);
            if (refuse)
                refuseDeleteOf(m_second);
            return [this](bool refused) { return keysShowing({KEY_0 + 3}, boxKeys(refused, {KEY_SOFT3})); };
        case TraDeleteSiteT::FIRST_BACKSIGHT_DEFINED:
            // The backsight of the first station defined again after a
            // first try: that try's measurements go before the first set
            // starts.
            twoTargets(program);
            openStep(program, 4);
            if (refuse)
                refuseDeleteOf(m_second);
            return [this, &program](bool refused) {
                const std::size_t before = m_factory.shown.size();
                if (refused)
                    pushKey(KEY_ESC);
                auto* answer = new UserDlgCmdC(0, TraDefinePointDlgC::ANSWER_DONE);
                answer->setTarget(program.getCurrentDialog());
                CommandC* command = answer;
                program.filterCommand(command);
                delete command;
                draw();
                EXPECT_TRUE(drainPending().empty()) << "box keys left over";
                return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
            };
        }
        return {};
    }
    // The case refused (by the medium, or held by another program), then
    // going through.
    void refusedThenThrough(const TraDeleteCaseT& c, bool held)
    {
        TraverseApplC& program = startMeasuring();
        const std::function<std::vector<int>(bool)> act = arrange(program, c.site, !held);
        ASSERT_TRUE(act);
        ASSERT_FALSE(HasFailure());
        const std::string file = jobFile();
        ASSERT_FALSE(file.empty());
        const FileRowsT fileBefore = fileRows(file);
        const std::vector<recording::RecordingRowT> jobBefore = rows();
        const std::vector<long> heldBefore = heldBy(program);
        const std::int32_t stateBefore = program.getState();
        const int topBefore = topId();

        if (held)
        {
            // Another program takes the file before the key, or while the
            // box holds the question; the waits for it run on the clock.
            std::unique_ptr<LockHolderC> holder;
            const std::string folder = m_root.host("holder");
            std::filesystem::create_directories(folder);
            const auto hold = [&] {
                holder = std::make_unique<LockHolderC>(file, "exclusive", folder);
                ASSERT_TRUE(holder->holds()) << holder->answer();
            };
            if (c.holdAt == 0)
                ASSERT_NO_FATAL_FAILURE(hold());
            LookingQueueC looking(m_pending, [&] {
                if (holder == nullptr && !m_factory.shown.empty() && m_factory.shown.back() == c.holdAt)
                    hold();
            });
            EventQueueIC::install(&looking);
            const std::size_t shownBefore = m_factory.shown.size();
            std::vector<int> shown;
            {
                ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                shown = act(true);
            }
            EventQueueIC::install(&m_pending);
            EXPECT_EQ(shown, c.refusedShown);
            ASSERT_NE(holder, nullptr) << "never held";
            // Box 6745 names the job another program holds.
            for (std::size_t i = shownBefore; i < m_factory.shown.size(); ++i)
                if (m_factory.shown[i] == 6745)
                {
                    std::vector<std::string> lines;
                    for (const std::string& line : m_factory.lines[i])
                        if (line != "" && line != " ")
                            lines.push_back(line);
                    ASSERT_FALSE(lines.empty());
                    EXPECT_EQ(lines.front(), "SITE");
                    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                                           [](const std::string& line) {
                                               return line.find("in use by another program") != std::string::npos;
                                           }),
                              lines.end());
                }
            holder->release();
        }
        else
        {
            EXPECT_EQ(act(true), c.refusedShown);
            allowWrites();
        }
        ASSERT_EQ(traverse(), &program) << "the program goes on";
        EXPECT_EQ(topId(), topBefore) << "the screen stays";
        EXPECT_EQ(program.getState(), stateBefore);
        EXPECT_EQ(fileRows(file), fileBefore) << "the job as it was";
        EXPECT_EQ(rows(), jobBefore);
        EXPECT_EQ(heldBy(program), heldBefore) << "the sets as they were";
        EXPECT_FALSE(inTransaction());

        // The medium takes it: the action goes through, once.
        EXPECT_EQ(act(false), c.doneShown);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(goneFrom(fileBefore, fileRows(file)), c.gone);
        FSMeasurementC gone;
        switch (c.site)
        {
        case TraDeleteSiteT::NEW_TRAVERSE:
        case TraDeleteSiteT::NEW_TRAVERSE_HELD_AT_ASK:
            EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 0);
            return;
        case TraDeleteSiteT::QUIT:
            EXPECT_EQ(traverse(), nullptr);
            EXPECT_EQ(count(FS_ITEM_MEASUREMENT), 0);
            return;
        case TraDeleteSiteT::REDO_STATION:
            EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 1);
            EXPECT_EQ(count(FS_ITEM_ORIENTATION_RESULT), 0);
            EXPECT_EQ(count(FS_ITEM_ORIENTATION_TARGET), 0);
            break;
        case TraDeleteSiteT::BACK_FROM_RESULT:
            EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 2);
            break;
        case TraDeleteSiteT::RESTART_SETS:
            EXPECT_TRUE(program.getObservations()->getWithForesight());
            break;
        default:
            break;
        }
        EXPECT_FALSE(gone.load(m_second));
        EXPECT_EQ(count(FS_ITEM_MEASUREMENT), measurementsHeld(program)) << "every measurement held by a set";
        // Measuring again: the new measurement takes the place of the
        // deleted one, none is left beside it.
        measured(program, 2.5);
        EXPECT_EQ(count(FS_ITEM_MEASUREMENT), measurementsHeld(program));
    }
    FSRecordRefT m_first = FSRecordRefT::empty();
    FSRecordRefT m_second = FSRecordRefT::empty();
};

// The same actions with the job file held by another program (Python's
// sqlite3 in BEGIN EXCLUSIVE): what they would delete cannot be read.
class TraverseHeldDeleteTest : public TraverseRefusedDeleteTest
{};

constexpr int TRA_M = FS_ITEM_MEASUREMENT;
constexpr int TRA_TS = FS_ITEM_TRAVERSE_STATION;
constexpr int TRA_OT = FS_ITEM_ORIENTATION_TARGET;
constexpr int TRA_OR = FS_ITEM_ORIENTATION_RESULT;
} // namespace

TEST_P(TraverseRefusedDeleteTest, ARefusedDeleteSaysSoAndKeepsTheSetsThenGoesThroughOnce)
{
    refusedThenThrough(GetParam(), false);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, TraverseRefusedDeleteTest,
    ::testing::Values(
        TraDeleteCaseT{"RedoStation", TraDeleteSiteT::REDO_STATION, {17180, 6700}, {17180, 17550},
                       {TRA_TS, TRA_OT, TRA_OR, TRA_M, TRA_M}},
        TraDeleteCaseT{"RedoStationFromJob", TraDeleteSiteT::REDO_FROM_JOB, {17180, 6700}, {17180, 17550},
                       {TRA_OT, TRA_OR, TRA_M, TRA_M, TRA_TS}},
        TraDeleteCaseT{"BackFromResult", TraDeleteSiteT::BACK_FROM_RESULT, {6700}, {17600}, {TRA_TS, TRA_M}},
        TraDeleteCaseT{"NewTraverse", TraDeleteSiteT::NEW_TRAVERSE, {17300, 17310, 6700, 17300}, {17300, 17310},
                       {TRA_TS, TRA_TS}},
        TraDeleteCaseT{"RestartSets", TraDeleteSiteT::RESTART_SETS, {6700}, {17550}, {TRA_M, TRA_M}},
        TraDeleteCaseT{"UndoLast", TraDeleteSiteT::UNDO_LAST, {6700}, {17600}, {TRA_M}},
        TraDeleteCaseT{"Quit", TraDeleteSiteT::QUIT, {17170, 6700}, {17170}, {TRA_M, TRA_M}},
        TraDeleteCaseT{"FirstBacksightDefined", TraDeleteSiteT::FIRST_BACKSIGHT_DEFINED, {6700}, {17550},
                       {TRA_M, TRA_M}}),
    [](const ::testing::TestParamInfo<TraDeleteCaseT>& info) { return std::string(info.param.name); });

TEST_P(TraverseHeldDeleteTest, AnActionThatCannotReadWhatItDeletesSaysSoChangesNothingThenActsOnceLetGo)
{
    refusedThenThrough(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, TraverseHeldDeleteTest,
    ::testing::Values(
        TraDeleteCaseT{"RedoStation", TraDeleteSiteT::REDO_STATION, {17180, 6745}, {17180, 17550},
                       {TRA_TS, TRA_OT, TRA_OR, TRA_M, TRA_M}, 17180},
        TraDeleteCaseT{"RedoStationFromJob", TraDeleteSiteT::REDO_FROM_JOB, {17180, 6745}, {17180, 17550},
                       {TRA_OT, TRA_OR, TRA_M, TRA_M, TRA_TS}},
        TraDeleteCaseT{"BackFromResult", TraDeleteSiteT::BACK_FROM_RESULT, {6745}, {17600}, {TRA_TS, TRA_M}},
        TraDeleteCaseT{"NewTraverse", TraDeleteSiteT::NEW_TRAVERSE, {17300, 17310, 6745, 17300}, {17300, 17310},
                       {TRA_TS, TRA_TS}, 17310},
        TraDeleteCaseT{"NewTraverseHeldBeforeAsked", TraDeleteSiteT::NEW_TRAVERSE_HELD_AT_ASK, {6745},
                       {17300, 17310}, {TRA_TS, TRA_TS}},
        TraDeleteCaseT{"RestartSets", TraDeleteSiteT::RESTART_SETS, {6745}, {17550}, {TRA_M, TRA_M}},
        TraDeleteCaseT{"UndoLast", TraDeleteSiteT::UNDO_LAST, {6745}, {17600}, {TRA_M}},
        TraDeleteCaseT{"Quit", TraDeleteSiteT::QUIT, {17170, 6745}, {17170}, {TRA_M, TRA_M}, 17170},
        TraDeleteCaseT{"FirstBacksightDefined", TraDeleteSiteT::FIRST_BACKSIGHT_DEFINED, {6745}, {17550},
                       {TRA_M, TRA_M}}),
    [](const ::testing::TestParamInfo<TraDeleteCaseT>& info) { return std::string(info.param.name); });

// A target measured again while its slot still holds the earlier
// measurement (its delete refused when the operator went back): the new
// measurement and the earlier one's delete are the key's one action. The
// delete refused: the box, nothing stored, the slot holding the earlier
// one; taken: the new one in its place, none beside it.
TEST_F(TraverseMeasuringTest, ATargetMeasuredAgainTakesItsEarlierMeasurementsPlaceInOneAction)
{
    TraverseApplC& program = startMeasuring();
    TraStationObservationsC& observations = *program.getObservations();
    measure(0.0, 100.0);
    ASSERT_EQ(observations.record(), 1);
    const FSRecordRefT earlier = measure(PI / 2.0, 100.0);
    ASSERT_EQ(observations.record(), 1);
    TraObservationSetC& set = *observations.getCurrentSetObject();
    set.setCurrentSlot(TRA_SLOT_FS_I);
    openStep(program, 26);
    ASSERT_EQ(topId(), FORESIGHT);
    auto& dialog = topAs<TraMeasureDlgC>();
    if (!locked(dialog.getPointField()))
        dialog.getPointId().assignNarrow("T1");
    dialog.setReflectorHeight(1.7);
    m_observation->values[21] = PI / 2.0 + 1e-4;
    int row = -1;
    for (const recording::RecordingRowT& stored : rows())
        if (refOf(stored).key == earlier.key)
            row = stored.row;
    ASSERT_NO_FATAL_FAILURE(
        refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_recid = " + std::to_string(row), true));
    const std::vector<recording::RecordingRowT> before = rows();
    const auto record = static_cast<std::int16_t>(FORESIGHT + TraMeasureDlgC::KEY_RECORD);

    EXPECT_EQ(softkeyShowing(record, {KEY_ESC}), std::vector<int>{6700});
    allowWrites();
    EXPECT_FALSE(inTransaction());
    EXPECT_EQ(rows(), before) << "nothing stored, nothing deleted";
    EXPECT_EQ(set.getTarget(TRA_SLOT_FS_I).getRef().key, earlier.key);
    EXPECT_EQ(set.getCurrentSlot(), TRA_SLOT_FS_I);
    EXPECT_EQ(topId(), FORESIGHT);

    EXPECT_EQ(softkeyShowing(record), std::vector<int>{FORESIGHT}) << "the next target due";
    FSMeasurementC gone;
    EXPECT_FALSE(gone.load(earlier));
    // The set's measurements (the orientation's target a job without one
    // gets with a record aside).
    std::vector<FSMeasurementC> targets;
    for (const FSMeasurementC& m : measurements())
        if (m.getAppSubId() != 5)
            targets.push_back(m);
    ASSERT_EQ(targets.size(), 2u) << "the new one in the earlier one's place";
    EXPECT_EQ(set.getTarget(TRA_SLOT_FS_I).getRef().key, targets.back().getRecordRef().key);
    EXPECT_NEAR(targets.back().getHz(), PI / 2.0 + 1e-4, 1e-12);
}

// A check point whose result the medium refuses: nothing of it stored, the
// memory box, the dialog open with the point's id and the measured distance
// (not cleared); recording again stores it under its id, once.
TEST_F(TraverseMeasuringTest, ARefusedCheckPointKeepsItsIdAndDistanceForTheRetry)
{
    ASSERT_TRUE(recordStation(89, 0, false, nullptr));
    FSOrientationResultC orientation;
    orientation.setJobName("SITE");
    orientation.setAppId(89);
    orientation.setPointId("BS");
    orientation.setAzimuth(0.5);
    orientation.setResultValue(0.0);
    ASSERT_TRUE(orientation.store());
    storeTolerances(false);
    TraverseApplC& program = startMeasuring();
    program.getData().setPoint(TraDataT::POINT_CHECK,
                               TraPointC(traText("K"), 1010.0, 2020.0, 101.0, 1.3, FixStringT(), 1));
    openStep(program, 15);
    auto& check = topAs<TraMeasPointDlgC>();
    ASSERT_EQ(msgbox::narrow(check.getPointId()), "K");
    const std::vector<recording::RecordingRowT> before = rows();
    const std::size_t fixedBefore = fixedPointsOf().size();
    const int clears = m_tmc.clears;
    ASSERT_NO_FATAL_FAILURE(refuseWrites("SITE", FS_CONTENT_MEASUREMENT,
                                         "NEW.fs_itemtype = " + std::to_string(FS_ITEM_TRAVERSE_CHECK_POINT_RESULT)));
    EXPECT_EQ(softkeyShowing(TraMeasPointDlgC::KEY_RECORD, {KEY_ESC}), std::vector<int>{6700});
    allowWrites();
    EXPECT_EQ(topId(), TraMeasPointDlgC::DIALOG_ID);
    EXPECT_EQ(msgbox::narrow(check.getPointId()), "K");
    EXPECT_EQ(m_tmc.clears, clears) << "the measured distance kept";
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(fixedPointsOf().size(), fixedBefore);
    EXPECT_FALSE(inTransaction());

    EXPECT_EQ(softkeyShowing(TraMeasPointDlgC::KEY_RECORD), std::vector<int>{TraCheckPointResultsDlgC::DIALOG_ID});
    std::vector<std::string> ids;
    int results = 0;
    for (const recording::RecordingRowT& row : rows())
    {
        FSMeasurementC m;
        if (row.type == FS_ITEM_MEASUREMENT && m.load(refOf(row)))
            ids.push_back(m.getPointId());
        results += row.type == FS_ITEM_TRAVERSE_CHECK_POINT_RESULT ? 1 : 0;
    }
    EXPECT_EQ(ids, std::vector<std::string>{"K"});
    EXPECT_EQ(results, 1);
    EXPECT_EQ(m_tmc.clears, clears + 1) << "cleared once recorded";
}

// A set out of its tolerance, to be measured again whole: the set's four
// measurements go together. A delete refused part-way shows the memory box
// and the question again, the set and the job as they were; accepted then,
// the set stands. Asked again with the medium taking it: all four go and
// the set starts again.
TEST_F(TraverseMeasuringTest, ASetWhoseRestartIsRefusedIsAskedAgainAndKeptWhole)
{
    ASSERT_EQ(devSetStatus(319, 0), 0);
    ASSERT_EQ(devSetStatus(320, 1), 0);
    ASSERT_EQ(devSetStatus(321, 1), 0);
    ASSERT_EQ(devSetSysValue(1243, 4.8481e-05, false), 0);
    const double off = 12.3 * PI / 180.0 / 3600.0;
    for (const bool refused : {true, false})
    {
        SCOPED_TRACE(refused ? "refused" : "taken");
        TraverseApplC& program = startMeasuring();
        TraStationObservationsC& observations = *program.getObservations();
        std::vector<FSRecordRefT> refs;
        for (const double hz : {0.0, PI / 2.0, PI / 2.0 + PI})
        {
            refs.push_back(measure(hz, 100.0));
            ASSERT_EQ(observations.record(), 1);
        }
        refs.push_back(measure(PI + off, 100.0));
        int second = -1;
        for (const recording::RecordingRowT& row : rows())
            if (refOf(row).key == refs[1].key)
                second = row.row;
        const std::vector<recording::RecordingRowT> before = rows();
        if (refused)
            ASSERT_NO_FATAL_FAILURE(
                refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_recid = " + std::to_string(second), true));
        for (const std::int32_t key : refused ? std::vector<std::int32_t>{KEY_SOFT3, KEY_ESC, KEY_SOFT4}
                                              : std::vector<std::int32_t>{KEY_SOFT3})
            pushKey(key);
        const std::size_t shownBefore = m_factory.shown.size();
        const int recorded = observations.record();
        EXPECT_TRUE(drainPending().empty()) << "box keys left over";
        allowWrites();
        const std::vector<int> shown(m_factory.shown.begin() + static_cast<long>(shownBefore), m_factory.shown.end());
        const TraObservationSetC& set = *observations.getSet(0);
        if (refused)
        {
            EXPECT_EQ(shown, (std::vector<int>{17280, 6700, 17280}));
            EXPECT_EQ(recorded, 0) << "accepted: the station measured";
            EXPECT_TRUE(set.isComplete());
            EXPECT_EQ(rows(), before);
            for (std::int32_t slot = 0; slot < TraObservationSetC::SLOTS; ++slot)
                EXPECT_TRUE(set.getTarget(slot).exists()) << slot;
        }
        else
        {
            EXPECT_EQ(shown, std::vector<int>{17280});
            EXPECT_EQ(recorded, 1) << "measured again";
            EXPECT_FALSE(set.isComplete());
            EXPECT_EQ(set.getCurrentSlot(), TRA_SLOT_BS_I);
            FSMeasurementC gone;
            for (const FSRecordRefT& ref : refs)
                EXPECT_FALSE(gone.load(ref));
        }
        EXPECT_FALSE(inTransaction());
        m_quill->endApplication();
    }
}

namespace
{
// Whole stations measured through the dialogs, BS-FS-FS-BS in two sets,
// each target's reading and distance its own, so a station's means change
// when one of its measurements is missing.
class TraverseRedoTest : public TraverseMeasuringTest
{
protected:
    void SetUp() override
    {
        TraverseMeasuringTest::SetUp();
        ASSERT_EQ(devSetStatus(319, 0), 0);
        ASSERT_EQ(devSetStatus(320, 2), 0);
        ASSERT_EQ(devSetStatus(321, 0), 0);
        // A set tolerance: the values above are the configuration.
        ASSERT_EQ(devSetSysValue(1243, 4.8481e-05, false), 0);
    }
    // The next `count` targets due, the foresight named `foresight`.
    void measureTargets(TraverseApplC& program, int count, const char* foresight)
    {
        for (int i = 0; i < count; ++i)
        {
            const TraObservationSetC* set = program.getObservations()->getCurrentSetObject();
            ASSERT_NE(set, nullptr);
            const std::int32_t slot = set->getCurrentSlot();
            const bool backsight = slot == TRA_SLOT_BS_I || slot == TRA_SLOT_BS_II;
            const short face = slot == TRA_SLOT_BS_II || slot == TRA_SLOT_FS_II ? 1 : 0;
            const bool first = slot == TRA_SLOT_BS_I && program.getObservations()->getCurrentSetNumber() == 1;
            ++m_target;
            ASSERT_EQ(devSetStatus(122, face), 0);
            // The first backsight sets the circle to its azimuth; the other
            // targets read around it.
            m_observation->values[21] = m_backsight + (backsight ? 0.0 : 1.5) + face * PI + m_target * 1e-5;
            m_observation->values[31] = 25.0 + m_target * 0.001;
            ASSERT_EQ(topId(), backsight ? BACKSIGHT : FORESIGHT) << "target " << i << " slot " << slot;
            auto& dialog = topAs<TraMeasureDlgC>();
            if (!backsight && !locked(dialog.getPointField()))
            {
                dialog.getPointId().assignNarrow(foresight);
                dialog.setReflectorHeight(1.7);
            }
            softkeyShowing(static_cast<std::int16_t>(dialog.getId() + TraMeasureDlgC::KEY_RECORD));
            if (first)
                m_backsight = m_observation->values[21];
        }
    }
    void measureStation(TraverseApplC& program, const char* foresight)
    {
        ASSERT_NO_FATAL_FAILURE(measureTargets(program, 8, foresight));
        EXPECT_EQ(topId(), 17080) << "the main menu after the station";
    }
    static std::vector<int> typesFrom(const std::vector<recording::RecordingRowT>& all, std::size_t from)
    {
        std::vector<int> tail;
        for (std::size_t i = from; i < all.size(); ++i)
            tail.push_back(all[i].type);
        return tail;
    }
    static std::vector<recording::RecordingRowT> prefix(const std::vector<recording::RecordingRowT>& all,
                                                        std::size_t n)
    {
        return std::vector<recording::RecordingRowT>(all.begin(), all.begin() + static_cast<long>(n));
    }
    int m_target = 0;
    double m_backsight = 0.5;
};
} // namespace

// Two stations measured, the first one measured again (redo), the second
// one's sets restarted part-way and, once measured, measured again (redo):
// after each step the job's rows (id and type) are the earlier stations'
// untouched and the station's own as a plain run writes them: one
// orientation target and result with each station's first backsight, its
// eight measurements and its station record. At the end the job holds what
// a plain run of two stations holds, and each station record agrees with
// the measurements between its orientation and itself.
TEST_F(TraverseRedoTest, ARedoOrARestartTakesTheStationsOwnRecordsAndNoOthers)
{
    TraverseApplC& program = startMeasuring();
    openStep(program, 11);
    const int M = FS_ITEM_MEASUREMENT;
    const std::vector<int> measured = {FS_ITEM_ORIENTATION_TARGET, FS_ITEM_ORIENTATION_RESULT, M, M, M, M, M, M, M,
                                       M, FS_ITEM_TRAVERSE_STATION};
    std::vector<int> withStation = {FS_ITEM_STATION};
    withStation.insert(withStation.end(), measured.begin(), measured.end());
    const std::vector<recording::RecordingRowT> start = rows();

    // The first station A (ST1), then measured again.
    ASSERT_NO_FATAL_FAILURE(measureStation(program, "T1"));
    std::vector<recording::RecordingRowT> now = rows();
    EXPECT_EQ(prefix(now, start.size()), start);
    EXPECT_EQ(typesFrom(now, start.size()), withStation);
    EXPECT_EQ(keysShowing({KEY_ESC}, {KEY_SOFT3}), (std::vector<int>{17180, BACKSIGHT}));
    std::vector<recording::RecordingRowT> expected = prefix(now, start.size() + 1);
    EXPECT_EQ(rows(), expected) << "A's records gone but its set-up";
    ASSERT_NO_FATAL_FAILURE(measureStation(program, "T1"));
    now = rows();
    EXPECT_EQ(prefix(now, expected.size()), expected);
    EXPECT_EQ(typesFrom(now, expected.size()), measured);
    const std::vector<recording::RecordingRowT> stationA = now;

    // The next station T1: three targets, then the sets restarted.
    keysShowing({KEY_0 + 2});
    EXPECT_EQ(topId(), TraDefinePointDlgC::DIALOG_ID);
    softkeyShowing(TraDefinePointDlgC::KEY_CONTINUE);
    EXPECT_EQ(topId(), BACKSIGHT);
    ASSERT_NO_FATAL_FAILURE(measureTargets(program, 3, "T2"));
    now = rows();
    EXPECT_EQ(prefix(now, stationA.size()), stationA);
    EXPECT_EQ(typesFrom(now, stationA.size()), (std::vector<int>{FS_ITEM_STATION, FS_ITEM_ORIENTATION_TARGET,
                                                                 FS_ITEM_ORIENTATION_RESULT, M, M, M}));
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), 17090);
    keysShowing({KEY_0 + 2});
    EXPECT_EQ(topId(), BACKSIGHT);
    expected = prefix(now, stationA.size() + 1);
    EXPECT_EQ(rows(), expected) << "the first backsight's orientation went with it";

    // T1 measured whole, then again: A's records untouched.
    ASSERT_NO_FATAL_FAILURE(measureStation(program, "T2"));
    now = rows();
    EXPECT_EQ(prefix(now, expected.size()), expected);
    EXPECT_EQ(typesFrom(now, expected.size()), measured);
    EXPECT_EQ(keysShowing({KEY_ESC}, {KEY_SOFT3}), (std::vector<int>{17180, BACKSIGHT}));
    EXPECT_EQ(rows(), expected) << "T1's records gone, A's all there";
    ASSERT_NO_FATAL_FAILURE(measureStation(program, "T2"));
    now = rows();
    EXPECT_EQ(prefix(now, expected.size()), expected);
    EXPECT_EQ(typesFrom(now, expected.size()), measured);

    // What a plain run of two stations holds.
    const auto plainRun = [this](int stations) {
        EXPECT_EQ(count(FS_ITEM_STATION), stations);
        EXPECT_EQ(count(FS_ITEM_ORIENTATION_TARGET), 2);
        EXPECT_EQ(count(FS_ITEM_ORIENTATION_RESULT), 2);
        EXPECT_EQ(count(FS_ITEM_MEASUREMENT), 16);
        EXPECT_EQ(count(FS_ITEM_TRAVERSE_STATION), 2);
    };
    plainRun(2);

    // On to the next station and back (the instrument set up on T1 again,
    // its station recorded): the sets are new and hold nothing; the redo
    // finds T1's records in the job, and A's stay.
    keysShowing({KEY_0 + 2});
    EXPECT_EQ(topId(), TraDefinePointDlgC::DIALOG_ID);
    keysShowing({KEY_ESC});
    EXPECT_EQ(topId(), 17080);
    EXPECT_FALSE(program.getObservations()->canStepBack());
    const std::vector<recording::RecordingRowT> back = rows();
    EXPECT_EQ(prefix(back, now.size()), now);
    EXPECT_EQ(typesFrom(back, now.size()), std::vector<int>{FS_ITEM_STATION});
    expected.push_back(back.back());
    EXPECT_EQ(keysShowing({KEY_ESC}, {KEY_SOFT3}), (std::vector<int>{17180, BACKSIGHT}));
    EXPECT_EQ(rows(), expected) << "T1's records gone, A's all there";
    ASSERT_NO_FATAL_FAILURE(measureStation(program, "T2"));
    now = rows();
    EXPECT_EQ(prefix(now, expected.size()), expected);
    EXPECT_EQ(typesFrom(now, expected.size()), measured);
    plainRun(3);

    // Each station record from the measurements the job holds between its
    // orientation target and itself: the angle (foresight minus backsight,
    // each set and face) and the mean horizontal distances.
    struct ObservedT
    {
        int set;
        int face;
        int purpose;
        double hz;
        double distance;
    };
    int stations = 0;
    std::vector<ObservedT> between;
    for (const recording::RecordingRowT& row : rows())
    {
        if (row.type == FS_ITEM_ORIENTATION_TARGET)
            between.clear();
        if (row.type == M)
        {
            FSMeasurementC m;
            ASSERT_TRUE(m.load(refOf(row)));
            between.push_back({m.getSampleCount(), m.getFace(), m.getPurpose(), m.getHz(), m.getHorizontalDistance()});
        }
        if (row.type != FS_ITEM_TRAVERSE_STATION)
            continue;
        SCOPED_TRACE(stations);
        ++stations;
        ASSERT_EQ(between.size(), 8u);
        double angles = 0.0;
        double backsight = 0.0;
        double foresight = 0.0;
        for (int set = 1; set <= 2; ++set)
            for (int face = 1; face <= 2; ++face)
            {
                const ObservedT* bs = nullptr;
                const ObservedT* fs = nullptr;
                for (const ObservedT& m : between)
                    if (m.set == set && m.face == face)
                        (m.purpose == 1 ? bs : fs) = &m;
                ASSERT_NE(bs, nullptr);
                ASSERT_NE(fs, nullptr);
                angles += std::fmod(fs->hz - bs->hz + 4.0 * PI, 2.0 * PI);
                backsight += bs->distance;
                foresight += fs->distance;
            }
        FSTraStationInfoC station;
        ASSERT_TRUE(station.load(refOf(row)));
        EXPECT_NEAR(station.getTraverseAngle(), angles / 4.0, 1e-12);
        EXPECT_NEAR(station.getDistance(true), backsight / 4.0, 1e-12);
        EXPECT_NEAR(station.getDistance(false), foresight / 4.0, 1e-12);
    }
    EXPECT_EQ(stations, 2);
}
