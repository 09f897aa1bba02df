// The construction program's layout, as-built check and line shift on a
// measured site, in the program's own application (the site measured into
// its work state, the layout entered directly): a
// layout point typed and one taken from a fixed point of the job, its
// differences after a distance, two prisms checked and recorded, the line
// shifted and back, and the frames of the three dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ConstructionFixture.h"
#include "app/framework/DlgCmdC.h"
#include "app/framework/MeasurementEvtC.h"
#include "app/framework/NopCmdC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/programs/reference/construction/CnsAsBuiltCheckDlgC.h"
#include "app/programs/reference/construction/CnsDialogSupport.h"
#include "app/programs/reference/construction/CnsLayoutDlgC.h"
#include "app/programs/reference/construction/CnsMsgBoxes.h"
#include "app/programs/reference/construction/CnsShiftLineDlgC.h"
#include "app/programs/reference/construction/ConstructionApplC.h"
#include "app/programs/reference/construction/ConstructionDataT.h"
#include "app/services/JobRecording.h"

namespace
{
using namespace survey;

class ConstructionDialogsTest : public constructiontest::ConstructionFixture
{
protected:
    void SetUp() override
    {
        ConstructionFixture::SetUp();
        makeJob("SITE");
    }
    // A new site: start (0, 0, 0) and end 50 m north, 1.2 m up, measured
    // from a station at (7, -12, 0.4); the instrument then works in the
    // line system.
    void measureSite()
    {
        ConstructionDataT& d = *m_data;
        clearBaseLinePoints(d);
        d.startId.assignNarrow("1");
        d.endId.assignNarrow("2");
        aimAt({0.0, 0.0, 0.0});
        takeStartMeasurement(d);
        aimAt({0.0, 50.0, 1.2});
        takeEndMeasurement(d);
        m_observation->values[21] = 0.0;
        ASSERT_EQ(computeConstructionStation(d), 1);
        setConstructionStep(d, CNS_STEP_LAYOUT);
    }
    void startProgram()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        ASSERT_EQ(m_quill->startApplication(new UserApplicationC()), 0);
        auto* appl = new ConstructionApplC();
        ASSERT_EQ(m_quill->startApplication(appl), 0);
        m_data = &appl->data();
        measureSite();
        appl->enterStep(CNS_STEP_LAYOUT);
        CommandC* show = nullptr;
        appl->showStepDialog(show);
        show->execute();
        delete show;
        ASSERT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
    }
    // The id as the point-id field hands it over after an edit.
    std::vector<int> commitLayoutId(const char* id)
    {
        auto* layout = dynamic_cast<CnsLayoutDlgC*>(top());
        EXPECT_NE(layout, nullptr);
        if (layout == nullptr)
            return {};
        m_data->layoutId.assignNarrow(id);
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&layout->getPointIdField());
        std::vector<int> shown = boxesOf([&] {
            layout->filterCommand(command);
            if (command != nullptr)
                command->execute();
        });
        delete command;
        return shown;
    }
    void graphicPage()
    {
        draw();
        auto* tree = dynamic_cast<DialogWdgC*>(top()->getWidget());
        ASSERT_NE(tree, nullptr);
        tree->nextPage();
        draw();
    }
    std::vector<std::string> measuredIds()
    {
        std::vector<std::string> out;
        // Not the orientation observations the recording adds after a set-up
        // (on the fixture's target BS, on the site's end point 2).
        for (const FSMeasurementC& m : measurements("SITE"))
            if (std::string(m.getPointId()) != "2" && std::string(m.getPointId()) != "BS")
                out.push_back(m.getPointId());
        return out;
    }

    ConstructionDataT* m_data = nullptr;
};

