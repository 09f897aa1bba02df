// The free station program over the survey's fixture (real boxes, real job
// files, a main object): its states and dialog values, the target lookup in
// the job, the computation's way to the results or the tolerance dialog,
// the measure dialog's recording rules, the residuals' paging and target
// rules, and the store dialog's timer. The mended faults each have a case:
// the set-up dialog keeps measured targets when the operator comes back to
// it, the store never leaves the instrument set without the records, and a
// refused repeated observation leaves the target as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "../FreeStationScene.h"
#include "GraphicsTestSupport.h"
#include "SurveyFixture.h"
#include "app/adgets/MsgBoxAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/framework/TimerEvtC.h"
#include "app/menus/InitDlgC.h"
#include "app/menus/UserKeyFunctionsC.h"
#include "app/programs/station/FreeStationApplC.h"
#include "app/programs/station/FstHzMismatchMsgBoxC.h"
#include "app/programs/station/FstMeasureDlgC.h"
#include "app/programs/station/FstResidualsDlgC.h"
#include "app/programs/station/FstSetupDlgC.h"
#include "app/programs/station/FstStoreDlgC.h"
#include "app/programs/station/MeasCtrlC.h"
#include "app/programs/station/MeasMdlC.h"
#include "app/storage/FSFixedPointC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSStationC.h"

namespace
{
using namespace survey;

constexpr double FSPROG_PI = std::numbers::pi;

class FreeStationProgram : public SurveyFixture
{
protected:
    void SetUp() override
    {
        SurveyFixture::SetUp();
        makeJob("SITE");
        ASSERT_EQ(devSetSysValue(87, 1.5, false), 0);
        ASSERT_EQ(devSetStatus(225, 0), 0);
        ASSERT_EQ(devSetStatus(76, 0), 0);
        ASSERT_EQ(devSetStatus(174, 0), 0);
        getMeasMdl().reset();
    }
    FreeStationApplC& startStation()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        // The main object's own application underneath, as the main menu is.
        EXPECT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new FreeStationApplC();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        m_appl = appl;
        return *appl;
    }
    DialogAdgC* top() const { return m_appl != nullptr ? m_appl->getTopDialog() : nullptr; }
    int topId() const { return top() != nullptr ? top()->getId() : -1; }
    bool running() const { return m_quill->getTopApplication() == m_appl; }
    FreeStationDataT& data() { return m_appl->getData(); }
    // A dialog value of the dialog on top, as its softkeys leave it.
    void send(std::int32_t value)
    {
        auto* command = new UserDlgCmdC(static_cast<std::uint16_t>(topId()), value);
        command->setTarget(top());
        CommandC* pass = command;
        m_appl->filterCommand(pass);
        if (pass != nullptr)
        {
            if (ApplCmdC* appl = toApplCmd(pass))
                appl->setExecutor(m_quill.get());
            pass->execute();
            delete pass;
        }
    }
    static void fixedPoint(const char* id, double e, double n, double h)
    {
        FSFixedPointC f;
        f.setJobName("SITE");
        f.setPointId(id);
        f.setEasting(e);
        f.setNorthing(n);
        f.setHeight(h);
        ASSERT_TRUE(f.store()) << id;
    }
    // Four targets measured in both faces around the scene's station.
    void measureFour()
    {
        const char* ids[] = {"A", "B", "C", "D"};
        const double at[][3] = {{1100, 2050, 101}, {950, 2120, 99}, {900, 1900, 102}, {1080, 1880, 100}};
        for (int i = 0; i < 4; ++i)
        {
            m_scene.observe(data(), i, ids[i], at[i][0], at[i][1], at[i][2], 1, true);
            m_scene.observe(data(), i, ids[i], at[i][0], at[i][1], at[i][2], 2, true);
        }
        data().solution.stationId.assignNarrow("FS1");
        data().solution.instrumentHeight = m_scene.instrumentHeight;
    }
    // Past the panel and the set-up into the measure state of a new target.
    void toMeasure(const char* id, double e, double n, double h)
    {
        m_appl->switchState(FreeStationApplC::STATE_TARGET);
        data().jobName.assignNarrow("SITE");
        data().solution.stationId.assignNarrow("FS1");
        data().enteredId.assignNarrow(id);
        data().enteredEasting = e;
        data().enteredNorthing = n;
        data().enteredHeight = h;
        CommandC* none = nullptr;
        m_appl->acceptTargetPoint(none);
        delete none;
        ASSERT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);
    }
    FstMeasureDlgC& measureDialog() { return *dynamic_cast<FstMeasureDlgC*>(top()); }
    void model(double hz, double v, double sd)
    {
        MeasMdlC& m = getMeasMdl();
        m.m_hzLive = hz;
        m.m_vLive = v;
        m.m_slopeDistanceMeasured = sd;
        m.m_reflectorHeight = 1.5;
    }

    stationtest::FreeStationSceneT m_scene;
    FreeStationApplC* m_appl = nullptr;
};

