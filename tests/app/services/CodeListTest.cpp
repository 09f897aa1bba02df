// The code list manager and its cursor on a real job database: the mirror
// in system texts 41, 75 and 42 to 49, free codes and their flags, stepping
// through the list past the position without a code, the code records, and
// the quick code by number and by position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CodingFixture.h"
#include "app/adgets/SelectionListAdgC.h"
#include "app/framework/KeyCodes.h"
#include "app/framework/NopCmdC.h"
#include "app/services/DateTimeTexts.h"
#include "app/services/CommonServicesC.h"
#include "app/storage/FSCodingSchemeC.h"
#include "app/storage/FSThematicCodingValueC.h"

namespace
{
using namespace coding;
using msgbox::keyEvent;

// Both helpers drive the dialog through its own code line, so the stepping test sees what a key
// press leaves on display and not only what the manager holds.
class CodeListTest : public CodingFixture
{
protected:
    // The code line's text and label of the dialog after a step.
    static std::pair<std::string, std::string> codeLine(LiteCodingDlgC& dialog)
    {
        return {msgbox::narrow(dialog.getString(2)), msgbox::narrow(dialog.getString(7))};
    }
    // Passes one key to the dialog's code line handler with a command made for that field. The
    // handler has to leave a NOP command behind, so the key counts as consumed. Event and command
    // both belong to this helper, which deletes them.
    static void step(LiteCodingDlgC& dialog, std::int32_t key)
    {
        CommandC* command = fieldCommand(dialog, dialog.getCodeLine());
        KeyEvtC* event = keyEvent(key);
        dialog.handleCodeEvent(event, command);
        delete event;
        // A failed ASSERT leaves this helper, not the test that called it, so the caller still
        // goes on to compare the code line.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getKind(), CMD_KIND_NOP);
        delete command;
    }
};

// Follows the manager through its life: filled from texts set beforehand, changed by a free code,
// written back, reset and destroyed. Attribute index i belongs to system text 42 + i, so index 1
// reads text 43 and index 7 ends up in text 49.
TEST_F(CodeListTest, MirrorsTheCodeInSystemTextsAndEmptiesThemOnResetAndDestroy)
{
    // The texts have to be there before the manager is first asked for, because the code,
    // description and attribute value expected below come from them.
    devSetSysAscii(41, "TREE");
    devSetSysAscii(75, "Oak");
    devSetSysAscii(43, "12");
    CodeListManagerC& m = manager();
    EXPECT_STREQ(m.getCode(), "TREE");
    EXPECT_STREQ(m.getDescription(), "Oak");
    EXPECT_STREQ(m.getAttributeValue(1), "12");
    EXPECT_STREQ(m.getAttributeName(0), "Attrib. 1");
    // A code taken over from the texts has no number, which is held as -1.
    EXPECT_EQ(m.getCodeNo(), -1);
    EXPECT_FALSE(m.isChanged());

    // The same text without force changes nothing, not even the flag.
    m.setFreeCode("TREE", false);
    EXPECT_STREQ(m.getDescription(), "Oak");
    EXPECT_FALSE(m.isChanged());
    // An empty text marks the free code as cleared but does not count as a change, so isChanged()
    // stays false.
    m.setFreeCode("", false);
    EXPECT_TRUE(m.isFreeCodeCleared());
    EXPECT_FALSE(m.isChanged());
    // A different text starts a new code: the description "Oak" and the value "12" belonged to
    // TREE and must not be carried over to BUSH.
    m.setFreeCode("BUSH", false);
    EXPECT_TRUE(m.isChanged());
    EXPECT_STREQ(m.getDescription(), "");
    EXPECT_STREQ(m.getAttributeValue(1), "");
    m.setAttributeValue(7, "v8");
    m.storeToSysText();
    EXPECT_EQ(sysText(41), "BUSH");
    EXPECT_EQ(sysText(49), "v8");

    // Reset has to empty all ten texts as well as the manager, or the next manager would start
    // with the old code.
    m.reset();
    for (unsigned short id : {41, 75, 42, 43, 44, 45, 46, 47, 48, 49})
        EXPECT_EQ(sysText(id), "") << id;
    EXPECT_FALSE(m.isChanged());

    // Destroying empties them too (the shut-down path of the services).
    m.setFreeCode("WALL", true);
    // Gives the texts something to lose again, so that finding them empty after the destruction
    // proves something.
    m.setAttributeValue(0, "3");
    m.storeToSysText();
    CommonServicesC services;
    services.destroyCodeListManager();
    EXPECT_FALSE(CodeListManagerC::exists());
    EXPECT_EQ(sysText(41), "");
    EXPECT_EQ(sysText(42), "");
    // Asking for the manager again after exists() was false gives a new one, which finds the
    // emptied texts and so starts without a code.
    EXPECT_STREQ(manager().getCode(), "");
}

TEST_F(CodeListTest, CodeNumberUseAndTheRecordingOrder)
{
    addCode("FREE");
    addCode("FIVE", 5);
    CodeListManagerC& m = manager();
    // -1 is never "used", though codes without a number exist.
    m.setCodeNo(-1);
    EXPECT_FALSE(m.isCodeNoUsed());
    m.setCodeNo(5);
    EXPECT_TRUE(m.isCodeNoUsed());
    m.setCodeNo(6);
    // Number 6 is held by no code in the list, while 5 was found on FIVE.
    EXPECT_FALSE(m.isCodeNoUsed());
    // The code that carries it does not count against itself.
    EXPECT_EQ(m.setFilter("FIVE", true), 1);
    EXPECT_EQ(m.getCodeNo(), 5);
    EXPECT_FALSE(m.isCodeNoUsed());

    // Status 138 chooses the order: 0 means the code comes before the measurement, 1 that it does
    // not.
    for (const auto& [status, before] : {std::pair{0, true}, std::pair{1, false}})
    {
        devSetStatus(138, static_cast<short>(status));
        EXPECT_EQ(m.isCodeBeforeMeasurement(), before) << status;
    }
}

// The list behaves as a ring with one extra position that holds no code. Three codes give four
// positions, so a step right from C3 shows the dashes and the next one A1; stepping left takes the
// same way back.
TEST_F(CodeListTest, SteppingPassesNoCodeBetweenTheLastAndTheFirst)
{
    struct StepT
    {
        std::int32_t key;
        const char* line;
        const char* label;
    };
    const StepT filled[] = {
        {KEY_RIGHT, "------", "Code list:"}, // the cursor opens on no code
        {KEY_RIGHT, "A1", "Code:"},         {KEY_RIGHT, "B2", "Code:"}, {KEY_RIGHT, "C3", "Code:"},
        {KEY_RIGHT, "------", "Code list:"}, // past the last
        {KEY_RIGHT, "A1", "Code:"},         // again the first
        {KEY_LEFT, "------", "Code list:"},  {KEY_LEFT, "C3", "Code:"},
    };
    // With no codes the ring has just the position without a code, and each step in either
    // direction lands on it again.
    const StepT empty[] = {{KEY_RIGHT, "------", "Code list:"},
                           {KEY_RIGHT, "------", "Code list:"},
                           {KEY_LEFT, "------", "Code list:"}};
    {
        CodingMeasDlgC dialog;
        for (const StepT& s : empty)
        {
            step(dialog, s.key);
            EXPECT_EQ(codeLine(dialog), std::make_pair(std::string(s.line), std::string(s.label)));
        }
    }
    addCode("A1");
    addCode("B2");
    addCode("C3");
    // The cursor and manager used with the empty list are dropped, so the second dialog starts
    // afresh on the three codes and its first step opens on no code again.
    CodeListManagerC::destroyInstance();
    CodelistIteratorC::destroyInstance();
    CodingMeasDlgC dialog;
    int n = 0;
    for (const StepT& s : filled)
    {
        step(dialog, s.key);
        EXPECT_EQ(codeLine(dialog), std::make_pair(std::string(s.line), std::string(s.label))) << n++;
    }
    // The last step left ended on C3, the third of three codes.
    EXPECT_EQ(msgbox::narrow(dialog.getString(3)), "3/3");
    EXPECT_TRUE(manager().isChanged());
    // A locked cursor (a typed free code holds it) does not step.
    CodelistIteratorC::getInstance()->setLocked(true);
    EXPECT_EQ(manager().stepCode(false), 0);
    EXPECT_STREQ(manager().getCode(), "C3");
}

TEST_F(CodeListTest, PositioningOnACodeLeavesTheCursorSteppableAndAnUnlistedCodeWhereItStood)
{
    std::vector<FSRecordRefT> refs;
    for (const char* code : {"TR1", "TR2", "WALL", "TR3", "TR4"})
        refs.push_back(addCode(code));
    // On the whole list: from no code, and from a code after the one sought.
    manager().setFilter("", true);
    manager().positionAt(refs[3], true);
    EXPECT_STREQ(manager().getCode(), "TR3");
    int position = 0;
    int count = 0;
    // Positions count from 1, so refs[3] is reported as 4 of 5.
    manager().getListPosition(position, count);
    EXPECT_EQ(std::make_pair(position, count), std::make_pair(4, 5));
    manager().positionAt(refs[1], true);
    EXPECT_STREQ(manager().getCode(), "TR2");
    // Stepping goes on from there, past the last to no code and round.
    const char* steps[] = {"WALL", "TR3", "TR4", "", "TR1"};
    for (const char* expected : steps)
    {
        manager().stepCode(false);
        EXPECT_STREQ(manager().getCode(), expected);
    }
    // With a filter that leaves WALL out, it is not found: the cursor stays.
    manager().setFilter("TR*", true);
    manager().positionAt(refs[3], true);
    manager().positionAt(refs[2], true);
    EXPECT_STREQ(manager().getCode(), "TR3");
    manager().getListPosition(position, count);
    EXPECT_EQ(std::make_pair(position, count), std::make_pair(3, 4));
    // The next step gives TR4, which shows that the failed search for WALL did not move the cursor
    // behind the manager's back.
    manager().stepCode(false);
    EXPECT_STREQ(manager().getCode(), "TR4");
}

TEST_F(CodeListTest, FilterSelectsWithTheStarOnlyAndTakesOtherCharactersLiterally)
{
    for (const char* code : {"TR1", "TR2", "T?1", "T[1", "TA'1"})
        addCode(code);
    struct CaseT
    {
        const char* filter;
        int count;
        const char* first;
    };
    // If ? stood for any one character, T?1 would also find TR1 and T[1 and count 3 instead of 1,
    // and T?* would find all five. Likewise % would find everything if it worked as in SQL LIKE.
    // "*" and "" both select five codes, but "*" stands on the first of them.
    const CaseT cases[] = {{"TR*", 2, "TR1"},  {"T?1", 1, "T?1"}, {"T?*", 1, "T?1"}, {"T[1", 1, "T[1"},
                           {"TA'1", 1, "TA'1"}, {"*", 5, "TR1"},   {"", 5, ""},       {"X*", 0, ""},
                           {"%", 0, ""}};
    for (const CaseT& c : cases)
    {
        EXPECT_EQ(manager().setFilter(c.filter, true), c.count) << c.filter;
        // An empty filter stands on no code until stepped.
        if (c.filter[0] != '\0' && c.count > 0)
            EXPECT_STREQ(manager().getCode(), c.first) << c.filter;
    }
}

// Records a code from the list and reads it back from the storage by reference: the values come
// from the thematic record, the attribute names from the scheme it refers to.
TEST_F(CodeListTest, RecordCodeWritesTheSchemeAndTheLinkedThematicValue)
{
    devSetSysAscii(913, "JOBC");
    CodeListManagerC& m = manager();
    addCodeWith("PIPE", 0, CodeListManagerC::TYPE_INTEGER, 0, "150");
    ASSERT_EQ(m.setFilter("PIPE", true), 1);
    m.setPointId("P17");
    TimeStampT now;
    FSRecordRefT ref;
    // Point id and job name are passed as null, so the record takes P17 from the manager and goes
    // to the job named in system text 913.
    ASSERT_TRUE(m.recordCode(now, 'k', 3, nullptr, nullptr, &ref));
    ASSERT_TRUE(ref.isValid());
    FSThematicCodingValueC coding;
    ASSERT_TRUE(coding.load(ref));
    EXPECT_STREQ(coding.getCode(), "PIPE");
    EXPECT_STREQ(coding.getAttributeValue(0), "150");
    EXPECT_EQ(coding.getAttributeType(0), CodeListManagerC::TYPE_INTEGER);
    EXPECT_STREQ(coding.getPointId(), "P17");
    EXPECT_EQ(coding.getAppId(), 'k');
    FSRecordRefT schemeRef;
    coding.getCodingSchemeRef(schemeRef);
    FSCodingSchemeC scheme;
    ASSERT_TRUE(scheme.load(schemeRef));
    EXPECT_STREQ(scheme.getAttributeName(0), "Attrib. 1");
    EXPECT_STREQ(m.getJobName(), "JOBC");

    // A job the storage refuses (a name too long): false, nothing given out.
    EXPECT_FALSE(m.recordCode(now, 'k', 0, "P18", "A_NAME_OF_17_CHARS", &ref));
    EXPECT_FALSE(ref.isValid());
}

// Two digits make one quick code. It is looked up first as a code number and then as a position in
// the list, where 00 stands for position 100. Keys 0 and 5 therefore take N5 by its number
// although it is tenth in the list.
TEST_F(CodeListTest, QuickCodeByNumberThenByPosition)
{
    struct CaseT
    {
        int codes;      // C1..Cn without numbers
        int numbered;   // a code with this number added after them, -1 none
        // A 0 fills an unused place and is skipped by the loop below.
        std::int32_t keys[3];
        int result;
        const char* code;
    };
    const CaseT cases[] = {
        {99, -1, {KEY_0, KEY_0, 0}, QuickCodeInputC::RESULT_NONE, ""},
        {100, -1, {KEY_0, KEY_0, 0}, QuickCodeInputC::RESULT_TAKEN, "C100"},
        {9, 5, {KEY_0, KEY_0 + 5, 0}, QuickCodeInputC::RESULT_TAKEN, "N5"},
        // A key that is no digit between the two keeps the first.
        {12, -1, {KEY_0 + 1, KEY_LEFT, KEY_0 + 2}, QuickCodeInputC::RESULT_TAKEN, "C12"},
        // The 10th code carries a number of its own: not by position.
        {9, 40, {KEY_0 + 1, KEY_0, 0}, QuickCodeInputC::RESULT_NONE, ""},
        {0, -1, {KEY_0, KEY_0 + 1, 0}, QuickCodeInputC::RESULT_NONE, ""},
    };
    for (const CaseT& c : cases)
    {
        const std::string what = std::to_string(c.codes) + "/" + std::to_string(c.numbered);
        // Each case builds its own list, so the codes, the manager and the cursor of the case
        // before have to go first.
        deleteCodeList();
        CodeListManagerC::destroyInstance();
        CodelistIteratorC::destroyInstance();
        addCodes(c.codes);
        if (c.numbered >= 0)
            addCode(("N" + std::to_string(c.numbered)).c_str(), static_cast<std::int16_t>(c.numbered));
        // Boxes add up over the cases, so the checks compare with the count before the keys.
        const std::size_t shown = m_factory.shown.size();
        // The key is queued before the input starts, since the box comes up while onKey is still
        // running.
        if (c.result == QuickCodeInputC::RESULT_NONE)
            pushKey(KEY_ESC); // closes the no-code box
        QuickCodeInputC input;
        for (std::int32_t key : c.keys)
        {
            if (key == 0)
                continue;
            CommandC* command = nullptr;
            EventC* event = keyEvent(key);
            input.onKey(event, command, "P1", 'k');
            delete event;
            // Digits must come back as a NOP command. For other keys nothing is required, and the
            // delete below also copes with a null command.
            if (key >= KEY_0 && key <= KEY_9)
            {
                ASSERT_NE(command, nullptr) << what;
                EXPECT_EQ(command->getKind(), CMD_KIND_NOP) << what;
            }
            delete command;
        }
        // A taken code leaves exactly one trigger key pending, while an unknown one leaves
        // nothing.
        const std::vector<std::int32_t> pending = drainPending();
        if (c.result == QuickCodeInputC::RESULT_TAKEN)
        {
            EXPECT_STREQ(manager().getCode(), c.code) << what;
            EXPECT_EQ(pending, std::vector<std::int32_t>{KEY_TRIGGER_1}) << what;
            EXPECT_TRUE(input.isRecorded()) << what;
            EXPECT_STREQ(manager().getPointId(), "P1") << what;
            EXPECT_TRUE(manager().isChanged()) << what;
            EXPECT_EQ(m_factory.shown.size(), shown) << what;
        }
        else
        {
            EXPECT_TRUE(pending.empty()) << what;
            EXPECT_FALSE(input.isRecorded()) << what;
            // This has to be an ASSERT, because back() on an empty list of boxes would be
            // undefined.
            ASSERT_EQ(m_factory.shown.size(), shown + 1) << what;
            EXPECT_EQ(m_factory.shown.back(), 9165) << what;
        }
    }
}

// The mandatory attribute has no value, so the quick code cannot be recorded straight away. The
// second digit returns a command that starts the attribute entry instead.
TEST_F(CodeListTest, QuickCodeWithAMandatoryAttributeOpensTheAttributeEntry)
{
    addCodeWith("MAND", 2, CodeListManagerC::TYPE_TEXT, CodeListManagerC::FLAG_MANDATORY, "");
    FSCodelistC entry;
    ASSERT_TRUE(loadCodeByNumber(-1) != nullptr);
    {
        // Give it number 7.
        FSRecordRefT ref;
        ASSERT_TRUE(findCodeByText("MAND", ref, false));
        ASSERT_TRUE(entry.load(ref));
        entry.setCodeNo(7);
        ASSERT_TRUE(entry.update());
    }
    QuickCodeInputC input;
    CommandC* command = nullptr;
    // The casts give both keys the same type, which the braced list needs. Together the digits 0
    // and 7 ask for number 7.
    for (std::int32_t key : {std::int32_t(KEY_0), std::int32_t(KEY_0 + 7)})
    {
        // Frees the command of the first digit before the second one sets its own.
        delete command;
        command = nullptr;
        EventC* event = keyEvent(key);
        input.onKey(event, command, "P1", 'k');
        delete event;
    }
    ApplCmdC* start = toApplCmd(command);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getOperation(), APPL_OP_START);
    auto* appl = dynamic_cast<CodingApplC*>(start->getApplication());
    ASSERT_NE(appl, nullptr);
    EXPECT_EQ(appl->getMode(), CodingApplC::MODE_ATTRIBUTES);
    // The recording is kept as a request while the attributes are entered, so no trigger key is
    // pending, unlike with a code that is taken directly.
    EXPECT_TRUE(QuickCodeInputC::isRecordRequested());
    EXPECT_STREQ(manager().getCode(), "MAND");
    EXPECT_TRUE(drainPending().empty());
    // The start command is not carried out here, so the test has to free the application itself,
    // apart from the command.
    delete start->getApplication();
    delete command;
}

