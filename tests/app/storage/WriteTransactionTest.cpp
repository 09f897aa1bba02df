// The write transaction of one user action: its records across the job's
// measurement and fixed-point files commit together or roll back together,
// also where neither file exists before (a file cannot be attached once the
// transaction holds changes); inside a caller's transaction the caller's
// decides.
#include "StorageFixture.h"

#include <string>
#include <vector>

#include "app/storage/FSTypes.h"
#include "app/storage/FSWriteTransactionC.h"

using namespace storagetest;

namespace
{
constexpr uint8_t WRITE_FIXED_POINT_TYPE = 18;

class FSWriteTransactionTest : public StorageTest
{
protected:
    int measurements(const char* job) { return storage()->countItems(job, FS_CONTENT_MEASUREMENT, 0); }
    int fixedPoints(const char* job) { return storage()->countItems(job, FS_CONTENT_FIXPOINT, 0); }
};

TEST_F(FSWriteTransactionTest, TheRecordsOfOneActionInTwoNewJobFilesAreWholeOrAbsent)
{
    for (const bool commit : {false, true})
    {
        SCOPED_TRACE(commit ? "committed" : "dropped");
        const char* job = commit ? "KEPT" : "DROPPED";
        {
            FSWriteTransactionC whole(job, {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
            ASSERT_TRUE(whole.isOwn());
            put(job, "M1", 10, FS_CONTENT_MEASUREMENT);
            // The fixed-point file is made before the first change: the
            // second write finds it attached.
            put(job, "F1", WRITE_FIXED_POINT_TYPE, FS_CONTENT_FIXPOINT);
            put(job, "R1", 86, FS_CONTENT_MEASUREMENT);
            if (commit)
                EXPECT_TRUE(whole.commit());
        }
        EXPECT_FALSE(storage()->getConnection().isInTransaction());
        EXPECT_EQ(measurements(job), commit ? 2 : 0);
        EXPECT_EQ(fixedPoints(job), commit ? 1 : 0);
    }
    // What was committed is in the files after a new open.
    reopen();
    EXPECT_EQ(measurements("KEPT"), 2);
    EXPECT_EQ(fixedPoints("KEPT"), 1);
}

TEST_F(FSWriteTransactionTest, InsideACallersTransactionTheCallerDecides)
{
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    {
        FSWriteTransactionC inner("SITE", {FS_CONTENT_MEASUREMENT});
        EXPECT_FALSE(inner.isOwn());
        put("SITE", "M1");
        EXPECT_TRUE(inner.commit()) << "left to the caller";
        EXPECT_TRUE(storage()->getConnection().isInTransaction());
    }
    EXPECT_TRUE(storage()->getConnection().isInTransaction()) << "the inner end leaves it open";
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_EQ(measurements("SITE"), 0);
}

// Work registered by a writer inside a caller's transaction waits for the
// outermost one: the inner commit decides nothing.
TEST_F(FSWriteTransactionTest, WorkBesideTheRowsWaitsForTheOutermostTransaction)
{
    for (const bool commit : {true, false})
    {
        SCOPED_TRACE(commit ? "outer committed" : "outer rolled back");
        std::vector<std::string> ran;
        {
            FSWriteTransactionC outer("SITE", {FS_CONTENT_MEASUREMENT});
            ASSERT_TRUE(outer.isOwn());
            {
                FSWriteTransactionC inner("SITE", {FS_CONTENT_MEASUREMENT});
                put("SITE", "M1");
                FSWriteTransactionC::afterCommit([&ran] { ran.push_back("done"); });
                FSWriteTransactionC::onRollback([&ran] { ran.push_back("undone"); });
                EXPECT_TRUE(inner.commit());
                inner.rollback();
            }
            EXPECT_TRUE(ran.empty());
            EXPECT_TRUE(storage()->getConnection().isInTransaction());
            if (commit)
                EXPECT_TRUE(outer.commit());
            else
                outer.rollback();
            EXPECT_FALSE(storage()->getConnection().isInTransaction());
        }
        EXPECT_EQ(ran, std::vector<std::string>{commit ? "done" : "undone"});
        EXPECT_EQ(measurements("SITE"), 1);
    }
}

// Work a writer registers before the action's first change waits for the
// action's end also when a job is attached inside it (made there, or
// attached again after it was detached): the attach ends the transaction
// and begins it again, and neither is the action's end.
TEST_F(FSWriteTransactionTest, WorkRegisteredBeforeAJobIsAttachedInsideTheActionFollowsItsEnd)
{
    put("SITE", "M0");
    put("AWAY", "M0");
    struct CaseT
    {
        const char* job; // written first in the action: attached there
        bool made;       // made there; else detached before
        bool commit;
    };
    const CaseT cases[] = {
        {"AWAY", false, false}, {"AWAY", false, true}, {"MADE1", true, false}, {"MADE2", true, true}};
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(std::string(k.job) + (k.commit ? " committed" : " rolled back"));
        const int before = k.made ? 0 : measurements(k.job);
        const int siteBefore = measurements("SITE");
        if (!k.made)
        {
            std::string alias;
            int jobId = 0;
            ASSERT_TRUE(db().findJob(k.job, FS_CONTENT_MEASUREMENT, alias, jobId));
            ASSERT_TRUE(db().detachJob(alias));
            ASSERT_FALSE(db().isAttached(alias));
        }
        std::vector<std::string> ran;
        {
            FSWriteTransactionC whole("SITE", {FS_CONTENT_MEASUREMENT});
            ASSERT_TRUE(whole.isOwn());
            FSWriteTransactionC::afterCommit([&ran] { ran.push_back("done"); });
            FSWriteTransactionC::onRollback([&ran] { ran.push_back("undone"); });
            put(k.job, "M1");
            put("SITE", "M1");
            EXPECT_TRUE(ran.empty());
            EXPECT_TRUE(storage()->getConnection().isInTransaction());
            if (k.commit)
                EXPECT_TRUE(whole.commit());
            else
                whole.rollback();
        }
        EXPECT_EQ(ran, std::vector<std::string>{k.commit ? "done" : "undone"});
        EXPECT_EQ(measurements(k.job), before + (k.commit ? 1 : 0));
        EXPECT_EQ(measurements("SITE"), siteBefore + (k.commit ? 1 : 0));
    }
}

TEST_F(FSWriteTransactionTest, AFullStorageMakesNoJobFileAndStoresNothing)
{
    storage()->setMemoryFull(true);
    {
        FSWriteTransactionC whole("FULL", {FS_CONTENT_MEASUREMENT, FS_CONTENT_FIXPOINT});
        BlobItemC item(10, "FULL", FS_CONTENT_MEASUREMENT);
        item.textId = "M1";
        EXPECT_FALSE(item.store());
        EXPECT_TRUE(whole.commit());
    }
    storage()->setMemoryFull(false);
    std::string alias;
    int jobId = 0;
    EXPECT_EQ(db().lookupJob("FULL", FS_CONTENT_FIXPOINT, alias, jobId), ISDatabaseC::LOOKUP_NOT_REGISTERED);
    EXPECT_EQ(measurements("FULL"), 0);
}
} // namespace
