// The code list viewer and editor of the data manager on real job files:
// opened from the menu through the provider, the softkeys by the number of
// matching codes, the empty state, the filter and its fallback, stepping,
// the first code creating the code list, the next free code after a store,
// the uniqueness of code texts and numbers with the previous value back,
// the refusals (empty code, recording to the serial interface) and the
// deletion of the code the coding service holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataManagerFixture.h"
#include "app/data/manager/DamDMDlgC.h"
#include "app/data/manager/DamEvd41DlgC.h"
#include "app/data/manager/DamEvd42DlgC.h"
#include "app/data/transfer/DataManagerDialogsC.h"
#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/framework/RegistryC.h"
#include "app/framework/UserCmdC.h"
#include "app/services/CodeListManagerC.h"
#include "app/storage/FSCodelistC.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSCodelistNameC.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSStorageC.h"
#include "app/storage/FSTypes.h"

namespace
{
using namespace dam;

// A stored code as the tests compare it.
struct CodeT
{
    std::string code;
    std::string description;
    int number;
    std::string value0;
};

// Codes are seeded straight into the storage, the dialogs are then driven through softkeys, keys
// and field commits, and the outcome is read back from the storage as well as from the dialog. A
// code seeded this way has not passed the editor's checks.
class CodeListTest : public DataManagerFixture
{
protected:
    // The base fixture comes up first, then the dialog provider and the exchange formats. TearDown
    // is not the plain reverse: the formats go before the base fixture, the dialog provider after
    // it.
    void SetUp() override
    {
        DataManagerFixture::SetUp();
        DataManagerDialogsC::installIfEmpty();
        ExchangeFormatsC::installIfEmpty();
    }
    void TearDown() override
    {
        ExchangeFormatsC::destroyInstance();
        DataManagerFixture::TearDown();
        DataManagerDialogsC::destroyInstance();
    }
    // The defaults are filled in first, so that the setters below override them. The ASSERT leaves
    // this helper alone and not the calling test; a failed store is reported with its code text
    // and the test runs on.
    static void storeCode(const char* code, int number = -1, const char* description = "")
    {
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        entry.setCode(code);
        entry.setDescription(description);
        entry.setCodeNo(static_cast<std::int16_t>(number));
        entry.setObjectType(1);
        ASSERT_TRUE(entry.store()) << code;
    }
    // Every code in record order.
    static std::vector<CodeT> codes()
    {
        std::vector<CodeT> out;
        FSCodelistIteratorC it;
        // The loop below ends when next() returns false. With wrap-around on, stepping past the
        // last record would lead back to the first one and the loop would not end.
        it.setWrapAround(false);
        if (!it.start(false) || it.getCount() <= 0)
            return out;
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSCodelistC code;
            // A record that cannot be loaded is left out, so the sizes the tests compare count the
            // loadable codes.
            if (code.load(ref))
                out.push_back({code.getCode(), code.getDescription(), code.getCodeNo(), code.getAttributeValue(0)});
        } while (it.next());
        return out;
    }
    static std::vector<std::string> codeTexts()
    {
        std::vector<std::string> out;
        for (const CodeT& c : codes())
            out.push_back(c.code);
        return out;
    }
    static std::vector<std::string> listNames()
    {
        std::vector<std::string> out;
        FSItemIteratorC it;
        it.setJobName(FS_CODELIST_JOB);
        it.setContentType(FS_CONTENT_CODELIST);
        it.addItemType(FS_ITEM_CODELIST_NAME);
        if (!it.start(false))
            return out;
        // The loop is bounded by the count and ignores the result of next(), so unlike codes() it
        // needs no wrap-around setting.
        for (int i = 0; i < it.getCount(); ++i, it.next())
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            FSCodelistNameC name;
            if (name.load(ref))
                out.push_back(name.getName());
        }
        return out;
    }
    // Both accessors cast whatever dialog is on top at the moment of the call, so one of them is
    // null whenever the other is not. Fetch the dialog again after a softkey; a pointer kept from
    // before may belong to a dialog that has been left.
    DamEvd41DlgC* viewer() const { return dynamic_cast<DamEvd41DlgC*>(top()); }
    DamEvd42DlgC* editor() const { return dynamic_cast<DamEvd42DlgC*>(top()); }
    // The menu's code-list button.
    DamEvd41DlgC* openViewer()
    {
        // Tests call this several times in one run, so the quill is released and uninstalled
        // before the manager is started again on its menu page.
        m_quill.reset();
        QuillIC::install(nullptr);
        startManager(DamApplC::PAGE_MENU);
        auto* menu = dynamic_cast<DamDMDlgC*>(top());
        EXPECT_NE(menu, nullptr);
        if (menu == nullptr)
            return nullptr;
        CommandC* command = nullptr;
        // The button does not open the viewer itself: it hands a command back through the
        // reference, and run() and drainPending() carry it out. The result is null if another
        // dialog ended up on top, which is why callers assert on it.
        menu->onButton(DamDMDlgC::CODES_BUTTON, command);
        run(command);
        drainPending();
        draw();
        return viewer();
    }
    // The field's commit, as the field answers it, through the dialog.
    void commit(std::int16_t id)
    {
        draw();
        // The dialog tells the fields apart by the command's target, so the field's adget is
        // looked up by its id and set before the dialog filters the command.
        CommandC* command = new UserCmdC(CMD_KIND_USER, 0);
        command->setTarget(RegistryC::getInstance()->findAdget(id));
        top()->filterCommand(command);
        run(command);
        drainPending();
    }
    // Writes the text directly into the dialog's buffer, with no keys typed, and then commits the
    // field so that the dialog's own checks and reformatting run. In the editor an id other than
    // code, description or number counts as a value field, indexed from FIRST_VALUE_FIELD: that id
    // itself gives index 0, the value0 of CodeT.
    void enter(std::int16_t id, const char* text)
    {
        if (editor() != nullptr)
        {
            FixStringT* field = nullptr;
            if (id == DamEvd42DlgC::CODE_FIELD)
                field = &editor()->codeText();
            else if (id == DamEvd42DlgC::DESCRIPTION_FIELD)
                field = &editor()->descriptionText();
            else if (id == DamEvd42DlgC::NUMBER_FIELD)
                field = &editor()->numberText();
            else
                field = &editor()->valueText(id - DamEvd42DlgC::FIRST_VALUE_FIELD);
            field->assignNarrow(text);
        }
        else if (viewer() != nullptr && id == DamEvd41DlgC::FILTER_FIELD)
        {
            viewer()->filter().assignNarrow(text);
        }
        commit(id);
    }
    // Message boxes raised by the softkey take their answers from keys queued with pushKey, so a
    // test queues these before calling this.
    void softkey(std::int16_t id)
    {
        ASSERT_TRUE(pressSoftkey(id)) << id;
        drainPending();
    }
    void focusCodes()
    {
        draw();
        ASSERT_TRUE(viewer()->focusById(DamEvd41DlgC::CODE_FIELD));
    }
    // The new-code editor from the viewer.
    DamEvd42DlgC* openNew()
    {
        softkey(DamEvd41DlgC::SOFTKEY_NEW);
        draw();
        return editor();
    }
};

