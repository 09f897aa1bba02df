// The IDEX import driver on the real job storage: file imports stepped as
// the data-transfer dialog steps them, serial imports fed line by line with
// the 10,000 ms wait on the manual clock, the record callback's stores and
// refusals, and the code table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CodeListFixture.h"
#include "app/exchange/export/ExchangeFormatsC.h"
#include "app/services/CodeListManagerC.h"
#include "platform/CoreTypes.h"

using namespace codelisttest;

namespace
{
// Drives the importer from text built line by line and then reads the job storage back. Point and
// code-list files go in whole through importFile, line by line through importSerial, or one
// idexImportStep at a time; the checks compare the return code, the first error and the stored
// rows. The tests lean on shared state: the CURRENT job, the code table that idexAddCode and the
// imports fill, the queue in m_feed and the manual clock. That is why jobs are deleted, the table
// reset and the queue cleared between runs; otherwise one run's rows could satisfy or spoil the
// next.
class IdexImportTest : public CodeListFixture
{
};

// Built on HeldFileFixture so that whileHeld can run an action while a job's file is held.
// codeList() joins names and codes into one list, so a single comparison notices a change to
// either.
class IdexHeldFile : public HeldFileFixture
{
protected:
    // The code list as names, then codes.
    static std::vector<std::string> codeList()
    {
        // The "name " prefix keeps a name record from being mistaken for a code with the same
        // text, as in {"name Old", "OLD1"}.
        std::vector<std::string> out;
        for (const std::string& n : storedNames())
            out.push_back("name " + n);
        for (const std::string& c : storedCodeTexts())
            out.push_back(c);
        return out;
    }
};
}

TEST_F(IdexImportTest, FileLinesAreTakenWholeWhateverTheirEnd)
{
    const std::vector<std::string> lines = pointFile({pointRow(1, "P1", 10, 20, 30), pointRow(2, "P2", 11, 21, 31)});
    // Cutting two characters off the CR LF text removes just the final line end, so the last line
    // has to be taken at the end of the file without a terminator.
    struct CaseT
    {
        const char* what;
        std::string text;
    } const cases[] = {
        {"CR LF, the last line without its end", crlf(lines).substr(0, crlf(lines).size() - 2)},
        {"LF only", [&] {
             std::string t;
             for (const std::string& l : lines)
                 t += l + "\n";
             return t;
         }()},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this the LF case could pass on the points that the CR LF case stored.
        deleteFixPointJob(CURRENT);
        // A file import that went through ends with IDEX_RC_INPUT_END, where a serial one returns
        // 0.
        EXPECT_EQ(importFile(c.text, IDEX_MASK_COORDINATES), IDEX_RC_INPUT_END);
        EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
        EXPECT_EQ(pointIds(CURRENT), (std::vector<std::string>{"P1", "P2"}));
        EXPECT_EQ(sysText(1011), "");
        EXPECT_EQ(status(188), 0);
    }
    // The job now holds the points of the last case, LF only; the values 11, 21 and 31 show which
    // argument of pointRow becomes easting, northing and height.
    const auto p = loadFixedPoint("P2", CURRENT);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->getEasting(), 11.0);
    EXPECT_DOUBLE_EQ(p->getNorthing(), 21.0);
    EXPECT_DOUBLE_EQ(p->getHeight(), 31.0);
}

TEST_F(IdexImportTest, SerialInputEndsAtALoneCOrAtCtrlZWithoutAReply)
{
    for (const char* end : {"c", "\x1a"})
    {
        SCOPED_TRACE(end[0] == 'c' ? "c" : "0x1A");
        deleteFixPointJob(CURRENT);
        std::vector<std::string> lines = pointFile({pointRow(1, "P1", 1, 2, 3)});
        // The end is fed as a line of its own and so counts in lines.size(). The last "?" is the
        // one that fetches it; nothing is sent after that.
        lines.push_back(end);
        EXPECT_EQ(importSerial(lines, IDEX_MASK_COORDINATES), 0);
        // One "?" for every line after the first, none for the end.
        EXPECT_EQ(m_feed.sent, std::vector<std::string>(lines.size() - 1, "?"));
        EXPECT_EQ(pointIds(CURRENT), (std::vector<std::string>{"P1"}));
        EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
    }
}

