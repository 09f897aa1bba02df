// The views of the tolerance sets and the tolerance program's menu on the
// built language file: their frames, the sets each variant lists, the
// program codes' count and class fields, a change of the shown set written
// at once, leaving with changes (asked, put back), accepting in each
// variant, and the menu's answers.
#include "UndergroundSetsFixture.h"

#include "app/adgets/AngleAdgC.h"
#include "app/adgets/DistanceAdgC.h"
#include "app/adgets/NumericAdgC.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/UiServices.h"
#include "app/programs/traverse/undergroundsets/TolUGTolerancesDlgC.h"
#include "app/programs/traverse/undergroundsets/TolUGViewDlgC.h"

namespace
{
using namespace ugsets;

// Each test loads the set list first, hosts a dialog on it, drives the dialog through its fields
// and softkeys, then checks the list, the system values, the stored jobs and the answers the host
// collected.
class TolUGDialogsTest : public UndergroundSetsFixture
{
protected:
    // Opening a dialog ends the one before, so a reference from an earlier call must not be used
    // afterwards. It also points m_host at the new host, whose answers then belong to this dialog
    // alone.
    TolUGViewDlgC& open(std::int16_t id)
    {
        // The dialog before goes first: its adgets share the ids.
        closeAll();
        auto* dialog = new TolUGViewDlgC(id);
        m_host = &host(dialog);
        return *dialog;
    }
    // Reads the text ids in slot order. The id of an item is only reachable through the selection,
    // so each used slot is selected in turn and the old selection put back. Nothing is committed
    // on the way, unlike in choose().
    static std::vector<TEXT_ID> listed(const SelectionListAdgC& list)
    {
        std::vector<TEXT_ID> out;
        auto& l = const_cast<SelectionListAdgC&>(list);
        const std::uint16_t was = l.getSelection();
        // Every slot is tried, as an unused one need not be the last. The result holds no gaps, so
        // a position in it equals the slot number only when the used slots are contiguous.
        for (std::uint16_t i = 0; i < SelectionListAdgC::MAX_ITEMS; ++i)
            if (l.isItemUsed(i))
            {
                l.select(i);
                out.push_back(l.getSelectedTextId());
            }
        l.select(was);
        return out;
    }
    // The set number serves directly as the list slot: 0 to 2 are the instrument's sets, 3 the
    // uploaded one. Selecting only moves the list; the commit is what makes the dialog take the
    // change.
    static void choose(TolUGViewDlgC& dialog, int set)
    {
        dialog.getSetList().select(static_cast<std::uint16_t>(set));
        commit(dialog, dialog.getSetList());
    }
    // A skipped field (not in the focus order) or one that cannot be edited.
    static bool locked(const LeafAdgC& field) { return field.getStateFlag() || field.getEditState() == 1; }
    // Set by open() only. Tests that host the menu directly leave it on an earlier host, so they
    // must use the reference that host() returns.
    TolHostApplC* m_host = nullptr;
};
} // namespace

