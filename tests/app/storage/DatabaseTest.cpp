#include "StorageFixture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "app/storage/FSJobC.h"
#include "app/storage/ISDatabaseC.h"
#include "platform/FileC.h"
#include "platform/FindFileC.h"
#include "platform/ManualClockC.h"
#include "platform/Text.h"
#include "support/ClockPumpC.h"
#include "support/LockHolderC.h"

using namespace storagetest;

namespace
{

TEST(ISDatabaseNaming, FileNamesAreLowerCaseAndSanitised)
{
    struct CaseT
    {
        const char* name;
        int type;
        const char* file;
    } cases[] = {
        {"Site 7", 1, "job-site 7-01.db"},
        {"Site/7", 1, "job-site_7-01.db"},
        {"a\\b:c*d?e\"f<g>|", 2, "job-a_b_c_d_e_f_g__-02.db"},
        {"$%_&.!+-@ x", 3, "job-$%_&.!+-@ x-03.db"},
        {"..", 1, "job-..-01.db"},
        {"ABCDEFGHIJKLMNOPQRS", 4, "job-abcdefghijklmnop-04.db"},
        {"\xC4rger", 1, "job-_rger-01.db"},
    };
    for (const CaseT& k : cases)
        EXPECT_EQ(ISDatabaseC::makeFileName(k.name, k.type), k.file) << k.name;
    EXPECT_EQ(ISDatabaseC::makeAlias(1), "_job01");
    EXPECT_EQ(ISDatabaseC::makeAlias(100), "_job100");
}

TEST(ISDatabaseRules, StatisticsAndFreeRecordThresholds)
{
    EXPECT_TRUE(ISDatabaseC::needsAnalyzeFor(0, 101));
    EXPECT_FALSE(ISDatabaseC::needsAnalyzeFor(0, 100));
    EXPECT_TRUE(ISDatabaseC::needsAnalyzeFor(600, 119));
    EXPECT_FALSE(ISDatabaseC::needsAnalyzeFor(600, 120));
    EXPECT_EQ(ISDatabaseC::freeRecordsFor(100, 100), 0);
    EXPECT_EQ(ISDatabaseC::freeRecordsFor(0, 54273), 54273 / 93);
    EXPECT_EQ(ISDatabaseC::freeRecordsFor(0, 54272), 101);
    EXPECT_EQ(ISDatabaseC::freeRecordsFor(0, 23000), 0);
}

class ISDatabaseTest : public StorageTest
{
protected:
    // The job ids the engine holds attached, in its order (attached longest
    // ago first), after checking that they are exactly the job files SQLite
    // has attached to the connection.
    std::vector<int> attachedIds()
    {
        ISConnectionC& c = storage()->getConnection();
        ISResultT r;
        std::set<std::string> onConnection;
        for (int rc = c.query("PRAGMA database_list;", nullptr, r); rc == 100; rc = r.next())
        {
            const std::string schema = r.getText(1);
            if (schema != "main" && schema != "temp")
                onConnection.insert(schema);
        }
        r.close();
        const std::vector<std::string>& aliases = db().getAttachedAliases();
        EXPECT_EQ(std::set<std::string>(aliases.begin(), aliases.end()), onConnection);
        EXPECT_EQ(static_cast<int>(aliases.size()), db().getAttachedCount());
        std::vector<int> ids;
        for (const std::string& alias : aliases)
        {
            EXPECT_TRUE(db().isAttached(alias));
            ISConnectionC::ValuesT values{ISBindValueT::ofText(alias)};
            ids.push_back(c.query("SELECT fs_jobid FROM fs_jobs WHERE fs_dbname=?;", &values, r) == 100 ? r.getInt(0)
                                                                                                        : -1);
            r.close();
        }
        return ids;
    }
};

TEST_F(ISDatabaseTest, CreatedJobFileIsARealSqliteFileWithTheSchema)
{
    ASSERT_TRUE(db().createJobDatabase("Site/7", 1));
    const std::string file = dbHost("job-site_7-01.db");
    EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sqliteCli(file, "PRAGMA auto_vacuum;"), "1\n");
    EXPECT_EQ(sqliteCli(file, "SELECT fs_key||'='||fs_value FROM fs_info ORDER BY fs_key;"),
              "fscontenttype=1\nfsjobname=Site/7\nfslastanalyze=0\nfsversion=18\n");
    EXPECT_EQ(sqliteCli(file, "SELECT COUNT(*), MIN(fs_itemtype), MAX(fs_itemtype), SUM(fs_cnt) FROM fs_count;"),
              "200|0|199|0\n");
    EXPECT_EQ(sqliteCli(file, "SELECT type||' '||name||' '||tbl_name FROM sqlite_master ORDER BY name;"),
              "trigger fs_cnt01 fs_main\n"
              "trigger fs_cnt02 fs_main\n"
              "table fs_count fs_count\n"
              "table fs_info fs_info\n"
              "table fs_main fs_main\n"
              "index index_fs_item fs_main\n"
              "index index_fs_textid fs_main\n");
    EXPECT_EQ(sqliteCli(file, "SELECT sql FROM sqlite_master WHERE name='fs_main';"),
              "CREATE TABLE fs_main ( 'fs_recid' INTEGER PRIMARY KEY NOT NULL, 'fs_itemtype' INTEGER, "
              "'fs_textid' TEXT, 'fs_flag1' INTEGER, 'fs_object' BLOB )\n");
    EXPECT_EQ(sqliteCli(file, "SELECT sql FROM sqlite_master WHERE name='index_fs_textid';"),
              "CREATE INDEX index_fs_textid ON fs_main ( fs_itemtype ASC, fs_textid ASC )\n");

    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Site/7", 1, alias, id));
    EXPECT_EQ(id, 1);
    EXPECT_EQ(alias, "_job01");
    EXPECT_FALSE(db().findJob("site/7", 1, alias, id)); // names are exact
    EXPECT_FALSE(db().findJob("Site/7", 2, alias, id));
}

TEST_F(ISDatabaseTest, CreationIntoAnExistingFileFailsWithoutTouchingIt)
{
    ASSERT_TRUE(db().createJobDatabase("abc", 1));
    put("abc", "P1");
    EXPECT_FALSE(db().createJobDatabase("ABC", 1));
    EXPECT_FALSE(db().createJobDatabase("abc", 1));
    EXPECT_TRUE(db().createJobDatabase("ABC", 2)); // another content type, another file
    EXPECT_EQ(storage()->countItems("abc", 1, 0), 1);
    EXPECT_FALSE(db().createJobDatabase("", 1));
    EXPECT_FALSE(db().createJobDatabase("seventeen chars!!", 1));
}

TEST_F(ISDatabaseTest, CreationMakesAMissingDatabaseFolder)
{
    ASSERT_EQ(plat::removeDirectory(DB_FOLDER), plat::Rc::Ok);
    put("Fresh", "P1");
    EXPECT_TRUE(plat::fileExists(u"\\Internal Memory\\DB\\job-fresh-01.db"));
}

