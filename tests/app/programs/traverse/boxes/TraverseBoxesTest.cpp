// The traverse's message boxes on the built language file: their frames,
// the answers of their buttons, the boxes that ESC does not close, the set
// check's box with its numbered choices, and the box that closes itself
// after a second of the injectable clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../survey/SurveyFixture.h"
#include "app/framework/KeyCodes.h"
#include "app/programs/traverse/traverse/TraCheckPntTolExceededMsgC.h"
#include "app/programs/traverse/traverse/TraFreeMemoryMsgC.h"
#include "app/programs/traverse/traverse/TraNoEscapeMsgBoxC.h"
#include "app/programs/traverse/traverse/TraSetTolExceededMsgC.h"
#include "app/programs/traverse/traverse/TraStationObservationsC.h"
#include "app/programs/traverse/traverse/TraTolerancesDlgC.h"
#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/UserApplicationC.h"
#include "app/framework/UserCmdC.h"
#include "app/framework/UserDlgCmdC.h"
#include "app/storage/FSTraToleranceC.h"
#include "app/storage/FSTypes.h"
#include "app/programs/traverse/traverse/TraverseMsgBoxTable.h"
#include "app/storage/FSMeasurementC.h"

namespace
{
// Fixture for message boxes that answer keys. A box runs modally, so a test queues its keys first,
// runs it, then looks at the answer and at what stayed in the queue. A key left there shows that
// the box closed before reaching it.
class TraverseBoxesTest : public survey::SurveyFixture
{
protected:
    // Runs the box over the keys given; the answer, and the keys left over.
    int runWith(TableMsgBoxC& box, const std::vector<std::int32_t>& keys)
    {
        // Queued before the box runs, because run() returns only once the box has its answer.
        for (std::int32_t key : keys)
            pushKey(key);
        const int answer = box.run();
        // Draining also empties the queue, so a key one case did not use cannot answer the next
        // case's box.
        m_left = drainPending();
        return answer;
    }
    // Holds the leftovers of the latest runWith() alone; each run replaces them.
    std::vector<std::int32_t> m_left;
};
} // namespace

TEST_F(TraverseBoxesTest, EachBoxShowsItsFrame)
{
    struct BoxT
    {
        const char* golden;
        // A factory instead of a finished box: each box is built when its turn comes and is gone
        // before the next one, so no two exist together.
        std::function<std::unique_ptr<TableMsgBoxC>()> make;
    };
    // The id is captured by value because the returned factory outlives this call's parameter.
    const auto row = [](std::int16_t id) {
        return [id] { return std::make_unique<TableMsgBoxC>(traverseMsgBoxTable().get(id)); };
    };
    // Boxes without a class of their own are built straight from their table row; the others go
    // through their class, which may fill in text, as the set check does with its two angles.
    const BoxT boxes[] = {
        {"w147_traverse_box_17160", row(17160)},
        {"w147_traverse_box_17170", row(17170)},
        {"w147_traverse_box_17180", row(17180)},
        {"w147_traverse_box_17245", [] { return std::make_unique<TraCheckPntTolExceededMsgC>(); }},
        // 10" tolerance, -12.3" difference.
        {"w147_traverse_box_17280", [] { return std::make_unique<TraSetTolExceededMsgC>(4.8481e-05, -5.9632e-05); }},
        {"w147_traverse_box_17290", row(17290)},
        {"w147_traverse_box_17300", [] { return std::make_unique<TraOpenTraverseReminderMsgC>(); }},
        {"w147_traverse_box_17310", row(17310)},
        {"w147_traverse_box_17315", [] { return std::make_unique<TraUseStartAzimuthMsgC>(); }},
        {"w147_traverse_box_17360", [] { return std::make_unique<TraCannotUseCurJobMsgC>(); }},
        {"w147_traverse_box_17370", [] { return std::make_unique<TraFreeMemoryMsgC>(1); }},
    };
    for (const BoxT& b : boxes)
    {
        SCOPED_TRACE(b.golden);
        std::unique_ptr<TableMsgBoxC> box = b.make();
        expectGoldenBoxFrame(b.golden, *box);
    }
    // The percentage given to the constructor has to arrive as the text of the box's first field.
    TraFreeMemoryMsgC memory(1);
    EXPECT_EQ(msgbox::narrow(memory.getFieldText(0)), "1");
}