TEST_F(IdexImportTest, ATransferCutShortLeavesTheJobAsItWas)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back(pointRow(i, "N" + std::to_string(i), i, i, i));
    // With false the file stops after its rows, so the reader is still waiting for more when the
    // feed runs dry.
    const std::vector<std::string> cut = pointFile(rows, false);

    // A job of five points: they stay, none of the ten arrives.
    storeFixedJob(CURRENT);
    for (const char* id : {"A", "B", "C", "D", "E"})
        storePoint(CURRENT, id);
    const std::uint64_t start = m_clock.nowMs();
    EXPECT_EQ(importSerial(cut, IDEX_MASK_COORDINATES), IDEX_RC_ABORTED);
    // Time passes on the manual clock only, so this checks that the importer waited at least
    // 10,000 ms before giving up, without the test taking that long.
    EXPECT_GE(m_clock.nowMs() - start, 10000u);
    ASSERT_FALSE(m_feed.sent.empty());
    // Only the last reply matters here: the earlier ones ask for lines, and this one reports the
    // wait that ran out.
    EXPECT_EQ(m_feed.sent.back(), "@W127");
    EXPECT_EQ(pointIds(CURRENT), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    // Seeing the old points again is not enough: a transaction left open would take in whatever is
    // stored next.
    EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());

    // The same into a job that did not exist: none afterwards, 1011 empty.
    ASSERT_TRUE(deleteFixPointJob(CURRENT));
    // Makes sure the job is really absent, since the check after the import would otherwise say
    // nothing about a job the import made itself.
    ASSERT_FALSE(fixedPointJobExists(CURRENT));
    EXPECT_EQ(importSerial(cut, IDEX_MASK_COORDINATES), IDEX_RC_ABORTED);
    EXPECT_FALSE(fixedPointJobExists(CURRENT));
    EXPECT_EQ(sysText(1011), "");

    // The whole file replaces the five points by its own.
    storeFixedJob(CURRENT);
    for (const char* id : {"A", "B", "C", "D", "E"})
        storePoint(CURRENT, id);
    std::vector<std::string> whole = pointFile(rows);
    whole.push_back("c");
    EXPECT_EQ(importSerial(whole, IDEX_MASK_COORDINATES), 0);
    // Ten and not fifteen: the five old points are replaced, not added to.
    EXPECT_EQ(pointIds(CURRENT).size(), 10u);
    EXPECT_EQ(pointIds(CURRENT).front(), "N1");
}

TEST_F(IdexImportTest, AJobTheImportCreatesIsNamedIn1011OnlyWhileItRunsAndOnlyWithoutAMeasurementJob)
{
    // The start-up clean-up of 1011 deletes the measurement job of the name
    // too: with one present the name stays out of 1011.
    FSJobC measurement;
    // No content type is set, unlike for a fixed-point job; this is the job that deleteMeasJob
    // removes further down.
    measurement.setName(CURRENT);
    ASSERT_TRUE(measurement.store());
    std::vector<std::string> rows = {pointRow(1, "P1", 1, 2, 3)};
    std::vector<std::string> cut = pointFile(rows, false);
    m_feed.queue.clear();
    // A start value that is neither empty nor the job's name, so the comparison with "" passes
    // only if 1011 was really read.
    std::string seen = "unread";
    // The file import names the job between its steps.
    {
        // The block ends the reader's life before the checks that follow. Destroying it before the
        // input's end is what takes back the job it created.
        IdexReaderC reader(openFile(crlf(pointFile(rows))), true);
        // One step is enough to create the job, and 0 says that there is more to read.
        EXPECT_EQ(idexImportStep(reader, IDEX_MASK_COORDINATES), 0);
        seen = sysText(1011);
        EXPECT_TRUE(fixedPointJobExists(CURRENT));
    }
    EXPECT_EQ(seen, "");
    // The reader left before the end: the job it made is gone.
    EXPECT_FALSE(fixedPointJobExists(CURRENT));
    // The second half needs the measurement job gone, or the name would stay out of 1011 again.
    ASSERT_TRUE(deleteMeasJob(CURRENT));
    {
        IdexReaderC reader(openFile(crlf(pointFile(rows))), true);
        EXPECT_EQ(idexImportStep(reader, IDEX_MASK_COORDINATES), 0);
        // Has to be read between the steps: once the import has ended, 1011 is empty again.
        seen = sysText(1011);
        std::uint16_t r = 0;
        // Steps as long as the import returns 0. An abort would leave the loop too, so the code it
        // stopped with is checked afterwards.
        while (r == 0)
            r = idexImportStep(reader, IDEX_MASK_COORDINATES);
        EXPECT_EQ(r, IDEX_RC_INPUT_END);
    }
    EXPECT_EQ(seen, CURRENT);
    EXPECT_EQ(sysText(1011), "");
    EXPECT_EQ(pointIds(CURRENT), (std::vector<std::string>{"P1"}));
}