TEST_F(ISDatabaseTest, ScanRegistersValidFilesInOrderAndRejectsTheRest)
{
    for (int i = 0; i < 12; ++i)
        put("J" + std::to_string(10 + i), "P");
    reopen();
    // Lay out the damage: another schema version, a missing index, a file
    // that is no database, a missing record table.
    ASSERT_EQ(sqliteCli(dbHost("job-j10-01.db"), "UPDATE fs_info SET fs_value='17' WHERE fs_key='fsversion';"), "");
    ASSERT_EQ(sqliteCli(dbHost("job-j11-01.db"), "DROP INDEX index_fs_item;"), "");
    ASSERT_EQ(sqliteCli(dbHost("job-j12-01.db"), "DROP TABLE fs_main;"), "");
    {
        plat::FileC junk;
        ASSERT_EQ(junk.open(u"\\Internal Memory\\DB\\job-junk-01.db", plat::FileAccessT::Write, plat::FileCreateT::CreateAlways), plat::Rc::Ok);
        ASSERT_EQ(junk.write("not a database at all, not at all", 33), plat::Rc::Ok);
    }
    {
        plat::FileC cut; // what a creation killed before its commit leaves
        ASSERT_EQ(cut.open(u"\\Internal Memory\\DB\\job-cut-01.db", plat::FileAccessT::Write,
                           plat::FileCreateT::CreateAlways),
                  plat::Rc::Ok);
    }
    FSStorageC::destroyInstance();

    EXPECT_FALSE(storage()->isOpenFailed());
    EXPECT_TRUE(db().wasJobFileRejected());
    // The junk file came last: making room for it detached one file.
    EXPECT_EQ(db().getAttachedCount(), 9);
    EXPECT_EQ(attachedIds(), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // Scan order is the file-name order; rejected files leave no gap.
    ISConnectionC& c = storage()->getConnection();
    ISResultT r;
    std::vector<std::string> names;
    for (int rc = c.query("SELECT fs_jobid, fs_jobname FROM fs_jobs ORDER BY fs_jobid;", nullptr, r); rc == 100;
         rc = r.next())
    {
        EXPECT_EQ(r.getInt(0), static_cast<int>(names.size()) + 1);
        names.emplace_back(r.getText(1));
    }
    r.close();
    const std::vector<std::string> expected{"J11", "J12", "J13", "J14", "J15", "J16",
                                            "J17", "J18", "J19", "J20", "J21"};
    EXPECT_EQ(names, expected);
    // Repaired at attach: the index and the record table are back.
    EXPECT_EQ(sqliteCli(dbHost("job-j11-01.db"), "SELECT name FROM sqlite_master WHERE name='index_fs_item';"),
              "index_fs_item\n");
    EXPECT_EQ(storage()->countItems("J12", 1, 0), 1); // the count table survived the lost records
    EXPECT_EQ(sqliteCli(dbHost("job-j12-01.db"), "SELECT COUNT(*) FROM fs_main;"), "0\n");
    // The rejected files stay on disk untouched.
    EXPECT_TRUE(plat::fileExists(u"\\Internal Memory\\DB\\job-j10-01.db"));
    EXPECT_TRUE(plat::fileExists(u"\\Internal Memory\\DB\\job-junk-01.db"));
    // An empty file holds nothing and would block its name: it is removed.
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-cut-01.db"));
    put("Cut", "P1");
}

TEST_F(ISDatabaseTest, AttachLimitDetachesTheLeastRecentlyAttached)
{
    std::vector<FSRecordRefT> refs;
    for (int i = 0; i < 14; ++i)
    {
        refs.push_back(put("Job" + std::to_string(i), "P" + std::to_string(i)));
        EXPECT_LE(db().getAttachedCount(), 10);
    }
    EXPECT_EQ(db().getAttachedCount(), 10);
    EXPECT_EQ(attachedIds(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    // Reading job 1 attaches it again; job 5, attached longest ago, goes.
    std::string textId;
    ASSERT_TRUE(storage()->getTextId(refs[0], textId));
    EXPECT_EQ(textId, "P0");
    EXPECT_EQ(attachedIds(), (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 1}));
    // Detaching a job by hand, or deleting an attached one, unmarks it.
    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Job7", 1, alias, id));
    ASSERT_TRUE(db().detachJob(alias));
    EXPECT_FALSE(db().isAttached(alias));
    EXPECT_EQ(attachedIds(), (std::vector<int>{6, 7, 9, 10, 11, 12, 13, 14, 1}));
    ASSERT_TRUE(storage()->getTextId(refs[7], textId)); // attached again, as the newest
    EXPECT_EQ(attachedIds(), (std::vector<int>{6, 7, 9, 10, 11, 12, 13, 14, 1, 8}));
    ASSERT_TRUE(db().findJob("Job6", 1, alias, id));
    ASSERT_TRUE(db().deleteJobDatabase(alias));
    EXPECT_EQ(attachedIds(), (std::vector<int>{6, 9, 10, 11, 12, 13, 14, 1, 8}));
    refs.erase(refs.begin() + 6);
    ASSERT_TRUE(db().detachLeastRecentlyUsed());
    EXPECT_EQ(attachedIds(), (std::vector<int>{9, 10, 11, 12, 13, 14, 1, 8}));

    EXPECT_FALSE(db().setAttachLimit(11));
    EXPECT_FALSE(db().setAttachLimit(-1));
    EXPECT_EQ(db().getAttachLimit(), 10);
    ASSERT_TRUE(db().setAttachLimit(3));
    EXPECT_EQ(db().getAttachedCount(), 3);
    EXPECT_EQ(attachedIds(), (std::vector<int>{14, 1, 8}));
    // Every record is still there whatever is attached.
    for (size_t i = 0; i < refs.size(); ++i)
    {
        ASSERT_TRUE(storage()->getTextId(refs[i], textId));
        EXPECT_EQ(textId, "P" + std::to_string(i < 6 ? i : i + 1));
        EXPECT_LE(db().getAttachedCount(), 3);
    }
    EXPECT_EQ(attachedIds(), (std::vector<int>{12, 13, 14}));
    reopen(); // the marks start anew with the engine
    EXPECT_EQ(attachedIds().size(), 10U);
    EXPECT_TRUE(db().setAttachLimit(0));
    EXPECT_EQ(db().getAttachLimit(), 10);
}

// Every job file runs with synchronous mode 1, whether created, found at the
// start or attached again after it was detached; asked through the engine's
// own connection.
TEST_F(ISDatabaseTest, EveryAttachedJobRunsWithSynchronousNormal)
{
    const auto synchronous = [this](const std::string& schema) {
        ISResultT r;
        return storage()->getConnection().query("PRAGMA " + schema + ".synchronous", nullptr, r) == 100 ? r.getInt(0)
                                                                                                        : -1;
    };
    const FSRecordRefT first = put("S1", "P1");
    put("S2", "P1");
    EXPECT_EQ(synchronous("main"), 1);
    EXPECT_EQ(synchronous("_job01"), 1);
    EXPECT_EQ(synchronous("_job02"), 1);

    reopen(); // found in the folder at the start
    EXPECT_EQ(synchronous("_job01"), 1);
    EXPECT_EQ(synchronous("_job02"), 1);

    ASSERT_TRUE(db().setAttachLimit(1));
    std::string textId;
    ASSERT_TRUE(storage()->getTextId(first, textId)); // attached again
    std::string alias;
    ASSERT_TRUE(db().getSchemaOfJob(first.jobId(), alias));
    EXPECT_EQ(db().getAttachedCount(), 1);
    EXPECT_EQ(synchronous(alias), 1);
}

TEST_F(ISDatabaseTest, DeleteRemovesFileRowAndCache)
{
    const FSRecordRefT ref = put("Gone", "P1");
    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Gone", 1, alias, id));
    ASSERT_TRUE(db().deleteJobDatabase(alias));
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-gone-01.db"));
    EXPECT_FALSE(db().findJob("Gone", 1, alias, id));
    EXPECT_FALSE(db().deleteJobDatabase(alias));
    std::string textId;
    EXPECT_FALSE(storage()->getTextId(ref, textId));
    EXPECT_EQ(db().getAttachedCount(), 0);
}

// A delete the registry refuses leaves the job whole: its file stays and the
// job is found and read again, so "not deleted" is what happened.
TEST_F(ISDatabaseTest, ADeleteTheRegistryRefusesKeepsTheJobsFile)
{
    const FSRecordRefT ref = put("Kept", "P1");
    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Kept", 1, alias, id));
    ISConnectionC& c = storage()->getConnection();
    ASSERT_EQ(c.exec("CREATE TEMP TRIGGER jobs_kept BEFORE DELETE ON temp.fs_jobs "
                     "BEGIN SELECT RAISE(FAIL, 'kept'); END;"),
              ISConnectionC::RC_OK);
    EXPECT_FALSE(db().deleteJobDatabase(alias));
    ASSERT_EQ(c.exec("DROP TRIGGER temp.jobs_kept;"), ISConnectionC::RC_OK);
    EXPECT_TRUE(plat::fileExists(u"\\Internal Memory\\DB\\job-kept-01.db"));
    ASSERT_TRUE(db().findJob("Kept", 1, alias, id));
    std::string textId;
    EXPECT_TRUE(storage()->getTextId(ref, textId));
    EXPECT_EQ(textId, "P1");
    EXPECT_TRUE(db().deleteJobDatabase(alias));
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-kept-01.db"));
}

// A deleted job's id is not handed out again while a fresh one is left, so
// an old reference to it loads nothing (not a record of the next job); once
// every id has been used, the one freed longest ago comes back first.
TEST_F(ISDatabaseTest, DeletedJobIdsComeBackLastAndOldReferencesFindNothing)
{
    const FSRecordRefT old = put("First", "P1");
    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("First", 1, alias, id));
    ASSERT_EQ(id, 1);
    ASSERT_TRUE(db().deleteJobDatabase(alias));
    const FSRecordRefT next = put("Second", "Q1");
    EXPECT_NE(next.jobId(), old.jobId());
    BlobItemC back(10, "", 1);
    EXPECT_FALSE(back.load(old));
    std::string textId;
    EXPECT_FALSE(storage()->getTextId(old, textId));
    ASSERT_TRUE(back.load(next));
    ASSERT_TRUE(storage()->getTextId(next, textId));
    EXPECT_EQ(textId, "Q1");

    // Use up the fresh ids (2 is "Second"), freeing 3 and then 4 on the way.
    for (int i = 3; i <= FSRecordRefT::MAX_JOB_ID; ++i)
    {
        const std::string name = "J" + std::to_string(i);
        ASSERT_TRUE(db().createJobDatabase(name, 1)) << i;
        ASSERT_TRUE(db().findJob(name, 1, alias, id));
        ASSERT_EQ(id, i);
    }
    for (const char* name : {"J4", "J3"})
    {
        ASSERT_TRUE(db().findJob(name, 1, alias, id));
        ASSERT_TRUE(db().deleteJobDatabase(alias));
    }
    // Freed in this order: 1, 4, 3.
    for (int want : {1, 4, 3})
    {
        const std::string name = "R" + std::to_string(want);
        ASSERT_TRUE(db().createJobDatabase(name, 1));
        ASSERT_TRUE(db().findJob(name, 1, alias, id));
        EXPECT_EQ(id, want);
    }
    EXPECT_FALSE(db().createJobDatabase("NoIdLeft", 1));
}

// Storage is full above 0.9999 of the limit and stays full until the usage
// falls to 0.9994, so a few records deleted do not make it flap; a store that
// is already full when the engine opens is full from the start.
TEST_F(ISDatabaseTest, MemoryFullHasHysteresisAndHoldsFromTheOpen)
{
    m_pool.m_values[184] = 2; // a limit of 1 MiB
    const uint64_t limit = 1048576;
    // Job-file sized padding: counted as used, refused as a job.
    auto pad = [this](uint64_t bytes) {
        std::filesystem::resize_file(dbHost("job-pad-99.db"), bytes);
    };
    std::ofstream(dbHost("job-pad-99.db")) << "not a job at all";
    pad(limit);
    reopen();
    EXPECT_TRUE(storage()->isMemoryFull());
    BlobItemC refused(10, "Full", 1);
    EXPECT_FALSE(refused.store());

    struct StepT
    {
        uint64_t used;
        bool fullAfter;
    };
    // From full: still full until the release mark, then free until the full mark.
    const StepT steps[] = {
        {limit - 50, true},   // 0.99995
        {limit - 600, true},  // 0.99943: between the marks
        {limit - 700, false}, // 0.99933: released
        {limit - 600, false}, // between the marks: stays free
        {limit - 200, false}, // 0.99981
        {limit - 50, true},   // full again
    };
    for (const StepT& step : steps)
    {
        pad(step.used);
        float ratio = 0;
        const bool full = storage()->checkMemoryFull(&ratio);
        storage()->setMemoryFull(full);
        EXPECT_EQ(storage()->isMemoryFull(), step.fullAfter) << step.used << " ratio " << ratio;
    }
    pad(limit - 700);
    reopen();
    EXPECT_FALSE(storage()->isMemoryFull());
    std::filesystem::remove(dbHost("job-pad-99.db"));
    EXPECT_TRUE(BlobItemC(10, "Free", 1).store());
}

// The statistics are really gathered: sqlite_stat1 holds the record table's
// rows and the job file remembers how many records it was run for.
TEST_F(ISDatabaseTest, AnalyzeGathersStatisticsForTheRecordTable)
{
    for (int i = 0; i < 150; ++i)
        put("Stats", "P" + std::to_string(i));
    int total = 0;
    ASSERT_TRUE(db().needsAnalyze(total));
    EXPECT_EQ(total, 150);
    ASSERT_TRUE(storage()->analyze());
    EXPECT_FALSE(db().needsAnalyze(total));
    const std::string file = dbHost("job-stats-01.db");
    EXPECT_EQ(sqliteCli(file, "SELECT DISTINCT tbl FROM sqlite_stat1 ORDER BY tbl;"), "fs_main\n");
    EXPECT_EQ(sqliteCli(file, "SELECT stat FROM sqlite_stat1 WHERE idx='index_fs_textid';").substr(0, 4), "150 ");
    EXPECT_EQ(sqliteCli(file, "SELECT fs_value FROM fs_info WHERE fs_key='fslastanalyze';"), "150\n");
}

// Job files may come from outside. One that brings code (a trigger of its
// own, a changed counter trigger), a table of another shape or a view is
// refused and left as it is; a value too long to be a record is refused when
// read, and the rest of its job still loads.
TEST_F(ISDatabaseTest, CraftedJobFilesAreRefusedCleanly)
{
    struct CaseT
    {
        const char* job;
        const char* sql;
    };
    const CaseT cases[] = {
        {"Trig", "CREATE TRIGGER evil AFTER INSERT ON fs_main BEGIN DELETE FROM fs_info; END;"},
        {"Count", "DROP TRIGGER fs_cnt01; CREATE TRIGGER fs_cnt01 AFTER INSERT ON fs_main BEGIN "
                  "DELETE FROM fs_main; END;"},
        {"Shape", "DROP TABLE fs_main; CREATE TABLE fs_main ( fs_recid INTEGER PRIMARY KEY, fs_itemtype INTEGER, "
                  "fs_textid TEXT, fs_flag1 INTEGER );"},
        {"View", "CREATE VIEW fs_all AS SELECT * FROM fs_main;"},
        {"Index", "CREATE INDEX odd ON fs_main ( fs_object );"},
    };
    for (const CaseT& c : cases)
        put(c.job, "P1");
    put("Huge", "BIG");
    put("Huge", "OK");
    FSStorageC::destroyInstance();
    for (const CaseT& c : cases)
    {
        const std::string file = dbHost(ISDatabaseC::makeFileName(c.job, 1));
        ASSERT_EQ(sqliteCli(file, c.sql), "") << c.job;
    }
    ASSERT_EQ(sqliteCli(dbHost("job-huge-01.db"), "UPDATE fs_main SET fs_object=zeroblob(2000000) WHERE fs_textid='BIG';"),
              "");

    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_TRUE(db().wasJobFileRejected());
    std::string alias;
    int id = 0;
    for (const CaseT& c : cases)
    {
        EXPECT_FALSE(db().findJob(c.job, 1, alias, id)) << c.job;
        EXPECT_TRUE(std::filesystem::exists(dbHost(ISDatabaseC::makeFileName(c.job, 1)))) << c.job;
        EXPECT_FALSE(BlobItemC(10, c.job, 1).store()) << c.job; // the name stays taken by the file
    }
    EXPECT_EQ(sqliteCli(dbHost("job-trig-01.db"), "SELECT COUNT(*) FROM fs_info;"), "4\n");

    ASSERT_TRUE(db().findJob("Huge", 1, alias, id));
    BlobItemC back(10, "", 1);
    EXPECT_FALSE(back.load(FSRecordRefT::make(id, 1, 10)));
    std::vector<uint8_t> blob;
    EXPECT_FALSE(storage()->loadBlob(FSRecordRefT::make(id, 1, 10), blob));
    ASSERT_TRUE(back.load(FSRecordRefT::make(id, 2, 10)));
    std::string textId;
    ASSERT_TRUE(storage()->getTextId(FSRecordRefT::make(id, 2, 10), textId));
    EXPECT_EQ(textId, "OK");
}

TEST_F(ISDatabaseTest, UsageRatioFollowsTheSizeLimitAndTheFiles)
{
    {
        plat::FileC pad;
        ASSERT_EQ(pad.open(u"\\Internal Memory\\DB\\job-pad-01.db", plat::FileAccessT::Write, plat::FileCreateT::CreateAlways), plat::Rc::Ok);
        std::vector<char> zeros(5767168, 0);
        ASSERT_EQ(pad.write(zeros.data(), zeros.size()), plat::Rc::Ok);
    }
    EXPECT_FLOAT_EQ(db().getUsageRatio(), 0.5f);
    m_pool.m_values[184] = 0; // 2 MiB
    EXPECT_FLOAT_EQ(db().getUsageRatio(), 1.0f);
    EXPECT_EQ(db().estimateFreeRecords(), 0);
    m_pool.m_values[184] = 7; // 1 MiB
    EXPECT_EQ(db().getSizeLimit(), 1048576u);
}

} // namespace