TEST_F(TraverseBoxesTest, ButtonsAnswerByTheirPlace)
{
    // The answer belongs to the key's place and not to the box: first softkey 1, second 0, third
    // 2, fourth 3. ESC gives 0, the same as the second softkey.
    struct CaseT
    {
        std::int16_t box;
        std::int32_t key;
        int answer;
    } cases[] = {
        {17160, KEY_SOFT1, 1}, {17170, KEY_SOFT3, 2}, {17170, KEY_SOFT4, 3}, {17170, KEY_ESC, 0},
        {17180, KEY_SOFT2, 0}, {17180, KEY_SOFT3, 2}, {17180, KEY_SOFT4, 3}, {17290, KEY_SOFT1, 1},
        {17310, KEY_SOFT1, 1}, {17310, KEY_SOFT2, 0}, {17370, KEY_SOFT1, 1}, {17370, KEY_ESC, 0},
    };
    for (const CaseT& c : cases)
    {
        TableMsgBoxC box(traverseMsgBoxTable().get(c.box));
        EXPECT_EQ(runWith(box, {c.key}), c.answer) << c.box << " key " << c.key;
        EXPECT_TRUE(m_left.empty()) << c.box;
    }
}

TEST_F(TraverseBoxesTest, OnlyAButtonClosesTheBoxesThatKeepEscape)
{
    // ESC first: it does nothing, the button after it answers. Each box
    // lives alone, as the program builds them.
    struct CaseT
    {
        // Built anew for each case, so a box already answered is never run again.
        std::function<std::unique_ptr<TableMsgBoxC>()> make;
        std::int32_t button;
        int answer;
    } cases[] = {
        {[] { return std::make_unique<TraOpenTraverseReminderMsgC>(); }, KEY_SOFT1, 1},
        {[] { return std::make_unique<TraOpenTraverseReminderMsgC>(); }, KEY_SOFT3, 2},
        {[] { return std::make_unique<TraOpenTraverseReminderMsgC>(); }, KEY_SOFT4, 3},
        {[] { return std::make_unique<TraUseStartAzimuthMsgC>(); }, KEY_SOFT1, 1},
        {[] { return std::make_unique<TraUseStartAzimuthMsgC>(); }, KEY_SOFT2, 0},
        {[] { return std::make_unique<TraCannotUseCurJobMsgC>(); }, KEY_SOFT1, 1},
    };
    for (const CaseT& c : cases)
    {
        std::unique_ptr<TableMsgBoxC> box = c.make();
        EXPECT_EQ(runWith(*box, {KEY_ESC, c.button}), c.answer) << box->getRow().boxId << " " << c.button;
        // The answer alone would not prove this for the second softkey of the start azimuth box:
        // it expects 0, which is also what ESC gives where it does close a box. Had ESC closed it,
        // the button's key would still be queued.
        EXPECT_TRUE(m_left.empty()) << box->getRow().boxId << ": ESC must not have closed it";
    }
}

TEST_F(TraverseBoxesTest, TheSetCheckBoxAnswersByButtonOrNumberedLine)
{
    struct CaseT
    {
        // The key that answers comes last; a case may put ESC before it to show that ESC is passed
        // over.
        std::vector<std::int32_t> keys;
        int answer;
    } cases[] = {
        {{KEY_ESC, KEY_SOFT2}, TraSetTolExceededMsgC::ANSWER_REMEASURE_LAST},
        {{KEY_SOFT3}, TraSetTolExceededMsgC::ANSWER_RESET_SET},
        {{KEY_SOFT4}, TraSetTolExceededMsgC::ANSWER_ACCEPT},
        // The numbered lines: 1 the last target, 2 the set, 3 accept.
        {{KEY_0 + 1}, TraSetTolExceededMsgC::ANSWER_REMEASURE_LAST},
        {{KEY_0 + 2}, TraSetTolExceededMsgC::ANSWER_RESET_SET},
        {{KEY_0 + 3}, TraSetTolExceededMsgC::ANSWER_ACCEPT},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.keys.back());
        // Counted before the box is built, since the alarm sounds in the constructor and not in
        // run().
        const int beeps = calls("beepAlarm");
        // 1e-4 rad is about 20.6", roughly twice the 10" tolerance.
        TraSetTolExceededMsgC box(4.8481e-05, 1e-4);
        EXPECT_EQ(runWith(box, c.keys), c.answer) << c.keys.back();
        EXPECT_TRUE(m_left.empty()) << c.keys.back();
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << "an alarm when built";
        EXPECT_EQ(box.getTolerance(), 4.8481e-05);
        EXPECT_EQ(box.getDifference(), 1e-4);
    }
}