TEST_F(TolUGDialogsTest, Frames)
{
    storeInJob(makeSet("Uploaded", 0.0012, 0.015, 0.025, 3, 2));
    loadedList();
    struct FrameT
    {
        std::int16_t id;
        const char* golden;
    } frames[] = {{19400, "w149_tolug_19400"},
                  {19435, "w149_tolug_19435"},
                  {19450, "w149_tolug_19450"},
                  {19485, "w149_tolug_19485"}};
    // The order matters for the pictures: opening 19450 moves the current set from the uploaded
    // one to the first, so 19485 after it is drawn with the first set, while 19400 and 19435 show
    // the uploaded one.
    for (const FrameT& f : frames)
    {
        SCOPED_TRACE(f.id);
        open(f.id);
        expectGoldenFrame(f.golden);
    }
    closeAll();
    host(new TolUGTolerancesDlgC());
    expectGoldenFrame("w149_tolug_19479");

    // German: the longer words in the same layouts.
    std::vector<std::uint8_t> german = gfx::readHostFile(ORLA_WIDGET_TEST_LAY_DE);
    ASSERT_FALSE(german.empty());
    closeAll();
    loadUiResources(german.data(), static_cast<std::uint32_t>(german.size()));
    open(19450);
    expectGoldenFrame("w149_tolug_19450_de");
    closeAll();
    host(new TolUGTolerancesDlgC());
    expectGoldenFrame("w149_tolug_19479_de");
    // The dialogs go before the language data they point into.
    closeAll();
    // The German buffer is local and ends with this test, so the fixture's own language data is
    // put back before that.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}

TEST_F(TolUGDialogsTest, AnUploadedSetIsListedEverywhereButInTheInstrumentSets)
{
    storeInJob(makeSet("Uploaded", 0.0012, 0.015, 0.025, 3, 2));
    TolSetListT& list = loadedList();
    ASSERT_EQ(list.getCurrentSet(), 3);
    const std::vector<TEXT_ID> four{13450, 13451, 13452, 13453};
    const std::vector<TEXT_ID> three{13450, 13451, 13452};
    struct CaseT
    {
        std::int16_t id;
        std::vector<TEXT_ID> sets;
        int shown;
    } cases[] = {{19400, four, 3}, {19435, four, 3}, {19485, four, 3}, {19450, three, 0}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.id);
        // Opening 19450 resets the current set to 0. Setting it again for each case keeps the
        // cases independent of their order.
        list.setCurrentSet(3);
        TolUGViewDlgC& dialog = open(c.id);
        EXPECT_EQ(listed(dialog.getSetList()), c.sets);
        EXPECT_EQ(dialog.getShownSet(), c.shown);
        EXPECT_EQ(dialog.isListed(3), c.shown == 3);
        if (c.shown == 3)
        {
            // The uploaded set keeps its count and class.
            EXPECT_EQ(dialog.getEditedAngle(), 0.0012);
            EXPECT_EQ(dialog.getEditedCount(), 3.0);
            EXPECT_TRUE(dialog.getCountField().getStateFlag());
            EXPECT_TRUE(dialog.getOptionList().getStateFlag());
            EXPECT_EQ(msgbox::narrow(dialog.getSetNameText()), "Uploaded");
            EXPECT_EQ(msgbox::narrow(dialog.getOptionText()), "Medium");
        }
        else
        {
            EXPECT_EQ(list.getCurrentSet(), 0) << "the uploaded set gives way to the first";
        }
    }
}

// The stored class is 3 throughout and the stored count mostly 4, so a different display shows the
// program code at work. Code 87 gives count 0 and no class, code 117 gives count 1, and code 116
// keeps a stored 4 but turns a stored 0 into 1. Whether the count is locked also depends on the
// dialog: with 87 it is locked in 19435 and open in 19400.
TEST_F(TolUGDialogsTest, TheProgramCodeDecidesTheCountAndClassFields)
{
    struct CaseT
    {
        std::uint8_t code;
        std::int16_t id;
        std::int16_t storedCount;
        double count;
        bool countLocked;
        bool classLocked;
        const char* classShown; // the chosen item's text
    } cases[] = {
        {87, 19435, 4, 0.0, true, true, "---"},  {87, 19400, 4, 0.0, false, true, "---"},
        {117, 19435, 4, 1.0, true, false, "High"}, {117, 19485, 4, 1.0, false, false, "High"},
        {116, 19435, 4, 4.0, false, false, "High"}, {116, 19435, 0, 1.0, false, false, "High"},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.code) << " " << c.id << " " << c.storedCount);
        TolSetListT::destroyInstance();
        TolSetListT& list = loadedList(c.code);
        // This is a copy, so the two setters do not touch the list. Only applySet() brings them
        // in, finding the place by the set's name.
        FSTolTraverseC primary = list.getSet(0);
        primary.setCountSetting(c.storedCount);
        primary.setOptionSetting(3);
        list.applySet(primary);
        TolUGViewDlgC& dialog = open(c.id);
        EXPECT_EQ(dialog.getEditedCount(), c.count);
        EXPECT_EQ(locked(dialog.getCountField()), c.countLocked);
        EXPECT_EQ(locked(dialog.getOptionList()), c.classLocked);
        EXPECT_EQ(msgbox::narrow(*dialog.getOptionList().getSelectedText()), c.classShown);
        EXPECT_EQ(msgbox::narrow(dialog.getOptionText()), c.code == 87 ? "" : "High");
    }
}