TEST_F(FreeStationProgram, FirstStartShowsThePanelAndEscapeFollowsTheResultsChangedFlag)
{
    startStation();
    EXPECT_EQ(topId(), InitDlgC::LAYOUT_STATION);
    EXPECT_EQ(m_appl->getState(), FreeStationApplC::STATE_INIT);

    // Continue: the set-up dialog with the instrument's station.
    ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
    ASSERT_EQ(topId(), FstSetupDlgC::DIALOG_ID);
    EXPECT_EQ(msgbox::narrow(data().solution.stationId), text(912));

    // Nothing measured: escape goes back at once, without a box.
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{InitDlgC::LAYOUT_STATION});
    EXPECT_EQ(topId(), InitDlgC::LAYOUT_STATION);

    // Something to lose: the exit box; only its first answer leaves.
    ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
    data().resultsChanged = 1;
    EXPECT_EQ(boxesOf([&] { deliverKey(KEY_ESC); }), std::vector<int>{3890});
    EXPECT_EQ(topId(), FstSetupDlgC::DIALOG_ID);
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), InitDlgC::LAYOUT_STATION);

    // In the panel a confirmed escape ends the program.
    data().resultsChanged = 0;
    deliverKey(KEY_ESC);
    EXPECT_FALSE(running());
}

TEST_F(FreeStationProgram, TheSetupDialogKeepsMeasuredTargetsWhenTheOperatorComesBack)
{
    startStation();
    ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
    measureFour();
    data().targetCount = 4;
    data().resultsChanged = 1;

    // Targets, then back from the target dialog: the set-up dialog is
    // built anew but the four measured targets stay.
    send(10);
    ASSERT_EQ(topId(), 3600);
    send(4);
    ASSERT_EQ(topId(), FstSetupDlgC::DIALOG_ID);
    EXPECT_EQ(data().targetCount, 4);
    EXPECT_EQ(data().targetSet.countObservations(), 8);

    // The function menu opened and closed over it changes nothing either.
    deliverKey(KEY_SYSTEM);
    EXPECT_EQ(topId(), 4000);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), FstSetupDlgC::DIALOG_ID);
    EXPECT_EQ(data().targetSet.countObservations(), 8);
    send(10);
    EXPECT_EQ(data().targetSet.countObservations(), 8);

    // A confirmed exit gives them up: the next run starts empty.
    send(4);
    ASSERT_EQ(topId(), FstSetupDlgC::DIALOG_ID);
    pushKey(KEY_SOFT1);
    deliverKey(KEY_ESC);
    ASSERT_EQ(topId(), InitDlgC::LAYOUT_STATION);
    ASSERT_TRUE(pressSoftkey(InitDlgC::START_SOFTKEY));
    EXPECT_EQ(data().targetCount, 0);
    EXPECT_EQ(data().targetSet.countObservations(), 0);
}