TEST_F(TraverseBoxesTest, TheCheckPointBoxClosesItselfAfterASecond)
{
    const int beeps = calls("beepAlarm");
    // No key is queued in this test, so the box can end by time alone. The pump has to exist
    // before run() to move the test clock while the box waits.
    entry::ClockPumpC pump(m_clock, 20);
    const std::uint64_t from = m_clock.nowMs();
    TraCheckPntTolExceededMsgC box;
    EXPECT_EQ(box.run(), 0);
    EXPECT_GE(m_clock.nowMs() - from, 1000u);
    // The upper bound leaves room for the clock's steps and the box's own polling, yet fails if
    // the period grows by half.
    EXPECT_LT(m_clock.nowMs() - from, 1500u);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
}

// The station's answer to the set check's box, on the job's measurements.
TEST_F(TraverseBoxesTest, TheSetCheckRepeatsTheTargetOrTheSetOrAcceptsIt)
{
    constexpr double pi = 3.14159265358979;
    // Stores a face reading in the job and returns its reference. The station's record() is given
    // no reference, so the measurement must be in the job before record() is called.
    const auto measure = [](double hz) {
        FSMeasurementC m;
        m.setJobName("SITE");
        m.setAppId(89);
        m.setPointId("T");
        m.setHz(hz);
        m.setV(pi / 2.0);
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    };
    // True while the record is still in the job; used to see which measurements an answer deleted.
    const auto loads = [](const FSRecordRefT& ref) {
        FSMeasurementC m;
        return m.load(ref);
    };
    struct CaseT
    {
        std::vector<std::int32_t> keys;
        // What record() returns: 1 while a further target is due, 0 once the station is measured.
        int recorded;
        std::int32_t slotAfter;
        bool lastKept;
        bool othersKept;
    } cases[] = {
        // The last target again: its measurement goes, the set waits for it.
        {{KEY_SOFT2}, 1, TRA_SLOT_BS_II, false, true},
        {{KEY_ESC, KEY_0 + 1}, 1, TRA_SLOT_BS_II, false, true},
        // The set again: all four go, the set starts anew.
        {{KEY_SOFT3}, 1, TRA_SLOT_BS_I, false, false},
        // Accepted: the only set is done, the station measured.
        {{KEY_SOFT4}, 0, TRA_SLOT_BS_II, true, true},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.keys.back());
        // Backsight faces 20" apart, tolerance 10".
        TraStationObservationsC station(TRA_ORDER_BFFB, 1, 4.8481e-05, true, true);
        std::vector<FSRecordRefT> refs;
        // In the order backsight, foresight, foresight, backsight, the last two in face II and so
        // turned by pi. The last reading is off by 9.6963e-05 rad, 20", against the tolerance of
        // 4.8481e-05 rad, 10".
        const double hz[] = {0.5, 2.0, 2.0 + pi, 0.5 + pi + 9.6963e-05};
        // Three targets leave the set unfinished, so no box comes up yet and no keys are needed.
        for (int i = 0; i < 3; ++i)
        {
            refs.push_back(measure(hz[i]));
            ASSERT_EQ(station.record(), 1);
        }
        refs.push_back(measure(hz[3]));
        // The fourth record() completes the set and runs the box inside the call, so its keys have
        // to be waiting already.
        for (std::int32_t key : c.keys)
            pushKey(key);
        EXPECT_EQ(station.record(), c.recorded);
        EXPECT_TRUE(drainPending().empty());
        const TraObservationSetC& set = *station.getCurrentSetObject();
        EXPECT_EQ(set.getCurrentSlot(), c.slotAfter);
        // A repeated target or set leaves the set open; accepting it completes the set although
        // the slot stays on the last backsight.
        EXPECT_EQ(set.isComplete(), c.recorded == 0);
        EXPECT_EQ(loads(refs[3]), c.lastKept);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(loads(refs[i]), c.othersKept) << i;
    }
    // Within the tolerance no box is shown: nothing pending is taken.
    TraStationObservationsC calm(TRA_ORDER_BFFB, 1, 4.8481e-05, true, true);
    // The last reading is off by 4.8e-05 rad, just under the limit of 4.8481e-05. With no keys
    // queued, completing shows that the set was taken without a question.
    for (double h : {0.5, 2.0, 2.0 + pi, 0.5 + pi + 4.8e-05})
    {
        measure(h);
        calm.record();
    }
    EXPECT_TRUE(calm.isComplete());
}