TEST_F(CodeListTest, TheSoftkeysFollowTheNumberOfMatchingCodes)
{
    // The states switch at both ends: with 0 codes there is nothing to edit or delete (state 2)
    // but a new one can be made (0); 199 codes still leave room for one more; at 200 the new key
    // goes to 2 while edit and delete stay at 0.
    struct CaseT
    {
        int stored;
        std::int32_t newState;
        std::int32_t editState;
    } cases[] = {{0, 0, 2}, {199, 0, 0}, {200, 2, 0}};
    int stored = 0;
    for (const CaseT& c : cases)
    {
        {
            FSStorageC* storage = FSStorageC::getInstance();
            storage->transaction(FSStorageC::TRANSACTION_BEGIN);
            // The counter runs on across the cases, so each adds just the difference: none, then
            // C1 to C199, then C200. One transaction spans each batch.
            for (; stored < c.stored; ++stored)
                storeCode(("C" + std::to_string(stored + 1)).c_str());
            storage->transaction(FSStorageC::TRANSACTION_COMMIT);
        }
        ASSERT_NE(openViewer(), nullptr) << c.stored;
        EXPECT_EQ(viewer()->matches(), c.stored);
        EXPECT_EQ(viewer()->getSoftkeyState(DamEvd41DlgC::SOFTKEY_NEW), c.newState) << c.stored;
        EXPECT_EQ(viewer()->getSoftkeyState(DamEvd41DlgC::SOFTKEY_EDIT), c.editState) << c.stored;
        EXPECT_EQ(viewer()->getSoftkeyState(DamEvd41DlgC::SOFTKEY_DELETE), c.editState) << c.stored;
        EXPECT_EQ(str(viewer()->getCode()), c.stored == 0 ? "" : "C1");
        // No code: the attribute lines say what they are; else the code's names.
        for (int i = 0; i < DamEvd41DlgC::ATTRIBUTES; ++i)
        {
            FixStringT name;
            name.loadText(static_cast<TEXT_ID>(52 + i));
            EXPECT_EQ(str(viewer()->getName(i)), c.stored == 0 ? "Info " + std::to_string(i + 1) : str(name))
                << c.stored;
        }
    }
}