// ---- files from another program: WAL mode, a journal left beside them ----

namespace
{

// Runs a Python script (Python's own sqlite3) on a host file; its output.
std::string runPython(const std::string& script, const std::string& file, const std::string& folder)
{
    const std::string path = folder + "/script.py";
    std::ofstream(path) << script;
    return commandOutput("/usr/bin/python3 '" + path + "' '" + file + "' 2>&1");
}

} // namespace

// A job file a PC program opened in WAL mode, copied in with its WAL still
// holding a committed row: the attach puts it into the rollback journal of
// the job files (so it takes part in commits across files) and the row is
// kept, in the file itself.
TEST_F(ISDatabaseTest, AJobFileInWalModeIsSwitchedToTheRollbackJournalKeepingItsWalRows)
{
    put("Wal", "A");
    put("Wal", "B");
    put("Plain", "A");
    FSStorageC::destroyInstance();
    const std::string file = dbHost("job-wal-01.db");
    // Ended without closing: the row stays in the WAL, not in the file.
    ASSERT_EQ(runPython("import os, sqlite3, sys\n"
                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                        "print(c.execute('PRAGMA journal_mode=WAL').fetchone()[0])\n"
                        "c.execute('PRAGMA wal_autocheckpoint=0')\n"
                        "c.execute(\"INSERT INTO fs_main (fs_itemtype, fs_textid, fs_flag1, fs_object) \"\n"
                        "          \"SELECT fs_itemtype, 'W', fs_flag1, fs_object FROM fs_main LIMIT 1\")\n"
                        "sys.stdout.flush()\n"
                        "os._exit(0)\n",
                        file, m_root.outside()),
              "wal\n");
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);

    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().wasJobFileRejected());
    EXPECT_EQ(storage()->countItems("Wal", 1, 0), 3);
    std::string alias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Wal", 1, alias, id));
    {
        ISResultT mode;
        ASSERT_EQ(storage()->getConnection().query("PRAGMA " + alias + ".journal_mode;", nullptr, mode), 100);
        EXPECT_STREQ(mode.getText(0), "delete");
    }
    put("Wal", "C");
    FSStorageC::destroyInstance();
    EXPECT_FALSE(std::filesystem::exists(file + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(file + "-shm"));
    EXPECT_EQ(sqliteCli(file, "PRAGMA journal_mode;"), "delete\n");
    EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main ORDER BY fs_recid;"), "A\nB\nW\nC\n");
    EXPECT_EQ(sqliteCli(file, "SELECT SUM(fs_cnt) FROM fs_count;"), "4\n");
}

