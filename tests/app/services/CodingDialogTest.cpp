// The coding dialogs and the free coding application through the real main
// object, dialogs, softkeys and boxes: attribute entries checked by type and
// flag, the code-number and free-code fields, the code softkey at the base
// id + 1, the mandatory-attribute stop, the selection dialog's answers
// (accept, escape, record, add) and its softkeys, and the quick-code switch.
#include <gtest/gtest.h>

#include <algorithm>

#include "CodingFixture.h"
#include "GraphicsTestSupport.h"
#include "app/framework/UiServices.h"
#include "app/services/CseNoCodelistMsgBoxC.h"
#include "app/adgets/SoftkeysAdgC.h"
#include "app/adgets/StringAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/graphics/DialogWdgC.h"
#include "app/graphics/LeafWdgC.h"
#include "app/graphics/PageWdgC.h"
#include "app/services/CseSelectDlgC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSThematicCodingValueC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace coding;

// Tests reach the dialogs by two routes. A CodingMeasDlgC built on the stack gets field commands
// straight through enter(); the tests of the whole application call startMeasuring() first, then
// startCoding() or deliverKey(), and press softkeys through passes of the main loop. Both routes
// share the code manager behind manager(), so a filter, free code or flag set there is what the
// next dialog shows. Boxes are modal, so the key that closes one is queued with pushKey() before
// the action that raises it. coding() and selection() go through the main object and need
// startMeasuring() to have run.
class CodingDialogTest : public CodingFixture
{
protected:
    // Types the text into the field and lets the dialog take the command.
    static CommandC* enter(LiteCodingDlgC& dialog, AdgetC& field, FixStringT& text, const char* value)
    {
        // The text goes in first, because the command carries just its target field and the dialog
        // reads what was typed from the string.
        text.assignNarrow(value);
        CommandC* command = fieldCommand(dialog, field);
        // The dialog may put another command in place of this one: typing "TR*" into the free-code
        // field yields an application start. The caller therefore gets the pointer as it stands
        // after the call, and has to delete it.
        dialog.filterCommand(command);
        return command;
    }
    // Null as soon as another application is on top, so tests check it or coding() again after
    // each step that could close the selection.
    CseSelectDlgC* selection() const { return coding() != nullptr ? coding()->getSelectDialog() : nullptr; }
    // Starts the free coding application over the measuring program.
    void startCoding(std::int32_t mode)
    {
        auto* start = new ApplCmdC(0);
        start->setOperation(new CodingApplC(mode), APPL_OP_START);
        // execute() binds the main object as executor, runs the command and deletes it, so start
        // must not be used after this line.
        execute(start);
        ASSERT_NE(coding(), nullptr);
        ASSERT_NE(selection(), nullptr);
    }
    int focusedId() const
    {
        auto* tree = dynamic_cast<DialogWdgC*>(m_quill->getTopApplication()->getTopDialog()->getWidget());
        PageWdgC* page = tree != nullptr ? tree->getCurrentPage() : nullptr;
        LeafWdgC* child = page != nullptr ? page->getFocusedChild() : nullptr;
        // 0 stands for no page, no focused child or a child without an adget. A real hit is the
        // dialog's base id plus the field offset, such as 9000 + FIRST_VALUE_FIELD + 2 for
        // attribute 2.
        return child != nullptr && child->getAdget() != nullptr ? child->getAdget()->getId() : 0;
    }
    static std::int32_t softkeyState(LiteCodingDlgC& dialog, std::int16_t id)
    {
        const SoftkeysAdgC::EntryT* entry = dialog.getSoftkeys().findEntry(id);
        // -1 keeps a missing softkey apart from the states the tests expect, 0 for offered and 2
        // for hidden.
        return entry != nullptr ? entry->state : -1;
    }
    static int countRecords(const char* job, int contentType, std::uint8_t type)
    {
        // Job, content and item type narrow the iterator together. The code list job may be
        // counted before anything was written to it and then gives 0, which the add tests use as
        // their starting point.
        FSItemIteratorC records;
        records.setJobName(job);
        records.setContentType(contentType);
        records.addItemType(type);
        return records.count();
    }
};