TEST_F(TolUGDialogsTest, ChangingTheShownSetWritesTheEditedOneAtOnce)
{
    TolSetListT& list = loadedList();
    TolUGViewDlgC& dialog = open(19450);
    ASSERT_EQ(dialog.getShownSet(), 0);
    dialog.setEditedAngle(0.0005);
    commit(dialog, dialog.getAngleField());
    dialog.setEditedDistance(1, 0.035);
    commit(dialog, dialog.getDistanceField(1));
    // The list counts from 0 and the stored class from 1: slot 2 becomes option 3, which status
    // 313 shows below.
    dialog.getOptionList().select(2);
    commit(dialog, dialog.getOptionList());
    // The first set runs on defaults here because its system values read 0, and loading does not
    // write those defaults back. A 0 therefore proves that neither loading nor the commits have
    // written.
    EXPECT_EQ(value(1228), 0.0) << "not before the set changes";
    choose(dialog, 1);
    // The ids follow from the set number: the angle is at 1228 + 3 * set with the two distances
    // behind it, the count at 312 + 2 * set with the class behind it. For set 0 that makes 1228,
    // 1230 for distance 1, and 313 for the class.
    EXPECT_EQ(value(1228), 0.0005);
    EXPECT_EQ(value(1230), 0.035);
    EXPECT_EQ(status(313), 3);
    EXPECT_EQ(list.getSet(0).getFirstTolerance(), 0.0005);
    // Now showing Secondary, from the list.
    EXPECT_EQ(dialog.getShownSet(), 1);
    EXPECT_EQ(dialog.getEditedAngle(), 0.000174533);
    EXPECT_EQ(msgbox::narrow(dialog.getSetNameText()), "Secondary");
    // Writing the edits does not settle them: they still differ from the values the dialog started
    // with, which leaving can put back.
    EXPECT_TRUE(dialog.hasUnsavedChanges());
}

TEST_F(TolUGDialogsTest, LeavingWithChangesAsksAndPutsTheStartingValuesBack)
{
    struct CaseT
    {
        std::int32_t key; // the answer to 19475
        bool left;
    } cases[] = {{KEY_SOFT1, true}, {KEY_SOFT4, false}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.key);
        TolSetListT::destroyInstance();
        TolSetListT& list = loadedList();
        TolUGViewDlgC& dialog = open(19435);
        dialog.setEditedDistance(0, 0.044);
        commit(dialog, dialog.getDistanceField(0));
        // The change of set writes 0.044 to the first set's system value, so leaving has to undo a
        // set that is no longer shown.
        choose(dialog, 2);
        ASSERT_EQ(value(1229), 0.044);
        // The answer is queued before the softkey is pressed, so the question finds it waiting.
        pushKey(c.key);
        // The list of shown boxes keeps growing, so its length is noted here and only the boxes
        // after it are compared.
        const std::size_t before = m_factory.shown.size();
        ASSERT_TRUE(pressSoftkey(19435 + TolUGViewDlgC::KEY_LEAVE));
        drainPending();
        EXPECT_EQ(std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end()),
                  std::vector<int>{19475});
        if (c.left)
        {
            // The host receives 1 for leaving and 2 for accepting. An empty list means that the
            // dialog has not ended.
            EXPECT_EQ(m_host->answers, std::vector<std::int32_t>{1});
            EXPECT_EQ(value(1229), 0.01) << "the default it started with";
            EXPECT_EQ(list.getSet(0).getSecondTolerance(), 0.01);
        }
        else
        {
            EXPECT_TRUE(m_host->answers.empty());
            EXPECT_EQ(topId(), 19435);
            EXPECT_EQ(value(1229), 0.044);
            EXPECT_TRUE(dialog.hasUnsavedChanges());
        }
    }
    // Without changes no question: the answer at once.
    TolSetListT::destroyInstance();
    loadedList();
    open(19435);
    const std::size_t before = m_factory.shown.size();
    ASSERT_TRUE(pressSoftkey(19435 + TolUGViewDlgC::KEY_LEAVE));
    EXPECT_EQ(m_factory.shown.size(), before);
    EXPECT_EQ(m_host->answers, std::vector<std::int32_t>{1});
    // Another set shown, nothing edited: asked too (NO: the dialog stays).
    TolUGViewDlgC& other = open(19435);
    choose(other, 1);
    EXPECT_TRUE(other.hasUnsavedChanges());
    pushKey(KEY_SOFT4);
    const std::size_t asked = m_factory.shown.size();
    ASSERT_TRUE(pressSoftkey(19435 + TolUGViewDlgC::KEY_LEAVE));
    drainPending();
    EXPECT_EQ(std::vector<int>(m_factory.shown.begin() + static_cast<long>(asked), m_factory.shown.end()),
              std::vector<int>{19475});
    EXPECT_TRUE(m_host->answers.empty());
}

