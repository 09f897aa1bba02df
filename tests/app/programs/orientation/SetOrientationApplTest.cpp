// The set-orientation program through the main object: the states its
// dialogs lead to, the checks when the backsight entry is left, ESC, the
// EDM-target user key and a whole orientation on two backsights.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrientationFixture.h"
#include "OrientationScene.h"
#include "app/adgets/PointNoAdgC.h"
#include "app/framework/DialogAdgC.h"
#include "app/framework/UserKeyFunctionsIC.h"
#include "app/programs/SetupServicesC.h"
#include "app/programs/station/SetOrientationApplC.h"
#include "app/programs/station/SorBsPtIdEntryDlgC.h"
#include "app/programs/station/SorJp2DlgC.h"
#include "app/programs/station/SorManualDlgC.h"
#include "app/programs/station/SorResidualsDlgC.h"
#include "app/programs/station/SorResultsDlgC.h"
#include "app/programs/station/SorSelectDlgC.h"
#include "app/services/JobRecording.h"

namespace
{
using namespace orientationtest;

// User key 1 runs the EDM target toggle (function 0); key 2 nothing.
class UserKeysD : public UserKeyFunctionsIC
{
public:
    std::int32_t getUserKeyFunction(std::int32_t key) override { return key == KEY_USER1 ? 0 : FUNCTION_NONE; }
    void runQuickFunction(std::int32_t, std::int32_t, CommandC*&) override { ++runs; }
    int runs = 0;
};

class SetOrientationApplTest : public OrientationFixture
{
protected:
    void SetUp() override
    {
        OrientationFixture::SetUp();
        ASSERT_TRUE(storeStationRecord("SITE", "ST1", 1000.0, 2000.0));
        for (const char* id : {"A", "B"})
        {
            const SOR_CoordPointC p = targetAt(id, id[0] == 'A' ? 0.5 : 2.0);
            recordFixedPoint(id, "SITE", p.easting, p.northing, p.height, "");
        }
        recordFixedPoint("NOXY", "SITE", INVALID_DOUBLE, INVALID_DOUBLE, 100.0, "");
        recordFixedPoint("ONST", "SITE", 1000.0, 2000.0, 100.0, "");
    }
    void TearDown() override
    {
        m_quill.reset();
        UserKeyFunctionsIC::install(nullptr);
        OrientationFixture::TearDown();
    }
    SetOrientationApplC& startProgram()
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        SetupServicesC::installIfEmpty();
        ApplicationC* appl = SetupServicesIC::instance()->createSetOrientationAppl(107, true);
        SetupServicesC::destroyInstance();
        EXPECT_EQ(m_quill->startApplication(appl), 0);
        return *static_cast<SetOrientationApplC*>(appl);
    }
    std::int16_t topId() const
    {
        ApplicationC* top = m_quill->getTopApplication();
        return top != nullptr && top->getTopDialog() != nullptr ? top->getTopDialog()->getId() : -1;
    }
    // Types the id into the backsight entry and commits it; the boxes shown.
    std::vector<int> enterBacksight(const char* id)
    {
        ApplicationC* appl = m_quill->getTopApplication();
        auto* entry = dynamic_cast<SorBsPtIdEntryDlgC*>(appl->getTopDialog());
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr)
            return {};
        entry->getPointId().assignNarrow(id);
        const std::size_t before = m_factory.shown.size();
        pushKey(KEY_ESC);
        CommandC* command = new UserCmdC(CMD_KIND_USER, SorBsPtIdEntryDlgC::DIALOG_ID);
        command->setTarget(&entry->getPointIdField());
        entry->filterCommand(command);
        appl->filterCommand(command);
        if (command != nullptr)
            command->execute();
        delete command;
        drainPending();
        std::vector<int> shown;
        for (std::size_t i = before; i < m_factory.shown.size(); ++i)
            if (m_factory.shown[i] < 2100 || m_factory.shown[i] > 2300)
                shown.push_back(m_factory.shown[i]);
            else if (m_factory.shown[i] == 2150 || m_factory.shown[i] == 2160)
                shown.push_back(m_factory.shown[i]);
        return shown;
    }
    // The command a key answers: the main object keeps its last program, so
    // the end is seen in the command.
    bool keyEnds(std::int32_t code)
    {
        draw();
        CommandC* command = nullptr;
        EventC* event = keyEvent(code);
        m_quill->handleEvent(event, command);
        delete event;
        const ApplCmdC* end = toApplCmd(command);
        const bool ends = end != nullptr && end->getOperation() == APPL_OP_END;
        delete command;
        return ends;
    }
};

