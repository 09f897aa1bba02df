// Delete last record after a real recording: the survey's measurement with
// its code, written by recordMeasurement into the job files, goes with its
// code records after the question; the set-up records stay and the point id
// comes back.
#include <gtest/gtest.h>

#include "RecordingFixture.h"
#include "app/menus/DeleteLastRecord.h"
#include "app/services/CodeListManagerC.h"
#include "app/services/JobRecording.h"
#include "app/storage/FSItemC.h"
#include "app/storage/ISConnectionC.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"

namespace
{
class DeleteLastRecording : public recording::RecordingFixture
{
protected:
    void TearDown() override
    {
        CodeListManagerC::destroyInstance();
        FSItemC::clearLastStoredRef();
        RecordingFixture::TearDown();
    }
    // The boxes deleteLastRecord shows, answered by the keys in turn.
    std::vector<int> deleteAnswering(std::vector<std::int32_t> keys)
    {
        for (std::int32_t code : keys)
            pushKey(code);
        const std::size_t before = m_factory.shown.size();
        deleteLastRecord('k');
        drainPending();
        return std::vector<int>(m_factory.shown.begin() + static_cast<long>(before), m_factory.shown.end());
    }
};
} // namespace

TEST_F(DeleteLastRecording, TheRecordedPointGoesWithItsCodeAndItsIdComesBack)
{
    CodeListManagerC* manager = CodeListManagerC::instance();
    manager->setFreeCode("TREE", true);
    FixStringT id = wide("P1");
    EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, true); }).empty());
    const std::vector<int> setup = {9, 2, 6, 10, 7};
    std::vector<int> recorded = setup;
    recorded.insert(recorded.end(), {11, 13, 10});
    ASSERT_EQ(types(rows()), recorded);
    EXPECT_NE(text(11), "P1");
    // Answer 0 keeps everything; answer 1 deletes the point and its code.
    EXPECT_EQ(deleteAnswering({KEY_SOFT4}), (std::vector<int>{3100}));
    EXPECT_EQ(types(rows()), recorded);
    EXPECT_EQ(deleteAnswering({KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(types(rows()), setup);
    EXPECT_EQ(text(11), "P1");
    EXPECT_EQ(deleteAnswering({KEY_ESC}), (std::vector<int>{3150}));
    EXPECT_EQ(types(rows()), setup);
}

// A deletion the medium refuses (at the measurement, its coding or the
// coding's scheme) deletes nothing and says so with the memory box, not the
// confirmation: the records, the point id and the last record's reference
// stay, so the next try deletes them.
TEST_F(DeleteLastRecording, ARefusedDeletionSaysSoAndKeepsTheRecordsAndTheId)
{
    CodeListManagerC* manager = CodeListManagerC::instance();
    manager->setFreeCode("TREE", true);
    FixStringT id = wide("P1");
    EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, true); }).empty());
    const std::vector<recording::RecordingRowT> recorded = rows();
    const std::string nextId = text(11);
    ASSERT_NE(nextId, "P1");
    for (int refused : {10, 13, 11})
    {
        SCOPED_TRACE(refused);
        ASSERT_NO_FATAL_FAILURE(
            refuseWrites("SITE", FS_CONTENT_MEASUREMENT, "OLD.fs_itemtype = " + std::to_string(refused), true));
        EXPECT_EQ(deleteAnswering({KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 6700}));
        allowWrites();
        EXPECT_EQ(rows(), recorded);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(text(11), nextId);
    }
    EXPECT_EQ(deleteAnswering({KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
    EXPECT_EQ(types(rows()), (std::vector<int>{9, 2, 6, 10, 7}));
    EXPECT_EQ(text(11), "P1");
}

// The job file held by another program (Python's sqlite3): the last record
// cannot be read, so nothing is asked and nothing deleted; box 6745 names
// the job. Let go, the same key asks and deletes the record with its code,
// once. The last record the point (its code before it) or its code.
TEST_F(DeleteLastRecording, ALastRecordThatCannotBeReadIsNotDeletedAndTheJobIsNamed)
{
    CodeListManagerC* manager = CodeListManagerC::instance();
    manager->setFreeCode("TREE", true);
    const std::vector<int> setup = {9, 2, 6, 10, 7};
    for (short codeAfter : {0, 1})
    {
        SCOPED_TRACE(codeAfter);
        ASSERT_EQ(devSetStatus(138, codeAfter), 0);
        FixStringT id = wide("P1");
        EXPECT_TRUE(boxesOf([&] { recordMeasurement(107, 0, false, id, manager, true, true); }).empty());
        const std::vector<recording::RecordingRowT> recorded = rows();
        ASSERT_EQ(recorded.size(), setup.size() + 3);
        const std::string nextId = text(11);
        {
            const std::string folder = m_root.host("holder");
            std::filesystem::create_directories(folder);
            LockHolderC holder(m_root.host("Internal Memory/DB/job-site-01.db"), "exclusive", folder);
            ASSERT_TRUE(holder.holds()) << holder.answer();
            const std::size_t before = m_factory.lines.size();
            {
                // The waits for the file run on the clock.
                ::ClockPumpC pump(m_clock, ISConnectionC::BUSY_PAUSE_MS);
                EXPECT_EQ(deleteAnswering({KEY_ESC}), std::vector<int>{6745});
            }
            ASSERT_EQ(m_factory.lines.size(), before + 1);
            std::vector<std::string> lines;
            for (const std::string& line : m_factory.lines[before])
                if (line != "" && line != " ")
                    lines.push_back(line);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), "SITE");
        }
        EXPECT_EQ(rows(), recorded);
        EXPECT_EQ(text(11), nextId);
        EXPECT_FALSE(inTransaction());
        EXPECT_EQ(deleteAnswering({KEY_SOFT1, KEY_ESC}), (std::vector<int>{3100, 3110}));
        EXPECT_EQ(types(rows()), setup);
        EXPECT_EQ(text(11), "P1");
    }
}
