// The data manager's boxes: answers by button place, the extra lines, the
// timer of the boxes that close themselves; coding's refusals and the
// storage check through the providers; the code-list entry's store; the
// pool values the data manager restores when it ends.
#include <gtest/gtest.h>

#include <cstring>

#include "DataManagerFixture.h"
#include "app/adgets/ProgressBarAdgC.h"
#include "app/data/manager/DamDataNotChangedDlgC.h"
#include "app/data/manager/DamDelFormatDlgC.h"
#include "app/data/manager/DamDelMoreDataDlg.h"
#include "app/data/manager/DamFSStsDlgC.h"
#include "app/data/manager/DamPointIdExistDlgC.h"
#include "app/data/manager/DamSaveBackupDlgC.h"
#include "app/data/manager/DamTransferDoneDlgC.h"
#include "app/data/manager/DamTransferFailDlgC.h"
#include "app/online/PoolRestoreListC.h"
#include "app/services/DamDataDeletedDlgC.h"
#include "app/services/DamMsgBoxTable.h"
#include "app/services/DataManagerBoxesIC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "devices/SPLMgr/StatusPoolIC.h"

namespace dam
{
namespace
{
// Adds two helpers to the common fixture: one fetches texts to compare box lines with, the other
// looks into the stored code list to check what a save really left behind.
class DamBoxesTest : public DataManagerFixture
{
protected:
    // Lets a test compare a box line with the loaded text itself, so the expectations name text
    // ids and not words of one language.
    FixStringT loaded(TEXT_ID id)
    {
        FixStringT t;
        t.loadText(id);
        return t;
    }
    // The codes of the code list with the code.
    std::vector<FSCodelistC> codesNamed(const char* code)
    {
        std::vector<FSCodelistC> out;
        FSCodelistIteratorC codes;
        // The code is handed over as a pattern. When the list cannot be opened the result is
        // empty, which a test reads the same way as no such code.
        if (!codes.openWithPattern(code))
            return out;
        const int count = codes.getCount();
        // The iterator is stepped in the loop header, so it moves on even when an entry fails to
        // load and is left out.
        for (int i = 0; i < count; ++i, codes.next())
        {
            FSRecordRefT ref;
            codes.getCurrentRef(ref);
            FSCodelistC entry;
            if (entry.load(ref))
                out.push_back(entry);
        }
        return out;
    }
};

TEST_F(DamBoxesTest, ButtonsAnswerByTheirPlace)
{
    // One key press per case and the answer run has to return; the name only labels a failure.
    struct CaseT
    {
        const char* name;
        std::int32_t key;
        int answer;
    };
    // 14910: the button of text 14913 stands first (F1) and answers 1.
    const CaseT backup[] = {{"14913", KEY_SOFT1, 1}, {"14912", KEY_SOFT4, 0}, {"escape", KEY_ESC, 0}};
    // Each case builds a new box, so no answer or state of an earlier run can leak into the next.
    for (const CaseT& c : backup)
    {
        DamSaveBackupDlgC box;
        EXPECT_EQ(box.getButton(0), 14913);
        EXPECT_EQ(box.getButton(1), 14912);
        // The key is queued before run, which then finds it waiting and can return.
        pushKey(c.key);
        EXPECT_EQ(box.run(), c.answer) << c.name;
        drainPending();
    }
    // 7040: 1 stays, 0 leaves.
    {
        DamDelMoreDataDlg box;
        pushKey(KEY_SOFT1);
        EXPECT_EQ(box.run(), 1);
        drainPending();
    }
    // 15250: buttons in places 3 to 8 answer 2 to 7; Escape answers 0.
    {
        DamPointIdExistDlgC box(wide("P100"));
        // Places count from 0 here: place 2 has button text 15252 and place 7 has 15257.
        for (int place = 2; place < 8; ++place)
            EXPECT_EQ(box.getButton(place), 15252 + place - 2) << place;
        EXPECT_EQ(box.getButton(0), 2);
        EXPECT_EQ(box.getButton(1), 2);
        // The first softkey answers 1 in boxes 14910 and 7040 but 2 here, the lowest answer of the
        // buttons checked above.
        pushKey(KEY_SOFT1);
        EXPECT_EQ(box.run(), 2);
        drainPending();
    }
    {
        DamPointIdExistDlgC box(wide("P100"));
        pushKey(KEY_ESC);
        EXPECT_EQ(box.run(), 0);
        drainPending();
    }
}

// Every box of the data manager's table, shown and closed: the boxes that
// report a refusal or a failure sound the alarm, the questions a user asks
// for and the notices of a success stay quiet.
TEST_F(DamBoxesTest, EachBoxSoundsTheAlarmOrStaysQuietAsItsTableSays)
{
    // Pairs of box id and whether the alarm sounds, in the order of the table's rows. A row added
    // to the table needs its pair at the same position.
    const std::vector<std::pair<int, bool>> expected = {
        {7005, true},   {7010, true},   {7015, true},   {7020, true},   {7025, true},   {7030, true},
        {7035, true},   {7040, false},  {7045, false},  {7055, false},  {7065, false},  {7075, false},
        {7080, false},  {7085, true},   {7090, false},  {7095, true},   {7760, false},  {14850, true},
        {14860, true},  {14870, true},  {14875, true},  {14880, true},  {14885, true},  {14890, false}, {14895, false},
        {14900, false}, {14905, true},  {14910, false}, {14915, true},  {14920, true},  {14930, true},  {14935, false},
        {15050, true},  {15200, true},  {15210, true},  {15250, true},  {15390, true},
    };
    const MsgBoxTableT table = damMsgBoxTable();
    std::vector<std::pair<int, bool>> got;
    for (std::size_t i = 0; i < table.count; ++i)
    {
        // The count is cumulative over the test, so each box is judged by the difference from this
        // reading.
        const int beeps = calls("beepAlarm");
        {
            // The inner block ends the pump and the box before drainPending runs and the next row
            // is shown.
            TableMsgBoxC box(table.rows[i]);
            entry::ClockPumpC pump(m_clock, 20);
            pushKey(KEY_ESC);
            box.run();
        }
        drainPending();
        // Any rise counts as an alarm here; that it sounds exactly once is checked for the
        // refusals further down.
        got.emplace_back(table.rows[i].boxId, calls("beepAlarm") != beeps);
    }
    EXPECT_EQ(got, expected);
}

TEST_F(DamBoxesTest, ExtraLinesShowWhatTheCallerHandsIn)
{
    const FixStringT records = loaded(229);
    const FixStringT allFormats = loaded(7951);
    // Guards for the comparisons below: with an empty text, "12 " plus the text would still match
    // a box that lost its word.
    ASSERT_FALSE(records.isEmpty());
    ASSERT_FALSE(allFormats.isEmpty());
    // Reasons 4, 5 and 2 each have a line of their own, while 6 and -1 give an empty one.
    EXPECT_EQ(str(DamTransferFailDlgC(4).getFieldText(0)), str(loaded(28927)));
    EXPECT_EQ(str(DamTransferFailDlgC(5).getFieldText(0)), str(loaded(28928)));
    EXPECT_EQ(str(DamTransferFailDlgC(6).getFieldText(0)), "");
    EXPECT_EQ(str(DamTransferFailDlgC(-1).getFieldText(0)), "");
    EXPECT_EQ(str(DamTransferFailDlgC(2).getFieldText(0)), str(loaded(14932)));
    // The kept line counts in the singular for one point.
    EXPECT_EQ(str(DamTransferFailDlgC(2, -1).getFieldText(1)), " ");
    // The second argument is the number kept: -1 leaves a single space, 1 takes text 27134, 500
    // takes text 27120.
    EXPECT_EQ(str(DamTransferFailDlgC(2, 1).getFieldText(1)), "1 " + str(loaded(27134)));
    EXPECT_EQ(str(DamTransferFailDlgC(2, 500).getFieldText(1)), "500 " + str(loaded(27120)));
    // Without this difference the singular and plural checks above could not tell the two texts
    // apart.
    EXPECT_NE(str(loaded(27134)), str(loaded(27120)));
    // Here 0 is the number that leaves the line a single space, whereas the failure box does so
    // for -1.
    EXPECT_EQ(str(DamTransferDoneDlgC(wide("JOB1"), 0).getFieldText(1)), " ");
    EXPECT_EQ(str(DamTransferDoneDlgC(wide("JOB1"), 12).getFieldText(1)), "12 " + str(records));
    EXPECT_EQ(str(DamTransferDoneDlgC(wide("JOB1"), 12).getFieldText(0)), "JOB1");
    // With true the format name is ignored and the text for all formats stands before the question
    // mark.
    EXPECT_EQ(str(DamDelFormatDlgC(wide("GSI"), true).getFieldText(0)), str(allFormats) + " ?");
    EXPECT_EQ(str(DamDelFormatDlgC(wide("GSI"), false).getFieldText(0)), "GSI ?");
    EXPECT_EQ(str(DamPointIdExistDlgC(wide("")).getFieldText(0)), " ");
    // Twenty characters go in and the first sixteen come back, A to P. An empty id gives one space
    // instead of an empty line.
    EXPECT_EQ(str(DamPointIdExistDlgC(wide("ABCDEFGHIJKLMNOPQRST")).getFieldText(0)), "ABCDEFGHIJKLMNOP");
}

TEST_F(DamBoxesTest, BoxesWithoutButtonsCloseAfter800MsOfTheClock)
{
    for (int which = 0; which < 2; ++which)
    {
        std::unique_ptr<TableMsgBoxC> box;
        if (which == 0)
            box = std::make_unique<DamDataDeletedDlgC>();
        else
            box = std::make_unique<DamDataNotChangedDlgC>();
        // Time is read from the fixture's clock and not from the machine, so the limits do not
        // depend on how fast the test runs.
        const std::uint64_t before = m_clock.nowMs();
        // Starts at -1 so that the 0 expected below can only come from run.
        int answer = -1;
        {
            entry::ClockPumpC pump(m_clock, 20);
            answer = box->run();
        }
        EXPECT_EQ(answer, 0);
        // At least 800 ms, and less than twice that: the upper limit leaves room for the pump's
        // steps but catches a box that waits a second period.
        EXPECT_GE(m_clock.nowMs() - before, 800u);
        EXPECT_LT(m_clock.nowMs() - before, 1600u);
    }
}

TEST_F(DamBoxesTest, CodingRefusalsAndTheStorageCheckShowTheirBoxes)
{
    const struct
    {
        // Pairs the value a caller passes to showDataManagerBox with the id of the box that has to
        // appear.
        DataManagerBoxesIC::BoxT box;
        int id;
    } refusals[] = {{DataManagerBoxesIC::BOX_INVALID_CODE_NAME, 7030},
                    {DataManagerBoxesIC::BOX_CODE_LIST_EXISTS, 7015},
                    {DataManagerBoxesIC::BOX_QUICK_CODE_EXISTS, 7095}};
    for (const auto& r : refusals)
    {
        const int beeps = calls("beepAlarm");
        pushKey(KEY_SOFT4);
        showDataManagerBox(r.box);
        drainPending();
        EXPECT_EQ(shown(r.id), 1) << r.id;
        // Exactly one alarm per refusal, counted from the reading taken before the box was shown.
        EXPECT_EQ(calls("beepAlarm"), beeps + 1) << r.id;
    }
    // The main object's storage check at 95 %: the bar of the usage and 500.
    {
        DamFSStsDlgC box(0.95, 500);
        EXPECT_EQ(str(box.getFieldText(0)), "500");
        // Asserted and not merely expected, because the next line dereferences the bar.
        ASSERT_NE(box.getBar(), nullptr);
        EXPECT_FLOAT_EQ(*box.getBar()->getProgress(), 0.95f);
    }
    pushKey(KEY_SOFT4);
    // The same figures again, this time through the provider, to see that it brings up box 7090.
    FieldProgramsIC::instance()->runStorageStatusBox(0.95, 500);
    drainPending();
    EXPECT_EQ(shown(7090), 1);
}

TEST_F(DamBoxesTest, SaveCodeStoresNothingWhileRecordingToTheSerialInterface)
{
    startManager();
    DamApplC& dam = *manager();
    dam.resetCode();
    dam.setCodeText("WALL");
    // With status 76 at 1, saveCode has to refuse, show box 6250 and return false; the key queued
    // next closes that box.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    pushKey(KEY_SOFT4);
    EXPECT_FALSE(dam.saveCode());
    drainPending();
    EXPECT_EQ(shown(6250), 1);
    EXPECT_TRUE(codesNamed("WALL").empty());
    // Only the status changes between the two saves. The second one succeeds without the code
    // being set again, so the refusal must have kept the text WALL.
    ASSERT_EQ(devSetStatus(76, 0), 0);
    EXPECT_TRUE(dam.saveCode());
    ASSERT_EQ(codesNamed("WALL").size(), 1u);
    EXPECT_EQ(dam.getCodeExists(), 1);
}

TEST_F(DamBoxesTest, AFailedStoreOfAnExistingCodeKeepsTheOldEntry)
{
    startManager();
    DamApplC& dam = *manager();
    dam.resetCode();
    dam.setCodeText("WALL");
    // getCode gives access to the entry being edited: what is set here is what saveCode stores.
    dam.getCode().setDescription("old");
    ASSERT_TRUE(dam.saveCode());
    // Loads the stored entry for editing, so the next save is a replacement and not a new code.
    ASSERT_TRUE(dam.loadCodeByName("WALL", true));
    dam.getCode().setDescription("new");
    // Input that saving has to clean: the name should lose its colon, and the value "?" of
    // attribute 1 should end up as flag 2.
    dam.getCode().setAttributeName(0, "Height:");
    dam.getCode().setAttributeValue(1, "?");
    // The storage full: the store fails, the old entry stays.
    FSStorageC::getInstance()->setMemoryFull(true);
    pushKey(KEY_SOFT4);
    EXPECT_FALSE(dam.saveCode());
    drainPending();
    // Switched back before the checks, since the storage is a shared instance and a failing ASSERT
    // would leave the test with it still full.
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(shown(6700), 1);
    std::vector<FSCodelistC> kept = codesNamed("WALL");
    // One entry and no more: a failed replacement may neither lose the old code nor leave a second
    // one beside it.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_STREQ(kept[0].getDescription(), "old");
    // With room again the entry is replaced, its names and flags cleaned.
    EXPECT_TRUE(dam.saveCode());
    kept = codesNamed("WALL");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_STREQ(kept[0].getDescription(), "new");
    EXPECT_STREQ(kept[0].getAttributeName(0), "Height");
    EXPECT_EQ(kept[0].getAttributeFlag(1), 2);
}

TEST_F(DamBoxesTest, LoadCodeByNameFindsTheExactCodeAndResetsForANewOne)
{
    startManager();
    DamApplC& dam = *manager();
    dam.resetCode();
    dam.setCodeText("WALL");
    ASSERT_TRUE(dam.saveCode());
    // A pattern is no code name: although W* would fit WALL, the load fails and leaves an empty
    // code.
    EXPECT_FALSE(dam.loadCodeByName("W*", true));
    EXPECT_STREQ(dam.getCode().getCode(), "");
    EXPECT_EQ(dam.getCodeExists(), 0);
    // Upper and lower case count. The unknown name fails too, but unlike the pattern it is taken
    // over into a new entry with number -1.
    EXPECT_FALSE(dam.loadCodeByName("wall", true));
    EXPECT_STREQ(dam.getCode().getCode(), "wall");
    EXPECT_EQ(dam.getCode().getCodeNo(), -1);
    EXPECT_TRUE(dam.loadCodeByName("WALL", true));
    EXPECT_EQ(dam.getCodeExists(), 1);
}

// ---- the pool values restored when the data manager ends ----

PoolRestoreEntryT statusEntry(std::uint16_t id)
{
    // Leaves the value itself unset: for a status the list reads it from the pool when add is
    // called with 1.
    PoolRestoreEntryT entry;
    entry.kind = PoolRestoreEntryT::KIND_STATUS;
    entry.id = id;
    entry.valueType = PoolRestoreEntryT::TYPE_SHORT;
    return entry;
}

TEST_F(DamBoxesTest, RestoreListKeepsTheFirstValueAndWritesBackTheLatestFirst)
{
    PoolRestoreListC list;
    ASSERT_EQ(devSetStatus(41, 1), 0);
    // add answers 1 for an entry it took and 0 for one it did not, be it a duplicate or a refusal.
    EXPECT_EQ(list.add(statusEntry(41), 1), 1);
    ASSERT_EQ(devSetStatus(41, 2), 0);
    EXPECT_EQ(list.add(statusEntry(41), 1), 0); // the first value is kept
    EXPECT_EQ(list.count(), 1);

    // Refused: a status of value type 2, no key, a status that cannot be read.
    PoolRestoreEntryT doubleStatus = statusEntry(41);
    // Kind and value type have to fit together: a status as double is refused, and so is a system
    // value as short further down.
    doubleStatus.valueType = PoolRestoreEntryT::TYPE_DOUBLE;
    EXPECT_EQ(list.add(doubleStatus, 0), 0);
    EXPECT_EQ(list.add(PoolRestoreEntryT{}, 0), 0);
    EXPECT_EQ(list.add(statusEntry(60000), 1), 0);
    PoolRestoreEntryT shortValue;
    shortValue.kind = PoolRestoreEntryT::KIND_SYSTEM_VALUE;
    shortValue.id = 88;
    shortValue.valueType = PoolRestoreEntryT::TYPE_SHORT;
    EXPECT_EQ(list.add(shortValue, 0), 0);

    // Three entries: a system value, a status, a text.
    PoolRestoreEntryT height;
    height.kind = PoolRestoreEntryT::KIND_SYSTEM_VALUE;
    height.id = 88;
    height.valueType = PoolRestoreEntryT::TYPE_DOUBLE;
    height.doubleValue = 1.25;
    EXPECT_EQ(list.add(height, 1), 1);
    PoolRestoreEntryT stationId;
    stationId.kind = PoolRestoreEntryT::KIND_SYSTEM_VALUE;
    stationId.id = 912;
    stationId.valueType = PoolRestoreEntryT::TYPE_TEXT;
    std::strcpy(stationId.text, "OLDST");
    EXPECT_EQ(list.add(stationId, 1), 1);
    EXPECT_EQ(list.count(), 3);
    PoolRestoreEntryT found = statusEntry(41);
    // A marker that find has to overwrite. It then reads 1, the value at the first add, though the
    // pool already holds 2.
    found.shortValue = 99;
    EXPECT_EQ(list.find(found), 1);
    EXPECT_EQ(found.shortValue, 1);

    // The pool values are changed only after the entries were added, so the checks below can tell
    // a real restore from values that never moved.
    ASSERT_EQ(devSetSysValue(88, 2.0, false), 0);
    setText(912, "NEW");
    list.restoreAll();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(status(41), 1);
    EXPECT_DOUBLE_EQ(value(88), 1.25);
    EXPECT_EQ(text(912), "OLDST");
    list.restoreAll(); // empty: nothing
    EXPECT_EQ(list.count(), 0);
}

TEST(PoolRestoreListTest, RestoreAllWritesTheLatestFirstAndGoesOnAfterAFailedWrite)
{
    doubles::CallLogC log;
    doubles::StatusPoolD pool(log);
    // The installed pool is kept so that it can be put back at the end. The double is local, so an
    // ASSERT that returned early in between would leave the global instance pointing at a dead
    // object.
    StatusPoolIC* const real = StatusPoolIC::instance();
    StatusPoolIC::install(&pool);
    pool.put(41, 1);
    pool.put(40, 2);
    pool.put(42, 3);
    PoolRestoreListC list;
    // The ids are neither rising nor falling, so the reverse order 42, 40, 41 cannot be mistaken
    // for a sort by id.
    for (std::uint16_t id : {41, 40, 42})
        EXPECT_EQ(list.add(statusEntry(id), 1), 1) << id;
    PoolRestoreEntryT carried;
    // A kind that restoring does not handle: add accepts it and it counts as the fourth entry, but
    // restoreOne returns 0 and no write appears in the log.
    carried.kind = 7;
    carried.id = 5;
    EXPECT_EQ(list.add(carried, 0), 1); // carried, never written back
    EXPECT_EQ(list.restoreOne(carried), 0);
    EXPECT_EQ(list.count(), 4);
    // Clears what the steps so far have logged, so the comparison sees only the calls of
    // restoreAll.
    log.clear();
    pool.m_result = 3; // every write fails: each entry goes all the same
    list.restoreAll();
    EXPECT_EQ(list.count(), 0);
    const std::vector<std::string> expected = {"setStatus 42 3", "setStatus 40 2", "setStatus 41 1"};
    EXPECT_EQ(log.calls(), expected);
    StatusPoolIC::install(real);
}

TEST_F(DamBoxesTest, StatusSavedThroughTheDataManagerIsBackWhenItEnds)
{
    ASSERT_EQ(devSetStatus(41, 1), 0);
    startManager();
    // The status is still 1 when it is added; the change to 2 comes afterwards and has to be
    // undone.
    ASSERT_EQ(manager()->getLayoutEntries().add(statusEntry(41), 1), 1);
    ASSERT_EQ(devSetStatus(41, 2), 0);
    // The data manager ends (Escape from its selection).
    deliverKey(KEY_ESC);
    // Makes sure the manager is really gone before the status is read, since its end is what
    // triggers the restore.
    ASSERT_EQ(manager(), nullptr);
    EXPECT_EQ(status(41), 1);
}

} // namespace
} // namespace dam

namespace dam
{
namespace
{
TEST_F(DamBoxesTest, BoxFramesWithTheirLinesBarsAndButtons)
{
    // Each box below stands in its own block and is destroyed before the next one is built. The
    // boxes are compared without run, so no key is needed, and the number in each golden name is
    // the box id.
    startManager();
    {
        DamFSStsDlgC box(0.95, 500);
        expectGoldenBoxFrame("dam_box_7090", box);
    }
    {
        DamPointIdExistDlgC box(wide("P100"));
        expectGoldenBoxFrame("dam_box_15250", box);
    }
    {
        DamDelFormatDlgC box(wide("GSI"), true);
        expectGoldenBoxFrame("dam_box_7760", box);
    }
    {
        DamTransferDoneDlgC box(wide("JOB1"), 12);
        expectGoldenBoxFrame("dam_box_14935", box);
    }
}
} // namespace
} // namespace dam