TEST_F(SetOrientationApplTest, EscInTheFirstDialogEndsAndChangesNothing)
{
    startProgram();
    EXPECT_EQ(topId(), SorSelectDlgC::DIALOG_ID);
    const std::size_t records = rows().size();
    EXPECT_TRUE(keyEnds(KEY_ESC));
    EXPECT_EQ(rows().size(), records);
    EXPECT_EQ(pools().lastHz, INVALID_DOUBLE);
}

TEST_F(SetOrientationApplTest, TheUserKeyOfTheEdmTargetSwapsAndReloads)
{
    UserKeysD keys;
    UserKeyFunctionsIC::install(&keys);
    ASSERT_EQ(devSetStatus(201, 6), 0);
    SetOrientationApplC& appl = startProgram();
    appl.getData().reflectorHeight = 9.9;
    boxesOf([&] { deliverKey(KEY_USER1); });
    // The reflector height of the target mode now in force is reloaded.
    EXPECT_DOUBLE_EQ(appl.getData().reflectorHeight, value(87));
    EXPECT_NE(appl.getData().reflectorHeight, 9.9);
    deliverKey(KEY_USER2);
    EXPECT_EQ(keys.runs, 1);
}

// The method choice, the entry and its checks, the manual dialog and back,
// the one-backsight dialog.
TEST_F(SetOrientationApplTest, TheDialogsLeadToTheirStates)
{
    SetOrientationApplC& appl = startProgram();
    ASSERT_TRUE(pressSoftkey(SorSelectDlgC::KEY_ENTERED_HZ));
    EXPECT_EQ(appl.getState(), 2);
    EXPECT_EQ(topId(), SorJp2DlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(SorJp2DlgC::KEY_ANGLES));
    EXPECT_EQ(appl.getState(), 8);
    EXPECT_EQ(topId(), 2140);
    m_quill.reset();

    SetOrientationApplC& again = startProgram();
    ASSERT_TRUE(pressSoftkey(SorSelectDlgC::KEY_POINTS));
    EXPECT_EQ(again.getState(), 3);
    // No coordinates: box 2160 and the entry again; on the station: 2150.
    EXPECT_EQ(enterBacksight("NOXY"), std::vector<int>{2160});
    EXPECT_EQ(again.getState(), 3);
    EXPECT_EQ(enterBacksight("ONST"), std::vector<int>{2150});
    EXPECT_EQ(again.getState(), 3);
    ASSERT_TRUE(pressSoftkey(SorBsPtIdEntryDlgC::KEY_ENTERED_HZ));
    EXPECT_EQ(again.getState(), 4);
    EXPECT_EQ(topId(), SorManualDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_BACK));
    EXPECT_EQ(again.getState(), 3);
    ASSERT_TRUE(pressSoftkey(SorBsPtIdEntryDlgC::KEY_ENTERED_HZ));
    ASSERT_TRUE(pressSoftkey(SorManualDlgC::KEY_SET));
    EXPECT_EQ(again.getState(), 8);
}