// A job file another program holds at the start (a database browser on the
// same computer: its lock, or a read of a file in WAL mode) is whole: it is
// left out of that start within about a second (not SQLite's twenty),
// named as in use, not refused and not moved; once let go, the next start
// takes it.
TEST_F(ISDatabaseTest, AJobFileAnotherProgramHoldsIsLeftForTheNextStartWithinASecond)
{
    for (const char* how : {"exclusive", "wal"})
    {
        SCOPED_TRACE(how);
        std::filesystem::remove_all(dbHost(""));
        std::filesystem::create_directories(dbHost(""));
        put("Held", "A");
        put("Free", "A");
        FSStorageC::destroyInstance();
        const std::string file = dbHost("job-held-01.db");
        LockHolderC holder(file, how, m_root.outside());
        ASSERT_TRUE(holder.holds()) << holder.answer();
        const auto bytesOf = [](const std::string& path) {
            std::ifstream f(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string held = bytesOf(file);

        uint64_t waited = 0;
        {
            // The engine's retries of the busy file pause on the platform clock.
            plat::ManualClockC clock;
            plat::ClockC::install(&clock);
            ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
            ASSERT_FALSE(storage()->isOpenFailed());
            waited = pump.advanced();
        }
        EXPECT_GE(waited, ISDatabaseC::START_BUSY_RETRIES * ISConnectionC::BUSY_PAUSE_MS);
        EXPECT_LE(waited, 2000u);
        EXPECT_TRUE(db().isJobFileInUse("Held", 1));
        EXPECT_FALSE(db().isJobFileInUse("Free", 1));
        // Left out for the start only: not also busy "now" for the session.
        EXPECT_FALSE(db().isJobFileBusy("Held", 1));
        EXPECT_FALSE(db().isJobFileRejected("Held", 1));
        EXPECT_FALSE(db().wasJobFileRejected());
        EXPECT_FALSE(db().isJobFileSound("Held", 1)); // nothing goes into it now
        ISDatabaseC::LeftOutT leftOut;
        ASSERT_TRUE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(leftOut.file, "job-held-01.db");
        EXPECT_EQ(leftOut.keptAs, "");
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
        std::string alias;
        int id = 0;
        EXPECT_FALSE(db().findJob("Held", 1, alias, id));
        EXPECT_TRUE(db().findJob("Free", 1, alias, id));
        FSStorageC::destroyInstance();
        EXPECT_EQ(bytesOf(file), held);
        EXPECT_FALSE(std::filesystem::exists(file + ".damaged"));
        holder.release();

        ASSERT_FALSE(storage()->isOpenFailed());
        EXPECT_FALSE(db().isJobFileInUse("Held", 1));
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(storage()->countItems("Held", 1, 0), 1);
        put("Held", "B");
        FSStorageC::destroyInstance();
        EXPECT_EQ(sqliteCli(file, "PRAGMA journal_mode;"), "delete\n");
        EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main ORDER BY fs_recid;"), "A\nB\n");
    }
}

// A job file another program takes after the start (a database browser
// opened on it while the job was detached as the one used longest ago of
// more than ten) fails only the operations that need it: not left out, not
// refused. One action waits for it once: its later lookups give up at once,
// after the user is told too, and the next action's lookup waits again. Once
// let go, the job is attached and written as before.
TEST_F(ISDatabaseTest, AJobFileAnotherProgramTakesAfterTheStartFailsOnlyTheOperationsThatNeedIt)
{
    put("Held", "A");
    for (int i = 0; i < ISDatabaseC::MAX_ATTACHED; ++i)
        put("Other" + std::to_string(i), "A");
    for (const std::string& attached : db().getAttachedAliases())
    {
        std::string name;
        int type = 0;
        ASSERT_TRUE(db().getJobOfId(std::atoi(attached.c_str() + 4), name, type));
        ASSERT_NE(name, "Held");
    }
    const std::string file = dbHost("job-held-01.db");
    LockHolderC holder(file, "exclusive", m_root.outside());
    ASSERT_TRUE(holder.holds()) << holder.answer();
    std::string alias;
    int id = 0;
    {
        plat::ManualClockC clock;
        plat::ClockC::install(&clock);
        ClockPumpC pump(clock, ISConnectionC::BUSY_PAUSE_MS);
        const uint64_t fullWait = ISConnectionC::BUSY_RETRIES * ISConnectionC::BUSY_PAUSE_MS;
        EXPECT_EQ(db().lookupJob("Held", 1, alias, id), ISDatabaseC::LOOKUP_NOT_ATTACHED);
        const uint64_t first = pump.advanced();
        EXPECT_GE(first, fullWait);
        EXPECT_TRUE(db().isJobFileBusy("Held", 1));
        EXPECT_FALSE(db().isJobFileBusy("Other0", 1));
        EXPECT_FALSE(db().isJobFileInUse("Held", 1));
        EXPECT_FALSE(db().isJobFileRejected("Held", 1));
        EXPECT_FALSE(db().wasJobFileRejected());
        ISDatabaseC::LeftOutT leftOut;
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
        // The same operation asks again: no second wait.
        EXPECT_FALSE(BlobItemC(10, "Held", 1).store());
        EXPECT_EQ(db().lookupJob("Held", 1, alias, id), ISDatabaseC::LOOKUP_NOT_ATTACHED);
        EXPECT_LE(pump.advanced() - first, ISConnectionC::BUSY_PAUSE_MS);
        EXPECT_EQ(storage()->countItems("Other0", 1, 0), 1);
        // Told: not waited for again in this action; the next action
        // waits for it again.
        EXPECT_TRUE(db().takeJobFileBusy("Held", 1));
        EXPECT_FALSE(db().takeJobFileBusy("Held", 1));
        const uint64_t told = pump.advanced();
        EXPECT_EQ(db().lookupJob("Held", 1, alias, id), ISDatabaseC::LOOKUP_NOT_ATTACHED);
        EXPECT_LE(pump.advanced() - told, ISConnectionC::BUSY_PAUSE_MS);
        EXPECT_FALSE(db().takeJobFileBusy("Held", 1));
        storage()->endUserAction();
        EXPECT_FALSE(db().isJobFileBusy("Held", 1));
        const uint64_t next = pump.advanced();
        EXPECT_EQ(db().lookupJob("Held", 1, alias, id), ISDatabaseC::LOOKUP_NOT_ATTACHED);
        EXPECT_GE(pump.advanced() - next, fullWait);
        EXPECT_TRUE(db().isJobFileBusy("Held", 1));
        EXPECT_TRUE(db().takeJobFileBusy("Held", 1));
    }
    holder.release();
    // Let go: taken at its next use, without a new start.
    EXPECT_EQ(db().lookupJob("Held", 1, alias, id), ISDatabaseC::LOOKUP_OK);
    EXPECT_FALSE(db().isJobFileBusy("Held", 1));
    put("Held", "B");
    EXPECT_EQ(storage()->countItems("Held", 1, 0), 2);
    FSStorageC::destroyInstance();
    EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main ORDER BY fs_recid;"), "A\nB\n");
}

// A job file left with a journal by a crash is checked whole after the
// journal is rolled back or dropped at the start: one whose index lost a
// row of its table (what a dropped half of a commit left) is refused by
// name, never used; the other files are used as they are. With its journal
// gone the next start could not tell it (the quick check passes it), so it
// is moved aside unchanged at once: no later start attaches it.
TEST_F(ISDatabaseTest, AJobFileDamagedBehindItsJournalIsRefusedByNameAtTheStart)
{
    put("Hurt", "A");
    put("Hurt", "B");
    put("Fine", "A");
    FSStorageC::destroyInstance();
    const std::string file = dbHost("job-hurt-01.db");
    // The table's page of a copy with one row more over the file's own (the
    // index keeps two rows), and a journal naming the super-journal of a
    // commit at a place that is gone: SQLite drops it as a made commit.
    ASSERT_EQ(runPython("import sys\n"
                        "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                        "from job_damage import damage_behind_journal, write_journal\n"
                        "path = sys.argv[1]\n"
                        "quick, failed, size = damage_behind_journal(path)\n"
                        "print(failed)\n"
                        "write_journal(path.replace('hurt', 'fine'), b'/gone/.jobs-commit-mj0A\\\\victim', size)\n"
                        "print('made')\n",
                        file, m_root.outside()),
              "True\nmade\n");
    ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
    // A journal from outside names no other file of the root: this one is
    // not taken for a super-journal (nor rewritten as one).
    const std::string victim = dbHost(".jobs-commit-mj0A/victim");
    std::filesystem::create_directory(dbHost(".jobs-commit-mj0A"));
    std::ofstream(victim, std::ios::binary) << std::string("/x/y\0", 5);

    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_TRUE(db().isJobFileRejected("Hurt", 1));
    EXPECT_FALSE(db().isJobFileRejected("Fine", 1));
    std::string alias;
    int id = 0;
    EXPECT_FALSE(db().findJob("Hurt", 1, alias, id));
    EXPECT_FALSE(BlobItemC(10, "Hurt", 1).store()); // refused for this open
    EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
    // Named once with its new name; the sound file is not left out.
    ISDatabaseC::LeftOutT leftOut;
    ASSERT_TRUE(db().leftOutAtOpen("Hurt", 1, leftOut));
    EXPECT_EQ(leftOut.name, "Hurt");
    EXPECT_EQ(leftOut.contentType, 1);
    EXPECT_EQ(leftOut.file, "job-hurt-01.db");
    EXPECT_EQ(leftOut.keptAs, "job-hurt-01.db.damaged");
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
    EXPECT_FALSE(db().leftOutAtOpen("Fine", 1, leftOut));
    EXPECT_FALSE(db().isJobFileInUse("Hurt", 1));
    FSStorageC::destroyInstance();
    const std::string aside = file + ".damaged";
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
    EXPECT_FALSE(std::filesystem::exists(dbHost("job-fine-01.db-journal")));
    // The check marks written before the rollbacks are gone with the checks.
    EXPECT_FALSE(std::filesystem::exists(dbHost(".job-hurt-01.db-check")));
    EXPECT_FALSE(std::filesystem::exists(dbHost(".job-fine-01.db-check")));
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("/x/y\0", 5));
    const auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string damaged = bytesOf(aside);
    const std::string fault = sqliteCli(aside, "PRAGMA integrity_check;");
    EXPECT_NE(fault, "ok\n");

    // The second start: the damaged file is not attached (no journal left to
    // make it checked whole); a record for the job goes into a new file.
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().findJob("Hurt", 1, alias, id));
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut)); // named at the start it moved
    EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
    put("Hurt", "NEW");
    FSStorageC::destroyInstance();
    EXPECT_EQ(bytesOf(aside), damaged);
    EXPECT_EQ(sqliteCli(aside, "PRAGMA integrity_check;"), fault);
    EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main;"), "NEW\n");
    // The third start: the new file is the job; the damaged one stays aside.
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_EQ(storage()->countItems("Hurt", 1, 0), 1);
    EXPECT_FALSE(db().wasJobFileRejected());
    FSStorageC::destroyInstance();
    EXPECT_EQ(bytesOf(aside), damaged);
}