TEST_F(FreeStationProgram, EnteredTargetsAreFoundInTheSetOrInTheJob)
{
    startStation();
    measureFour();
    data().targetCount = 4;
    fixedPoint("K1", 1010.0, 2100.0, 100.5);
    fixedPoint("K2", 1011.0, 2101.0, 100.5);
    fixedPoint("K2", 1012.0, 2102.0, 100.5);
    // A point the job holds as a station record, not as a fixed point.
    FSStationC station;
    station.setJobName("SITE");
    station.setPointId("S1");
    station.setEasting(1020.0);
    station.setNorthing(2110.0);
    station.setHeight(100.0);
    ASSERT_TRUE(station.store());

    struct RowT
    {
        const char* id;
        bool withCoordinates;
        int target;          // current target after it, -1: none taken
        std::vector<int> boxes;
        bool search;
    };
    const RowT rows[] = {
        {"B", true, 1, {FstMeasureDlgC::DIALOG_ID}, false},   // a listed target: selected
        {"NONE", false, -1, {6755}, true},                     // nowhere: search, flag 0
        {"K2", false, -1, {3650, 6755}, true},                 // twice: box, search, flag 1
        {"", true, -1, {3900}, false},                         // empty id
        {"S1", false, 4, {FstMeasureDlgC::DIALOG_ID}, false}, // once in the job's records: taken
        {"K1", false, 4, {FstMeasureDlgC::DIALOG_ID}, false}, // once in the job: taken
    };
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(row.id);
        m_appl->switchState(FreeStationApplC::STATE_TARGET);
        data().pointSearchPending = 0;
        data().enteredId.assignNarrow(row.id);
        const TargetMeasT& listed = data().targets[1];
        data().enteredEasting = row.withCoordinates ? listed.point.getEast() : INVALID_DOUBLE;
        data().enteredNorthing = row.withCoordinates ? listed.point.getNorth() : INVALID_DOUBLE;
        data().enteredHeight = row.withCoordinates ? listed.point.getHeight() : INVALID_DOUBLE;
        CommandC* command = nullptr;
        EXPECT_EQ(boxesOf([&] { m_appl->acceptTargetPoint(command); }), row.boxes);
        EXPECT_EQ(data().pointSearchPending != 0, row.search);
        // Without a point search built in, the search says it is not available
        // (6755) and leaves a no-op.
        EXPECT_EQ(command != nullptr, row.search);
        delete command;
        if (row.target >= 0)
        {
            EXPECT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);
            EXPECT_EQ(data().currentTarget, row.target);
            EXPECT_STREQ(data().targets[row.target].point.getPointId(), row.id);
        }
        else
        {
            EXPECT_EQ(topId(), 3600);
        }
    }
    EXPECT_EQ(data().targets[4].point.getEast(), 1010.0);
    EXPECT_EQ(data().newTarget, 1);
    EXPECT_EQ(data().targetRecordPending, 1);

    // With five targets a sixth is refused and the measure dialog opens.
    data().targetCount = 5;
    m_appl->switchState(FreeStationApplC::STATE_TARGET);
    data().enteredId.assignNarrow("NEW");
    data().enteredEasting = 1.0;
    data().enteredNorthing = 2.0;
    data().enteredHeight = 3.0;
    CommandC* none = nullptr;
    EXPECT_EQ(boxesOf([&] { m_appl->acceptTargetPoint(none); }), (std::vector<int>{3910, FstMeasureDlgC::DIALOG_ID}));
    delete none;
    EXPECT_STRNE(data().targets[4].point.getPointId(), "NEW");
}