TEST_F(IdexImportTest, PointRowsNeedAPositionOrAnElevation)
{
    // NONE has neither position nor elevation, HIGH only an elevation, FLAT only a position. NONE
    // is passed over without counting as an error, so the first error stays IDEX_IMPORT_OK.
    const std::string text = crlf(pointFile({"\t\t1,\t\"NONE\",\t,\t,\t,\t\"\",\t\t,\tFIX;",
                                             "\t\t2,\t\"HIGH\",\t,\t,\t412.5,\t\"\",\t\t,\tFIX;",
                                             "\t\t3,\t\"FLAT\",\t5,\t6,\t,\t\"\",\t\t,\tFIX;"}));
    EXPECT_EQ(importFile(text, IDEX_MASK_COORDINATES), IDEX_RC_INPUT_END);
    EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
    EXPECT_EQ(pointIds(CURRENT), (std::vector<std::string>{"HIGH", "FLAT"}));
    const auto high = loadFixedPoint("HIGH", CURRENT);
    ASSERT_NE(high, nullptr);
    // A missing value is stored as INVALID_DOUBLE and not as 0, which would be a real coordinate.
    EXPECT_EQ(high->getEasting(), INVALID_DOUBLE);
    EXPECT_EQ(high->getNorthing(), INVALID_DOUBLE);
    EXPECT_DOUBLE_EQ(high->getHeight(), 412.5);
    const auto flat = loadFixedPoint("FLAT", CURRENT);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getHeight(), INVALID_DOUBLE);
}

TEST_F(IdexImportTest, TheHeadersUnitsHoldForThePointsOfItsFileAndOnlyOfItsFile)
{
    // The file import reads the HEADER and the DATABASE in separate steps
    // (the numbers of a feet file were stored as metres); the serial import
    // reads the whole input at once and stores the same.
    struct CaseT
    {
        const char* what;
        std::vector<std::string> header;
        // The expected metres for the row 1000, 2000, 100. International feet multiply by 0.3048,
        // giving 304.8 for the easting; a user unit of 2 to the metre divides, giving 500; offsets
        // are added, so 1000 + 10 = 1010, 2000 - 20 = 1980 and 100 - 1 = 99.
        double e, n, h;
    } const cases[] = {
        {"US survey feet, degrees",
         {"\tUNITS", "\t\tANGULAR DEGS", "\t\tLINEAR  US_SURVEY_FEET", "\tEND UNITS"}, 304.8, 609.6, 30.48},
        {"international feet, DMS",
         {"\tUNITS", "\t\tANGULAR DMS", "\t\tLINEAR  INT_FEET", "\tEND UNITS"}, 304.8, 609.6, 30.48},
        // A new file after a feet file starts from metres again.
        {"no units after a feet file", {}, 1000.0, 2000.0, 100.0},
        {"a user unit of 2 a metre, mil",
         {"\tUNITS", "\t\tANGULAR USER 6400", "\t\tLINEAR  USER 2.0", "\tEND UNITS"}, 500.0, 1000.0, 50.0},
        {"metres with offsets, grads",
         {"\tUNITS", "\t\tANGULAR GRADS", "\t\tLINEAR  METRE", "\tEND UNITS", "\tOFFSETS", "\t\tEAST\t10",
          "\t\tNORTH\t-20", "\t\tELEVATION\t-1", "\tEND OFFSETS"},
         1010.0, 1980.0, 99.0},
    };
    // The cases run in their listed order in both passes, which the case without units depends on:
    // it must follow a feet file.
    for (const bool serial : {false, true})
    {
        SCOPED_TRACE(serial ? "serial" : "file");
        for (const CaseT& c : cases)
        {
            SCOPED_TRACE(c.what);
            std::vector<std::string> lines = pointFile({pointRow(1, "P1", 1000, 2000, 100)});
            // Placed after the first two lines, the units and offsets land inside the HEADER,
            // ahead of the points they apply to. An empty header inserts nothing.
            lines.insert(lines.begin() + 2, c.header.begin(), c.header.end());
            deleteFixPointJob(CURRENT);
            if (serial)
            {
                lines.push_back("c");
                EXPECT_EQ(importSerial(lines, IDEX_MASK_COORDINATES), 0);
            }
            else
                EXPECT_EQ(importFile(crlf(lines), IDEX_MASK_COORDINATES), IDEX_RC_INPUT_END);
            EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
            const auto p = loadFixedPoint("P1", CURRENT);
            ASSERT_NE(p, nullptr);
            EXPECT_NEAR(p->getEasting(), c.e, 1e-9);
            EXPECT_NEAR(p->getNorthing(), c.n, 1e-9);
            EXPECT_NEAR(p->getHeight(), c.h, 1e-9);
        }
    }
}