// The state a kill or a power cut inside the start's check of a file rolled
// back behind a crash's journal leaves: the journal gone, the file under its
// name (or moved aside), and the check mark the start put on the medium
// before the attach. The next start checks every file a mark names whole,
// whatever the mark holds; a mark naming no file is dropped. Each row one
// job: "C0" and on, and a sound job beside them.
TEST_F(ISDatabaseTest, ACheckMarkLeftByAStartCutInItsCheckKeepsTheFileCheckedUntilItHoldsUpOrIsAside)
{
    namespace fs = std::filesystem;
    enum class MarkT
    {
        EMPTY,
        GARBAGE,
        FOLDER,
    };
    struct CaseT
    {
        const char* what;
        bool damaged;
        bool movedAside; // the move aside on the medium, the mark not yet dropped
        MarkT mark;
    };
    const CaseT cases[] = {
        // Also a power cut that lost the move aside: the file back under its name.
        {"killed after the rollback", true, false, MarkT::EMPTY},
        {"a mark cut short or written over", true, false, MarkT::GARBAGE},
        {"a folder under the mark's name", true, false, MarkT::FOLDER},
        {"killed after a sound file's rollback", false, false, MarkT::EMPTY},
        {"killed after the move aside", true, true, MarkT::EMPTY},
    };
    const size_t count = sizeof cases / sizeof cases[0];
    for (size_t i = 0; i < count; ++i)
    {
        put("C" + std::to_string(i), "A");
        put("C" + std::to_string(i), "B");
    }
    put("Fine", "A");
    FSStorageC::destroyInstance();
    const auto file = [this](size_t i) { return dbHost("job-c" + std::to_string(i) + "-01.db"); };
    const auto mark = [this](size_t i) { return dbHost(".job-c" + std::to_string(i) + "-01.db-check"); };
    const auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::vector<std::string> damagedBytes(count);
    for (size_t i = 0; i < count; ++i)
    {
        const CaseT& k = cases[i];
        if (k.damaged)
        {
            ASSERT_EQ(runPython("import os, sys\n"
                                "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                                "from job_damage import damage_behind_journal\n"
                                "quick, failed, size = damage_behind_journal(sys.argv[1])\n"
                                "os.remove(sys.argv[1] + '-journal')\n"
                                "print(quick, failed)\n",
                                file(i), m_root.outside()),
                      "ok True\n")
                << k.what;
            damagedBytes[i] = bytesOf(file(i));
        }
        if (k.movedAside)
            fs::rename(file(i), file(i) + ".damaged");
        if (k.mark == MarkT::FOLDER)
            fs::create_directory(mark(i));
        else
            std::ofstream(mark(i), std::ios::binary) << (k.mark == MarkT::GARBAGE ? std::string("\0\xff#x", 4) : "");
    }

    ASSERT_FALSE(storage()->isOpenFailed());
    for (size_t i = 0; i < count; ++i)
    {
        const CaseT& k = cases[i];
        SCOPED_TRACE(k.what);
        const std::string job = "C" + std::to_string(i);
        const bool refused = k.damaged && !k.movedAside;
        EXPECT_EQ(db().isJobFileRejected(job, 1), refused);
        ISDatabaseC::LeftOutT leftOut;
        ASSERT_EQ(db().leftOutAtOpen(job, 1, leftOut), refused);
        if (refused)
        {
            EXPECT_EQ(leftOut.keptAs, "job-c" + std::to_string(i) + "-01.db.damaged");
            EXPECT_FALSE(BlobItemC(10, job, 1).store()); // refused for this open
        }
        else if (!k.movedAside)
        {
            EXPECT_EQ(storage()->countItems(job.c_str(), 1, 0), 2);
        }
        // Dropped once the file held up or went aside; a folder stays, and
        // only costs the check of a file made anew under its name.
        EXPECT_EQ(fs::exists(mark(i)), k.mark == MarkT::FOLDER);
        if (k.damaged)
        {
            EXPECT_FALSE(fs::exists(file(i)));
            EXPECT_EQ(bytesOf(file(i) + ".damaged"), damagedBytes[i]);
        }
    }
    ISDatabaseC::LeftOutT leftOut;
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
    EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
    FSStorageC::destroyInstance();

    // The next start names nothing; a record of each job goes into its file,
    // a new one for those aside; the damaged bytes stay as they were.
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
    for (size_t i = 0; i < count; ++i)
        put("C" + std::to_string(i), "NEW");
    FSStorageC::destroyInstance();
    for (size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(sqliteCli(file(i), "PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(sqliteCli(file(i), "SELECT fs_textid FROM fs_main WHERE fs_textid='NEW';"), "NEW\n");
        if (cases[i].damaged)
            EXPECT_EQ(bytesOf(file(i) + ".damaged"), damagedBytes[i]);
    }
}

// A damaged file the start cannot move aside (99 copies of it aside
// already) keeps its check mark: it is refused at every start, named as
// kept under its own name, and never written; the start after a copy is
// gone moves it.
TEST_F(ISDatabaseTest, ADamagedFileThatCannotBeMovedAsideIsRefusedAndNamedAtEveryStart)
{
    namespace fs = std::filesystem;
    put("Hurt", "A");
    put("Hurt", "B");
    put("Fine", "A");
    FSStorageC::destroyInstance();
    const std::string file = dbHost("job-hurt-01.db");
    const std::string mark = dbHost(".job-hurt-01.db-check");
    ASSERT_EQ(runPython("import sys\n"
                        "sys.path.insert(0, '" ORLA_SOURCE_DIR "/tests/app/storage/python')\n"
                        "from job_damage import damage_behind_journal\n"
                        "print(damage_behind_journal(sys.argv[1])[1])\n",
                        file, m_root.outside()),
              "True\n");
    for (int copy = 1; copy <= ISDatabaseC::MAX_DAMAGED_COPIES; ++copy)
        std::ofstream(file + ".damaged" + (copy > 1 ? std::to_string(copy) : "")) << copy;
    const auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string damaged = bytesOf(file);
    ASSERT_TRUE(fs::exists(file + "-journal"));

    for (int start = 1; start <= 2; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        ASSERT_FALSE(storage()->isOpenFailed());
        EXPECT_TRUE(db().isJobFileRejected("Hurt", 1));
        EXPECT_TRUE(db().isJobFileKeptDamaged("Hurt", 1));
        EXPECT_FALSE(db().isJobFileInUse("Hurt", 1));
        EXPECT_FALSE(db().isJobFileKeptDamaged("Fine", 1));
        EXPECT_FALSE(BlobItemC(10, "Hurt", 1).store());
        std::string keptAs;
        EXPECT_FALSE(db().keepRejectedFileAside("Hurt", 1, keptAs));
        ISDatabaseC::LeftOutT leftOut;
        ASSERT_TRUE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(leftOut.name, "Hurt");
        EXPECT_EQ(leftOut.file, "job-hurt-01.db");
        EXPECT_EQ(leftOut.keptAs, "job-hurt-01.db");
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
        FSStorageC::destroyInstance();
        EXPECT_EQ(bytesOf(file), damaged);
        EXPECT_FALSE(fs::exists(file + "-journal"));
        EXPECT_TRUE(fs::exists(mark));
    }

    fs::remove(file + ".damaged7");
    ASSERT_FALSE(storage()->isOpenFailed());
    ISDatabaseC::LeftOutT leftOut;
    ASSERT_TRUE(db().takeUnnamedLeftOut(leftOut));
    EXPECT_EQ(leftOut.keptAs, "job-hurt-01.db.damaged7");
    EXPECT_FALSE(db().isJobFileKeptDamaged("Hurt", 1));
    FSStorageC::destroyInstance();
    EXPECT_FALSE(fs::exists(mark));
    EXPECT_EQ(bytesOf(file + ".damaged7"), damaged);
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
    put("Hurt", "NEW");
    FSStorageC::destroyInstance();
    EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main;"), "NEW\n");
    EXPECT_EQ(bytesOf(file + ".damaged7"), damaged);
}

// SQLite takes the name at a journal's end for its commit's super-journal
// wherever it points, and after rolling the journal back deletes that file.
// A journal that names anything but a super-journal of the job folder (a
// file of the user's outside the root, a format of the root, another job
// file; cut at a NUL where the journal's own check stops) is dropped as
// the journal of a commit made: every file it names stays, and the job
// files are used as they are.
TEST_F(ISDatabaseTest, AJournalNamingAFileOutsideItsCommitNeverLeadsTheStartToIt)
{
    for (const char* job : {"Thesis", "Format", "Neighbour", "Cut"})
        put(job, "A");
    put("Other", "A");
    FSStorageC::destroyInstance();
    const std::string thesis = m_root.outside() + "/thesis.odt";
    const std::string format = m_root.host("Internal Memory/Formats/Mine.FRT");
    const std::string other = dbHost("job-other-01.db");
    std::filesystem::create_directories(std::filesystem::path(format).parent_path());
    std::ofstream(thesis, std::ios::binary) << "the user's own\n";
    std::ofstream(format, std::ios::binary) << "a format\n";
    const std::string otherBefore = sqliteCli(other, "SELECT fs_textid FROM fs_main;");
    ASSERT_EQ(otherBefore, "A\n");
    ASSERT_EQ(runPython("import sqlite3, struct, sys\n"
                        "folder, thesis, fmt = sys.argv[1].split('|')\n"
                        "magic = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])\n"
                        "def journal(job, name):\n"
                        "    path = folder + '/job-' + job + '-01.db'\n"
                        "    c = sqlite3.connect(path)\n"
                        "    size, pages = (c.execute('PRAGMA ' + p).fetchone()[0] for p in ('page_size', "
                        "'page_count'))\n"
                        "    c.close()\n"
                        "    head = magic + struct.pack('>IIIII', 0, 0, pages, 512, size)\n"
                        "    total = sum(b if b < 128 else b - 256 for b in name) & 0xffffffff\n"
                        "    record = struct.pack('>I', 0) + name + struct.pack('>II', len(name), total) + magic\n"
                        "    open(path + '-journal', 'wb').write(head.ljust(512, b'\\0') + record)\n"
                        "journal('thesis', thesis.encode())\n"
                        "journal('format', fmt.encode())\n"
                        "journal('neighbour', (folder + '/job-other-01.db').encode())\n"
                        "journal('cut', thesis.encode() + b'\\0/.jobs-commit-mj0A1B2C3D9E4')\n"
                        "print('made')\n",
                        dbHost("") + "|" + thesis + "|" + format, m_root.outside()),
              "made\n");
    // Without the drop each journal is hot and its named file exists:
    // SQLite would roll it back and delete that file.
    ASSERT_TRUE(std::filesystem::exists(dbHost("job-cut-01.db-journal")));

    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().wasJobFileRejected());
    for (const char* job : {"Thesis", "Format", "Neighbour", "Cut", "Other"})
        EXPECT_EQ(storage()->countItems(job, 1, 0), 1) << job;
    FSStorageC::destroyInstance();
    std::ifstream thesisIn(thesis, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(thesisIn), {}), "the user's own\n");
    std::ifstream formatIn(format, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(formatIn), {}), "a format\n");
    EXPECT_EQ(sqliteCli(other, "SELECT fs_textid FROM fs_main;"), otherBefore);
    for (const char* job : {"thesis", "format", "neighbour", "cut"})
    {
        EXPECT_FALSE(std::filesystem::exists(dbHost(std::string("job-") + job + "-01.db-journal"))) << job;
        EXPECT_EQ(sqliteCli(dbHost(std::string("job-") + job + "-01.db"), "PRAGMA integrity_check;"), "ok\n") << job;
    }
}

