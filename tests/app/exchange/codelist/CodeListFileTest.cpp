// The code-list object on the real code-list job: GSI and user-format lines
// received into the import code table, the list sent as GSI and user-format
// lines, its name and count, the clearing of the list and the statuses the
// object holds while it lives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CodeListFixture.h"
#include "app/exchange/codelist/CodeListFileC.h"
#include "app/exchange/export/OutputChannel.h"
#include "app/exchange/userformat/CFormat.h"
#include "app/exchange/userformat/FormatListC.h"
#include "app/services/CodeListManagerC.h"

using namespace codelisttest;

namespace
{
namespace fs = std::filesystem;

// A GSI8 word: index and info (six characters), sign, eight data
// characters, the closing blank.
std::string word8(const std::string& head, const std::string& data)
{
    // The data is right-aligned with zeros, so "WALL" under "41...." becomes "41....+0000WALL "
    // and is 16 characters long. Data of more than eight characters is kept whole and makes an
    // over-long word.
    std::string padded = data;
    if (padded.size() < 8)
        padded.insert(0, 8 - padded.size(), '0');
    return head + "+" + padded + " ";
}

// Tests start with status 136 at 0, set by the base fixture, and so run in GSI mode until they
// call useFormat. sendAll then walks a whole send in either mode.
class CodeListFileTest : public CodeListFixture
{
protected:
    void SetUp() override
    {
        CodeListFixture::SetUp();
        // An output stream creates no folders, so useFormat could not write its format files
        // without this one.
        fs::create_directories(m_root.host("Internal Memory/Formats"));
        fs::create_directories(m_root.host("Application Data"));
    }
    void TearDown() override
    {
        // The loaded format outlives the test object, so it is reset here to keep it from reaching
        // the next test.
        CFormat::instance().reset();
        CodeListFixture::TearDown();
    }
    // The format (version 1, four-digit ids) as the selected one; the
    // loaded format is process-wide, so an unreadable one is loaded first.
    void useFormat(const std::string& lines)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the list below looks for it.
        std::ofstream(m_root.host("Internal Memory/Formats/zz-unreadable.frt"), std::ios::binary) << "@bad header\n";
        {
            FormatListC list(false);
            std::int32_t position = -1;
            if (list.findFormatByName(position, "zz-unreadable") == 1)
                list.loadFormat(position);
        }
        // Emptying the folder leaves 05-codes.frt as its only file, even when one test calls this
        // helper several times.
        for (const auto& entry : fs::directory_iterator(m_root.host("Internal Memory/Formats")))
            fs::remove(entry.path());
        std::ofstream(m_root.host("Internal Memory/Formats/05-codes.frt"), std::ios::binary)
            << "@t:FRT\n@i:Another make\n\n\n\n\n\n\n%N Codes\n\n" + lines;
        FormatListC list(false);
        // A failed ASSERT here leaves only this helper; the calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(list.selectFormat(5), 1);
        ASSERT_NE(status(136), 0);
    }
    // Every line a send produces, as the serial command drives it; the
    // footer (or "0x1A") last.
    static std::vector<std::string> sendAll(CodeListFileC& list)
    {
        std::vector<std::string> lines;
        // A refused start gives an empty result, without even the end entry. A send that starts
        // always adds one entry after its lines, so two codes without headers give three entries.
        if (!list.beginSend())
            return lines;
        char* buffer = outputLineBuffer();
        bool more = true;
        // The guard ends the loop after 1000 passes should nextCode never report the end.
        for (int guard = 0; more && guard < 1000; ++guard)
        {
            if (!list.prepareNextCode())
                break;
            // A pass that reports a header does not move to the next code, so the same code is
            // prepared again. With a file header and a record header, WALL is prepared three
            // times: for "FILE", for "CODES" and for its own line. Only then does nextCode move on
            // to TREE.
            int header = 0, emitted = 0, produced = 0;
            list.formatLine(buffer, header, emitted, produced);
            // The buffer is reused on each pass; push_back builds a string from it, so lines
            // already collected keep their text.
            if (produced != 0 && emitted == 0)
                lines.push_back(buffer);
            if (header == 0)
                more = list.nextCode();
        }
        int printed = 0;
        list.formatFooter(buffer, printed);
        lines.push_back(printed != 0 ? std::string(buffer) : "0x1A");
        return lines;
    }
    static FSCodelistC defaults()
    {
        FSCodelistC entry;
        initDefaultCodeRecord(entry);
        return entry;
    }
};
}