TEST_F(FreeStationProgram, ASearchResultWithTheStationsIdIsNotTaken)
{
    startStation();
    fixedPoint("FS1", 1000.0, 2000.0, 100.0);
    fixedPoint("K5", 1030.0, 2040.0, 100.0);
    data().solution.stationId.assignNarrow("FS1");
    data().jobName.assignNarrow("SITE");
    m_appl->switchState(FreeStationApplC::STATE_TARGET);
    struct RowT
    {
        const char* id;
        std::vector<int> boxes;
        int dialog;
    };
    // The point search found the point (as the search application leaves
    // the lookup); the program takes it when it is started again.
    const RowT rows[] = {{"FS1", {3600, 5155}, 3600}, {"K5", {3600, 3760}, 3760}};
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(data().pointLookup.searchById(wide(row.id), 3));
        data().pointSearchPending = 1;
        m_appl->stop();
        EXPECT_EQ(boxesOf([&] { EXPECT_TRUE(m_appl->start()); }), row.boxes);
        EXPECT_EQ(topId(), row.dialog);
        EXPECT_EQ(data().pointSearchPending, 0);
    }
    EXPECT_STREQ(data().targets[data().currentTarget].point.getPointId(), "K5");
}

TEST_F(FreeStationProgram, TheComputationLeadsToResultsOrToTheToleranceDialog)
{
    startStation();
    // One target with direction and distance: two observations.
    m_scene.observe(data(), 0, "A", 1100, 2050, 101, 1, true);
    data().targetCount = 1;
    data().solution.stationId.assignNarrow("FS1");
    data().solution.instrumentHeight = m_scene.instrumentHeight;
    m_appl->switchState(FreeStationApplC::STATE_MEASURE);
    CommandC* command = nullptr;
    EXPECT_EQ(boxesOf([&] { EXPECT_EQ(m_appl->computeStation(command), 0); }), std::vector<int>{3980});
    EXPECT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);

    measureFour();
    data().targetCount = 4;
    struct RowT
    {
        short check;
        double factor; // tolerance = factor x standard deviation; 0: no tolerance set
        int dialog;
    };
    const RowT rows[] = {{0, 0.0, 3800}, {1, 1.0, 3800}, {1, 0.5, 3520}};
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(row.factor);
        ASSERT_EQ(devSetStatus(225, row.check), 0);
        m_appl->switchState(FreeStationApplC::STATE_MEASURE);
        ASSERT_EQ(m_appl->computeStation(command), 1);
        const StationSolutionT& s = data().solution;
        EXPECT_NEAR(s.easting, m_scene.easting, 1e-5);
        if (row.check == 1)
        {
            // A deviation equal to its limit is within it.
            ASSERT_EQ(devSetSysValue(430, row.factor * s.sdEasting, false), 0);
            ASSERT_EQ(devSetSysValue(431, std::max(s.sdNorthing, 1.0), false), 0);
            ASSERT_EQ(devSetSysValue(432, std::max(s.sdHeight, 1.0), false), 0);
            ASSERT_EQ(devSetSysValue(433, std::max(s.sdOrientation, 1.0), false), 0);
            m_appl->switchState(FreeStationApplC::STATE_MEASURE);
            ASSERT_EQ(m_appl->computeStation(command), 1);
        }
        EXPECT_EQ(topId(), row.dialog);
    }
    // Recomputing from the residuals ends in the deviations whatever the tolerance.
    m_appl->switchState(FreeStationApplC::STATE_RESIDUALS);
    send(1);
    EXPECT_EQ(topId(), 3620);
    EXPECT_EQ(command, nullptr);
}