TEST_F(CodingDialogTest, AttributeEntriesAreCheckedByTypeAndFixedFlag)
{
    FSCodelistC entry;
    initDefaultCodeRecord(entry);
    entry.setCode("ATT");
    // Each of the attributes 0 to 3 carries one rule: integer, real, fixed with the value "F1",
    // and mandatory. The case table addresses them by these indexes.
    entry.setAttributeType(0, CodeListManagerC::TYPE_INTEGER);
    entry.setAttributeType(1, CodeListManagerC::TYPE_REAL);
    entry.setAttributeFlag(2, CodeListManagerC::FLAG_FIXED);
    entry.setAttributeValue(2, "F1");
    entry.setAttributeFlag(3, CodeListManagerC::FLAG_MANDATORY);
    ASSERT_TRUE(entry.store());
    // The filter has to find exactly this entry, since the dialog below edits the attributes of
    // the manager's current code.
    ASSERT_EQ(manager().setFilter("ATT", true), 1);
    CodingMeasDlgC dialog;
    dialog.updateCodeDisplay();
    struct CaseT
    {
        int index;
        const char* typed;
        const char* shown; // the field afterwards
        const char* value; // the current value afterwards
        int beeps;
        bool box;
    };
    // The rows build on each other: a refused entry falls back to the last accepted one, so "1-2"
    // shows the "+12" of the row before and "x" the "1.25" accepted two rows earlier. The last row
    // is accepted without a beep, with the two characters "!?" turned into blanks.
    const CaseT cases[] = {
        {0, "+12", "+12", "+12", 0, false}, {0, "1-2", "+12", "+12", 1, false}, {0, "-7", "-7", "-7", 0, false},
        {1, "1.25", "1.25", "1.25", 0, false}, {1, "1.2.3", "1.25", "1.25", 1, false},
        {1, "x", "1.25", "1.25", 1, false},   {2, "F2", "F1", "F1", 1, true},    {3, "ok!?", "ok  ", "ok  ", 0, false},
    };
    for (const CaseT& c : cases)
    {
        // Beeps and shown boxes add up over the whole test, so each row is judged by the
        // difference to the counts taken here.
        const int before = calls("beepAlarm");
        const std::size_t shown = m_factory.shown.size();
        if (c.box)
            pushKey(KEY_ESC);
        delete enter(dialog, dialog.getValueField(c.index), dialog.getValueText(c.index), c.typed);
        EXPECT_EQ(msgbox::narrow(dialog.getValueText(c.index)), c.shown) << c.typed;
        EXPECT_STREQ(manager().getAttributeValue(c.index), c.value) << c.typed;
        EXPECT_EQ(calls("beepAlarm") - before, c.beeps) << c.typed;
        EXPECT_EQ(m_factory.shown.size(), shown + (c.box ? 1 : 0)) << c.typed;
        // Without a new box, back() would still give one from an earlier row, so the id is
        // compared just for the fixed attribute.
        if (c.box)
            EXPECT_EQ(m_factory.shown.back(), 9160);
    }
    // The mandatory attribute counts as served.
    EXPECT_FALSE(manager().hasMandatoryAttribute());
}

TEST_F(CodingDialogTest, CodeNumberFieldRefusesNumbersOutOfRangeAndInUse)
{
    // Number 5 is taken by this code, which makes the "5" row below a refusal although the number
    // is in range.
    addCode("USED", 5);
    CodingMeasDlgC dialog;
    struct CaseT
    {
        const char* typed;
        std::int16_t number;
        const char* shown;
        int beeps;
    };
    // Without the data manager the taken quick code is refused with the beep.
    const CaseT cases[] = {{"7", 7, "07", 0}, {"100", -1, "", 1}, {"5", -1, "", 1}, {"", -1, "", 0}, {"a", -1, "", 1}};
    // One dialog serves all rows. "100" follows the accepted 7 and leaves -1 and an empty field,
    // so a refused number clears the old one instead of restoring it as the attribute fields do.
    // An empty entry clears as well, but without a beep.
    for (const CaseT& c : cases)
    {
        const int before = calls("beepAlarm");
        delete enter(dialog, dialog.getField(LiteCodingDlgC::CODE_NO_FIELD), dialog.getString(6), c.typed);
        EXPECT_EQ(manager().getCodeNo(), c.number) << c.typed;
        // String 6 is the text behind the code-number field. An accepted number comes back with
        // two digits, so "7" reads "07".
        EXPECT_EQ(msgbox::narrow(dialog.getString(6)), c.shown) << c.typed;
        EXPECT_EQ(calls("beepAlarm") - before, c.beeps) << c.typed;
    }
}

TEST_F(CodingDialogTest, FreeCodeFieldTakesAnUnlistedCodeAndSearchesAPattern)
{
    addCode("TR1");
    addCode("TR2");
    CodingMeasDlgC dialog;
    FixStringT& freeCode = dialog.getString(4);
    // "WELL" is not in the list and is taken as a free code. The command stays a user command, so
    // no selection is opened for it.
    CommandC* command = enter(dialog, dialog.getField(LiteCodingDlgC::FREE_CODE_FIELD), freeCode, "WELL");
    EXPECT_STREQ(manager().getCode(), "WELL");
    EXPECT_TRUE(manager().isChanged());
    EXPECT_EQ(msgbox::narrow(dialog.getString(2)), "WELL");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getKind(), CMD_KIND_USER);
    delete command;

    // The pattern matches both stored codes, so the command comes back as the start of the coding
    // application in select mode. The manager already stands on the first match, TR1, with the
    // pattern as its filter.
    command = enter(dialog, dialog.getField(LiteCodingDlgC::FREE_CODE_FIELD), freeCode, "TR*");
    ApplCmdC* start = toApplCmd(command);
    ASSERT_NE(start, nullptr);
    auto* appl = dynamic_cast<CodingApplC*>(start->getApplication());
    ASSERT_NE(appl, nullptr);
    EXPECT_EQ(appl->getMode(), CodingApplC::MODE_SELECT);
    EXPECT_STREQ(manager().getCode(), "TR1");
    EXPECT_STREQ(manager().getFilter(), "TR*");
    // The start command was never executed, so nobody has taken over the application: it is freed
    // here, apart from the command.
    delete appl;
    delete command;

    // An empty free code clears the code line.
    delete enter(dialog, dialog.getField(LiteCodingDlgC::FREE_CODE_FIELD), freeCode, "");
    EXPECT_STREQ(manager().getCode(), "");
    EXPECT_EQ(msgbox::narrow(dialog.getString(2)), "------");
}