TEST_F(CodeListFileTest, GsiLinesGiveACodeWithItsWordsOnlyWhenEachWordEndsInItsBlank)
{
    // The name record is needed even with no codes stored, because addReceivedCode refuses to add
    // under a list without a name.
    storeCodeList("Site", {});
    CodeListFileC list;
    const std::string code = word8("41....", "WALL");
    // A null name0 stands for the default name, and value0 goes unread when received is false. A
    // last word cut to 15 characters is dropped while its line still counts, leaving the value
    // empty; an over-long word makes the whole line fail, although the code word before it is
    // good.
    struct CaseT
    {
        const char* what;
        std::string line;
        bool received;
        const char* value0;
        std::int32_t flag0;
        const char* name0;
    } const cases[] = {
        {"code and value", code + word8("42....", "12"), true, "12", 0, nullptr},
        {"the last word without its blank", code + word8("42....", "12").substr(0, 15), true, "", 0, nullptr},
        {"a question mark", code + word8("42....", "a?b"), true, "a?b", 2, nullptr},
        {"an exclamation mark", code + word8("42....", "go!"), true, "go!", 2, nullptr},
        {"a name word", code + word8("642...", "Colour"), true, "", 0, "Colour"},
        {"GSI16", "*41....+000000000000WALL 42....+0000000000000012 ", true, "12", 0, nullptr},
        {"no code word", word8("42....", "12"), false, nullptr, 0, nullptr},
        {"a word of 26 characters", code + "42....+0000000000000000012345 ", false, nullptr, 0, nullptr},
    };
    const FSCodelistC plain = defaults();
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The table is emptied for each case so that entry 0 is this case's code. The list object
        // is shared on purpose: the value "12" of the first case must not show up in the second,
        // nor the name "Colour" in the GSI16 case.
        idexResetCodeTable();
        EXPECT_EQ(list.receiveLine(c.line.c_str()), c.received);
        // Refused lines stop here, before their null value0 could reach a string comparison.
        if (!c.received)
            continue;
        ASSERT_TRUE(list.addReceivedCode());
        ASSERT_EQ(idexGetCodeCount(), 1);
        const FSCodelistC& got = *idexGetCode(0);
        EXPECT_STREQ(got.getCode(), "WALL");
        EXPECT_STREQ(got.getAttributeValue(0), c.value0);
        EXPECT_EQ(got.getAttributeFlag(0), c.flag0);
        EXPECT_STREQ(got.getAttributeName(0), c.name0 != nullptr ? c.name0 : plain.getAttributeName(0));
        for (int i = 1; i < 8; ++i)
        {
            // Absent names are the language's defaults; every type is text.
            EXPECT_STREQ(got.getAttributeName(i), plain.getAttributeName(i)) << i;
            EXPECT_EQ(got.getAttributeType(i), CodeListManagerC::TYPE_TEXT) << i;
        }
    }
    // If the default name were empty, the name comparisons above would also pass for names that
    // were never filled in.
    EXPECT_STRNE(plain.getAttributeName(0), "");
}

TEST_F(CodeListFileTest, CodesAreNumberedModulo200AndTheTableHolds200)
{
    storeCodeList("Site", {});
    CodeListFileC list;
    for (int i = 1; i <= 201; ++i)
    {
        const std::string line = word8("41....", "C" + std::to_string(i));
        ASSERT_TRUE(list.receiveLine(line.c_str())) << i;
        // The 201st line is still parsed successfully; it is the adding to the full table that
        // fails.
        EXPECT_EQ(list.addReceivedCode(), i <= 200) << i;
    }
    ASSERT_EQ(idexGetCodeCount(), 200);
    EXPECT_EQ(idexGetCode(0)->getCodeNo(), 1);
    EXPECT_EQ(idexGetCode(198)->getCodeNo(), 199);
    // The 200th code gets 200 modulo 200, which is 0, while the 199th at index 198 keeps 199.
    EXPECT_EQ(idexGetCode(199)->getCodeNo(), 0);
}