TEST_F(FreeStationProgram, TheMeasureDialogCountsFacesAndRefusesRepeatedFacesThatDisagree)
{
    startStation();
    measureFour();
    data().targetCount = 2;
    // Two more targets with directions only, so the set starts at four
    // observations: A and B with distances in both faces, C and D empty.
    for (int i = 2; i < 4; ++i)
    {
        data().targets[i].faceOne.setMeasured(false);
        data().targets[i].faceTwo.setMeasured(false);
    }
    toMeasure("C", 900, 1900, 102);
    FstMeasureDlgC& dialog = measureDialog();
    const SoftkeysAdgC::EntryT* compute = dialog.getSoftkeys().findEntry(FstMeasureDlgC::SOFTKEY_COMPUTE);
    ASSERT_NE(compute, nullptr);
    EXPECT_EQ(msgbox::narrow(dialog.getCounterText()), "3/    ");

    // Face I of C with no distance; V of exactly pi goes to face II.
    model(2.0, FSPROG_PI / 2.0, INVALID_DOUBLE);
    ASSERT_TRUE(dialog.acceptObservation());
    EXPECT_EQ(data().targetCount, 3);
    model(2.0 + FSPROG_PI, FSPROG_PI, INVALID_DOUBLE);
    EXPECT_EQ(boxesOf([&] { EXPECT_FALSE(dialog.acceptObservation()); }), std::vector<int>{3950});
    EXPECT_FALSE(data().targets[2].faceTwo.isMeasured());
    model(2.0 + FSPROG_PI, 1.5 * FSPROG_PI, INVALID_DOUBLE);
    // No distance in either face: no distance box, accepted.
    EXPECT_EQ(boxesOf([&] { EXPECT_TRUE(dialog.acceptObservation()); }), std::vector<int>{});
    EXPECT_EQ(msgbox::narrow(dialog.getCounterText()), "3/I II");
    const MeasValuesT good = data().targets[2].faceTwo;

    // A repeated face II 0.0158 rad off in Hz: the box, and the target keeps
    // its earlier face and the count stays.
    model(2.0 + FSPROG_PI + 0.0158, 1.5 * FSPROG_PI, INVALID_DOUBLE);
    EXPECT_EQ(boxesOf([&] { EXPECT_FALSE(dialog.acceptObservation()); }), std::vector<int>{3940});
    EXPECT_DOUBLE_EQ(data().targets[2].faceTwo.hz, good.hz);
    EXPECT_EQ(data().targetCount, 3);
    EXPECT_FALSE(isValidDouble(getMeasMdl().m_slopeDistanceMeasured));

    // Compute: offered with more than two observations only.
    for (int i = 0; i < 2; ++i)
    {
        data().targets[i].faceOne.slopeDistance = INVALID_DOUBLE;
        data().targets[i].faceTwo.slopeDistance = INVALID_DOUBLE;
    }
    data().targets[2].faceOne.setMeasured(false);
    data().targets[2].faceTwo.setMeasured(false);
    ASSERT_EQ(data().targetSet.countObservations(), 2);
    dialog.activate();
    EXPECT_EQ(compute->state, 2);
    data().targets[0].faceOne.slopeDistance = 120.0;
    dialog.activate();
    EXPECT_EQ(compute->state, 0);
}

TEST_F(FreeStationProgram, RecordingToTheSerialInterfaceOrWithTheCompensatorOutWritesNothing)
{
    startStation();
    toMeasure("K9", 1010.0, 2100.0, 100.5);
    FstMeasureDlgC& dialog = measureDialog();
    const std::size_t before = rows().size();

    // Records to the serial interface: nothing in the job, the target
    // record still pending.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    model(1.0, 1.5, 30.0);
    ASSERT_TRUE(dialog.acceptObservation());
    boxesOf([&] { dialog.writeMeasurementRecord(); });
    EXPECT_EQ(rows().size(), before);
    EXPECT_EQ(data().targetRecordPending, 1);

    // Remeasure mode and the compensator out of range: nothing recorded, the mode stays.
    ASSERT_EQ(devSetStatus(76, 0), 0);
    ASSERT_EQ(devSetStatus(174, 2), 0);
    data().remeasure = 1;
    CommandC* command = nullptr;
    boxesOf([&] { EXPECT_FALSE(dialog.measureAndRecord(command)); });
    delete command;
    EXPECT_EQ(rows().size(), before);
    EXPECT_EQ(data().remeasure, 1);

    // Recorded into the job: the target's point record, then its measurement.
    ASSERT_EQ(devSetStatus(174, 0), 0);
    ASSERT_TRUE(dialog.writeMeasurementRecord());
    EXPECT_EQ(data().targetRecordPending, 0);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_EQ(after.back().type, 10);
    const std::vector<FSMeasurementC> ms = measurements();
    ASSERT_FALSE(ms.empty());
    EXPECT_STREQ(ms.back().getPointId(), "K9");
    EXPECT_EQ(ms.back().getAppId(), 105);
}

