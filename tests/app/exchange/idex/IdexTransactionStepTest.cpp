// The parser's job-storage transactions (DATABASE and DEFINITIONS commit at
// their own END only) and the incremental parse, one step per call.
#include <gtest/gtest.h>

#include "IdexFixture.h"
#include "IdexWriterLines.h"

using namespace idextest;

namespace
{
const char* const JOB = "IDXJOB";

// Setting g_recorder.storeJob makes the recorder store the points it is handed, so these tests can
// compare what the parser delivered with what stayed in the job.
class IdexTransactions : public IdexFixture
{
protected:
    // Points of a transaction still open are counted too: the DATABASE test sees 121 before its
    // rollback and 61 after.
    int storedPoints() { return storage()->countItems(JOB, FS_CONTENT_FIXPOINT, 0); }
    // One point stored before the parse, outside its transaction.
    void storeFirstPoint()
    {
        // A rollback of the parse must leave this item alone, so a final count of 1 tells an
        // undone parse from an emptied job.
        storagetest::BlobItemC item(18, JOB, FS_CONTENT_FIXPOINT);
        item.textId = "BEFORE";
        item.payload.assign(8, 1);
        ASSERT_TRUE(item.store());
        ASSERT_EQ(storedPoints(), 1);
    }
};

class IdexSteps : public IdexFixture
{
protected:
    // Steps until the end of the input; the results of the steps.
    std::vector<short> stepAll(const std::string& text)
    {
        // Call this once per test: m_stepMessages is not cleared here, so a second input would add
        // to the first one's messages.
        openInput(text);
        std::vector<short> results;
        // The cap keeps a parser that never reports the end from hanging the run; the results then
        // lack IDEX_RC_INPUT_END and the comparison fails.
        for (int i = 0; i < 200; ++i)
        {
            results.push_back(step());
            // messages() covers the latest step only, so they have to be fetched before the next
            // step.
            const std::vector<std::string> m = messages();
            m_stepMessages.insert(m_stepMessages.end(), m.begin(), m.end());
            if (results.back() == IDEX_RC_INPUT_END)
                break;
        }
        return results;
    }
    // The messages of every step, in order.
    std::vector<std::string> m_stepMessages;
};
}

TEST_F(IdexTransactions, PointsCutShortByTheEndOfTheFileAreRolledBack)
{
    storeFirstPoint();
    g_recorder.storeJob = JOB;
    const ParseResultT r = parse(joined({"DATABASE", "\tPOINTS (PointID, East)", "\t\t\"A\", 1;", "\t\t\"B\", 2;"}, "\n"));
    EXPECT_EQ(r.result, IDEX_RC_ABORTED);
    EXPECT_EQ(messages(), (std::vector<std::string>{"2012@4"}));
    // Both rows reached the recorder (24 for the column list, 34 per point), so the count of 1
    // below comes from the rollback and not from rows that were never read.
    EXPECT_EQ(types(), (std::vector<short>{24, 34, 34}));
    EXPECT_FALSE(storage()->getConnection().isInTransaction());
    EXPECT_EQ(storedPoints(), 1);
}

TEST_F(IdexTransactions, DatabaseCommitsAtItsEndAndBeginsNoneInsideAnother)
{
    storeFirstPoint();
    g_recorder.storeJob = JOB;
    // More than 50 POINTS tables: no commit between them.
    std::vector<std::string> lines = {"DATABASE"};
    // One point per table: 60 and the one stored before make the 61 below.
    for (int i = 0; i < 60; ++i)
    {
        lines.push_back("\tPOINTS (PointID)");
        lines.push_back("\t\t\"P" + std::to_string(i) + "\";");
        lines.push_back("\tEND POINTS");
    }
    lines.push_back("END DATABASE");
    EXPECT_EQ(parse(joined(lines, "\r\n")).result, IDEX_RC_OK);
    EXPECT_FALSE(storage()->getConnection().isInTransaction());
    EXPECT_EQ(storedPoints(), 61);

    // A transaction the caller holds is neither committed nor rolled back,
    // not even by a DATABASE that the end of the file leaves open (2012).
    lines.pop_back();
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    // Without END DATABASE there are 1 + 60 * 3 = 181 lines, and 2012 names the last. The input
    // ends between tables here, which gives PARSE_ERRORS; ending inside the rows of POINTS gives
    // ABORTED, as in the test above.
    EXPECT_EQ(parse(joined(lines, "\r\n")).result, IDEX_RC_PARSE_ERRORS);
    EXPECT_EQ(messages(), (std::vector<std::string>{"2012@181"}));
    EXPECT_TRUE(storage()->getConnection().isInTransaction());
    // The same 60 point names are stored again as further items: 61 + 60 = 121.
    EXPECT_EQ(storedPoints(), 121);
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_EQ(storedPoints(), 61);
}