TEST_F(CodeListFileTest, WithoutANameRecordNothingIsReceivedOrSent)
{
    storeCodeList(nullptr, {"WALL", "TREE"});
    CodeListFileC list;
    EXPECT_STREQ(list.getName(1), "");
    EXPECT_EQ(list.getCodeCount(1), 2);
    // Parsing a line does not depend on the name record; only the step that puts the code into the
    // table does.
    EXPECT_TRUE(list.receiveLine(word8("41....", "WALL").c_str()));
    EXPECT_FALSE(list.addReceivedCode());
    EXPECT_EQ(idexGetCodeCount(), 0);
    EXPECT_FALSE(list.beginSend());

    // The second half turns the case round, with a name but no codes. Sending needs both, so
    // beginSend fails here too.
    ASSERT_TRUE(deleteCodeList());
    storeCodeList("Empty", {});
    CodeListFileC empty;
    EXPECT_STREQ(empty.getName(1), "Empty");
    EXPECT_EQ(empty.getCodeCount(1), 0);
    EXPECT_FALSE(empty.beginSend());
}

TEST_F(CodeListFileTest, GsiSendGivesOneLineOfTheCodeWordsPerCode)
{
    storeCodeList("Site", {"WALL", "TREE"});
    CodeListFileC list;
    const std::vector<std::string> lines = sendAll(list);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(words(lines[0]).front(), 41);
    EXPECT_NE(lines[0].find("WALL"), std::string::npos);
    EXPECT_NE(lines[1].find("TREE"), std::string::npos);
    EXPECT_EQ(lines[2], "0x1A");
}

TEST_F(CodeListFileTest, UserFormatSendPrintsHeadersOnceThenOneLinePerCode)
{
    storeCodeList("Site", {"WALL", "TREE"});
    // The pattern prints two text fields around a semicolon. The stored codes are given only their
    // code text, so the second field comes out empty and WALL prints as "WALL;".
    const std::string record = "$1112000\"%s;%s\"0110000004101100000661\n";
    struct CaseT
    {
        const char* what;
        std::string format;
        std::vector<std::string> lines;
    } const cases[] = {
        {"record header only", "$1212000\"CODES\"\n" + record, {"CODES", "WALL;", "TREE;", "0x1A"}},
        {"file header, record header and footer",
         "$1400000\"FILE\"\n$1212000\"CODES\"\n$1500000\"END\"\n" + record,
         {"FILE", "CODES", "WALL;", "TREE;", "END"}},
        {"no header", record, {"WALL;", "TREE;", "0x1A"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The format is selected before the list object is built, and each case gets a new object,
        // so no send state is carried from one format to the next.
        useFormat(c.format);
        CodeListFileC list;
        EXPECT_FALSE(list.isGsiMode());
        EXPECT_EQ(sendAll(list), c.lines);
    }
}

TEST_F(CodeListFileTest, UserFormatLinesAreReadByTheFormatsScanLinesOfCodes)
{
    storeCodeList("Site", {});
    // A text field reads up to a tab or the line end; the scan line ends
    // with the line end (0x12 in the file).
    useFormat("$2112000\"%s\t%s\x12\"0110000004101100000042\n");
    {
        CodeListFileC list;
        ASSERT_TRUE(list.receiveLine("WALL\t12"));
        ASSERT_TRUE(list.addReceivedCode());
        ASSERT_EQ(idexGetCodeCount(), 1);
        EXPECT_STREQ(idexGetCode(0)->getCode(), "WALL");
        EXPECT_STREQ(idexGetCode(0)->getAttributeValue(0), "12");
    }
    // Without scan lines of codes no line holds a code.
    idexResetCodeTable();
    // This format has only a line of the kind the send test prints with, so the line that was
    // accepted above is now refused.
    useFormat("$1112000\"%s\"01100000041\n");
    CodeListFileC list;
    EXPECT_FALSE(list.receiveLine("WALL\t12"));
}

TEST_F(CodeListFileTest, NameCountAndClearing)
{
    storeCodeList("Old", {"WALL", "TREE"});
    // A current code is set and written to the system texts so that clearing the list has
    // something to erase there; the last two checks look at both places.
    FSCodelistC current;
    current.setCode("WALL");
    CodeListManagerC::instance()->setCurrentCode(current);
    CodeListManagerC::instance()->storeToSysText();
    CodeListFileC list;
    EXPECT_EQ(CodeListFileC::getListCount(), 1);
    EXPECT_TRUE(CodeListFileC::isValidListNo(1));
    EXPECT_FALSE(CodeListFileC::isValidListNo(2));
    EXPECT_EQ(list.getCodeCount(2), 0);
    EXPECT_EQ(list.setName("New", 2), 0);
    EXPECT_EQ(list.setName("New", 1), 1);
    // Unlike getCodeCount and setName, which give 0 for list number 2, getName answers with the
    // name whatever number is passed.
    EXPECT_STREQ(list.getName(7), "New");
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"New"}));

    EXPECT_TRUE(list.clearCodeList());
    EXPECT_STREQ(list.getName(1), "");
    EXPECT_EQ(list.getCodeCount(1), 0);
    EXPECT_TRUE(storedNames().empty());
    EXPECT_STREQ(CodeListManagerC::instance()->getCode(), "");
    EXPECT_EQ(sysText(41), "");
}