// An observation counts for the computation only once the job holds its
// records: the target's point or its measurement refused by the medium
// shows the memory box, stores neither and takes the observation back (the
// target still unmeasured, its record still due); recorded again once the
// medium takes it.
TEST_F(FreeStationProgram, AnObservationTheJobRefusesIsTakenBackAndSaidSo)
{
    startStation();
    toMeasure("K9", 1010.0, 2100.0, 100.5);
    FstMeasureDlgC& dialog = measureDialog();
    const std::int16_t target = data().currentTarget;
    const std::uint16_t targets = data().targetCount;
    for (int refused : {FS_ITEM_FREE_STATION_TARGET, FS_ITEM_MEASUREMENT})
    {
        SCOPED_TRACE(refused);
        const std::vector<RecordingRowT> before = rows();
        model(1.0, 1.5, 30.0);
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(refused)));
        std::vector<int> boxes;
        boxes = boxesOf([&] { EXPECT_FALSE(dialog.acceptAndRecord()); });
        allowWrites();
        EXPECT_EQ(boxes, std::vector<int>{6700});
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(data().targetRecordPending, 1);
        EXPECT_EQ(data().currentTarget, target);
        EXPECT_EQ(data().targetCount, targets);
        EXPECT_FALSE(data().targets[target].faceOne.isMeasured());
    }
    model(1.0, 1.5, 30.0);
    EXPECT_TRUE(boxesOf([&] { EXPECT_TRUE(dialog.acceptAndRecord()); }).empty());
    EXPECT_EQ(data().targetRecordPending, 0);
    EXPECT_TRUE(data().targets[target].faceOne.isMeasured());
    EXPECT_STREQ(measurements().back().getPointId(), "K9");
}

TEST_F(FreeStationProgram, UserKeysRefuseTheOffsetAndSwapTheEdmTargetAtOnce)
{
    UserKeyFunctionsC::installIfEmpty();
    startStation();
    toMeasure("K9", 1010.0, 2100.0, 100.5);

    // Quick function 5 (offset) only beeps.
    ASSERT_EQ(devSetStatus(204, 5), 0);
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_USER1);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);

    // Quick function 0 runs the EDM target toggle (the menus' own, tested
    // there) and the model reads the states again at once.
    ASSERT_EQ(devSetStatus(204, 0), 0);
    getMeasMdl().m_edmType = -7;
    boxesOf([&] { deliverKey(KEY_USER1); });
    EXPECT_EQ(getMeasMdl().m_edmType, status(161));
    EXPECT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);
    UserKeyFunctionsC::destroyInstance();
}