TEST_F(TolUGDialogsTest, AcceptStoresAsEachVariantDoes)
{
    // 19400: the chosen set into the current job.
    TolSetListT& list = loadedList();
    TolUGViewDlgC& view = open(19400);
    // The set is chosen before the edit, so 0.0009 belongs to Tertiary and ends in 1228 + 3 * 2 =
    // 1234.
    choose(view, 2);
    view.setEditedAngle(0.0009);
    commit(view, view.getAngleField());
    ASSERT_TRUE(pressSoftkey(19400 + TolUGViewDlgC::KEY_ACCEPT));
    EXPECT_EQ(m_host->answers, std::vector<std::int32_t>{2});
    std::vector<FSTolTraverseC> inJob = sets("SITE");
    // Exactly one record: accepting here stores the chosen set, not the whole list.
    ASSERT_EQ(inJob.size(), 1u);
    EXPECT_STREQ(inJob[0].getName(), "Tertiary");
    EXPECT_EQ(inJob[0].getFirstTolerance(), 0.0009);
    EXPECT_EQ(inJob[0].getAppId(), 100);
    EXPECT_EQ(list.getCurrentSet(), 2);
    EXPECT_EQ(value(1234), 0.0009);

    // 19435: current only, nothing stored.
    TolUGViewDlgC& edit = open(19435);
    // The current set left by the accept above decides what opens here, so the three parts of this
    // test cannot be reordered.
    EXPECT_EQ(edit.getShownSet(), 2);
    choose(edit, 1);
    ASSERT_TRUE(pressSoftkey(19435 + TolUGViewDlgC::KEY_ACCEPT));
    EXPECT_EQ(m_host->answers, std::vector<std::int32_t>{2});
    EXPECT_EQ(list.getCurrentSet(), 1);
    EXPECT_EQ(sets("SITE").size(), 1u);
    EXPECT_EQ(toleranceJobSets().size(), 3u);

    // 19450 (showing the current Secondary) with the storage full after its
    // first set: none of the sets stays (one transaction), the box, the
    // edited Secondary not stored but in the list and its values, and the
    // dialog stays for another try.
    TolUGViewDlgC& instrument = open(19450);
    ASSERT_EQ(instrument.getShownSet(), 1);
    instrument.setEditedCount(5.0);
    commit(instrument, instrument.getCountField());
    fullAfter(4);
    const std::size_t before = m_factory.shown.size();
    // Queued in advance to close the box 6700 that the failed store brings up.
    pushKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(19450 + TolUGViewDlgC::KEY_ACCEPT));
    drainPending();
    EXPECT_EQ(std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end()),
              std::vector<int>{6700});
    EXPECT_EQ(toleranceJobSets().size(), 3u);
    EXPECT_EQ(list.getSet(1).getCountSetting(), 5);
    EXPECT_EQ(status(314), 5);
    EXPECT_TRUE(m_host->answers.empty());
    EXPECT_EQ(topId(), 19450);
}

TEST_F(TolUGDialogsTest, TheMenuAnswersByLineOrSoftkey)
{
    struct CaseT
    {
        std::int32_t key;
        std::int32_t answer;
    } cases[] = {{KEY_0 + 1, 0}, {KEY_SOFT1, 0}, {KEY_0 + 2, 1}, {KEY_SOFT4, 1}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.key);
        closeAll();
        // A new menu for each key, as the host collects answers. Comparing the whole vector also
        // catches a key that answers twice.
        TolHostApplC& menu = host(new TolUGTolerancesDlgC());
        deliverKey(c.key);
        EXPECT_EQ(menu.answers, std::vector<std::int32_t>{c.answer});
    }
}