TEST_F(CodingDialogTest, CodeSoftkeyAtTheBaseIdPlusOneOpensTheSelection)
{
    addCode("TR1");
    addCode("TR2");
    CodingMeasApplC& appl = startMeasuring();
    ASSERT_NE(appl.dialog, nullptr);
    // The dialog's id is 9400, its base 9410: the code softkey is 9411.
    manager().setFreeCode("TR2", true);
    appl.dialog->updateCodeDisplay();
    // The first softkey position holds 9411. deliverKey() draws the dialog beforehand, as the key
    // finds its softkey through a bar that has been drawn.
    deliverKey(KEY_SOFT1);
    ASSERT_NE(coding(), nullptr);
    EXPECT_EQ(appl.dialog->getSoftkeys().getPressedSoftkey(), 9411);
    // 9000 is the id of the selection dialog, so the last thing put on the screen is the selection
    // itself.
    EXPECT_EQ(m_factory.shown.back(), 9000);
    // From the softkey the cursor is back on the code found, in the whole list.
    EXPECT_STREQ(manager().getCode(), "TR2");
    EXPECT_STREQ(manager().getFilter(), "");
    int position = 0;
    int count = 0;
    manager().getListPosition(position, count);
    // Positions count from 1: TR2 is the second of two codes, so the result is 2 of 2. With the
    // filter still on TR2 the count would be 1.
    EXPECT_EQ(position, 2);
    EXPECT_EQ(count, 2);
}

TEST_F(CodingDialogTest, RecordingWithAnUnservedMandatoryAttributeLeadsIntoTheAttributeEntry)
{
    // Attribute 1 is mandatory and stored with an empty value, which is the state that has to stop
    // the recording further down.
    addCodeWith("MAND", 1, CodeListManagerC::TYPE_TEXT, CodeListManagerC::FLAG_MANDATORY, "");
    CodingMeasDlgC dialog;
    CommandC* command = new UserCmdC(CMD_KIND_USER, 1);
    // A free code has no mandatory attribute: recording goes on.
    manager().setFreeCode("FREE", true);
    // The result 1 means go on, and the command is left as it was, so the same one can be used for
    // the second check.
    EXPECT_EQ(checkMandatoryAttributes(&dialog, command), 1);
    EXPECT_EQ(command->getKind(), CMD_KIND_USER);
    ASSERT_EQ(manager().setFilter("MAND", true), 1);
    pushKey(KEY_SOFT4);
    const int beeps = calls("beepAlarm");
    // The result 0 stops the recording. The command now starts the coding application in attribute
    // mode, so the user lands in the entry of the missing value.
    EXPECT_EQ(checkMandatoryAttributes(&dialog, command), 0);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(m_factory.shown.back(), 9170);
    ApplCmdC* start = toApplCmd(command);
    ASSERT_NE(start, nullptr);
    auto* appl = dynamic_cast<CodingApplC*>(start->getApplication());
    ASSERT_NE(appl, nullptr);
    EXPECT_EQ(appl->getMode(), CodingApplC::MODE_ATTRIBUTES);
    delete appl;
    delete command;
}

TEST_F(CodingDialogTest, EscapeEndsTheSelectionWithAnEmptyCodeAndNoRecordRequest)
{
    addCode("TR1");
    CodingMeasApplC& appl = startMeasuring();
    manager().setFilter("TR1", true);
    // The request is set beforehand so that the check further down proves that Escape withdraws
    // it, not merely that none existed.
    QuickCodeInputC::setRecordRequest(true);
    startCoding(CodingApplC::MODE_SELECT);
    EXPECT_EQ(msgbox::narrow(selection()->getString(4)), "TR1");
    deliverKey(KEY_ESC);
    EXPECT_EQ(coding(), nullptr);
    EXPECT_EQ(m_quill->getTopApplication(), &appl);
    EXPECT_STREQ(manager().getCode(), "");
    EXPECT_FALSE(QuickCodeInputC::isRecordRequested());
    // A granted record request would show up here as a queued KEY_TRIGGER_1, as it does in the
    // quick-code test.
    EXPECT_TRUE(drainPending().empty());
    EXPECT_EQ(msgbox::narrow(appl.dialog->getString(2)), "------");
}