namespace
{
// Runs one dialog alone in a program of its own.
class TraDialogHostApplC : public UserApplicationC
{
public:
    // Takes a dialog created with new. It is handed on by pushDialog(), and deleted here only if
    // that call refuses it.
    explicit TraDialogHostApplC(DialogAdgC* dialog) : m_dialog(dialog) {}
    bool start() override
    {
        // A repeated start() finds the dialog on top and does not push it a second time.
        if (getTopDialog() == nullptr && m_dialog != nullptr && !pushDialog(m_dialog))
        {
            delete m_dialog;
            // Cleared so that a later start() does not push the deleted dialog.
            m_dialog = nullptr;
        }
        return UserApplicationC::start();
    }

private:
    DialogAdgC* m_dialog;
};

class TraverseTolerancesDialogTest : public TraverseBoxesTest
{
protected:
    // Starts a fresh program with the tolerances dialog on top. The returned reference is good
    // only while that dialog is open: accepting it or replacing m_quill ends it.
    TraTolerancesDlgC& open(bool viewOnly)
    {
        m_quill = std::make_unique<QuillC>();
        QuillIC::install(m_quill.get());
        auto* dialog = new TraTolerancesDlgC(viewOnly);
        EXPECT_EQ(m_quill->startApplication(new TraDialogHostApplC(dialog)), 0);
        draw();
        return *dialog;
    }
    // The commit of a field: the dialog's user command from that adget.
    static void commit(TraTolerancesDlgC& dialog, AdgetC& from)
    {
        // Setting a field's value alone does not make the dialog check it; the command with the
        // field as its target does. filterCommand() can replace the command, so what the pointer
        // holds afterwards is deleted.
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(&from);
        dialog.filterCommand(command);
        delete command;
    }
    // A field counts as locked only with both flags set.
    static bool locked(const AdgetC& adget) { return adget.getStateFlag() && adget.getSecondFlag(); }
};
} // namespace

TEST_F(TraverseTolerancesDialogTest, ValuesOutOfRangeShowTheValueInForceAgain)
{
    TraTolerancesDlgC& dialog = open(false);
    expectGoldenFrame("w149_traverse_tolerances_edit");
    // The cases share one dialog and build on each other. 99.0 is accepted for the first distance,
    // so the refused 99.001 falls back to 99.0; the fourth distance was never changed, so -0.01
    // falls back to its default 0.05. The angle works alike: 0.15708 is just above the limit and
    // returns to 0.157079633. Reordering them changes the expected values.
    struct CaseT
    {
        int field; // -1 the angle, 0 to 3 the distances
        double entered;
        double shown;
    } cases[] = {
        {0, 99.0, 99.0},     {0, 99.001, 99.0},       {3, -0.01, 0.05},         {-1, 0.0, 0.0},
        {-1, -0.0001, 0.0}, {-1, 0.157079633, 0.157079633}, {-1, 0.15708, 0.157079633},
    };
    for (const CaseT& c : cases)
    {
        if (c.field < 0)
        {
            dialog.setEditedAngle(c.entered);
            commit(dialog, dialog.getAngleField());
            EXPECT_EQ(dialog.getEditedAngle(), c.shown) << c.entered;
            EXPECT_EQ(dialog.getTolerances().getAngleTolerance(), c.shown) << c.entered;
        }
        else
        {
            dialog.setEditedDistance(c.field, c.entered);
            commit(dialog, dialog.getDistanceField(c.field));
            EXPECT_EQ(dialog.getEditedDistance(c.field), c.shown) << c.entered;
        }
    }
    // The loop compares only the shown text value for distances; this checks that the accepted one
    // also reached the tolerances.
    EXPECT_EQ(dialog.getTolerances().getDistanceTolerance1(), 99.0);
    EXPECT_TRUE(dialog.getTolerances().isChanged());

    // Checking off: the five value fields cannot be edited; on again: they can.
    dialog.getCheckList().select(1);
    commit(dialog, dialog.getCheckList());
    EXPECT_FALSE(dialog.getTolerances().getCheckOn());
    EXPECT_TRUE(locked(dialog.getAngleField()));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(locked(dialog.getDistanceField(i))) << i;
    // Entry 0 of the list is checking on, entry 1 off.
    dialog.getCheckList().select(0);
    commit(dialog, dialog.getCheckList());
    EXPECT_FALSE(locked(dialog.getAngleField()));
    EXPECT_FALSE(locked(dialog.getDistanceField(2)));

    // Defaults: in force and shown, the change marked, "Yes" selected.
    dialog.getCheckList().select(1);
    // Checking is switched off first, so that the defaults visibly have to switch it on again.
    commit(dialog, dialog.getCheckList());
    ASSERT_TRUE(pressSoftkey(TraTolerancesDlgC::KEY_DEFAULTS));
    EXPECT_TRUE(dialog.getTolerances().getCheckOn());
    EXPECT_EQ(dialog.getTolerances().getAngleTolerance(), 4.8481e-05);
    EXPECT_EQ(dialog.getEditedDistance(0), 0.05);
    EXPECT_EQ(dialog.getCheckList().getSelectedTextId(), TraTolerancesDlgC::TEXT_ON);
    EXPECT_TRUE(dialog.getTolerances().isChanged());

    // Accept stores them in the job and the system values and closes.
    ASSERT_TRUE(pressSoftkey(TraTolerancesDlgC::KEY_ACCEPT));
    // The dialog is closed from here on, so the result is read back through a new object instead
    // of the old reference.
    EXPECT_EQ(topId(), 0);
    TraToleranceT stored;
    stored.loadFromJob();
    // Without a job record loadFromJob() takes the system values, which would hold the same angle;
    // the valid reference proves that the record itself was written.
    EXPECT_TRUE(stored.getStoredRef().isValid());
    EXPECT_EQ(stored.getAngleTolerance(), 4.8481e-05);
    EXPECT_EQ(devGetStatusOr(318, 0), 1);
}