TEST_F(CodeListTest, TheFilterNarrowsTheCodesAndTheArrowsStepThroughThem)
{
    storeCode("T1", 1, "first");
    storeCode("T2");
    storeCode("A1");
    ASSERT_NE(openViewer(), nullptr);
    ASSERT_EQ(viewer()->matches(), 3);
    EXPECT_EQ(str(viewer()->getDescription()), "first");
    EXPECT_EQ(str(viewer()->getNumber()), "01");
    // The first entry of each walk is the code shown before a key is pressed, so n entries take n
    // - 1 presses, and the last entry shows the wrap: T1, T2, T1. The left walk starts where the
    // right one ended. "t*" and "a1" show that the filter ignores case; "Q*" matches nothing, so
    // one box appears and the filter falls back to "*" with all three codes.
    struct CaseT
    {
        const char* filter;
        int matches;
        std::vector<std::string> right;
        std::vector<std::string> left;
        int noMatchBoxes;
        const char* filterAfter;
    } cases[] = {
        {"t*", 2, {"T1", "T2", "T1"}, {"T1", "T2", "T1"}, 0, "t*"},
        {"A*", 1, {"A1", "A1"}, {"A1", "A1"}, 0, "A*"},
        {"Q*", 3, {"T1", "T2", "A1", "T1"}, {"T1", "A1", "T2", "T1"}, 1, "*"},
        {"a1", 1, {"A1"}, {"A1"}, 0, "a1"},
    };
    for (const CaseT& c : cases)
    {
        // The box counter adds up over the cases, so each case compares the difference.
        const int before = shown(7020);
        pushKey(KEY_ESC);
        enter(DamEvd41DlgC::FILTER_FIELD, c.filter);
        drainPending();
        EXPECT_EQ(shown(7020) - before, c.noMatchBoxes) << c.filter;
        EXPECT_EQ(str(viewer()->filter()), c.filterAfter) << c.filter;
        EXPECT_EQ(viewer()->matches(), c.matches) << c.filter;
        focusCodes();
        for (const auto& [key, expected] : {std::pair{KEY_RIGHT, c.right}, std::pair{KEY_LEFT, c.left}})
        {
            std::vector<std::string> walked{str(viewer()->getCode())};
            for (std::size_t i = 1; i < expected.size(); ++i)
            {
                deliverKey(key);
                walked.push_back(str(viewer()->getCode()));
            }
            EXPECT_EQ(walked, expected) << c.filter << " " << key;
        }
    }
}