TEST_F(CodingDialogTest, AcceptStaysWithAMandatoryAttributeLeftAndTakesTheCodeOtherwise)
{
    addCodeWith("MAND", 2, CodeListManagerC::TYPE_TEXT, CodeListManagerC::FLAG_MANDATORY, "");
    addCode("PLAIN");
    CodingMeasApplC& appl = startMeasuring();
    manager().setFilter("MAND", true);
    startCoding(CodingApplC::MODE_SELECT);
    const int beeps = calls("beepAlarm");
    pushKey(KEY_SOFT4); // the box's one softkey
    // The softkey itself is found, so pressSoftkey() is true; that the acceptance was refused
    // shows in the coding application still being on top.
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_ACCEPT));
    ASSERT_NE(coding(), nullptr);
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(m_factory.shown.back(), 9170);
    // The focus moves to the attribute that is missing, here index 2, counted from the first value
    // field of dialog 9000.
    EXPECT_EQ(focusedId(), 9000 + CodingDlgC::FIRST_VALUE_FIELD + 2);

    // Served, accepted: the code goes to the system texts and the program.
    delete enter(*selection(), selection()->getValueField(2), selection()->getValueText(2), "DN100");
    pushKey(KEY_ESC); // the confirmation
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_ACCEPT));
    EXPECT_EQ(m_quill->getTopApplication(), &appl);
    // Text 41 takes the code and text 44 the value of attribute 2, which is how the entry reaches
    // code outside the dialogs.
    EXPECT_EQ(sysText(41), "MAND");
    EXPECT_EQ(sysText(44), "DN100");
    EXPECT_EQ(msgbox::narrow(appl.dialog->getString(2)), "MAND");
}

TEST_F(CodingDialogTest, AttributeEntryModeFocusesTheMandatoryAttribute)
{
    addCodeWith("MAND", 4, CodeListManagerC::TYPE_TEXT, CodeListManagerC::FLAG_MANDATORY, "");
    // The measuring application has to run first, because startCoding() needs the main object it
    // creates.
    startMeasuring();
    manager().setFilter("MAND", true);
    startCoding(CodingApplC::MODE_ATTRIBUTES);
    EXPECT_EQ(focusedId(), 9000 + CodingDlgC::FIRST_VALUE_FIELD + 4);
    EXPECT_STREQ(manager().getCode(), "MAND");
}

TEST_F(CodingDialogTest, MeasureKeysOnlyBeepInTheCodingApplication)
{
    startMeasuring();
    startCoding(CodingApplC::MODE_SELECT);
    const int beeps = calls("beepAlarm");
    deliverKey(KEY_TRIGGER_2);
    deliverKey(KEY_TRIGGER_1);
    // Each of the two trigger keys gives one beep. The empty queue below shows that neither was
    // passed on to the measuring program underneath.
    EXPECT_EQ(calls("beepAlarm"), beeps + 2);
    EXPECT_NE(coding(), nullptr);
    EXPECT_TRUE(drainPending().empty());
}

TEST_F(CodingDialogTest, RecordingAFreeCodeToTheSerialInterfaceSendsTheCodeRecord)
{
    startMeasuring();
    manager().setFreeCode("FREE1", true);
    // Status 76 at 1 sends records to the serial interface instead of a job, which is why no job
    // exists at the end of this test.
    devSetStatus(76, 1);
    startCoding(CodingApplC::MODE_SELECT);
    for (int i = 0; i < 4; ++i)
        pushKey(KEY_ESC); // whatever boxes the serial send raises
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_RECORD));
    EXPECT_EQ(coding(), nullptr);
    EXPECT_EQ(m_formats.wordLists, std::vector<std::int32_t>{12});
    // The code stays current after the serial record, whereas recording into a job clears it, as
    // the next test shows.
    EXPECT_STREQ(manager().getCode(), "FREE1");
    EXPECT_EQ(sysText(41), "FREE1");
    EXPECT_FALSE(FSStorageC::getInstance()->hasJobs(true));
    // Four Escape keys were queued without knowing how many boxes would take one; those left over
    // are removed here.
    drainPending();
}

TEST_F(CodingDialogTest, RecordingAFreeCodeWithoutAnyJobCreatesTheDefaultJob)
{
    startMeasuring();
    manager().setFreeCode("FREE2", true);
    manager().setAttributeValue(0, "v1");
    startCoding(CodingApplC::MODE_SELECT);
    // The test means something only without a job, as the record has to create DEFAULT by itself.
    ASSERT_FALSE(FSStorageC::getInstance()->hasJobs(true));
    pushKey(KEY_ESC); // the record box
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_RECORD));
    EXPECT_EQ(coding(), nullptr);
    // The fixture empties text 913 at the start, so the name found here was put there by the
    // recording.
    EXPECT_EQ(sysText(913), "DEFAULT");
    // Recording a free code writes two kinds of record into the job, one coding scheme and one
    // thematic coding.
    EXPECT_EQ(countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_CODING_SCHEME), 1);
    FSItemIteratorC codings;
    codings.setJobName("DEFAULT");
    codings.addItemType(FS_ITEM_THEMATIC_CODING);
    ASSERT_EQ(codings.count(), 1);
    // The iterator has to be started before getCurrentRef() can name a record; count() above works
    // without that.
    ASSERT_TRUE(codings.start(false));
    FSRecordRefT ref;
    codings.getCurrentRef(ref);
    FSThematicCodingValueC recorded;
    ASSERT_TRUE(recorded.load(ref));
    EXPECT_STREQ(recorded.getCode(), "FREE2");
    EXPECT_STREQ(recorded.getAttributeValue(0), "v1");
    // After a successful record both the manager and system text 41 are empty, so the next point
    // does not inherit the code.
    EXPECT_STREQ(manager().getCode(), "");
    EXPECT_EQ(sysText(41), "");
    EXPECT_EQ(calls("beepLong"), 1);
}