TEST_F(FreeStationProgram, ResidualsPageDeleteAndDisableByTheObservationsLeft)
{
    startStation();
    measureFour();
    data().targetCount = 4;
    ASSERT_TRUE(computePlanPosition(data()));
    data().currentTarget = 3;
    m_appl->switchState(FreeStationApplC::STATE_RESIDUALS);
    auto* dialog = dynamic_cast<FstResidualsDlgC*>(top());
    ASSERT_NE(dialog, nullptr);

    // Right on the last shows the first; left on the first the last.
    dialog->stepTarget(1);
    EXPECT_EQ(data().currentTarget, 0);
    dialog->stepTarget(-1);
    EXPECT_EQ(data().currentTarget, 3);

    // Disabling by the enabled observations left: with eight, any target.
    const SoftkeysAdgC::EntryT* disable = dialog->getSoftkeys().findEntry(FstResidualsDlgC::SOFTKEY_DISABLE);
    ASSERT_NE(disable, nullptr);
    EXPECT_EQ(disable->state, 0);
    // Four enabled observations: a target with a distance cannot go, one without can.
    data().targets[0].disabled = 1;
    data().targets[1].disabled = 1;
    data().targets[3].faceOne.slopeDistance = INVALID_DOUBLE;
    data().targets[3].faceTwo.slopeDistance = INVALID_DOUBLE;
    EXPECT_EQ(data().targetSet.countEnabledObservations(), 3);
    data().targets[0].disabled = 0;
    data().targets[0].faceOne.slopeDistance = INVALID_DOUBLE;
    data().targets[0].faceTwo.slopeDistance = INVALID_DOUBLE;
    EXPECT_EQ(data().targetSet.countEnabledObservations(), 4);
    dialog->showTarget(2);
    dialog->updateSoftkeys();
    EXPECT_EQ(disable->state, 2);
    dialog->showTarget(3);
    dialog->updateSoftkeys();
    EXPECT_EQ(disable->state, 0);
    EXPECT_EQ(disable->option, FstResidualsDlgC::LABEL_DISABLE);

    // A disabled target: its distance residuals in edit state 2, label 3908.
    dialog->showTarget(1);
    dialog->updateSoftkeys();
    EXPECT_EQ(disable->option, FstResidualsDlgC::LABEL_ENABLE);
    EXPECT_EQ(dialog->getDistanceField(0)->getEditState(), 2);
    data().targets[1].disabled = 0;

    // Deleting the last target moves the index one place back.
    dialog->showTarget(3);
    pushKey(KEY_SOFT1);
    ASSERT_TRUE(pressSoftkey(FstResidualsDlgC::SOFTKEY_DELETE));
    EXPECT_EQ(data().targetCount, 3);
    EXPECT_EQ(data().currentTarget, 2);
    EXPECT_STREQ(data().targets[3].point.getPointId(), "");
}

TEST_F(FreeStationProgram, TheStoreTimerSetsTheInstrumentAndStoresInOrderThenTheProgramEnds)
{
    startStation();
    measureFour();
    data().targetCount = 4;
    ASSERT_TRUE(computePlanPosition(data()));
    ASSERT_TRUE(selectOrientationTarget(data()));
    ASSERT_TRUE(computeStationHeight(data()));
    data().jobName.assignNarrow("SITE");
    const std::size_t before = rows().size();
    setText(912, "OLD");

    m_appl->switchState(FreeStationApplC::STATE_STORE);
    auto* store = dynamic_cast<FstStoreDlgC*>(top());
    ASSERT_NE(store, nullptr);
    // Nothing is set while the dialog waits.
    EXPECT_EQ(text(912), "OLD");
    ASSERT_TRUE(store->getTimer().isRunning());
    deliver(new TimerEvtC(store->getTimer().getId()));
    EXPECT_FALSE(running());
    EXPECT_EQ(text(912), "FS1");
    EXPECT_NEAR(value(84), m_scene.easting, 1e-5);
    EXPECT_NEAR(value(85), m_scene.northing, 1e-5);
    const std::vector<RecordingRowT> after = rows();
    ASSERT_EQ(after.size(), before + 9);
    // Station, result, four residuals, orientation target, its measurement
    // (the only one with sub-id 5), orientation result: {type, sub-id}.
    std::vector<std::pair<int, int>> stored;
    for (std::size_t i = before; i < after.size(); ++i)
    {
        std::unique_ptr<FSItemC> item = createItemFromRef(refOf(after[i]));
        auto* record = dynamic_cast<FSFieldbookItemC*>(item.get());
        ASSERT_NE(record, nullptr) << after[i];
        stored.emplace_back(after[i].type, record->getAppSubId());
    }
    const std::vector<std::pair<int, int>> expected = {{2, 0}, {4, 0}, {5, 0}, {5, 0}, {5, 0},
                                                       {5, 0}, {6, 0}, {10, 5}, {7, 0}};
    EXPECT_EQ(stored, expected);
}