TEST_F(TraverseTolerancesDialogTest, ViewOnlyShowsAndAnswersTen)
{
    // Set before the dialog opens. The job has no tolerance record, so these system values are
    // what it shows, and 3e-5 differs from the default 4.8481e-05.
    ASSERT_EQ(devSetSysValue(1238, 3e-5, false), 0);
    ASSERT_EQ(devSetStatus(318, 1), 0);
    // Both ways out of the view must give the same answer, each tried on a newly opened dialog.
    for (const std::int32_t key : {KEY_ESC, KEY_SOFT4})
    {
        SCOPED_TRACE(key);
        TraTolerancesDlgC& dialog = open(true);
        if (key == KEY_ESC)
            expectGoldenFrame("w149_traverse_tolerances_view");
        EXPECT_TRUE(locked(dialog.getCheckList()));
        EXPECT_TRUE(locked(dialog.getAngleField()));
        EXPECT_EQ(dialog.getEditedAngle(), 3e-5);
        CommandC* answer = nullptr;
        EventC* event = msgbox::keyEvent(key);
        // The dialog hands its answer back through the reference; the event and the answer both
        // stay with the test to delete.
        dialog.handleEvent(event, answer);
        delete event;
        ASSERT_NE(answer, nullptr);
        if (key == KEY_SOFT4)
        {
            // The softkey's command reaches the dialog's filter.
            if (answer->getKind() != CMD_KIND_USER_DLG)
            {
                // ESC yields the final command directly, while the softkey's command may need this
                // second step, which puts the dialog's answer in its place.
                dialog.filterCommand(answer);
                ASSERT_NE(answer, nullptr);
            }
        }
        EXPECT_EQ(answer->getKind(), CMD_KIND_USER_DLG);
        auto* dlg = dynamic_cast<UserDlgCmdC*>(answer);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->getDialogValue(), TraTolerancesDlgC::VIEW_ANSWER);
        delete answer;
        FSTraToleranceC none;
        // Leaving the view must not write a record, not even with the softkey that stores in the
        // editable dialog.
        EXPECT_FALSE(TraToleranceT::loadNewestOfJob("SITE", none)) << "nothing stored";
        // The program and its dialog are destroyed while still installed, and only then is the
        // global pointer cleared for the next round.
        m_quill.reset();
        QuillIC::install(nullptr);
    }
}