TEST_F(ConstructionDialogsTest, ALayoutPointTypedShowsTheTurnThenTheDifferences)
{
    startProgram();
    m_data->layoutId.assignNarrow("77");
    aimAt({7.0, 10.0, 1.3});
    type(CnsLayoutDlgC::ALONG, "8");
    type(CnsLayoutDlgC::OFFSET, "5");
    type(CnsLayoutDlgC::HEIGHT, "1");
    // Typed: no job point any more, the next free id to record it under.
    EXPECT_NE(idOf(m_data->layoutId), "77");
    EXPECT_TRUE(isConstructionPointIdUsable(m_data->layoutId));
    EXPECT_NEAR(m_data->angleToTurn, std::atan2(-2.0, 20.0), 1e-9);
    EXPECT_EQ(m_data->layoutLongitudinal, INVALID_DOUBLE);
    expectGoldenFrame("w157_construction_layout_values");
    graphicPage();
    expectGoldenFrame("w157_construction_layout_turn");
    deliverKey(KEY_TRIGGER_2);
    auto* layout = dynamic_cast<CnsLayoutDlgC*>(top());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isMeasured());
    EXPECT_NEAR(m_data->layoutLongitudinal, 2.0, 1e-9);
    EXPECT_NEAR(m_data->layoutLateral, 2.0, 1e-9);
    EXPECT_NEAR(m_data->layoutHeightDiff, 0.3, 1e-9);
    EXPECT_EQ(m_data->angleToTurn, INVALID_DOUBLE);
    expectGoldenFrame("w157_construction_layout_distance");
    // A measurement event keeps the differences of the distance.
    deliver(new MeasurementEvtC());
    EXPECT_NEAR(m_data->layoutLateral, 2.0, 1e-9);
}

TEST_F(ConstructionDialogsTest, AFixedPointTakenForTheLayoutKeepsItsIdAndRecordingKeepsIt)
{
    ASSERT_TRUE(recordFixedPoint("501", "SITE", 5.5, 8.0, 0.5, "").isValid());
    startProgram();
    aimAt({7.0, 10.0, 0.8});
    commitLayoutId("501");
    EXPECT_EQ(idOf(m_data->layoutId), "501");
    EXPECT_EQ(m_data->layoutOffset, 5.5);
    EXPECT_EQ(m_data->layoutAlong, 8.0);
    EXPECT_EQ(m_data->layoutHeight, 0.5);
    // Measure and record: the differences, and a record under the id,
    // which stays.
    deliverKey(KEY_TRIGGER_1);
    EXPECT_NEAR(m_data->layoutLongitudinal, 2.0, 1e-9);
    EXPECT_EQ(measuredIds(), std::vector<std::string>{"501"});
    EXPECT_EQ(idOf(m_data->layoutId), "501");
    EXPECT_EQ(status(185), 0);
    // An id found nowhere: the not-found box.
    EXPECT_EQ(commitLayoutId("9")[0], 6120);
    // A measured point of that id: the point search opens instead.
    const std::vector<int> search = commitLayoutId("501");
    EXPECT_EQ(std::count(search.begin(), search.end(), 6120), 0);
    EXPECT_TRUE(dynamic_cast<CnsLayoutDlgC*>(top())->isSearchPending());
}

// Along and offset typed, the reflector there: measured and recorded
// under the next free id, then under an id typed that the job does not use
// (the not-found box and the search, left without a point, keep it).
TEST_F(ConstructionDialogsTest, ATypedLayoutPointIsRecordedUnderAFreeIdOrOneTyped)
{
    ASSERT_TRUE(recordFixedPoint("501", "SITE", 5.5, 8.0, 0.5, "").isValid());
    startProgram();
    commitLayoutId("501");
    aimAt({10.0, 8.0, 0.0});
    type(CnsLayoutDlgC::ALONG, "8");
    type(CnsLayoutDlgC::OFFSET, "10");
    const std::string free = idOf(m_data->layoutId);
    EXPECT_NE(free, "501");
    EXPECT_NE(free, "");
    deliverKey(KEY_TRIGGER_1);
    EXPECT_NEAR(m_data->layoutLongitudinal, 0.0, 1e-9);
    EXPECT_NEAR(m_data->layoutLateral, 0.0, 1e-9);
    EXPECT_EQ(measuredIds(), std::vector<std::string>{free});
    EXPECT_EQ(idOf(m_data->layoutId), free);
    // The next typed value: past the id just recorded.
    type(CnsLayoutDlgC::ALONG, "9");
    EXPECT_NE(idOf(m_data->layoutId), free);
    EXPECT_TRUE(isConstructionPointIdUsable(m_data->layoutId));

    EXPECT_EQ(commitLayoutId("K7")[0], 6120);
    auto* layout = dynamic_cast<CnsLayoutDlgC*>(top());
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isSearchPending());
    // The search left without a point: the dialog comes back.
    layout->activate();
    EXPECT_EQ(idOf(m_data->layoutId), "K7");
    EXPECT_EQ(m_data->layoutAlong, 9.0);
    EXPECT_EQ(m_data->layoutOffset, 10.0);
    aimAt({10.0, 9.0, 0.0});
    deliverKey(KEY_TRIGGER_1);
    EXPECT_EQ(measuredIds(), (std::vector<std::string>{free, "K7"}));
}