TEST_F(IdexImportTest, CodeListErrorsAbortWithTheirFirstError)
{
    // Gives the aborted imports an older list to leave untouched.
    storeCodeList("Before", {"OLD1", "OLD2"});
    std::vector<std::string> codes;
    // C0 to C200 make 201 codes, one more than the table takes, so C200 is the one refused.
    for (int i = 0; i < 201; ++i)
        codes.push_back(codeRow("C" + std::to_string(i)));
    struct CaseT
    {
        const char* what;
        std::vector<std::string> codes;
        std::vector<std::string> attributes;
        std::int16_t error;
        std::uint16_t tableCount;
    } const cases[] = {
        {"the 201st code", codes, {}, IDEX_IMPORT_TABLE_FULL, 200},
        {"an attribute of a code not read before",
         {codeRow("TREE")},
         {"\t\t  \"H\",\t\"BUSH\",\t1.5,\tREAL,\tNO,\tNO;"},
         IDEX_IMPORT_NO_SUCH_CODE,
         1},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(importFile(crlf(codeListFile(c.codes, c.attributes)), IDEX_MASK_CODE_LIST), IDEX_RC_ABORTED);
        EXPECT_EQ(idexGetFirstError(), c.error);
        // The table keeps what was read before the error: 200 codes in the first case, TREE alone
        // in the second. That 1 also shows that a file import does not add to the codes of the run
        // before it.
        EXPECT_EQ(idexGetCodeCount(), c.tableCount);
        // The code list from before.
        EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"OLD1", "OLD2"}));
        EXPECT_EQ(storedNames(), (std::vector<std::string>{"Before"}));

        // An aborted import may stop before it has taken every line, and leftovers would be read
        // as the start of the next input.
        m_feed.queue.clear();
        std::vector<std::string> serial = codeListFile(c.codes, c.attributes);
        serial.push_back("c");
        // The file import just above left its codes in the table; the serial run has to start from
        // an empty one to meet the same error at the same row.
        idexResetCodeTable();
        EXPECT_EQ(importSerial(serial, IDEX_MASK_CODE_LIST), IDEX_RC_ABORTED);
        EXPECT_EQ(idexGetFirstError(), c.error);
        EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"OLD1", "OLD2"}));
    }
}