TEST_F(CodeListTest, TheFirstCodeCreatesTheCodeListAndTheNextFreeCodeIsOffered)
{
    // A value other than the expected 1000 is set beforehand, so that the check after the store
    // proves the store wrote it.
    ASSERT_EQ(devSetSysValue(427, 5.0, false), 0);
    ASSERT_NE(openViewer(), nullptr);
    ASSERT_NE(openNew(), nullptr);
    EXPECT_EQ(editor()->getSoftkeyState(DamEvd42DlgC::SOFTKEY_CLEAR_NUMBER), 2);
    enter(DamEvd42DlgC::CODE_FIELD, "T9");
    enter(DamEvd42DlgC::DESCRIPTION_FIELD, "tree");
    enter(DamEvd42DlgC::FIRST_VALUE_FIELD, "oak");
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    EXPECT_EQ(shown(7050), 1);
    EXPECT_EQ(listNames(), (std::vector<std::string>{"Tessmark"}));
    EXPECT_EQ(value(427), 1000.0);
    // T10 offered with the description and attributes kept, no number.
    EXPECT_EQ(str(editor()->codeText()), "T10");
    EXPECT_EQ(str(editor()->descriptionText()), "tree");
    EXPECT_EQ(str(editor()->numberText()), "");
    EXPECT_FALSE(editor()->isModified());
    // The commit pads the number to two digits for display; the record read back below holds the
    // plain 7.
    enter(DamEvd42DlgC::NUMBER_FIELD, "7");
    EXPECT_EQ(str(editor()->numberText()), "07");
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    ASSERT_EQ(codes().size(), 2u);
    EXPECT_EQ(codes()[1].code, "T10");
    EXPECT_EQ(codes()[1].description, "tree");
    EXPECT_EQ(codes()[1].number, 7);
    EXPECT_EQ(codes()[1].value0, "oak");
    EXPECT_EQ(str(editor()->codeText()), "T11");
    // A second code list is not made.
    EXPECT_EQ(listNames().size(), 1u);

    // The next text, past those taken.
    storeCode("T12");
    // The trailing number is counted up: B99 becomes B100, growing by a digit, and A, having none,
    // becomes A1. The sixteen Z's would need a seventeenth character, so the text stays as it is.
    struct CaseT
    {
        const char* stored;
        const char* offered;
    } cases[] = {{"T11", "T13"}, {"A", "A1"}, {"B99", "B100"}, {"ZZZZZZZZZZZZZZZZ", "ZZZZZZZZZZZZZZZZ"}};
    for (const CaseT& c : cases)
    {
        enter(DamEvd42DlgC::CODE_FIELD, c.stored);
        pushKey(KEY_ESC);
        softkey(DamEvd42DlgC::SOFTKEY_STORE);
        EXPECT_EQ(str(editor()->codeText()), c.offered) << c.stored;
    }
    // No free text (16 characters cannot grow): the field stays, and a store
    // replaces the code stored under it instead of adding one.
    const std::size_t before = codes().size();
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    EXPECT_EQ(codes().size(), before);

    // That replace refused by the medium at the old entry's delete: the
    // memory box and no saved box, the entry as it was (never the new one
    // beside it); stored once the medium takes it.
    const int savedBoxes = shown(7050);
    const int memoryBoxes = shown(6700);
    // The condition is on OLD, the row being removed, so the refusal hits the delete step of the
    // replace. The wrapper stops the test if the setup fails, since a fatal failure in a helper
    // would otherwise just end the helper.
    ASSERT_NO_FATAL_FAILURE(refuseWrites(FS_CODELIST_JOB, FS_CONTENT_CODELIST, "OLD.fs_itemtype = 20", true));
    enter(DamEvd42DlgC::DESCRIPTION_FIELD, "bush");
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    allowWrites();
    EXPECT_EQ(shown(6700), memoryBoxes + 1);
    EXPECT_EQ(shown(7050), savedBoxes);
    ASSERT_EQ(codes().size(), before);
    // The description entered for T9 was carried along by each store up to this last code, so
    // "tree" here means the refused "bush" left no trace.
    EXPECT_EQ(codes().back().description, "tree");
    EXPECT_FALSE(inTransaction());
    pushKey(KEY_ESC);
    // The editor still holds "bush" after the refusal, so nothing is entered again before this
    // second attempt.
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    EXPECT_EQ(shown(7050), savedBoxes + 1);
    ASSERT_EQ(codes().size(), before);
    EXPECT_EQ(codes().back().description, "bush");
}

TEST_F(CodeListTest, TakenTextsAndNumbersAreRefusedWithThePreviousValueBack)
{
    storeCode("K1", 3);
    storeCode("K2", 4, "two");
    ASSERT_NE(openViewer(), nullptr);
    focusCodes();
    // K1 comes up first; the edit needs K2, so that K1 can hold the text and number that collide.
    deliverKey(KEY_RIGHT);
    ASSERT_EQ(str(viewer()->getCode()), "K2");
    softkey(DamEvd41DlgC::SOFTKEY_EDIT);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->isEditMode());
    EXPECT_EQ(editor()->getSoftkeyState(DamEvd42DlgC::SOFTKEY_CLEAR_NUMBER), 0);
    EXPECT_EQ(str(editor()->numberText()), "04");
    // The cases build on each other in one editor: 3 belongs to K1, so 04 returns; 7 is free and
    // stays as 07; K1 is taken, so K2 returns; k1 is accepted beside K1, as uniqueness minds the
    // case, unlike the filter.
    struct CaseT
    {
        std::int16_t field;
        const char* entered;
        const char* shown;
        int box;
    } cases[] = {
        {DamEvd42DlgC::NUMBER_FIELD, "3", "04", 7095},
        {DamEvd42DlgC::NUMBER_FIELD, "7", "07", 0},
        {DamEvd42DlgC::CODE_FIELD, "K1", "K2", 7015},
        {DamEvd42DlgC::CODE_FIELD, "k1", "k1", 0},
    };
    for (const CaseT& c : cases)
    {
        // Both counters are summed so that a wrong box shows up too. Each box is expected once in
        // the whole table, hence the absolute count of 1 below.
        const int boxes = shown(7095) + shown(7015);
        pushKey(KEY_ESC);
        enter(c.field, c.entered);
        drainPending();
        const FixStringT& text =
            c.field == DamEvd42DlgC::NUMBER_FIELD ? editor()->numberText() : editor()->codeText();
        EXPECT_EQ(str(text), c.shown) << c.entered;
        EXPECT_EQ(shown(7095) + shown(7015) - boxes, c.box != 0 ? 1 : 0) << c.entered;
        if (c.box != 0)
            EXPECT_EQ(shown(c.box), 1) << c.entered;
    }
    // The edit is written in place: same record, new text and number.
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    // A store in edit mode returns to the viewer, whereas a store of a new code keeps the editor
    // open with the next text.
    ASSERT_NE(viewer(), nullptr);
    ASSERT_EQ(codes().size(), 2u);
    EXPECT_EQ(codes()[1].code, "k1");
    EXPECT_EQ(codes()[1].number, 7);
    EXPECT_EQ(codes()[1].description, "two");
}