TEST_F(ConstructionDialogsTest, AnIdThatCannotBeRecordedAlarmsAndRecordsNothing)
{
    startProgram();
    m_data->layoutId.clear();
    aimAt({7.0, 10.0, 0.8});
    const int beeps = calls("beepAlarm");
    entry::ClockPumpC pump(m_clock, 20);
    const std::vector<int> shown = boxesOf([&] { deliverKey(KEY_TRIGGER_1); });
    EXPECT_EQ(shown, std::vector<int>{CnsInvalidDataEnteredDlgC::BOX_ID});
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_TRUE(measuredIds().empty());
}

TEST_F(ConstructionDialogsTest, TwoPrismsCheckedAsBuiltAdvanceTheIdThenTheLineIsShiftedAndBack)
{
    // A measurement 11 in the job already: the id after 10 skips it.
    aimAt({1.0, 1.0, 0.0});
    FixStringT taken;
    taken.assignNarrow("11");
    recordMeasurement(ConstructionDataT::PROGRAM_CODE, 0, false, taken, nullptr, true, true);
    startProgram();
    ASSERT_TRUE(pressSoftkey(CnsLayoutDlgC::KEY_AS_BUILT));
    ASSERT_EQ(topId(), CnsAsBuiltCheckDlgC::DIALOG_ID);
    setText(11, "10");
    m_data->asBuiltId.assignNarrow("10");
    aimAt({-2.5, 31.0, 0.9});
    deliverKey(KEY_TRIGGER_1);
    EXPECT_NEAR(m_data->asBuiltAlong, 31.0, 1e-9);
    EXPECT_NEAR(m_data->asBuiltOffset, -2.5, 1e-9);
    EXPECT_NEAR(m_data->asBuiltHeightDiff, 0.9, 1e-9);
    expectGoldenFrame("w157_construction_asbuilt_values");
    graphicPage();
    expectGoldenFrame("w157_construction_asbuilt_view");
    aimAt({4.0, 45.0, 1.1});
    deliverKey(KEY_TRIGGER_1);
    EXPECT_NEAR(m_data->asBuiltOffset, 4.0, 1e-9);
    EXPECT_EQ(measuredIds(), (std::vector<std::string>{"11", "10", "12"}));
    EXPECT_EQ(idOf(m_data->asBuiltId), "13");

    // The shift: 2 m to the right, then back to the as-built check.
    ASSERT_TRUE(pressSoftkey(CnsAsBuiltCheckDlgC::KEY_SHIFT));
    ASSERT_EQ(topId(), CnsShiftLineDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_ZERO));
    type(CnsShiftLineDlgC::SHIFT_OFFSET, "2");
    expectGoldenFrame("w157_construction_shift");
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_APPLY));
    ASSERT_EQ(topId(), CnsAsBuiltCheckDlgC::DIALOG_ID);
    EXPECT_NEAR(m_data->startE, 2.0, 1e-12);
    EXPECT_NEAR(m_data->endE, 2.0, 1e-12);
    EXPECT_NEAR(m_data->endN, 50.0, 1e-12);
    deliverKey(KEY_TRIGGER_2);
    EXPECT_NEAR(m_data->asBuiltOffset, 2.0, 1e-9);
    // Negated and applied: the line 2 m to the left; zero: back on the
    // unshifted line.
    ASSERT_TRUE(pressSoftkey(CnsAsBuiltCheckDlgC::KEY_SHIFT));
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_NEGATE));
    EXPECT_EQ(m_data->shiftOffset, -2.0);
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_APPLY));
    EXPECT_NEAR(m_data->startE, -2.0, 1e-12);
    ASSERT_TRUE(pressSoftkey(CnsAsBuiltCheckDlgC::KEY_SHIFT));
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_ZERO));
    ASSERT_TRUE(pressSoftkey(CnsShiftLineDlgC::KEY_APPLY));
    EXPECT_NEAR(m_data->startE, 0.0, 1e-12);
    EXPECT_NEAR(m_data->endE, 0.0, 1e-12);
    ASSERT_TRUE(pressSoftkey(CnsAsBuiltCheckDlgC::KEY_LAYOUT));
    EXPECT_EQ(topId(), CnsLayoutDlgC::DIALOG_ID);
}

} // namespace