TEST_F(FreeStationProgram, StoringWithoutWaitingEndsWithBothAndAFailedStoreSetsNothing)
{
    startStation();
    measureFour();
    data().targetCount = 4;
    ASSERT_TRUE(computePlanPosition(data()));
    ASSERT_TRUE(selectOrientationTarget(data()));
    data().jobName.assignNarrow("SITE");
    const std::size_t before = rows().size();

    // Exit before the timer: neither the instrument nor the job changes.
    setText(912, "OLD");
    m_appl->switchState(FreeStationApplC::STATE_STORE);
    send(13);
    EXPECT_EQ(topId(), InitDlgC::LAYOUT_STATION);
    EXPECT_EQ(text(912), "OLD");
    EXPECT_EQ(rows().size(), before);

    // 3882 before the timer: stored first, then the end.
    m_appl->switchState(FreeStationApplC::STATE_STORE);
    ASSERT_TRUE(pressSoftkey(FstStoreDlgC::SOFTKEY_STORE));
    EXPECT_FALSE(running());
    EXPECT_EQ(text(912), "FS1");
    EXPECT_GT(rows().size(), before);

    // A job that cannot take the records: the memory box, then the end.
    startStation();
    measureFour();
    data().targetCount = 4;
    ASSERT_TRUE(computePlanPosition(data()));
    ASSERT_TRUE(selectOrientationTarget(data()));
    data().jobName.clear();
    setText(912, "OLD");
    const std::size_t kept = rows().size();
    m_appl->switchState(FreeStationApplC::STATE_STORE);
    auto* store = dynamic_cast<FstStoreDlgC*>(top());
    ASSERT_NE(store, nullptr);
    const std::vector<int> boxes = boxesOf([&] { deliver(new TimerEvtC(store->getTimer().getId())); });
    EXPECT_EQ(boxes, std::vector<int>{6700});
    // Nothing set in the instrument either; the dialog stays to store again
    // or leave.
    EXPECT_TRUE(running());
    EXPECT_EQ(top(), store);
    EXPECT_EQ(text(912), "OLD");
    EXPECT_EQ(rows().size(), kept);
    // The job back: the store key stores, sets and ends.
    data().jobName.assignNarrow("SITE");
    ASSERT_TRUE(pressSoftkey(FstStoreDlgC::SOFTKEY_STORE));
    EXPECT_FALSE(running());
    EXPECT_EQ(text(912), "FS1");
    EXPECT_GT(rows().size(), kept);
}
} // namespace

namespace
{
// Golden frames of the dialogs the headless run does not reach: the
// coordinate view over the measure dialog, the tolerance-exceeded dialog
// and a face mismatch box.
class FreeStationFrames : public FreeStationProgram
{
protected:
    void frame(const std::string& name) { expectGoldenFrame("w56_free_station_" + name); }
    void boxFrame(const std::string& name, MsgBoxAdgC& box) { expectGoldenBoxFrame("w56_free_station_" + name, box); }
};

TEST_F(FreeStationFrames, CoordinateViewToleranceExceededAndMismatchBox)
{
    startStation();
    measureFour();
    data().targetCount = 4;
    ASSERT_TRUE(computePlanPosition(data()));
    ASSERT_TRUE(computeStationHeight(data()));
    data().solution.sdEasting = 0.0123;
    data().solution.sdNorthing = 0.0045;
    data().solution.sdHeight = 0.0067;
    data().solution.sdOrientation = 0.00012;
    m_appl->switchState(FreeStationApplC::STATE_TOLERANCE);
    frame("3520");

    toMeasure("K7", 1010.0, 2100.0, 100.5);
    data().coordSourceText.assignNarrow("Fixed point");
    data().enteredTime = TimeStampT::fromDate(2026, 12, 13, 9, 30, 15);
    ASSERT_TRUE(pressSoftkey(FstMeasureDlgC::SOFTKEY_VIEW));
    ASSERT_EQ(topId(), 3540);
    frame("3540");
    deliverKey(KEY_ESC);
    EXPECT_EQ(topId(), FstMeasureDlgC::DIALOG_ID);

    FixStringT id, limit, empty;
    id.assignNarrow("K7");
    limit.format("%f", FstMeasureDlgC::LIMIT_ANGLE);
    FstHzMismatchMsgBoxC box(id, limit, empty);
    boxFrame("3940", box);
}
} // namespace
