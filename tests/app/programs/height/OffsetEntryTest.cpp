// The offset entry over the survey: the range check of the three offsets,
// zeroing and leaving, setting once or until changed and what the survey's
// measurements record then, the user keys, and the way into the cylinder
// offset and back.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeightFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/menus/QuickFunctions.h"
#include "app/programs/height/O3dOverLimDlgC.h"
#include "app/storage/FS3DOffsetC.h"

namespace
{
using namespace heighttest;

class OffsetEntryTest : public HeightFixture
{};

// One row of the range check. The index given to setOffset and the field given to commitOffset
// must name the same offset, so 570 goes with 0, 571 with 1 and 572 with 2.
struct OffsetCaseT
{
    std::int16_t field;
    int index;
    double entered;
    bool accepted;
};

TEST_F(OffsetEntryTest, OffsetsUpToAHundredMetresEitherWayAreAcceptedBeyondRefusedWithTheLastValueBack)
{
    // The limit itself counts as inside: 100.0 and -100.0 pass, while a millionth of a metre more
    // is refused on either side. 1e300 shows that a huge finite number takes the same way out.
    const OffsetCaseT cases[] = {
        {O3dEntryDlgC::OFFSET_570, 0, 100.0, true},        {O3dEntryDlgC::OFFSET_571, 1, -100.0, true},
        {O3dEntryDlgC::OFFSET_572, 2, 100.000001, false},  {O3dEntryDlgC::OFFSET_570, 0, -100.000001, false},
        {O3dEntryDlgC::OFFSET_571, 1, 1e300, false},
    };
    O3dEntryDlgC* dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    for (const OffsetCaseT& c : cases)
    {
        SCOPED_TRACE(c.entered);
        // A good value is committed first in each row, so a refusal has a known value to return
        // to. Without it, the second row for index 0 would fall back to the 100.0 accepted
        // earlier.
        dialog->setOffset(c.index, 2.5);
        commitOffset(c.field);
        dialog->setOffset(c.index, c.entered);
        // The beep counter runs on over all rows, so a row can only be judged by the difference
        // from the count taken here, just before its commit.
        const int beeps = calls("beepAlarm");
        const std::vector<int> boxes = boxesOf([&] { commitOffset(c.field); });
        if (c.accepted)
        {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(calls("beepAlarm"), beeps);
            EXPECT_EQ(dialog->getOffset(c.index), c.entered);
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<int>{O3dOverLimDlgC::BOX_ID});
            EXPECT_EQ(calls("beepAlarm"), beeps + 1);
            EXPECT_EQ(dialog->getOffset(c.index), 2.5);
        }
    }
}

TEST_F(OffsetEntryTest, ZeroClearsTheFieldsAndEscapeLeavesTheStoredOffsetsAsTheyWere)
{
    // The values are stored before the entry opens because it fills its fields from them at that
    // moment. Three different numbers would also show up a mix-up between the fields.
    ASSERT_EQ(devSetSysValue(570, 1.0, false), 0);
    ASSERT_EQ(devSetSysValue(571, 2.0, false), 0);
    ASSERT_EQ(devSetSysValue(572, 3.0, false), 0);
    O3dEntryDlgC* dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getOffset(0), 1.0);
    EXPECT_EQ(dialog->getOffset(2), 3.0);
    ASSERT_TRUE(pressSoftkey(O3dEntryDlgC::KEY_ZERO));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog->getOffset(i), 0.0);
    // The fields now hold 0 while the stored values still hold 1, 2 and 3. Zeroing works on the
    // dialog alone, and only Set writes through, so Escape has nothing to restore.
    deliverKey(KEY_ESC);
    EXPECT_NE(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), nullptr);
    EXPECT_EQ(value(570), 1.0);
    EXPECT_EQ(value(571), 2.0);
    EXPECT_EQ(value(572), 3.0);
    EXPECT_EQ(status(214), 0);
    EXPECT_EQ(status(168), 0);
}

TEST_F(OffsetEntryTest, SetOnceRecordsTheOffsetsBeforeTheNextMeasurementOnly)
{
    O3dEntryDlgC* dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    // The mode list is left as it opens, which gives setting once. The three numbers are sums of
    // powers of two, so they can be compared exactly after storing and loading.
    dialog->setOffset(0, 0.5);
    dialog->setOffset(1, -0.25);
    dialog->setOffset(2, 0.125);
    ASSERT_TRUE(pressSoftkey(O3dEntryDlgC::KEY_SET));
    EXPECT_NE(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), nullptr);
    EXPECT_EQ(status(214), 1);
    EXPECT_EQ(status(168), 1);
    EXPECT_EQ(value(570), 0.5);
    EXPECT_EQ(value(571), -0.25);
    EXPECT_EQ(value(572), 0.125);
    EXPECT_EQ(value(87), 1.3);

    // The first measurement brings the job's set-up records along; the
    // offset record stands right in front of the measurement.
    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    const std::vector<int> all = types(rows());
    // Guards the iterator arithmetic below: stepping back two from the end of a shorter vector
    // would be undefined.
    ASSERT_GE(all.size(), 2U);
    EXPECT_EQ(std::count(all.begin(), all.end(), 22), 1);
    EXPECT_EQ(std::vector<int>(all.end() - 2, all.end()), (std::vector<int>{22, 10}));
    const std::size_t before = all.size();
    FS3DOffsetC offset;
    // The offset record is the last but one: with five rows, before is 5, the record is at index 3
    // and the measurement at index 4.
    ASSERT_TRUE(offset.load(refOf(rows()[before - 2])));
    EXPECT_EQ(offset.getFirstOffset(), 0.5);
    EXPECT_EQ(offset.getSecondOffset(), -0.25);
    EXPECT_EQ(offset.getThirdOffset(), 0.125);
    // Both statuses fall back to 0 once the measurement is recorded, and that is why the following
    // one adds a single row and no second offset record.
    EXPECT_EQ(status(214), 0);
    EXPECT_EQ(status(168), 0);
    // The next measurement goes alone.
    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    EXPECT_EQ(rows().size(), before + 1);
    EXPECT_EQ(rows().back().type, 10);
}