TEST_F(CodeListTest, AnEmptyCodeAndRecordingToTheSerialInterfaceStoreNothing)
{
    ASSERT_NE(openViewer(), nullptr);
    ASSERT_NE(openNew(), nullptr);
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    EXPECT_EQ(shown(7030), 1);
    // Switched on after the empty-code check, so that the first refusal is seen without this one
    // in play.
    ASSERT_EQ(devSetStatus(76, 1), 0);
    enter(DamEvd42DlgC::CODE_FIELD, "S1");
    enter(DamEvd42DlgC::DESCRIPTION_FIELD, "kept");
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_STORE);
    EXPECT_EQ(shown(6250), 1);
    EXPECT_TRUE(codes().empty());
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(str(editor()->codeText()), "S1");
    EXPECT_EQ(str(editor()->descriptionText()), "kept");
    EXPECT_TRUE(editor()->isModified());
    // Leaving with changes asks; no keeps the editor, yes goes to the list.
    pushKey(KEY_ESC);
    softkey(DamEvd42DlgC::SOFTKEY_BACK);
    EXPECT_EQ(shown(6370), 1);
    ASSERT_NE(editor(), nullptr);
    // This key is the yes to the question that the escape key above declined.
    pushKey(KEY_SOFT1);
    softkey(DamEvd42DlgC::SOFTKEY_BACK);
    EXPECT_NE(viewer(), nullptr);
}

TEST_F(CodeListTest, DeletingTheCurrentCodeOfTheCodingServiceResetsIt)
{
    storeCode("D1");
    storeCode("D2");
    // The cases share one shrinking list, and the viewer opens on its first code. First D1 is
    // offered and the deletion declined; then D1 is deleted while the service holds D2, which must
    // stay current; last D2 itself goes, and the service and its system text become empty.
    struct CaseT
    {
        const char* current;
        int answer;
        std::vector<std::string> left;
        std::string currentAfter;
    } cases[] = {
        {"D1", KEY_SOFT4, {"D1", "D2"}, "D1"},
        {"D2", KEY_SOFT1, {"D2"}, "D2"},
        {"D2", KEY_SOFT1, {}, ""},
    };
    for (const CaseT& c : cases)
    {
        // The survey under the data manager ends its coding service with it:
        // the current code is set after the start.
        ASSERT_NE(openViewer(), nullptr);
        CodeListManagerC* coding = CodeListManagerC::instance();
        // Built in memory and not loaded, so it shares little more than the code text with the
        // stored record.
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        entry.setCode(c.current);
        coding->setCurrentCode(entry);
        // Writes the current code to system text 41 beforehand, so that the check below can tell
        // whether the reset reached the text as well as the service.
        coding->storeToSysText();
        pushKey(c.answer);
        pushKey(KEY_ESC);
        softkey(DamEvd41DlgC::SOFTKEY_DELETE);
        EXPECT_EQ(codeTexts(), c.left) << c.current;
        EXPECT_STREQ(coding->getCode(), c.currentAfter.c_str()) << c.current;
        EXPECT_EQ(text(41), c.currentAfter) << c.current;
    }
    // The reset code has the default attribute names.
    FixStringT first;
    first.loadText(52);
    EXPECT_STREQ(CodeListManagerC::instance()->getAttributeName(0), str(first).c_str());
    // Nothing left: the list shows the empty state.
    EXPECT_EQ(viewer()->matches(), 0);
    EXPECT_EQ(str(viewer()->getName(7)), "Info 8");
}
} // namespace