// A free code whose record the job refuses (a failing medium at the coding,
// the memory full before the default job is made): the memory box, not the
// recorded box; the code and its attribute stay in the fields, no success
// beep, nothing in the job. The same key once the medium takes it again
// records the code.
TEST_F(CodingDialogTest, ARefusedFreeCodeRecordSaysSoAndKeepsTheCode)
{
    struct CaseT
    {
        const char* name;
        bool jobBefore;
    };
    // The first case's retry makes the job the second one refuses into.
    const CaseT cases[] = {{"the memory full before the default job is made", false},
                           {"the coding refused in the job", true}};
    startMeasuring();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.jobBefore)
        {
            std::string alias;
            int jobId = 0;
            FSStorageC* storage = FSStorageC::getInstance();
            // The lookup supplies the alias under which the job's database is attached. The
            // trigger below needs it to name the fs_main table of that job.
            ASSERT_EQ(storage->getDatabase().lookupJob("DEFAULT", FS_CONTENT_MEASUREMENT, alias, jobId),
                      ISDatabaseC::LOOKUP_OK);
            // A TEMP trigger belongs to this connection and leaves the job file itself unchanged.
            // RAISE(FAIL) makes the insert fail but neither undoes earlier changes nor ends the
            // transaction, so the storing code has to roll back by itself. The WHEN clause limits
            // the refusal to one item type, so other records still get through.
            ASSERT_EQ(storage->getConnection().exec("CREATE TEMP TRIGGER coding_refused BEFORE INSERT ON " + alias +
                                                    ".fs_main WHEN NEW.fs_itemtype = 13 BEGIN SELECT "
                                                    "RAISE(FAIL, 'failing medium'); END"),
                      ISConnectionC::RC_OK);
        }
        else
        {
            ASSERT_FALSE(FSStorageC::getInstance()->hasJobs(true));
            FSStorageC::getInstance()->setMemoryFull(true);
        }
        // Without a job there is nothing to count, so the first case starts from 0. The second
        // starts from what the first case's retry has stored.
        const int schemes = c.jobBefore ? countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_CODING_SCHEME) : 0;
        const int codings = c.jobBefore ? countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_THEMATIC_CODING) : 0;
        const int beeps = calls("beepLong");
        // Code and attribute are set in each round, because the successful retry at the end of a
        // round clears them.
        manager().setFreeCode("FREE2", true);
        manager().setAttributeValue(0, "v1");
        startCoding(CodingApplC::MODE_SELECT);
        // Taken after startCoding(), since the selection dialog itself is entered in this list
        // when it opens.
        const std::size_t shownBefore = m_factory.shown.size();
        pushKey(KEY_ESC); // the failure's box
        ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_RECORD));
        const std::vector<int> shown(m_factory.shown.begin() + static_cast<long>(shownBefore), m_factory.shown.end());
        // Comparing the whole slice proves two things: the memory box 6700 came up, and the
        // recorded box 9155 did not.
        EXPECT_EQ(shown, std::vector<int>{6700});
        ASSERT_NE(coding(), nullptr) << "the selection stays with the code";
        EXPECT_STREQ(manager().getCode(), "FREE2");
        EXPECT_STREQ(manager().getAttributeValue(0), "v1");
        EXPECT_EQ(sysText(41), "FREE2");
        EXPECT_EQ(calls("beepLong"), beeps);
        // A transaction left open would swallow or block later writes, so the refusal has to close
        // it.
        EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
        EXPECT_EQ(FSStorageC::getInstance()->hasJobs(true), c.jobBefore);
        if (c.jobBefore)
        {
            // Both counts have to stand still: a coding scheme kept without its thematic coding
            // would be half a record.
            EXPECT_EQ(countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_CODING_SCHEME), schemes);
            EXPECT_EQ(countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_THEMATIC_CODING), codings);
        }

        // The medium takes it again: the same key records the code.
        FSStorageC::getInstance()->getConnection().exec("DROP TRIGGER IF EXISTS temp.coding_refused");
        // Both obstacles are removed whichever case ran. The first case never made the trigger,
        // hence the IF EXISTS in the statement above.
        FSStorageC::getInstance()->setMemoryFull(false);
        pushKey(KEY_ESC); // the recorded box
        ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_RECORD));
        EXPECT_EQ(m_factory.shown.back(), 9155);
        EXPECT_EQ(coding(), nullptr);
        // One more than before the refusal, so the failed attempt did not leave a second copy
        // behind.
        EXPECT_EQ(countRecords("DEFAULT", FS_CONTENT_MEASUREMENT, FS_ITEM_THEMATIC_CODING), codings + 1);
        EXPECT_STREQ(manager().getCode(), "");
        EXPECT_EQ(calls("beepLong"), beeps + 1);
    }
    // Keys still queued by the rounds are taken out before the fixture is torn down.
    drainPending();
}