// Two codes recorded into a real job file, each under its own scheme. With
// ORLA_CODING_FILES_OUT set (CTest does) the job files and what each code
// holds go there, and the independent reader checks them.
TEST_F(CodeListTest, RecordedCodesForTheIndependentReader)
{
    devSetSysAscii(913, "CODES");
    FSCodelistC tree;
    initDefaultCodeRecord(tree);
    tree.setCode("TREE");
    tree.setDescription("Oak");
    const char* const names[] = {"Height", "Crown", "Trunk", "Species", "Age", "State", "Note", "Survey"};
    for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
        tree.setAttributeName(i, names[i]);
    tree.setAttributeType(0, CodeListManagerC::TYPE_INTEGER);
    tree.setAttributeValue(0, "14");
    tree.setAttributeType(1, CodeListManagerC::TYPE_REAL);
    tree.setAttributeValue(1, "6.5");
    ASSERT_TRUE(tree.store());
    std::vector<std::string> expected;
    CodeListManagerC& m = manager();
    // Records what the manager holds and notes the same contents as one line of tab-separated
    // fields: job, application id, the attribute names, code, description, a value and type for
    // each attribute, and the point id. Eight attributes make 29 fields. The application id is
    // written as a number, so 'k' becomes 107.
    const auto record = [&](const char* pointId, std::uint8_t appId) {
        TimeStampT now;
        makeCurrentTimeStamp(now);
        FSRecordRefT ref;
        // If the recording fails, this leaves the lambda before a line is added, so the expected
        // list holds recorded codes only.
        ASSERT_TRUE(m.recordCode(now, appId, 0, pointId, nullptr, &ref));
        std::string line = "CODES\t" + std::to_string(appId);
        for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
            line += std::string("\t") + m.getAttributeName(i);
        line += std::string("\t") + m.getCode() + "\t" + m.getDescription();
        for (int i = 0; i < CodeListManagerC::ATTRIBUTES; ++i)
            line += std::string("\t") + m.getAttributeValue(i) + "\t" + std::to_string(m.getAttributeType(i));
        expected.push_back(line + "\t" + pointId);
    };
    m.setFreeCode("FENCE", true);
    m.setDescription("wooden");
    m.setAttributeValue(2, "1.2 m");
    record("P1", 'k');
    // Selecting TREE loads its stored names, types and values into the manager. The value set next
    // comes on top of them and has to follow the filter.
    ASSERT_EQ(m.setFilter("TREE", true), 1);
    m.setAttributeValue(3, "Quercus");
    record("P2", 'R');
    // The storage is shut down before its files are copied, since a copy taken while it is open
    // could miss data.
    FSStorageC::destroyInstance();

    const char* out = std::getenv("ORLA_CODING_FILES_OUT");
    // Without the variable the test ends here, with both recordings already checked.
    if (out == nullptr)
        return;
    namespace fs = std::filesystem;
    // The whole directory is wiped, so the variable must name one that holds nothing else.
    // Starting empty also matters to copy_file, which fails if the target exists.
    fs::remove_all(out);
    fs::create_directories(out);
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(m_root.host("Internal Memory/DB")))
        if (e.path().extension() == ".db")
        {
            fs::copy_file(e.path(), fs::path(out) / e.path().filename());
            ++files;
        }
    EXPECT_GE(files, 1);
    // Binary mode keeps the line ends as a single \n on every platform.
    std::ofstream list(fs::path(out) / "expected.txt", std::ios::binary);
    for (const std::string& line : expected)
        list << line << "\n";
}
} // namespace