TEST_F(IdexImportTest, AttributeDefaultsTypesAndFlagsFollowTheirRow)
{
    // Each row gives name, code, default, type and two YES/NO flags. Nine rows are sent for TREE
    // and the first eight are checked below; the ninth does not abort the import.
    const std::vector<std::string> attributes = {
        "\t\t  \"Real\",\t\"TREE\",\t1.5,\tREAL,\tNO,\tNO;",
        "\t\t  \"Int\",\t\"TREE\",\t7.9,\tINT,\tNO,\tNO;",
        "\t\t  \"Text\",\t\"TREE\",\t\" abc\",\tTEXT,\tNO,\tNO;",
        "\t\t  \"Must\",\t\"TREE\",\t\"m\",\tTEXT,\tYES,\tNO;",
        "\t\t  \"Hide\",\t\"TREE\",\t\"h\",\tTEXT,\tNO,\tYES;",
        "\t\t  \"Both\",\t\"TREE\",\t\"b\",\tTEXT,\tYES,\tYES;",
        "\t\t  \"Seven\",\t\"TREE\",\t,\tTEXT,\tNO,\tNO;",
        "\t\t  \"Eight\",\t\"TREE\",\t\"8\",\tTEXT,\tNO,\tNO;",
        "\t\t  \"Ninth\",\t\"TREE\",\t\"9\",\tTEXT,\tNO,\tNO;",
    };
    EXPECT_EQ(importFile(crlf(codeListFile({codeRow("TREE", "5"), codeRow("BUSH", "150")}, attributes)),
                         IDEX_MASK_CODE_LIST),
              IDEX_RC_INPUT_END);
    ASSERT_EQ(idexGetCodeCount(), 2);
    const FSCodelistC& tree = *idexGetCode(0);
    // Defaults are reshaped by type: 1.5 as REAL becomes "1.5000", 7.9 as INT is cut to "7" rather
    // than rounded to 8, and " abc" loses its leading blank. The types read back as 1 for INT, 2
    // for REAL and 3 for TEXT. A YES in the first flag gives 2, in the second 1, and with both set
    // the first one wins. An empty default still makes an attribute.
    struct RowT
    {
        const char* name;
        const char* value;
        std::int32_t type;
        std::int32_t flag;
    } const rows[] = {
        {"Real", "1.5000", 2, 0}, {"Int", "7", 1, 0},  {"Text", "abc", 3, 0}, {"Must", "m", 3, 2},
        {"Hide", "h", 3, 1},      {"Both", "b", 3, 2}, {"Seven", "", 3, 0},   {"Eight", "8", 3, 0},
    };
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(rows[i].name);
        EXPECT_STREQ(tree.getAttributeName(i), rows[i].name);
        EXPECT_STREQ(tree.getAttributeValue(i), rows[i].value);
        EXPECT_EQ(tree.getAttributeType(i), rows[i].type);
        EXPECT_EQ(tree.getAttributeFlag(i), rows[i].flag);
    }
    // A Shortcut below 100 is the code number; 150 is not.
    EXPECT_EQ(tree.getCodeNo(), 5);
    EXPECT_EQ(idexGetCode(1)->getCodeNo(), -1);
    EXPECT_EQ(tree.getObjectType(), 1);
    EXPECT_STREQ(tree.getDescription(), "D TREE");
}

TEST_F(IdexImportTest, TheSerialImportStoresACodeTextOnceTheFileImportByItsStoresAsOften)
{
    storeCodeList("Before", {"OLD1"});
    // TWIN appears twice so that the two ways of storing give different results.
    const std::vector<std::string> file = codeListFile({codeRow("TWIN"), codeRow("TWIN"), codeRow("ONE")}, {});
    std::vector<std::string> serial = file;
    serial.push_back("c");
    idexResetCodeTable();
    EXPECT_EQ(importSerial(serial, IDEX_MASK_CODE_LIST), 0);
    EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_OK);
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"TWIN", "ONE"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Roads"}));
    EXPECT_FALSE(FSStorageC::getInstance()->getConnection().isInTransaction());
    EXPECT_EQ(devGetSysValueOr(427, -1), 3.0);

    // The file import: the dialog's store phase, code by code, after the old
    // codes went in the same transaction.
    ASSERT_EQ(importFile(crlf(file), IDEX_MASK_CODE_LIST), IDEX_RC_INPUT_END);
    // Dropping the old codes and storing the new ones share one transaction, so a failure between
    // them would not have to cost the old list.
    ASSERT_TRUE(FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_BEGIN));
    // Keeping the first 0 codes removes them all but leaves the name record, which is why Roads is
    // still found at the end.
    ASSERT_TRUE(idexTrimCodeList(0, false));
    short r = 0;
    // Indexes 0, 1 and 2 store a code each and index 3 returns IDEX_TABLE_END. A failed store
    // would end the loop as well, hence the check of r.
    for (std::uint16_t i = 0; r == 0; ++i)
        r = idexStoreCode(i);
    EXPECT_EQ(r, IDEX_TABLE_END);
    ASSERT_TRUE(FSStorageC::getInstance()->transaction(FSStorageC::TRANSACTION_COMMIT));
    // idexStoreCode stores by index and does not skip a text that is already there, so both TWIN
    // rows arrive.
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"TWIN", "TWIN", "ONE"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Roads"}));
}