TEST_F(CodingDialogTest, AddingToAnEmptyListCreatesItAndARefusedAddWritesNothing)
{
    startMeasuring();
    startCoding(CodingApplC::MODE_SELECT);
    // The reference holds only while the selection stays open, so coding() is checked again after
    // the add attempts.
    CseSelectDlgC& dialog = *selection();
    pushKey(KEY_ESC); // no code matches the typed text
    delete enter(dialog, dialog.getField(LiteCodingDlgC::FILTER_FIELD), dialog.getString(1), "NEW1");
    // Although nothing matches, the typed text is kept as the code and marked as pending; this is
    // what the add softkey stores afterwards.
    EXPECT_STREQ(manager().getCode(), "NEW1");
    EXPECT_TRUE(manager().isPendingFilter());

    // Records to the serial interface: refused after its box, nothing written.
    devSetStatus(76, 1);
    pushKey(KEY_ESC);
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_ADD));
    // Neither the list's name record nor the code may exist after the refusal, so the list is not
    // created ahead of a failing add.
    EXPECT_EQ(countRecords(FS_CODELIST_JOB, FS_CONTENT_CODELIST, FS_ITEM_CODELIST_NAME), 0);
    EXPECT_EQ(countRecords(FS_CODELIST_JOB, FS_CONTENT_CODELIST, FS_ITEM_CODELIST), 0);
    EXPECT_TRUE(m_formats.activeLists.empty());
    ASSERT_NE(coding(), nullptr);

    devSetStatus(76, 0);
    pushKey(KEY_ESC); // the stored box
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_ADD));
    EXPECT_EQ(m_factory.shown.back(), 9185);
    EXPECT_EQ(m_formats.activeLists, std::vector<std::int32_t>{1000});
    FSItemIteratorC names;
    names.setJobName(FS_CODELIST_JOB);
    names.setContentType(FS_CONTENT_CODELIST);
    names.addItemType(FS_ITEM_CODELIST_NAME);
    ASSERT_EQ(names.count(), 1);
    ASSERT_TRUE(names.start(false));
    FSRecordRefT ref;
    names.getCurrentRef(ref);
    FSCodelistNameC name;
    ASSERT_TRUE(name.load(ref));
    EXPECT_STREQ(name.getName(), "Korvex");
    ASSERT_TRUE(findCodeByText("NEW1", ref, false));
    // The new entry is the current code, from the list.
    EXPECT_STREQ(manager().getCode(), "NEW1");
    // The text alone would be the same for the typed code. A valid record reference shows that the
    // current entry now comes from the stored list.
    EXPECT_TRUE(manager().getEntry().getRecordRef().isValid());
    ASSERT_NE(coding(), nullptr);

    // The same code again: it is stored already.
    const int beeps = calls("beepAlarm");
    // No closing key is queued this time: the answer to a code already stored is a beep, and the
    // count stays at 1.
    ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_ADD));
    EXPECT_EQ(calls("beepAlarm"), beeps + 1);
    EXPECT_EQ(countRecords(FS_CODELIST_JOB, FS_CONTENT_CODELIST, FS_ITEM_CODELIST), 1);
    drainPending();
}