TEST_F(IdexSteps, SeparatorOfTheHeaderIsForgottenAtTheNextStep)
{
    const std::vector<short> results = stepAll(joined(
        {"HEADER", "\tSEPARATOR '#'", "END HEADER", "DATABASE", "\tPOINTS (PointID, East)", "\t\t\"A\"# 1;",
         "\t\t\"B\", 2;", "\tEND POINTS", "END DATABASE"},
        "\n"));
    // HEADER and DATABASE take one step each. The bad row costs its own point only and leaves the
    // result of its step at 0.
    EXPECT_EQ(results, (std::vector<short>{0, 0, IDEX_RC_INPUT_END}));
    // The DATABASE step reads with ',' again: "A"# 1 is a bad value.
    EXPECT_EQ(m_stepMessages, (std::vector<std::string>{"2500@6"}));
    EXPECT_EQ(types(), (std::vector<short>{1, 5, 24, 34}));
    // Id 3 belongs to SEPARATOR, the only field of this header.
    EXPECT_EQ(g_recorder.records[0].as<IdexIdListT>().ids[0], 3u);
    EXPECT_STREQ(g_recorder.records[3].as<IdexPointRecordT>().pointId, "B");
    EXPECT_EQ(m_step.line, 9);
}

TEST_F(IdexSteps, CodeListIsReadStatementByStatement)
{
    // The step that enters CODELIST also reads its first statement. The seven zeros are therefore
    // HEADER, DEFINITIONS up to NAME, TEMPLATE_ID, CODES, ATTRIBUTES, END CODELIST and END
    // DEFINITIONS.
    const std::vector<short> results = stepAll(joined(CODE_LIST_FILE, "\r\n"));
    // HEADER; DEFINITIONS with LAYERS skipped; CODELIST's statements; END
    // DEFINITIONS at the outer level; the end.
    EXPECT_EQ(results, (std::vector<short>{0, 0, 0, 0, 0, 0, 0, IDEX_RC_INPUT_END}));
    EXPECT_EQ(m_stepMessages, (std::vector<std::string>{"7011@9", "7000@9"}));
    // A parse in one go delivers an id list (13) before the 20. Here the ids are gathered in
    // m_step from step to step and are checked there.
    EXPECT_EQ(types(), (std::vector<short>{1, 5, 14, 21, 21, 21, 15, 22, 22, 22, 20}));
    const auto list = g_recorder.records.back().as<IdexCodeListRecordT>();
    EXPECT_STREQ(list.name, "Roads");
    EXPECT_EQ(list.templateId, 3);
    EXPECT_EQ(m_step.codeListIds.ids[0], 20u);
    EXPECT_EQ(m_step.codeListIds.ids[2], IDEX_ID_LIST_END);
    EXPECT_EQ(m_step.position, static_cast<uint32_t>(IDEX_UNKNOWN_SECTION));
}

TEST_F(IdexSteps, SecondCodeListInOneDefinitionsIsAnErrorPerStatement)
{
    const std::vector<short> results = stepAll(joined(
        {"DEFINITIONS", "\tCODELIST", "\t\tNAME\t\"A\"", "\tEND CODELIST", "\tCODELIST", "\t\tNAME\t\"B\"",
         "\tEND CODELIST", "END DEFINITIONS"},
        "\n"));
    // DEFINITIONS up to the first NAME is one step. The second CODELIST and its NAME each report
    // 2500 but still return 0, and no second record follows.
    EXPECT_EQ(results, (std::vector<short>{0, 0, 0, 0, 0, 0, IDEX_RC_INPUT_END}));
    EXPECT_EQ(types(), (std::vector<short>{20}));
    EXPECT_EQ(m_stepMessages, (std::vector<std::string>{"2500@5", "2500@6"}));
    EXPECT_EQ(g_recorder.records[0].as<IdexCodeListRecordT>().name, std::string("A"));
}

TEST_F(IdexSteps, BadCodeListStatementEndsItsStepWithAnAbort)
{
    const std::vector<short> results = stepAll(joined(
        {"DEFINITIONS", "\tCODELIST", "\t\tAUTHOR\t\"me\"", "\t\tCOLOUR\tred", "\t\tTEMPLATE_ID\t-2", "\tEND CODELIST",
         "END DEFINITIONS"},
        "\n"));
    // AUTHOR is read in the first step. COLOUR and the negative TEMPLATE_ID abort a step each, yet
    // the next step goes on with the following line, and the record still arrives with its author.
    EXPECT_EQ(results, (std::vector<short>{0, IDEX_RC_ABORTED, IDEX_RC_ABORTED, 0, 0, IDEX_RC_INPUT_END}));
    EXPECT_EQ(m_stepMessages, (std::vector<std::string>{"7010@4", "2500@5"}));
    EXPECT_EQ(types(), (std::vector<short>{20}));
    EXPECT_STREQ(g_recorder.records[0].as<IdexCodeListRecordT>().author, "me");
}

TEST_F(IdexSteps, PointsCutShortAbortTheStep)
{
    const std::vector<short> results = stepAll(joined({"DATABASE", "\tPOINTS (PointID)", "\t\t\"A\";"}, "\n"));
    // A DATABASE is one step with all its tables, so the cut aborts it as a whole and the next
    // step finds only the end.
    EXPECT_EQ(results, (std::vector<short>{IDEX_RC_ABORTED, IDEX_RC_INPUT_END}));
    EXPECT_FALSE(storage()->getConnection().isInTransaction());
}