TEST_F(IdexImportTest, AFailedTableStoreKeepsTheOldListAndTheCurrentCodeFollowsTheNewList)
{
    storeCodeList("Before", {"OLD1", "OLD2"});
    FSCodelistC current;
    // GONE is in neither list, so it can remain current only as long as the list has not been
    // replaced.
    current.setCode("GONE");
    CodeListManagerC::instance()->setCurrentCode(current);
    FSCodelistC a;
    a.setCode("NEW1");
    FSCodelistC b;
    b.setCode("NEW2");
    ASSERT_EQ(idexAddCode(a), IDEX_TABLE_OK);
    ASSERT_EQ(idexAddCode(b), IDEX_TABLE_OK);

    // Makes the store fail after the table has been filled. It must be switched off again before
    // the second attempt.
    FSStorageC::getInstance()->setMemoryFull(true);
    EXPECT_EQ(idexStoreCodeTable(), IDEX_TABLE_FULL);
    FSStorageC::getInstance()->setMemoryFull(false);
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"OLD1", "OLD2"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Before"}));
    // The current code is reset only by a store that succeeds, so the failed one leaves it alone.
    EXPECT_STREQ(CodeListManagerC::instance()->getCode(), "GONE");

    // The codes are not added again: the failed store left the table as it was, and a second call
    // is enough.
    EXPECT_EQ(idexStoreCodeTable(), IDEX_TABLE_OK);
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"NEW1", "NEW2"}));
    // The name went with the old list; the receive stores it again.
    EXPECT_TRUE(storedNames().empty());
    EXPECT_STREQ(CodeListManagerC::instance()->getCode(), "");
}

TEST_F(IdexImportTest, TrimmingKeepsTheFirstCodesOrDropsThem)
{
    storeCodeList("List", {"C1", "C2", "C3", "C4", "C5"});
    // With false the count says how many codes to keep from the front: 3 of 5 leaves C1 to C3.
    EXPECT_TRUE(ExchangeFormatsIC::instance()->truncateCodeList(3, false));
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"C1", "C2", "C3"}));
    // With true the count says how many to drop from the front: 2 of the remaining 3 leaves C3.
    EXPECT_TRUE(idexTrimCodeList(2, true));
    EXPECT_EQ(storedCodeTexts(), (std::vector<std::string>{"C3"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"List"}));
}

TEST_F(IdexImportTest, WithoutACurrentJobNoJobIsMadeAndNoPointStored)
{
    // The job of an empty name cannot be stored: the PROJECT block aborts;
    // the points of a file without PROJECT go to that name and fail.
    ASSERT_EQ(devSetSysAscii(913, ""), 0);
    EXPECT_EQ(importFile(crlf(pointFile({pointRow(1, "P1", 1, 2, 3)})), IDEX_MASK_COORDINATES), IDEX_RC_ABORTED);
    EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_JOB_FAILED);
    EXPECT_EQ(sysText(1011), "");
    const std::string noProject = crlf({"DATABASE", "\tPOINTS (PointID, East, North)", "\t\t\"Q\", 1, 2;",
                                        "\tEND POINTS", "END DATABASE"});
    // A refused point does not stop the reading, unlike the PROJECT block above: the import
    // reaches the end of the input and reports the failure only through its first error.
    EXPECT_EQ(importFile(noProject, IDEX_MASK_COORDINATES), IDEX_RC_INPUT_END);
    EXPECT_EQ(idexGetFirstError(), IDEX_IMPORT_POINT_FAILED);
}