TEST_F(OffsetEntryTest, SetUntilChangedRecordsTheOffsetsBeforeEveryMeasurement)
{
    O3dEntryDlgC* dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    // Entry 1 of the list is the mode that lasts. Set turns it into status 214 = 2, where setting
    // once gives 1.
    dialog->getModeList().setSelectionAndInitial(1);
    dialog->setOffset(0, 1.5);
    ASSERT_TRUE(pressSoftkey(O3dEntryDlgC::KEY_SET));
    EXPECT_EQ(status(214), 2);
    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    ASSERT_TRUE(pressSoftkey(SURVEY_ALL));
    const std::vector<int> all = types(rows());
    ASSERT_GE(all.size(), 4U);
    EXPECT_EQ(std::count(all.begin(), all.end(), 22), 2);
    EXPECT_EQ(std::vector<int>(all.end() - 4, all.end()), (std::vector<int>{22, 10, 22, 10}));
    // Unlike setting once, two measurements leave both statuses standing, so each further
    // measurement gets its own offset record.
    EXPECT_EQ(status(214), 2);
    EXPECT_EQ(status(168), 1);
    // The entry opened again shows the mode in force.
    dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getModeList().getSelection(), 1);
    EXPECT_EQ(dialog->getOffset(0), 1.5);
}

TEST_F(OffsetEntryTest, TheUserKeyOfTheOffsetQuickFunctionOnlyBeepsOthersRunWithTheEntrysCode)
{
    O3dEntryDlgC* dialog = openEntry();
    ASSERT_NE(dialog, nullptr);
    // Function 5 is the offset entry itself, so starting it from inside the entry is refused with
    // a beep. m_keys.ran still at -1 shows that nothing was run, and the dialog stays on top.
    m_keys.function = 5;
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_USER1);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(m_keys.ran, -1);
    EXPECT_EQ(top(), dialog);
    m_keys.function = 7;
    deliverKey(KEY_USER2);
    EXPECT_EQ(m_keys.ran, 7);
    EXPECT_EQ(m_keys.ranCode, 113);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
}

TEST_F(OffsetEntryTest, EscapeInTheCylinderOffsetGivesANewEntryWithTheValuesThen)
{
    O3dEntryDlgC* first = openEntry();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(pressSoftkey(O3dEntryDlgC::KEY_CYLINDER));
    ASSERT_NE(measuring(), nullptr);
    ASSERT_NE(cylinder(), nullptr);
    EXPECT_EQ(cylinder()->getKind(), OffsetMeasureApplC::KIND_MEASURE);
    // Changed while the cylinder offset runs.
    ASSERT_EQ(devSetSysValue(571, 4.25, false), 0);
    // The entry is fetched again through entry() after this, not through first, since the one
    // opened before the cylinder offset has been replaced. Its second field shows 4.25, the value
    // stored in the meantime.
    deliverKey(KEY_ESC);
    ASSERT_NE(dynamic_cast<O3dApplC*>(m_quill->getTopApplication()), nullptr);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->getOffset(1), 4.25);
    // Escape there ends the entry too.
    deliverKey(KEY_ESC);
    EXPECT_NE(dynamic_cast<TacApplC*>(m_quill->getTopApplication()), nullptr);
}

TEST_F(OffsetEntryTest, QuickFunctionFiveStartsTheEntryInsteadOfTheNotAvailableBox)
{
    startSurvey();
    CommandC* command = nullptr;
    const std::vector<int> boxes = boxesOf([&] { runQuickFunction(5, 107, command); });
    EXPECT_TRUE(boxes.empty());
    ApplCmdC* start = toApplCmd(command);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getOperation(), APPL_OP_START);
    EXPECT_NE(dynamic_cast<O3dApplC*>(start->getApplication()), nullptr);
    // The quick function only hands back a start command. The test has to give it an executor
    // before running it, and deletes it afterwards; start points to the same object and must not
    // be used after that.
    start->setExecutor(m_quill.get());
    EXPECT_TRUE(start->execute());
    delete command;
    EXPECT_NE(entry(), nullptr);
}

TEST_F(OffsetEntryTest, GoldenFrames)
{
    // A stored offset other than zero makes the frame show a filled field beside two others.
    ASSERT_EQ(devSetSysValue(570, 0.5, false), 0);
    ASSERT_NE(openEntry(), nullptr);
    expectGoldenFrame("w93_offset_entry");
    O3dOverLimDlgC box;
    expectGoldenBoxFrame("w93_offset_box_5440", box);
}
} // namespace