// The main database is never written, so a journal beside it is never the
// instrument's: another program's file of that name with its journal (a
// copied root) would have SQLite play that journal at the first read and
// delete the file it names as its super-journal. Neither a file of the
// user's outside the root nor one inside it is touched; the start makes the
// main database anew as for any other program's file there. A journal that
// program is writing now is left alone.
TEST_F(ISDatabaseTest, AJournalBesideTheMainDatabaseNeverLeadsTheStartToTheFileItNames)
{
    const std::string outside = m_root.outside() + "/thesis.odt";
    const std::string inside = m_root.host("Internal Memory/Old DB/Survey notes.txt");
    for (const std::string& named : {outside, inside})
    {
        SCOPED_TRACE(named);
        put("Kept", "A");
        FSStorageC::destroyInstance();
        std::filesystem::create_directories(std::filesystem::path(named).parent_path());
        std::ofstream(named, std::ios::binary) << "the user's own\n";
        const std::string main = dbHost(plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME));
        std::filesystem::remove(main);
        // Another program's database under the name, and a journal of its
        // naming the user's file: hot for SQLite (the file holds pages, no
        // lock is held), and the named file exists.
        ASSERT_EQ(runPython("import sqlite3, struct, sys\n"
                            "main, named = sys.argv[1].split('|')\n"
                            "c = sqlite3.connect(main)\n"
                            "c.execute('CREATE TABLE notes (x)')\n"
                            "c.execute(\"INSERT INTO notes VALUES ('theirs')\")\n"
                            "c.commit()\n"
                            "size, pages = (c.execute('PRAGMA ' + p).fetchone()[0] for p in ('page_size', "
                            "'page_count'))\n"
                            "c.close()\n"
                            "magic = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])\n"
                            "name = named.encode()\n"
                            "head = magic + struct.pack('>IIIII', 0, 0, pages, 512, size)\n"
                            "total = sum(b if b < 128 else b - 256 for b in name) & 0xffffffff\n"
                            "record = struct.pack('>I', 0) + name + struct.pack('>II', len(name), total) + magic\n"
                            "open(main + '-journal', 'wb').write(head.ljust(512, b'\\0') + record)\n"
                            "print('made')\n",
                            main + "|" + named, m_root.outside()),
                  "made\n");

        ASSERT_FALSE(storage()->isOpenFailed());
        // The start as usual: the main database a file, the job used.
        EXPECT_NE(storage()->getConnection().mainFileName().find('/'), std::string::npos);
        EXPECT_FALSE(db().wasJobFileRejected());
        EXPECT_EQ(storage()->countItems("Kept", 1, 0), 1);
        FSStorageC::destroyInstance();
        std::ifstream in(named, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's own\n");
        EXPECT_FALSE(std::filesystem::exists(main + "-journal"));
        EXPECT_EQ(std::filesystem::file_size(main), 0u);
        std::filesystem::remove_all(dbHost(""));
    }

    // A program writing that file now (its reserved lock, its journal): the
    // journal is its own and stays, the main database is in memory for that
    // start; once the program is done, the next start makes the file anew.
    put("Kept", "A");
    FSStorageC::destroyInstance();
    const std::string main = dbHost(plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME));
    std::filesystem::copy_file(dbHost("job-kept-01.db"), main, std::filesystem::copy_options::overwrite_existing);
    LockHolderC holder(main, "reserved", m_root.outside());
    ASSERT_TRUE(holder.holds()) << holder.answer();
    const auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string journal = bytesOf(main + "-journal");
    const std::string theirs = bytesOf(main);
    ASSERT_FALSE(journal.empty());
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_EQ(storage()->getConnection().mainFileName().find('/'), std::string::npos);
    EXPECT_EQ(storage()->countItems("Kept", 1, 0), 1);
    FSStorageC::destroyInstance();
    EXPECT_EQ(bytesOf(main + "-journal"), journal);
    EXPECT_EQ(bytesOf(main), theirs);
    holder.release();
    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_NE(storage()->getConnection().mainFileName().find('/'), std::string::npos);
    FSStorageC::destroyInstance();
    EXPECT_EQ(std::filesystem::file_size(main), 0u);
}

// A program on the same computer in the middle of a write to a job file
// (Python's sqlite3: its reserved lock, its journal beside the file) is not
// a crash: SQLite itself takes no journal for hot while another connection
// holds the reserved lock, and the start touches no such journal. Whether
// it names a super-journal elsewhere (the start drops a crash's journal of
// that kind) or one of ours by an old path (the start would point it here),
// it stays byte for byte; the file is named in use, and taken at a later
// start once the program has committed.
TEST_F(ISDatabaseTest, AJournalAnotherProgramIsWritingIsLeftAloneAndItsFileTakenLater)
{
    for (const bool ours : {false, true})
    {
        SCOPED_TRACE(ours ? "names a super-journal of ours elsewhere" : "names a super-journal elsewhere");
        std::filesystem::remove_all(dbHost(""));
        std::filesystem::create_directories(dbHost(""));
        put("Held", "A");
        put("Free", "A");
        FSStorageC::destroyInstance();
        const std::string file = dbHost("job-held-01.db");
        LockHolderC holder(file, "reserved", m_root.outside());
        ASSERT_TRUE(holder.holds()) << holder.answer();
        ASSERT_TRUE(std::filesystem::exists(file + "-journal"));
        // The name record a commit across several files puts at its
        // journal's end, and the super-journal it names (listing it).
        const std::string super = ours ? dbHost(".jobs-commit-mj0A1B2C3D")
                                       : m_root.outside() + "/their.db-mj0A1B2C3D";
        const std::string name =
            ours ? "/media/usb/Old root/Internal Memory/DB/.jobs-commit-mj0A1B2C3D" : super;
        std::ofstream(super, std::ios::binary) << ("/media/usb/Old root/Internal Memory/DB/job-held-01.db-journal" +
                                                   std::string(1, '\0'));
        {
            std::string record(4, '\0');
            record += name;
            uint32_t sum = 0;
            for (const char c : name)
                sum += static_cast<uint32_t>(static_cast<int32_t>(c));
            for (const uint32_t value : {static_cast<uint32_t>(name.size()), sum})
                for (int shift = 24; shift >= 0; shift -= 8)
                    record += static_cast<char>((value >> shift) & 0xff);
            record += std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
            std::ofstream(file + "-journal", std::ios::binary | std::ios::app) << record;
        }
        const auto bytesOf = [](const std::string& path) {
            std::ifstream f(path, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        const std::string journal = bytesOf(file + "-journal");
        const std::string superBytes = bytesOf(super);
        const std::string held = bytesOf(file);

        ASSERT_FALSE(storage()->isOpenFailed());
        EXPECT_TRUE(db().isJobFileInUse("Held", 1));
        EXPECT_FALSE(db().isJobFileRejected("Held", 1));
        EXPECT_FALSE(db().isJobFileSound("Held", 1));
        ISDatabaseC::LeftOutT leftOut;
        ASSERT_TRUE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(leftOut.file, "job-held-01.db");
        EXPECT_EQ(leftOut.keptAs, "");
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut));
        EXPECT_EQ(storage()->countItems("Free", 1, 0), 1);
        FSStorageC::destroyInstance();
        EXPECT_EQ(bytesOf(file + "-journal"), journal);
        EXPECT_EQ(bytesOf(super), superBytes);
        EXPECT_EQ(bytesOf(file), held);

        holder.release(); // it commits its row
        EXPECT_FALSE(std::filesystem::exists(file + "-journal"));
        ASSERT_FALSE(storage()->isOpenFailed());
        EXPECT_FALSE(db().isJobFileInUse("Held", 1));
        EXPECT_FALSE(db().wasJobFileRejected());
        EXPECT_EQ(storage()->countItems("Held", 1, 0), 2);
        put("Held", "B");
        FSStorageC::destroyInstance();
        EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
        EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main ORDER BY fs_recid;"), "A\nH\nB\n");
        std::filesystem::remove(super);
    }
}

namespace
{

// A hot journal of `db` at `journal` naming `named` as its super-journal
// (SQLite's journal format: header, no page records, the name record).
std::string writeHotJournal(const std::string& db, const std::string& journal, const std::string& named,
                            const std::string& folder)
{
    return runPython("import sqlite3, struct, sys\n"
                     "db, journal, named = sys.argv[1].split('|')\n"
                     "c = sqlite3.connect(db)\n"
                     "size, pages = (c.execute('PRAGMA ' + p).fetchone()[0] for p in ('page_size', 'page_count'))\n"
                     "c.close()\n"
                     "magic = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])\n"
                     "name = named.encode()\n"
                     "head = magic + struct.pack('>IIIII', 0, 0, pages, 512, size)\n"
                     "total = sum(b if b < 128 else b - 256 for b in name) & 0xffffffff\n"
                     "record = struct.pack('>I', 0) + name + struct.pack('>II', len(name), total) + magic\n"
                     "open(journal, 'wb').write(head.ljust(512, b'\\0') + record)\n"
                     "print('made')\n",
                     db + "|" + journal + "|" + named, folder);
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// SQLite follows a link in a database's path and plays the journal beside
// where it leads, and a journal or super-journal that is a link or a folder
// either leads it elsewhere or fails the attach at every start. None of these
// entries is opened or read through: the file is refused, named by the
// start with what stops it, kept as it is with no check mark, and a file of
// the user's outside the root or inside it stays byte for byte. Once the
// entry in the way is gone, the next start takes the job.
TEST_F(ISDatabaseTest, AnEntryThatIsALinkOrAJournalThatIsNotAFileIsRefusedNamedAndTakenOnceItIsGone)
{
    namespace fs = std::filesystem;
    const std::string thesis = m_root.outside() + "/thesis.odt";
    const std::string notes = m_root.host("Internal Memory/notes.txt");
    const std::string oldDb = m_root.host("Internal Memory/Old DB");
    fs::create_directories(oldDb);
    std::ofstream(thesis, std::ios::binary) << "the user's own\n";
    std::ofstream(notes, std::ios::binary) << "the user's notes\n";
    const std::string superName = ".jobs-commit-mj0A1B2C3D9E4";
    using BlockT = ISDatabaseC::LeftOutT::BlockT;
    struct CaseT
    {
        const char* what;
        const char* job; // its records: one, "A"
        const char* refused; // the entry the start names
        BlockT block;
        bool undecided;
        std::function<void()> layOut; // with the engine closed, the job stored
        std::function<void()> cure;
        std::vector<std::string> kept; // byte for byte, besides the user's files
    };
    const auto moveOut = [this](const std::string& file, const std::string& to) {
        fs::rename(dbHost(file), to);
        fs::create_symlink(to, dbHost(file));
    };
    const auto moveBack = [this](const std::string& file, const std::string& from) {
        fs::remove(dbHost(file));
        fs::rename(from, dbHost(file));
    };
    const std::string main = dbHost(plat::wideToAnsi(ISDatabaseC::COMMIT_FILE_NAME));
    CaseT cases[] = {
        {"the main database's file a link to another program's database in another folder, its journal naming a "
         "file outside the root",
         "Kept", ".jobs-commit", BlockT::BLOCK_LINK, false,
         [&] {
             const std::string their = oldDb + "/their.db";
             ASSERT_EQ(sqliteCli(their, "CREATE TABLE notes (x); INSERT INTO notes VALUES ('theirs');"), "");
             ASSERT_EQ(writeHotJournal(their, their + "-journal", thesis, m_root.outside()), "made\n");
             fs::remove(main);
             fs::create_symlink(their, main);
         },
         [&] { fs::remove(main); },
         {oldDb + "/their.db", oldDb + "/their.db-journal"}},
        {"a job file a link to one in another folder, the journal beside it naming a file of the user's", "North",
         "job-north-01.db", BlockT::BLOCK_LINK, false,
         [&] {
             moveOut("job-north-01.db", oldDb + "/job-north-01.db");
             ASSERT_EQ(writeHotJournal(oldDb + "/job-north-01.db", oldDb + "/job-north-01.db-journal", notes,
                                       m_root.outside()),
                       "made\n");
         },
         [&] { moveBack("job-north-01.db", oldDb + "/job-north-01.db"); },
         {oldDb + "/job-north-01.db-journal"}},
        {"a job file a link leading outside the root", "South", "job-south-01.db", BlockT::BLOCK_LINK, false,
         [&] { moveOut("job-south-01.db", m_root.outside() + "/job-south-01.db"); },
         [&] { moveBack("job-south-01.db", m_root.outside() + "/job-south-01.db"); },
         {}},
        {"a journal that is a folder", "East", "job-east-01.db", BlockT::BLOCK_JOURNAL, false,
         [&] { fs::create_directory(dbHost("job-east-01.db-journal")); },
         [&] { fs::remove(dbHost("job-east-01.db-journal")); },
         {}},
        {"a journal that is a link leading outside the root to a journal naming a file of the user's", "West",
         "job-west-01.db", BlockT::BLOCK_JOURNAL, false,
         [&] {
             const std::string journal = m_root.outside() + "/west-journal";
             ASSERT_EQ(writeHotJournal(dbHost("job-west-01.db"), journal, thesis, m_root.outside()), "made\n");
             fs::create_symlink(journal, dbHost("job-west-01.db-journal"));
         },
         [&] { fs::remove(dbHost("job-west-01.db-journal")); },
         {m_root.outside() + "/west-journal"}},
        {"a super-journal here that is a link leading outside the root", "Pair", "job-pair-01.db",
         BlockT::BLOCK_NONE, true,
         [&] {
             ASSERT_EQ(writeHotJournal(dbHost("job-pair-01.db"), dbHost("job-pair-01.db-journal"),
                                       fs::canonical(dbHost("")).string() + "/" + superName, m_root.outside()),
                       "made\n");
             fs::create_symlink(thesis, dbHost(superName));
         },
         [&] { fs::remove(dbHost(superName)); },
         {dbHost("job-pair-01.db-journal")}},
    };
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.what);
        put(k.job, "A");
        FSStorageC::destroyInstance();
        k.layOut();
        if (HasFatalFailure())
            return;
        std::vector<std::string> before;
        for (const std::string& path : k.kept)
            before.push_back(fileBytes(path));
        std::string lower = k.job;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string mark = dbHost(".job-" + lower + "-01.db-check");

        for (int start = 0; start < 2; ++start)
        {
            ASSERT_FALSE(storage()->isOpenFailed());
            std::vector<ISDatabaseC::LeftOutT> named;
            for (ISDatabaseC::LeftOutT leftOut; db().takeUnnamedLeftOut(leftOut);)
                named.push_back(leftOut);
            ASSERT_EQ(named.size(), 1u);
            EXPECT_EQ(named[0].file, k.refused);
            EXPECT_EQ(named[0].keptAs, k.refused);
            EXPECT_EQ(named[0].block, k.block);
            EXPECT_EQ(named[0].undecided, k.undecided);
            if (std::string(k.refused) == ".jobs-commit")
                EXPECT_EQ(storage()->getConnection().mainFileName().find('/'), std::string::npos);
            else
                EXPECT_TRUE(db().isJobFileRejected(k.job, 1));
            FSStorageC::destroyInstance();
            EXPECT_FALSE(fs::exists(mark)) << "no mark for a file not attached";
            EXPECT_EQ(fileBytes(thesis), "the user's own\n");
            EXPECT_EQ(fileBytes(notes), "the user's notes\n");
            for (size_t i = 0; i < k.kept.size(); ++i)
                EXPECT_EQ(fileBytes(k.kept[i]), before[i]) << k.kept[i];
        }
        EXPECT_TRUE(fs::is_symlink(dbHost(k.refused)) || fs::exists(dbHost(std::string(k.refused) + "-journal")) ||
                    fs::is_symlink(dbHost(superName)))
            << "the entry in the way is kept";

        k.cure();
        ASSERT_FALSE(storage()->isOpenFailed());
        ISDatabaseC::LeftOutT leftOut;
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut)) << leftOut.file;
        EXPECT_NE(storage()->getConnection().mainFileName().find('/'), std::string::npos);
        EXPECT_EQ(storage()->countItems(k.job, 1, 0), 1);
        FSStorageC::destroyInstance();
        EXPECT_FALSE(fs::exists(mark));
        EXPECT_EQ(sqliteCli(dbHost("job-" + lower + "-01.db"), "PRAGMA integrity_check;"), "ok\n");
    }
}