TEST_F(CodeListFileTest, TheObjectHoldsTheTransferStatusesWhileItLives)
{
    // Each status starts at the opposite of what the object should set: 188 goes from 0 to 1 and
    // 173 from 1 to 0, so a constructor that did nothing would be noticed.
    ASSERT_EQ(devSetStatus(188, 0), 0);
    ASSERT_EQ(devSetStatus(173, 1), 0);
    ASSERT_EQ(devSetStatus(171, 1), 0);
    {
        CodeListFileC list;
        EXPECT_EQ(status(188), 1);
        EXPECT_EQ(status(173), 0);
        // Status 171 is changed while the object lives, and must read 1 again once the destructor
        // has run at the end of the block.
        ASSERT_EQ(devSetStatus(171, 0), 0);
    }
    EXPECT_EQ(status(188), 0);
    EXPECT_EQ(status(173), 1);
    EXPECT_EQ(status(171), 1);
}

TEST_F(CodeListFileTest, AnAbortedImportRemovesTheNameTheCurrentObjectStored)
{
    storeCodeList("Kept", {"OLD"});
    CodeListFileC list;
    // The current object is a plain pointer shared by the whole process, so it is set back to null
    // below before the local list goes out of scope.
    CodeListFileC::setCurrent(&list);
    idexResetCodeTable();
    // The attribute row refers to code "B", while the file defines only "A". The "c" queued after
    // the last file line is the final reply the import can get, and the import ends as aborted.
    std::vector<std::string> lines = codeListFile({codeRow("A")}, {"\t\t  \"H\",\t\"B\",\t1,\tINT,\tNO,\tNO;"});
    lines.push_back("c");
    EXPECT_EQ(importSerial(lines, IDEX_MASK_CODE_LIST), IDEX_RC_ABORTED);
    CodeListFileC::setCurrent(nullptr);
    EXPECT_TRUE(storedNames().empty());
    // Only the name record is lost; the code stored before the import stays.
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"OLD"}));
}

// The code-list job's file held by another program that lets go right after
// the look-up of the old name record gave up: the rename and the removal
// change nothing and say so (no second name record beside one that could
// not be read); let go, the same call acts once.
TEST_F(HeldFileFixture, ANameRecordThatCannotBeReadIsNeitherReplacedNorRemoved)
{
    struct CaseT
    {
        const char* what;
        bool rename;
        std::vector<std::string> after;
    } const cases[] = {
        {"the rename", true, {"New"}},
        {"the removal", false, {}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both cases use the same job, so it is deleted first; otherwise records left by the
        // rename would upset the count of two rows below.
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
        storeCodeList("Old", {"WALL"});
        CodeListFileC list;
        // Both actions are reduced to a bool, true for success, so the same call can be run once
        // against the held file and once against the free one.
        const auto act = [&] { return c.rename ? list.setName("New", 1) == 1 : list.removeStoredName(); };
        const std::string file = jobFile(FS_CODELIST_JOB, FS_CONTENT_CODELIST);
        const std::vector<std::string> before = sqliteRows(file);
        ASSERT_EQ(before.size(), 2u) << "the name and the code";
        EXPECT_FALSE(whileHeld(FS_CODELIST_JOB, FS_CONTENT_CODELIST, act));
        EXPECT_EQ(sqliteRows(file), before);
        // The failed call must leave the name in the object alone as well as the file.
        EXPECT_STREQ(list.getName(1), "Old");

        EXPECT_TRUE(act());
        EXPECT_EQ(storedNames(), c.after);
        EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"WALL"}));
        // removeStoredName takes away the record but not the name the object holds, so "Old" is
        // still returned; clearCodeList, in contrast, empties both.
        EXPECT_STREQ(list.getName(1), c.rename ? "New" : "Old");
    }
}