// The job's file held by another program that lets go right after the
// look-up of what the import replaces (the fixed-point job's count, the
// code list's name records or codes) gave up: the import ends with its
// error and the job's rows are as they were, never the new beside the old
// it could not see. Let go, the same import replaces them once.
TEST_F(IdexHeldFile, ALookupThatCannotReadWhatItReplacesEndsTheImportAndChangesNothing)
{
    const std::string points = crlf(pointFile({pointRow(1, "P1", 10, 20, 30)}));
    const std::string list =
        crlf(codeListFile({codeRow("NEW1")}, {"\t\t  \"H\",\t\"NEW1\",\t1,\tINT,\tNO,\tNO;"}));
    // One row per look-up that can fail. job and contentType select the file to hold, and act
    // returns true on success, so the same call serves for the held attempt and for the one after
    // release.
    struct CaseT
    {
        const char* what;
        const char* job;
        int contentType;
        std::function<void()> prepare;
        std::function<bool()> act;
        // The import's first error after the failure; OK for no import.
        std::int16_t firstError;
        std::function<std::vector<std::string>()> contents;
        std::vector<std::string> before;
        // The list after the released attempt. A code-list file changes only the name, to Roads,
        // and leaves OLD1, because its codes wait in the table for a separate store; storing the
        // table replaces the codes and drops the name.
        std::vector<std::string> after;
    } const cases[] = {
        {"a coordinate file into a job with points (its count)", CURRENT, FS_CONTENT_FIXPOINT,
         [&] {
             storeFixedJob(CURRENT);
             storePoint(CURRENT, "A");
             storePoint(CURRENT, "B");
         },
         [&] { return importFile(points, IDEX_MASK_COORDINATES) == IDEX_RC_INPUT_END; }, IDEX_IMPORT_JOB_FAILED,
         [] { return pointIds(CURRENT); }, {"A", "B"}, {"P1"}},
        {"a code-list file (the name records)", FS_CODELIST_JOB, FS_CONTENT_CODELIST,
         [&] { storeCodeList("Old", {"OLD1"}); },
         [&] { return importFile(list, IDEX_MASK_CODE_LIST) == IDEX_RC_INPUT_END; }, IDEX_IMPORT_CODE_LIST_FAILED,
         codeList, {"name Old", "OLD1"}, {"name Roads", "OLD1"}},
        {"the received code table (the names deciding replace or add)", FS_CODELIST_JOB, FS_CONTENT_CODELIST,
         [&] {
             // The old list is what the store must replace; the table is emptied first so that it
             // holds NEW1 alone.
             storeCodeList("Old", {"OLD1"});
             idexResetCodeTable();
             FSCodelistC code;
             code.setCode("NEW1");
             ASSERT_EQ(idexAddCode(code), IDEX_TABLE_OK);
         },
         [] { return idexStoreCodeTable() == IDEX_TABLE_OK; }, IDEX_IMPORT_OK, codeList, {"name Old", "OLD1"},
         {"NEW1"}},
        {"the code list cut back (its codes)", FS_CODELIST_JOB, FS_CONTENT_CODELIST,
         [&] { storeCodeList("List", {"C1", "C2", "C3"}); }, [] { return idexTrimCodeList(1, false); },
         IDEX_IMPORT_OK, codeList, {"name List", "C1", "C2", "C3"}, {"name List", "C1"}},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both kinds of job are cleared, so that each case starts from just what its own prepare
        // stores.
        deleteFixPointJob(CURRENT);
        FSStorageC::getInstance()->deleteJobs(nullptr, FS_CONTENT_CODELIST);
        // An ASSERT inside the lambda returns from the lambda alone; this wrapper makes its
        // failure end the test.
        ASSERT_NO_FATAL_FAILURE(c.prepare());
        ASSERT_EQ(c.contents(), c.before);
        const std::string file = jobFile(c.job, c.contentType);
        // Taken from the file itself before it is held, so the later comparison covers its rows
        // directly and not only what the list helpers return.
        const std::vector<std::string> rows = sqliteRows(file);
        EXPECT_FALSE(whileHeld(c.job, c.contentType, c.act));
        // The last two cases run no import, so the first error says nothing about them.
        if (c.firstError != IDEX_IMPORT_OK)
            EXPECT_EQ(idexGetFirstError(), c.firstError);
        EXPECT_EQ(sqliteRows(file), rows);
        EXPECT_EQ(c.contents(), c.before);
        EXPECT_EQ(sysText(1011), "");
        EXPECT_EQ(status(188), 0);

        // The same action now succeeds without a new prepare, so the failed attempt has spoiled
        // nothing; NEW1, for one, is still in the table.
        EXPECT_TRUE(c.act());
        EXPECT_EQ(c.contents(), c.after);
    }
}