TEST_F(CodingDialogTest, AddIsOfferedBelow200CodesAndPageSoftkeysNeverClose)
{
    startMeasuring();
    for (const auto& [codes, state] : {std::pair{199, 0}, std::pair{200, 2}})
    {
        // Only the missing codes are added: 199 - 0 in the first round and 200 - 199 = 1 in the
        // second. The prefix changes to "B" because numbering restarts at 1 and "A1" is already
        // stored.
        addCodes(codes - countRecords(FS_CODELIST_JOB, FS_CONTENT_CODELIST, FS_ITEM_CODELIST), codes == 199 ? "A" : "B");
        startCoding(CodingApplC::MODE_SELECT);
        EXPECT_EQ(softkeyState(*selection(), CseSelectDlgC::SOFTKEY_ADD), state) << codes;
        // The selection is closed in each round so that the next one opens a new dialog for the
        // changed number of codes.
        deliverKey(KEY_ESC);
        ASSERT_EQ(coding(), nullptr);
    }
    startCoding(CodingApplC::MODE_SELECT);
    auto* tree = dynamic_cast<DialogWdgC*>(selection()->getWidget());
    ASSERT_NE(tree, nullptr);
    // The pages wrap both ways.
    for (const auto& [id, page] : {std::pair{CseSelectDlgC::SOFTKEY_NEXT_PAGE, 1},
                                   std::pair{CseSelectDlgC::SOFTKEY_NEXT_PAGE, 2},
                                   std::pair{CseSelectDlgC::SOFTKEY_NEXT_PAGE, 0},
                                   std::pair{CseSelectDlgC::SOFTKEY_PREVIOUS_PAGE, 2},
                                   std::pair{CseSelectDlgC::SOFTKEY_PREVIOUS_PAGE, 1}})
    {
        ASSERT_TRUE(pressSoftkey(id));
        ASSERT_NE(coding(), nullptr);
        // The expected pages run 1, 2, 0 forwards and then 2, 1 backwards, so the wrap from 2 to 0
        // and the one from 0 to 2 are both crossed.
        EXPECT_EQ(tree->getCurrentPageIndex(), page);
    }
    // Accepting and recording are hidden when the caller does not allow them.
    deliverKey(KEY_ESC);
    // The permissions are changed while no selection is open, and the dialog opened next has to
    // reflect them.
    manager().setAcceptAllowed(false);
    manager().setRecordAllowed(false);
    startCoding(CodingApplC::MODE_SELECT);
    EXPECT_EQ(softkeyState(*selection(), CseSelectDlgC::SOFTKEY_ACCEPT), 2);
    EXPECT_EQ(softkeyState(*selection(), CseSelectDlgC::SOFTKEY_RECORD), 2);
}

TEST_F(CodingDialogTest, FocusLinesAreTheFirstMandatoryAndTheFirstNotFixedAttribute)
{
    startMeasuring();
    startCoding(CodingApplC::MODE_SELECT);
    struct CaseT
    {
        std::int32_t flags[CodeListManagerC::ATTRIBUTES];
        // Index of the first attribute with the mandatory flag, or -1 if there is none; the field
        // below does the same for the first one that is not fixed. A mandatory attribute is also
        // not fixed, so F, F, M, O, M gives 2 for both.
        int mandatory;
        int other;
    };
    const std::int32_t F = CodeListManagerC::FLAG_FIXED;
    const std::int32_t M = CodeListManagerC::FLAG_MANDATORY;
    const std::int32_t O = CodeListManagerC::FLAG_OPTIONAL;
    const CaseT cases[] = {
        {{O, O, O, O, O, O, O, O}, -1, 0},
        {{F, F, M, O, M, O, O, O}, 2, 2},
        {{F, F, F, F, F, F, F, F}, -1, -1},
        {{F, F, F, F, F, F, F, M}, 7, 7},
    };
    for (const CaseT& c : cases)
    {
        // The flags go straight into the manager's current entry while the dialog is open, so both
        // searches have to read them at the time of the call.
        for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
            manager().getEntry().setAttributeFlag(i, c.flags[i]);
        EXPECT_EQ(selection()->findFirstKind2Line(), c.mandatory);
        EXPECT_EQ(selection()->findFirstOtherLine(), c.other);
    }
}

TEST_F(CodingDialogTest, QuickCodeSwitchShowsItsBoxesAndMarksTheFreeCodeField)
{
    CodingMeasDlgC dialog;
    for (const auto& [on, box] : {std::pair{true, 9200}, std::pair{false, 9205}})
    {
        pushKey(KEY_ESC);
        CommandC* command = new UserCmdC(CMD_KIND_USER, CODING_MEAS_DIALOG);
        dialog.toggleQuickCode(command);
        // The switch uses up the command by turning it into a NOP, so the main loop has nothing
        // further to do with it; the test still deletes it.
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
        EXPECT_EQ(dialog.isQuickCodeActive(), on);
        // The dialog's own answer and the shared state object have to agree, since other dialogs
        // look at the shared one.
        EXPECT_EQ(TessmarkQuickCodeStateC::getInstance()->isQuickCodeOn(), on);
        EXPECT_EQ(dialog.getField(LiteCodingDlgC::FREE_CODE_FIELD).getSecondFlag(), on);
        EXPECT_EQ(m_factory.shown.back(), box);
    }
    // Set directly, without a box.
    const std::size_t shown = m_factory.shown.size();
    dialog.setQuickCodeActive(true, true);
    EXPECT_TRUE(dialog.getField(LiteCodingDlgC::FREE_CODE_FIELD).getSecondFlag());
    EXPECT_EQ(m_factory.shown.size(), shown);
}