namespace
{

// An unfinished commit across job files, as a kill leaves it: each journal
// holds its file's pages as they were (header, page records with their
// checksums, the super-journal's name record), the file holds the change
// (a row "HALF") when `changed`, and the super-journal lists every journal
// under the host folder's path. Arguments: the super-journal, then per file
// the job file, where its journal is written and whether it is changed.
std::string writeUnfinishedCommit(const std::string& super, const std::vector<std::string>& files,
                                  const std::string& folder)
{
    std::string arguments = super;
    for (const std::string& file : files)
        arguments += "|" + file;
    return runPython("import os, sqlite3, struct, sys\n"
                     "parts = sys.argv[1].split('|')\n"
                     "super, files = parts[0], [parts[i:i + 3] for i in range(1, len(parts), 3)]\n"
                     "magic = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])\n"
                     "nonce = 0x5a17c0de\n"
                     "name = super.encode()\n"
                     "tail = struct.pack('>I', 0) + name + struct.pack('>II', len(name), sum(name)) + magic\n"
                     "listed = b''\n"
                     "for db, journal, changed in files:\n"
                     "    before = open(db, 'rb').read()\n"
                     "    size = struct.unpack('>H', before[16:18])[0]\n"
                     "    pages = len(before) // size\n"
                     "    if changed == '1':\n"
                     "        c = sqlite3.connect(db, isolation_level=None)\n"
                     "        c.execute(\"INSERT INTO fs_main (fs_itemtype, fs_textid, fs_flag1, fs_object) \"\n"
                     "                  \"SELECT fs_itemtype, 'HALF', fs_flag1, fs_object FROM fs_main LIMIT 1\")\n"
                     "        c.close()\n"
                     "    records = b''\n"
                     "    for page in range(pages):\n"
                     "        data = before[page * size:(page + 1) * size]\n"
                     "        check = (nonce + sum(data[i] for i in range(size - 200, 0, -200))) & 0xffffffff\n"
                     "        records += struct.pack('>I', page + 1) + data + struct.pack('>I', check)\n"
                     "    head = magic + struct.pack('>IIIII', pages, nonce, pages, 512, size)\n"
                     "    open(journal, 'wb').write(head.ljust(512, b'\\0') + records + tail)\n"
                     "    listed += (os.path.dirname(super) + '/' + os.path.basename(db) + '-journal').encode() + "
                     "b'\\0'\n"
                     "open(super, 'wb').write(listed)\n"
                     "print('made')\n",
                     arguments, folder);
}

} // namespace

// A commit across two job files, one journal of which is a folder or a
// link (leading outside the root, or to a file of the user's inside it):
// SQLite's rollback of the other file reads every journal its super-journal
// lists, failing at a folder and following a link. So the whole commit
// waits: both files refused and named (the one with what stops it, the other
// as holding an unfinished change), kept byte for byte with their journals
// and the super-journal, no check mark written; the user's files stay. Once
// the entry in the way is gone (the journal the link led to back in its
// place), the next start decides the commit whole.
TEST_F(ISDatabaseTest, ACommitListingAJournalThatIsNotAFileIsKeptWholeAndDecidedOnceItIsGone)
{
    namespace fs = std::filesystem;
    const std::string thesis = m_root.outside() + "/thesis.odt";
    const std::string notes = m_root.host("Internal Memory/notes.txt");
    std::ofstream(thesis, std::ios::binary) << "the user's own\n";
    std::ofstream(notes, std::ios::binary) << "the user's notes\n";
    const std::string north = dbHost("job-north-01.db");
    const std::string south = dbHost("job-south-01.db");
    const std::string moved = m_root.outside() + "/north-journal";
    struct CaseT
    {
        const char* what;
        bool northChanged; // its change written before its journal was replaced
        std::function<void()> replace; // north's journal, written in place
        std::function<void()> cure;
    };
    const CaseT cases[] = {
        {"a folder", false,
         [&] {
             fs::remove(north + "-journal");
             fs::create_directory(north + "-journal");
         },
         [&] { fs::remove(north + "-journal"); }},
        {"a link leading outside the root to the journal", true,
         [&] {
             fs::rename(north + "-journal", moved);
             fs::create_symlink(moved, north + "-journal");
         },
         [&] {
             fs::remove(north + "-journal");
             fs::rename(moved, north + "-journal");
         }},
        {"a link to a file of the user's inside the root", false,
         [&] {
             fs::remove(north + "-journal");
             fs::create_symlink(notes, north + "-journal");
         },
         [&] { fs::remove(north + "-journal"); }},
    };
    const std::string super = fs::canonical(dbHost("")).string() + "/.jobs-commit-mj5E6F7A8B9C0";
    for (const CaseT& k : cases)
    {
        SCOPED_TRACE(k.what);
        put("North", "A");
        put("South", "A");
        FSStorageC::destroyInstance();
        ASSERT_EQ(writeUnfinishedCommit(super,
                                        {north, north + "-journal", k.northChanged ? "1" : "0", south,
                                         south + "-journal", "1"},
                                        m_root.outside()),
                  "made\n");
        k.replace();
        const std::vector<std::string> kept = {north, south, south + "-journal", super};
        std::vector<std::string> before;
        for (const std::string& path : kept)
            before.push_back(fileBytes(path));
        const std::string movedBefore = fs::exists(moved) ? fileBytes(moved) : "";

        for (int start = 0; start < 2; ++start)
        {
            ASSERT_FALSE(storage()->isOpenFailed());
            std::map<std::string, ISDatabaseC::LeftOutT> named;
            for (ISDatabaseC::LeftOutT leftOut; db().takeUnnamedLeftOut(leftOut);)
                named[leftOut.file] = leftOut;
            ASSERT_EQ(named.size(), 2u);
            ASSERT_EQ(named.count("job-north-01.db"), 1u);
            ASSERT_EQ(named.count("job-south-01.db"), 1u);
            EXPECT_EQ(named["job-north-01.db"].keptAs, "job-north-01.db");
            EXPECT_EQ(named["job-north-01.db"].block, ISDatabaseC::LeftOutT::BLOCK_JOURNAL);
            EXPECT_FALSE(named["job-north-01.db"].undecided);
            EXPECT_EQ(named["job-south-01.db"].keptAs, "job-south-01.db");
            EXPECT_EQ(named["job-south-01.db"].block, ISDatabaseC::LeftOutT::BLOCK_NONE);
            EXPECT_TRUE(named["job-south-01.db"].undecided);
            EXPECT_TRUE(db().isJobFileRejected("North", 1));
            EXPECT_TRUE(db().isJobFileRejected("South", 1));
            FSStorageC::destroyInstance();
            EXPECT_FALSE(fs::exists(dbHost(".job-north-01.db-check")));
            EXPECT_FALSE(fs::exists(dbHost(".job-south-01.db-check")));
            for (size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(fileBytes(kept[i]), before[i]) << kept[i];
            EXPECT_TRUE(fs::is_symlink(north + "-journal") || fs::is_directory(north + "-journal"));
            if (!movedBefore.empty())
                EXPECT_EQ(fileBytes(moved), movedBefore);
            EXPECT_EQ(fileBytes(thesis), "the user's own\n");
            EXPECT_EQ(fileBytes(notes), "the user's notes\n");
        }

        k.cure();
        ASSERT_FALSE(storage()->isOpenFailed());
        ISDatabaseC::LeftOutT leftOut;
        EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut)) << leftOut.file;
        // Not made: neither file keeps the change.
        EXPECT_EQ(storage()->countItems("North", 1, 0), 1);
        EXPECT_EQ(storage()->countItems("South", 1, 0), 1);
        FSStorageC::destroyInstance();
        for (const std::string& file : {north, south})
        {
            EXPECT_EQ(sqliteCli(file, "PRAGMA integrity_check;"), "ok\n");
            EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main;"), "A\n");
            EXPECT_FALSE(fs::exists(file + "-journal"));
        }
        EXPECT_FALSE(fs::exists(dbHost(".job-north-01.db-check")));
        EXPECT_FALSE(fs::exists(dbHost(".job-south-01.db-check")));
        EXPECT_FALSE(fs::exists(super));
        EXPECT_EQ(fileBytes(notes), "the user's notes\n");
        fs::remove(north);
        fs::remove(south);
    }
}