// Two backsights: A in both faces, B in face I; the results, the residuals
// and back, more measuring, then setting; the confirmation ends the program.
TEST_F(SetOrientationApplTest, AWholeOrientationOnTwoBacksights)
{
    SetOrientationApplC& appl = startProgram();
    ASSERT_TRUE(pressSoftkey(SorSelectDlgC::KEY_POINTS));
    EXPECT_TRUE(enterBacksight("A").empty());
    ASSERT_EQ(appl.getState(), 5);
    aim(0.5, false);
    measureAndRecord({KEY_SOFT1});
    EXPECT_EQ(appl.getState(), 3);
    // The same id again selects the measured target.
    enterBacksight("A");
    EXPECT_EQ(appl.getState(), 5);
    EXPECT_EQ(appl.getData().enteredTargets, 1);
    aim(0.5, true);
    measureAndRecord({KEY_SOFT1});
    enterBacksight("B");
    aim(2.0, false);
    measureAndRecord({KEY_SOFT4});
    ASSERT_EQ(appl.getState(), 6);
    EXPECT_EQ(topId(), SorResultsDlgC::DIALOG_ID);
    ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_RESIDUALS));
    EXPECT_EQ(appl.getState(), 7);
    ASSERT_TRUE(pressSoftkey(SorResidualsDlgC::KEY_RESULTS));
    EXPECT_EQ(appl.getState(), 6);
    ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_MEASURE));
    EXPECT_EQ(appl.getState(), 5);
    press(KEY_TRIGGER_1, {KEY_SOFT4});
    ASSERT_EQ(appl.getState(), 6);
    // The result or a residual refused by the medium: the memory box,
    // nothing stored, the instrument's orientation as it was, the results
    // stay for another try.
    for (int refused : {7, 8})
    {
        SCOPED_TRACE(refused);
        const std::vector<RecordingRowT> before = rows();
        const double orientationBefore = value(426);
        const double circleBefore = pools().lastHz;
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "NEW.fs_itemtype = " + std::to_string(refused)));
        const std::vector<int> boxes = boxesOf([&] { ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_SET)); });
        allowWrites();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), 6700), 1);
        EXPECT_EQ(rows(), before);
        EXPECT_FALSE(inTransaction());
        EXPECT_DOUBLE_EQ(value(426), orientationBefore);
        EXPECT_EQ(pools().lastHz, circleBefore);
        EXPECT_EQ(appl.getState(), 6);
        EXPECT_EQ(topId(), SorResultsDlgC::DIALOG_ID);
    }
    ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_SET));
    EXPECT_EQ(appl.getState(), 8);
    EXPECT_NEAR(appl.getData().orientation, ORIENTATION, 1e-12);
    EXPECT_NEAR(value(426), 0.8, 1e-12);
    const std::vector<int> t = types(rows());
    EXPECT_EQ(std::count(t.begin(), t.end(), 6), 2);
    EXPECT_EQ(std::count(t.begin(), t.end(), 7), 1);
    // ESC closes the confirmation, which ends the program.
    EXPECT_TRUE(keyEnds(KEY_ESC));
    EXPECT_EQ(appl.getState(), 9);
}
}  // namespace

namespace
{
using namespace orientationtest;

// The ends of the table: ESC in the measuring dialog with nothing measured,
// ESC confirmed in the results and in the residuals.
TEST_F(SetOrientationApplTest, EscapeEndsFromMeasuringResultsAndResiduals)
{
    // Measured ids are then found among measurements: each run has its own.
    for (const char* id : {"C", "D"})
    {
        const SOR_CoordPointC p = targetAt(id, id[0] == 'C' ? 0.5 : 2.0);
        recordFixedPoint(id, "SITE", p.easting, p.northing, p.height, "");
    }
    for (int leaveFrom : {5, 6, 7})
    {
        const bool second = leaveFrom == 7;
        SetOrientationApplC& appl = startProgram();
        ASSERT_TRUE(pressSoftkey(SorSelectDlgC::KEY_POINTS));
        enterBacksight(second ? "C" : "A");
        ASSERT_EQ(appl.getState(), 5);
        if (leaveFrom >= 6)
        {
            aim(0.5, false);
            measureAndRecord({KEY_SOFT1});
            enterBacksight(second ? "D" : "B");
            aim(2.0, false);
            measureAndRecord({KEY_SOFT4});
            ASSERT_EQ(appl.getState(), 6);
            if (leaveFrom == 7)
                ASSERT_TRUE(pressSoftkey(SorResultsDlgC::KEY_RESIDUALS));
        }
        if (leaveFrom >= 6)
            pushKey(KEY_SOFT1); // the exit box: leave
        EXPECT_TRUE(keyEnds(KEY_ESC)) << leaveFrom;
        EXPECT_EQ(appl.getState(), 9) << leaveFrom;
        drainPending();
        m_quill.reset();
    }
}
}  // namespace