TEST_F(CodingDialogTest, QuickCodeRecordRequestIsAnsweredByTheNextMeasuringDialog)
{
    addCode("Q1", 1);
    CodingMeasApplC& appl = startMeasuring();
    appl.dialog->setQuickCodeActive(true, false);
    // A quick code is typed as two digits: 0 and then 1 make number 1, which belongs to Q1. The
    // second digit completes it and queues one measure key.
    deliverKey(KEY_0);
    deliverKey(KEY_0 + 1);
    EXPECT_STREQ(manager().getCode(), "Q1");
    EXPECT_EQ(drainPending(), std::vector<std::int32_t>{KEY_TRIGGER_1});
    // A request left by the attribute entry: the next activation measures.
    QuickCodeInputC::setRecordRequest(true);
    // A dialog answers a waiting request when it is activated, so it is taken through a full
    // deactivate and activate. The check above has emptied the queue, so the key found afterwards
    // comes from this activation.
    appl.dialog->deactivate();
    appl.dialog->activate();
    EXPECT_EQ(drainPending(), std::vector<std::int32_t>{KEY_TRIGGER_1});
    // The request is used up by the answer; left standing, it would trigger another measurement at
    // the next activation.
    EXPECT_FALSE(QuickCodeInputC::isRecordRequested());
}

// Golden frames of the measuring dialog with a code and without, the three
// pages of the selection dialog and a coding box over it, in English and
// German (the built language files with the test dialogs).
TEST_F(CodingDialogTest, FramesInEnglishAndGerman)
{
    FSCodelistC entry;
    initDefaultCodeRecord(entry);
    entry.setCode("TREE");
    entry.setDescription("Oak, single");
    entry.setCodeNo(12);
    const char* const names[] = {"Height", "Crown", "Trunk", "Species", "Age", "State", "Note", "Survey"};
    const char* const values[] = {"14", "6.5", "0.45", "Quercus", "80", "good", "", "2026"};
    for (int i = 0; i < CodingDlgC::ATTRIBUTES; ++i)
    {
        entry.setAttributeName(i, names[i]);
        entry.setAttributeValue(i, values[i]);
    }
    ASSERT_TRUE(entry.store());
    addCode("BUSH");
    addCode("WALL");
    // loadUiResources() is handed a pointer and a length, so the buffers are kept beyond each pass
    // of the loop. When the outer vector grows, the inner ones are moved and their bytes stay at
    // the same address.
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& [lay, tag] : {std::pair{ORLA_WIDGET_TEST_LAY, "en"}, std::pair{ORLA_WIDGET_TEST_LAY_DE, "de"}})
    {
        const std::string language = tag;
        images.push_back(gfx::readHostFile(lay));
        ASSERT_FALSE(images.back().empty()) << lay;
        loadUiResources(images.back().data(), static_cast<std::uint32_t>(images.back().size()));
        // Manager and iterator are created anew for each language, so no filter or cursor is
        // carried from the English pass into the German one.
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        const auto frame = [&](const std::string& name, MsgBoxAdgC* box) {
            draw();
            if (box != nullptr)
            {
                ASSERT_TRUE(box->show());
                CommandC* pass = nullptr;
                box->getWidget()->passEvent(&m_dc, pass);
                delete pass;
                box->hide();
            }
            // An empty result means the frame matches its golden image; otherwise the text
            // describes the difference. The file name joins frame and language, as in
            // "w43_coding_select_code_de".
            const std::string diff = gfx::compareGolden("w43_coding_" + name + "_" + language,
                                                        gfx::frameCodes(m_dc, false, false), 320, 240);
            EXPECT_TRUE(diff.empty()) << diff;
        };
        CodingMeasApplC& appl = startMeasuring();
        ASSERT_EQ(manager().setFilter("TREE", true), 1);
        ASSERT_EQ(manager().setFilter("*", false), 3);
        // The filter "*" covers three codes, so the cursor is set by record reference to be on
        // TREE whatever the order of the list.
        manager().positionAt(entry.getRecordRef(), true);
        appl.dialog->updateCodeDisplay();
        frame("meas_code", nullptr);
        manager().reset();
        appl.dialog->updateCodeDisplay();
        frame("meas_no_code", nullptr);

        // reset() for the frame without a code has dropped the filter and the position, so both
        // are set again for the selection.
        manager().setFilter("*", false);
        manager().positionAt(entry.getRecordRef(), true);
        startCoding(CodingApplC::MODE_SELECT);
        frame("select_code", nullptr);
        ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_NEXT_PAGE));
        frame("select_attributes_1", nullptr);
        ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_NEXT_PAGE));
        frame("select_attributes_2", nullptr);
        // The third press wraps from the last page to the first, so the box is drawn over the code
        // page.
        ASSERT_TRUE(pressSoftkey(CseSelectDlgC::SOFTKEY_NEXT_PAGE));
        CseNoCodelistMsgBoxC box;
        frame("no_code_box", &box);
        // The main object goes before the next language is loaded, and the installed pointer is
        // cleared because its object is gone. The next pass installs a new one through
        // startMeasuring().
        m_quill.reset();
        QuillIC::install(nullptr);
    }
    CodeListManagerC::destroyInstance();
    // The fixture's own language file is loaded again, as the buffers in images end with this
    // test.
    loadUiResources(m_language.data(), static_cast<std::uint32_t>(m_language.size()));
}
} // namespace