// A creation cut short: the journal rolls the job file back to no page at
// all. The start removes such a file (it holds nothing) and the check mark
// it wrote before the attach with it, so no mark names a file not there;
// the job's name is free for a new file.
TEST_F(ISDatabaseTest, AJobFileRolledBackToNothingGoesWithItsCheckMark)
{
    namespace fs = std::filesystem;
    put("Gone", "A");
    put("Fine", "A");
    FSStorageC::destroyInstance();
    const std::string file = dbHost("job-gone-01.db");
    ASSERT_EQ(runPython("import struct, sys\n"
                        "magic = bytes([0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7])\n"
                        "size = struct.unpack('>H', open(sys.argv[1], 'rb').read()[16:18])[0]\n"
                        "head = magic + struct.pack('>IIIII', 0, 0x5a17c0de, 0, 512, size)\n"
                        "open(sys.argv[1] + '-journal', 'wb').write(head.ljust(512, b'\\0'))\n"
                        "print('made')\n",
                        file, m_root.outside()),
              "made\n");

    ASSERT_FALSE(storage()->isOpenFailed());
    ISDatabaseC::LeftOutT leftOut;
    EXPECT_FALSE(db().takeUnnamedLeftOut(leftOut)) << leftOut.file;
    EXPECT_FALSE(db().isJobFileRejected("Gone", 1));
    EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
    FSStorageC::destroyInstance();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file + "-journal"));
    EXPECT_FALSE(fs::exists(dbHost(".job-gone-01.db-check")));

    put("Gone", "B");
    FSStorageC::destroyInstance();
    EXPECT_EQ(sqliteCli(file, "SELECT fs_textid FROM fs_main;"), "B\n");
}

// A journal SQLite does not play (its header zeroed: not hot) beside a job
// file it cannot read: the file is refused at its attach, both are kept as
// they are, and the check mark the start wrote before the attach goes, as
// the journal still beside the file marks it again at the next start: no
// mark names a file not taken, at either start.
TEST_F(ISDatabaseTest, AFileRefusedAtItsAttachWithItsJournalUnplayedKeepsNoCheckMark)
{
    namespace fs = std::filesystem;
    struct CaseT
    {
        const char* job;
        const char* damage; // Python over the file's bytes `b`
    };
    const CaseT cases[] = {
        {"Junk", "b = b'not a database of the instrument' * 40"},
        {"Torn", "b = b[:100] + b'\\xff' * 400 + b[500:]"},
    };
    for (const CaseT& c : cases)
        put(c.job, "A");
    put("Fine", "A");
    FSStorageC::destroyInstance();
    const auto bytesOf = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    std::map<std::string, std::pair<std::string, std::string>> kept; // file: its bytes, its journal's
    for (const CaseT& c : cases)
    {
        const std::string file = dbHost(ISDatabaseC::makeFileName(c.job, 1));
        ASSERT_EQ(runPython(std::string("import sys\n"
                                        "b = open(sys.argv[1], 'rb').read()\n") +
                                c.damage +
                                "\n"
                                "open(sys.argv[1], 'wb').write(b)\n"
                                "open(sys.argv[1] + '-journal', 'wb').write(bytes(1024))\n"
                                "print('made')\n",
                            file, m_root.outside()),
                  "made\n")
            << c.job;
        kept[file] = {bytesOf(file), bytesOf(file + "-journal")};
    }

    for (int start = 1; start <= 2; ++start)
    {
        ASSERT_FALSE(storage()->isOpenFailed());
        std::string alias;
        int id = 0;
        for (const CaseT& c : cases)
        {
            EXPECT_TRUE(db().isJobFileRejected(c.job, 1)) << c.job << " start " << start;
            EXPECT_FALSE(db().findJob(c.job, 1, alias, id)) << c.job << " start " << start;
        }
        EXPECT_EQ(storage()->countItems("Fine", 1, 0), 1);
        FSStorageC::destroyInstance();
        for (const auto& [file, bytes] : kept)
        {
            EXPECT_EQ(bytesOf(file), bytes.first) << file << " start " << start;
            EXPECT_EQ(bytesOf(file + "-journal"), bytes.second) << file << " start " << start;
            const fs::path path(file);
            EXPECT_FALSE(fs::exists(path.parent_path() / ("." + path.filename().string() + "-check")))
                << file << " start " << start;
        }
    }
}

// The job folder turned into a link while the engine runs (moved by hand
// and a link laid in its place): no job file is made, attached or deleted
// through it, as SQLite would do so where the link leads. The files behind
// it stay byte for byte; with the folder back, the same jobs are reached.
TEST_F(ISDatabaseTest, NoJobFileIsMadeAttachedOrDeletedThroughAJobFolderThatIsALink)
{
    namespace fs = std::filesystem;
    put("Kept", "A");
    put("Open", "B");
    std::string keptAlias;
    std::string openAlias;
    int id = 0;
    ASSERT_TRUE(db().findJob("Kept", 1, keptAlias, id));
    ASSERT_TRUE(db().findJob("Open", 1, openAlias, id));
    ASSERT_TRUE(db().detachJob(keptAlias));
    EXPECT_FALSE(db().isJobFolderLinked());

    const fs::path folder = m_root.host("Internal Memory/DB");
    const fs::path old = m_root.host("Internal Memory/Old jobs");
    fs::rename(folder, old);
    fs::create_directory_symlink(old, folder);
    std::ofstream(old / "plan.txt", std::ios::binary) << "the user's plan\n";
    const auto snapshot = [&old] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(old))
            files[entry.path().filename().string()] = fileBytes(entry.path().string());
        return files;
    };
    const auto before = snapshot();
    // A file made and removed again leaves only this behind.
    const fs::file_time_type changed = fs::last_write_time(old);

    EXPECT_TRUE(db().isJobFolderLinked());
    EXPECT_FALSE(db().createJobDatabase("New", 1));
    EXPECT_FALSE(db().createJobDatabase("Kept", 2));
    EXPECT_EQ(db().lookupJob("Kept", 1, keptAlias, id), ISDatabaseC::LOOKUP_NOT_ATTACHED);
    EXPECT_FALSE(db().deleteJobDatabase(keptAlias));
    EXPECT_FALSE(db().deleteJobDatabase(openAlias));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(fs::last_write_time(old), changed);

    fs::remove(folder);
    fs::rename(old, folder);
    EXPECT_FALSE(db().isJobFolderLinked());
    EXPECT_EQ(storage()->countItems("Kept", 1, 0), 1);
    EXPECT_EQ(storage()->countItems("Open", 1, 0), 1);
    EXPECT_TRUE(db().createJobDatabase("New", 1));
}

// A host name holding a backslash (the instrument's separator) is not
// listed: joined to its folder again it would name another entry, here a
// file of the user's behind a link in the job folder, which the start
// would delete as a stray check mark.
TEST_F(ISDatabaseTest, AHostNameHoldingABackslashIsNeverSplitIntoAnotherEntry)
{
    namespace fs = std::filesystem;
    put("Kept", "A");
    FSStorageC::destroyInstance();
    const std::string survey = m_root.host("Internal Memory/Survey");
    fs::create_directories(survey);
    std::ofstream(survey + "/plan-01.db-check", std::ios::binary) << "the user's plan\n";
    fs::create_directory_symlink(survey, dbHost(".job-s"));
    const std::string strange = dbHost(".job-s\\plan-01.db-check");
    std::ofstream(strange, std::ios::binary) << "a name from another system\n";
    // The same shape for a job file's name and a journal's.
    std::ofstream(survey + "/x-01.db-journal", std::ios::binary) << "the user's journal\n";
    fs::create_directory_symlink(survey, dbHost("job-s"));
    std::ofstream(dbHost("job-s\\x-01.db-journal"), std::ios::binary) << "another name\n";

    ASSERT_FALSE(storage()->isOpenFailed());
    EXPECT_FALSE(db().wasJobFileRejected());
    EXPECT_EQ(storage()->countItems("Kept", 1, 0), 1);
    FSStorageC::destroyInstance();
    EXPECT_EQ(fileBytes(survey + "/plan-01.db-check"), "the user's plan\n");
    EXPECT_EQ(fileBytes(survey + "/x-01.db-journal"), "the user's journal\n");
    EXPECT_EQ(fileBytes(strange), "a name from another system\n");
    EXPECT_EQ(fileBytes(dbHost("job-s\\x-01.db-journal")), "another name\n");

    plat::FindFileC find;
    plat::FindDataT data;
    std::vector<std::u16string> listed;
    for (plat::Rc rc = find.findFirst(u"\\Internal Memory\\DB\\*", data); rc == plat::Rc::Ok; rc = find.findNext(data))
        listed.push_back(data.name);
    for (const std::u16string& name : listed)
        EXPECT_EQ(name.find(u'\\'), std::u16string::npos) << plat::wideToAnsi(name);
    EXPECT_NE(std::find(listed.begin(), listed.end(), u".job-s"), listed.end());
}
