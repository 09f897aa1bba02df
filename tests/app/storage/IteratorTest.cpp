#include "StorageFixture.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSJobC.h"
#include "app/storage/FSJobIteratorC.h"
#include "app/storage/ISDatabaseC.h"

using namespace storagetest;

namespace
{

class IteratorTest : public StorageTest
{
protected:
    // Stores n records "P<i>" into the job in one transaction.
    std::vector<FSRecordRefT> fill(const std::string& job, int n, uint8_t type = 10, int contentType = 1)
    {
        std::vector<FSRecordRefT> refs;
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < n; ++i)
            refs.push_back(put(job, "P" + std::to_string(i), type, contentType, 4));
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
        return refs;
    }
    static std::vector<FSRecordRefT> walk(FSItemIteratorC& it, bool backwards)
    {
        std::vector<FSRecordRefT> seen;
        if (!it.start(backwards))
            return seen;
        const int count = it.getCount();
        for (int i = 0; i < count; ++i)
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            seen.push_back(ref);
            EXPECT_EQ(it.getPosition(), backwards ? count - i : i + 1);
            backwards ? it.previous() : it.next();
        }
        EXPECT_EQ(it.getPosition(), backwards ? count : 1); // wrapped round
        return seen;
    }
    static std::set<int> loaded(FSItemIteratorC& it)
    {
        std::set<int> at;
        const auto& cache = it.records().getCache();
        for (size_t i = 0; i < cache.size(); ++i)
        {
            if (cache[i].type != 0)
                at.insert(static_cast<int>(i));
        }
        return at;
    }
};

TEST_F(IteratorTest, PagesForwardAndBackwardAcrossJobsWithWrapAround)
{
    std::vector<FSRecordRefT> all;
    for (const auto& [job, n] : std::vector<std::pair<std::string, int>>{{"J1", 30}, {"J2", 40}, {"J3", 171}, {"J4", 260}})
    {
        const auto refs = fill(job, n);
        all.insert(all.end(), refs.begin(), refs.end());
    }
    put("Other", "X", 10, 2); // another content type is not listed

    FSItemIteratorC it;
    it.setContentType(1);
    EXPECT_EQ(it.getCount(), 501);
    EXPECT_EQ(walk(it, false), all);
    std::vector<FSRecordRefT> reversed(all.rbegin(), all.rend());
    EXPECT_EQ(walk(it, true), reversed);

    // Position 31 is the first record of the second job.
    ASSERT_TRUE(it.start(false));
    for (int i = 1; i < 31; ++i)
        it.next();
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    EXPECT_EQ(ref, all[30]);
    EXPECT_EQ(ref.jobId(), 2);

    // Without wrap-around the ends leave the iterator on no record.
    it.setWrapAround(false);
    ASSERT_TRUE(it.start(false));
    EXPECT_FALSE(it.previous());
    EXPECT_EQ(it.getPosition(), 0);
    it.getCurrentRef(ref);
    EXPECT_EQ(ref, FSRecordRefT::empty());
    ASSERT_TRUE(it.start(true));
    EXPECT_TRUE(it.isLast());
    EXPECT_FALSE(it.next());
    EXPECT_EQ(it.getPosition(), 0);
}

TEST_F(IteratorTest, LoadsFiftyReferencesWhereTheCursorGoes)
{
    fill("Big", 500);
    put("Small", "S", 18, 2);
    FSItemIteratorC it;
    it.setJobName("Big");
    ASSERT_TRUE(it.start(true));
    // The start reads the first page, the move to the end the last one.
    std::set<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.insert(i);
    for (int i = 450; i < 500; ++i)
        expected.insert(i);
    EXPECT_EQ(loaded(it), expected);
    for (int i = 500; i > 451; --i)
        it.previous();
    EXPECT_EQ(it.getPosition(), 451);
    EXPECT_EQ(loaded(it), expected);
    it.previous();
    for (int i = 400; i < 450; ++i)
        expected.insert(i);
    EXPECT_EQ(loaded(it), expected);

    // A small first job is read whole at the start.
    fill("Fix120", 120, 18, 2);
    FSItemIteratorC fix;
    fix.setJobName("Fix120");
    fix.addItemTypeGroup(2, false);
    ASSERT_TRUE(fix.start(false));
    EXPECT_EQ(loaded(fix).size(), 120u);
    for (int i = 1; i < 120; ++i)
        fix.next();
    EXPECT_TRUE(fix.next());
    EXPECT_EQ(fix.getPosition(), 1);
}

// Every reference, both ways, against a plain query on the job files: a
// job of thousands of records, a small one and another large one, with
// repeated text ids across item types, some flagged records, the filters
// and the four orders. Seeks land where a walk from the first entry would.
TEST_F(IteratorTest, PagesEveryFilterAndOrderLikeAPlainQuery)
{
    const std::vector<std::pair<std::string, int>> jobs{{"T1", 1800}, {"T2", 45}, {"T3", 2400}};
    const uint8_t types[] = {10, 2, 18, 7};
    std::vector<int> jobIds;
    for (const auto& [job, n] : jobs)
    {
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < n; ++i)
        {
            // A text id comes again every 700 records, with another type.
            const FSRecordRefT ref = put(job, "P" + std::to_string(i % 700), types[(i + i / 700) % 4], 1, 4);
            if (i == 0)
                jobIds.push_back(ref.jobId());
            if (i % 7 == 3)
                storage()->setFlags(ref, 1);
        }
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }
    ASSERT_EQ(jobIds.size(), 3u);
    ASSERT_LT(jobIds[0], jobIds[1]);
    ASSERT_LT(jobIds[1], jobIds[2]);

    struct FilterT
    {
        const char* name;
        std::vector<uint8_t> types;
        const char* pattern; // nullptr: none
        bool unflagged;
        const char* where; // the same as plain SQL
    } filters[] = {
        {"all", {}, nullptr, false, "1"},
        {"one type", {18}, nullptr, false, "fs_itemtype=18"},
        {"two types", {10, 2}, nullptr, false, "fs_itemtype IN (10,2)"},
        {"pattern", {}, "p1*", false, "fs_textid GLOB 'P1*'"},
        {"unflagged types", {7, 10}, nullptr, true, "fs_itemtype IN (7,10) AND fs_flag1=0"},
        {"type and pattern", {2}, "P6*", false, "fs_itemtype=2 AND fs_textid GLOB 'P6*'"},
    };
    struct OrderT
    {
        int key;
        bool ascending;
        const char* orderBy;
    } orders[] = {
        {FSItemIteratorC::SORT_RECORD_ID, true, "fs_recid ASC"},
        {FSItemIteratorC::SORT_RECORD_ID, false, "fs_recid DESC"},
        {FSItemIteratorC::SORT_TEXT_ID, true, "fs_textid ASC, fs_itemtype ASC, fs_recid ASC"},
        {FSItemIteratorC::SORT_TEXT_ID, false, "fs_textid DESC, fs_itemtype DESC, fs_recid DESC"},
    };
    for (const FilterT& f : filters)
    {
        for (const OrderT& o : orders)
        {
            const std::string label = std::string(f.name) + " / " + o.orderBy;
            std::vector<FSRecordRefT> expected;
            for (size_t j = 0; j < jobs.size(); ++j)
            {
                const std::string rows =
                    sqliteCli(dbHost(ISDatabaseC::makeFileName(jobs[j].first, 1)),
                              std::string("SELECT fs_recid||' '||fs_itemtype FROM fs_main WHERE ") + f.where +
                                  " ORDER BY " + o.orderBy + ";");
                std::istringstream in(rows);
                int64_t rowId = 0;
                int type = 0;
                while (in >> rowId >> type)
                    expected.push_back(FSRecordRefT::make(jobIds[j], rowId, static_cast<uint8_t>(type)));
            }
            ASSERT_GT(expected.size(), 100u) << label;

            FSItemIteratorC it;
            for (uint8_t t : f.types)
                it.addItemType(t);
            if (f.pattern != nullptr)
                it.setTextIdPattern(f.pattern, 0);
            it.setUnflaggedOnly(f.unflagged ? 1 : 0);
            it.setSortOrder(o.key, o.ascending);
            EXPECT_EQ(it.getCount(), static_cast<int>(expected.size())) << label;
            EXPECT_EQ(walk(it, false), expected) << label;
            const std::vector<FSRecordRefT> reversed(expected.rbegin(), expected.rend());
            EXPECT_EQ(walk(it, true), reversed) << label;

            // Seeks: keys of entries, keys between entries and past the last.
            ASSERT_TRUE(it.start(false));
            auto& records = it.records();
            const auto firstNotBelow = [&expected](int32_t key) {
                for (size_t i = 0; i < expected.size(); ++i)
                {
                    if (expected[i].key >= key)
                        return static_cast<int>(i);
                }
                return -1;
            };
            for (size_t at : {size_t{0}, expected.size() / 3, expected.size() / 2 + 7, expected.size() - 1})
            {
                for (int32_t delta : {0, 1, -1})
                {
                    const int32_t key = expected[at].key + delta;
                    FSRecordRefT ref;
                    const auto exact = std::find_if(expected.begin(), expected.end(),
                                                    [key](const FSRecordRefT& e) { return e.key == key; });
                    ASSERT_EQ(records.seek(key, true, false), exact != expected.end()) << label << " " << key;
                    // The place too: a seek counts from the nearer end of the job.
                    if (exact != expected.end())
                    {
                        records.getCurrent(ref);
                        EXPECT_EQ(ref, *exact) << label;
                        EXPECT_EQ(records.getCursor(), exact - expected.begin()) << label << " " << key;
                    }
                    const int found = firstNotBelow(key);
                    ASSERT_EQ(records.seek(key, false, false), found >= 0) << label << " " << key;
                    if (found >= 0)
                    {
                        EXPECT_TRUE(records.getCurrent(ref)) << label;
                        EXPECT_EQ(ref, expected[static_cast<size_t>(found)]) << label << " " << key;
                        EXPECT_EQ(records.getCursor(), found) << label << " " << key;
                        // Stepping on from there reads the next entries.
                        if (static_cast<size_t>(found) + 1 < expected.size())
                        {
                            ASSERT_TRUE(records.next(ref)) << label;
                            EXPECT_EQ(ref, expected[static_cast<size_t>(found) + 1]) << label;
                        }
                    }
                    ASSERT_TRUE(records.seek(key, false, true)) << label << " " << key;
                    size_t below = found > 0 ? static_cast<size_t>(found - 1) : 0;
                    if (found < 0)
                        below = expected.size() - 1;
                    EXPECT_TRUE(records.getCurrent(ref)) << label;
                    EXPECT_EQ(ref, expected[below]) << label << " " << key;
                    EXPECT_EQ(records.getCursor(), static_cast<int>(below)) << label << " " << key;
                    if (below > 0)
                    {
                        ASSERT_TRUE(records.previous(ref)) << label;
                        EXPECT_EQ(ref, expected[below - 1]) << label;
                    }
                }
            }
        }
    }
    EXPECT_EQ(sqliteCli(dbHost("job-t3-01.db"), "PRAGMA integrity_check;"), "ok\n");
}

// A job file written elsewhere may hold records without a text id: in text
// order they come first (last when descending) and paging goes on past them
// both ways.
TEST_F(IteratorTest, RecordsWithoutTextIdKeepTheirPlaceInTextOrder)
{
    storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < 260; ++i)
        put("Nulls", "P" + std::to_string(i % 90), i % 3 == 0 ? 10 : 2, 1, 4);
    storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
    const std::string file = dbHost("job-nulls-01.db");
    ASSERT_EQ(sqliteCli(file, "UPDATE fs_main SET fs_textid=NULL WHERE fs_recid % 4 = 1;"), "");
    const int jobId = 1;
    for (const bool ascending : {true, false})
    {
        for (const bool oneType : {false, true})
        {
            const char* dir = ascending ? "ASC" : "DESC";
            const std::string where = oneType ? " WHERE fs_itemtype=2" : "";
            const std::string order =
                std::string(" ORDER BY fs_textid ") + dir + ", fs_itemtype " + dir + ", fs_recid " + dir + ";";
            const std::string rows = sqliteCli(file, "SELECT fs_recid||' '||fs_itemtype FROM fs_main" + where + order);
            std::vector<FSRecordRefT> expected;
            std::istringstream in(rows);
            int64_t rowId = 0;
            int type = 0;
            while (in >> rowId >> type)
                expected.push_back(FSRecordRefT::make(jobId, rowId, static_cast<uint8_t>(type)));
            ASSERT_GT(expected.size(), 150u);
            FSItemIteratorC it;
            if (oneType)
                it.addItemType(2);
            it.setSortOrder(FSItemIteratorC::SORT_TEXT_ID, ascending);
            EXPECT_EQ(walk(it, false), expected) << dir << " " << oneType;
            EXPECT_EQ(walk(it, true), std::vector<FSRecordRefT>(expected.rbegin(), expected.rend()))
                << dir << " " << oneType;
        }
    }
}

TEST_F(IteratorTest, SeekFindsKeysAcrossPages)
{
    const auto a = fill("A", 120);
    const auto b = fill("B", 80);
    FSItemIteratorC it;
    ASSERT_TRUE(it.start(false));
    auto& records = it.records();
    FSRecordRefT ref;
    ASSERT_TRUE(records.seek(b[60].key, true, false));
    records.getCurrent(ref);
    EXPECT_EQ(ref, b[60]);
    ASSERT_TRUE(records.seek(a[119].key + 1, false, false)); // past job A: the first of B
    records.getCurrent(ref);
    EXPECT_EQ(ref, b[0]);
    ASSERT_TRUE(records.seek(b[0].key, false, true)); // below: the entry before
    records.getCurrent(ref);
    EXPECT_EQ(ref, a[119]);
    EXPECT_FALSE(records.seek(FSRecordRefT::keyOfJob(9), true, false));
    ASSERT_TRUE(records.seek(FSRecordRefT::keyOfJob(9), false, true)); // none above: the last
    records.getCurrent(ref);
    EXPECT_EQ(ref, b[79]);
}

TEST_F(IteratorTest, RowsInsertedDuringIterationDoNotDisturbIt)
{
    const auto a = fill("A", 130);
    const auto b = fill("B", 130);
    std::vector<FSRecordRefT> all(a);
    all.insert(all.end(), b.begin(), b.end());
    FSItemIteratorC it;
    it.setWrapAround(false);
    ASSERT_TRUE(it.start(false));
    std::vector<FSRecordRefT> seen;
    for (int i = 0; i < 260; ++i)
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        seen.push_back(ref);
        if (i == 40 || i == 170)
        {
            fill("A", 30);
            fill("B", 30);
        }
        it.next();
    }
    EXPECT_EQ(seen, all);
    EXPECT_EQ(it.getPosition(), 0);
    EXPECT_EQ(it.count(), 380);
}

TEST_F(IteratorTest, TextIdPatternsAreMatchedAsDataOnly)
{
    const char* ids[] = {"A1", "A10", "a1b", "BA1", "A", "A12", "O'BRIEN", "X[1]", "X1", "Q?", "QQ", "50%", "5_0",
                         "' OR 1=1 --", "*"};
    for (const char* id : ids)
        put("Pat", id);
    struct CaseT
    {
        const char* filter;
        int mode; // -1: setTextIdFilter
        std::set<std::string> expected;
    } cases[] = {
        {"A1*", -1, {"A1", "A10", "A1B", "A12"}},
        {"a1", -1, {"A1"}},
        {"A*", 1, {"A1"}},
        {"O'BRIEN", -1, {"O'BRIEN"}},
        {"O'*", 0, {"O'BRIEN"}},
        {"X[1]*", 0, {"X[1]"}},
        {"X[1]", -1, {"X[1]"}},
        {"Q?", -1, {"Q?"}},
        {"Q?*", 0, {"Q?"}},
        {"5%*", 0, {}},
        {"5_*", 0, {"5_0"}},
        {"' OR 1=1 --", -1, {"' OR 1=1 --"}},
        {"' OR 1=1 --*", 0, {"' OR 1=1 --"}},
        {"'; DROP TABLE fs_main; --*", 0, {}},
        {"*", -1, {}}, // no filter at all: every record (checked by count below)
    };
    for (const CaseT& k : cases)
    {
        FSItemIteratorC it;
        if (k.mode < 0)
            it.setTextIdFilter(k.filter);
        else
            it.setTextIdPattern(k.filter, k.mode);
        std::set<std::string> found;
        if (it.start(false))
        {
            for (int i = 0; i < it.getCount(); ++i, it.next())
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                std::string textId;
                ASSERT_TRUE(storage()->getTextId(ref, textId));
                found.insert(textId);
            }
        }
        if (std::string(k.filter) == "*")
            EXPECT_EQ(found.size(), std::size(ids)) << k.filter;
        else
            EXPECT_EQ(found, k.expected) << k.filter << " mode " << k.mode;
    }
    EXPECT_EQ(storage()->countItems("Pat", 1, 0), static_cast<int>(std::size(ids)));
    EXPECT_EQ(sqliteCli(dbHost("job-pat-01.db"), "PRAGMA integrity_check;"), "ok\n");

    EXPECT_EQ(compareTextIdPattern("a1", "A1", 2), 0);
    EXPECT_EQ(compareTextIdPattern("A*", "AB", 2), 0);
    EXPECT_EQ(compareTextIdPattern("A1", "A12", 2), -'2');
    EXPECT_EQ(compareTextIdPattern("A12", "A1", 3), -'2');
    EXPECT_EQ(compareTextIdPattern("AC", "AB", 2), 'B' - 'C');
    EXPECT_EQ(compareTextIdPattern("A**", "A", 3), 0);
}

TEST_F(IteratorTest, SortsByTextIdAndKeepsTheTypeList)
{
    put("S", "C");
    put("S", "A");
    put("S", "B");
    FSItemIteratorC it;
    it.setSortOrder(FSItemIteratorC::SORT_TEXT_ID, false);
    ASSERT_TRUE(it.start(false));
    std::string order;
    for (int i = 0; i < 3; ++i, it.next())
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        std::string t;
        storage()->getTextId(ref, t);
        order += t;
    }
    EXPECT_EQ(order, "CBA");

    FSItemIteratorC types;
    types.addItemType(10);
    types.addItemType(10);
    for (int t = 1; t <= 120; ++t)
        types.addItemType(static_cast<uint8_t>(t));
    EXPECT_TRUE(types.hasItemTypes());
    EXPECT_EQ(types.getCount(), 3);
    types.clearItemTypes();
    types.addItemType(2);
    EXPECT_EQ(types.getCount(), 0);
    EXPECT_FALSE(types.start(false));
    EXPECT_EQ(types.getPosition(), 0);
}

TEST_F(IteratorTest, ExactIdListLoadsItsRowsAsStoredAndFollowsTheirChanges)
{
    fill("Exact", 30);
    BlobItemC first(10, "Exact", 1);
    first.textId = "P7";
    first.payload = {1, 2, 3};
    ASSERT_TRUE(first.store());
    BlobItemC second(11, "Exact", 1);
    second.textId = "p7";
    second.payload = {9, 9};
    ASSERT_TRUE(second.store());
    ASSERT_TRUE(storage()->setFlags(second.getRecordRef(), 1));
    put("Other", "P7");

    struct RowT
    {
        bool found = false;
        uint8_t type = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
        bool operator==(const RowT& o) const
        {
            return found == o.found && type == o.type && flags == o.flags && blob == o.blob;
        }
    };
    const auto load = [this](const FSRecordRefT& ref) {
        RowT row;
        row.found = storage()->loadRow(ref, row.type, row.flags, row.blob);
        return row;
    };
    // Each order of the list (the text order reads another column before
    // the flag and the blob): the rows of the id in that job, loaded right
    // after the start, then each on its own after a reopen.
    const int orders[][2] = {{FSItemIteratorC::SORT_RECORD_ID, 1},
                             {FSItemIteratorC::SORT_RECORD_ID, 0},
                             {FSItemIteratorC::SORT_TEXT_ID, 1},
                             {FSItemIteratorC::SORT_TEXT_ID, 0}};
    const auto startExact = [](FSItemIteratorC& it, const int order[2]) {
        it.setJobName("Exact");
        it.setContentType(1);
        it.setTextIdExact("P7");
        it.setSortOrder(order[0], order[1] != 0);
        return it.start(false);
    };
    for (const auto& order : orders)
    {
        std::vector<FSRecordRefT> refs;
        std::vector<RowT> rows;
        {
            FSItemIteratorC it;
            ASSERT_TRUE(startExact(it, order));
            ASSERT_EQ(it.getCount(), 3) << order[0] << order[1];
            for (int i = 0; i < 3; ++i, it.next())
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                refs.push_back(ref);
                rows.push_back(load(ref));
            }
        }
        reopen();
        for (size_t i = 0; i < refs.size(); ++i)
        {
            EXPECT_TRUE(rows[i].found);
            EXPECT_TRUE(rows[i] == load(refs[i])) << order[0] << order[1] << " row " << refs[i].rowId();
        }
    }

    // Changes after the start are what later loads read: an update, a flag,
    // a change rolled back, a deletion.
    const FSRecordRefT ref = first.getRecordRef();
    const RowT stored = load(ref);
    {
        FSItemIteratorC it;
        ASSERT_TRUE(startExact(it, orders[0]));
        first.payload = {4, 5, 6, 7};
        ASSERT_TRUE(first.update());
        const RowT updated = load(ref);
        EXPECT_FALSE(updated == stored);
        EXPECT_EQ(updated.blob.size(), stored.blob.size() + 1);
    }
    {
        FSItemIteratorC it;
        ASSERT_TRUE(startExact(it, orders[0]));
        ASSERT_TRUE(storage()->setFlags(ref, 1));
        EXPECT_EQ(load(ref).flags, 1);
        ASSERT_TRUE(storage()->setFlags(ref, 0));
    }
    const RowT beforeRollback = load(ref);
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    first.payload = {8};
    ASSERT_TRUE(first.update());
    {
        FSItemIteratorC it;
        ASSERT_TRUE(startExact(it, orders[0]));
        EXPECT_EQ(load(ref).blob.size() + 3, beforeRollback.blob.size());
    }
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_TRUE(load(ref) == beforeRollback);
    {
        FSItemIteratorC it;
        ASSERT_TRUE(startExact(it, orders[0]));
        ASSERT_TRUE(storage()->deleteRow(ref, 10));
        EXPECT_FALSE(load(ref).found);
        EXPECT_EQ(sqliteCli(dbHost("job-exact-01.db"), "SELECT count(*) FROM fs_main WHERE fs_textid='P7';"), "2\n");
    }
}

// A job's own record found by name loads as stored: for more jobs than stay
// attached (each found through its attach, twice round), for a job of fixed
// points, and after a change made between the find and the load.
TEST_F(IteratorTest, JobRecordFoundByNameLoadsAsStoredPastTheAttachLimitAndAfterAChange)
{
    const int jobs = ISDatabaseC::MAX_ATTACHED + 5;
    const auto name = [](int j) { return "J" + std::to_string(j); };
    for (int j = 0; j < jobs; ++j)
    {
        FSJobC job;
        job.setName(name(j).c_str());
        job.setCreator(("C" + std::to_string(j)).c_str());
        job.setCreationTime(TimeStampT::fromDate(2001 + j, 1 + j % 12, 1, 8, 0, 0));
        if (j == 3)
            ASSERT_TRUE(job.setContentType(FS_CONTENT_FIXPOINT));
        ASSERT_TRUE(job.store());
        put(name(j), "P1", j == 3 ? 18 : 10, job.getContentType());
    }
    reopen();
    for (int round = 0; round < 2; ++round)
    {
        for (int j = 0; j < jobs; ++j)
        {
            FSRecordRefT ref;
            ASSERT_TRUE(findJobRecord(name(j).c_str(), ref)) << j;
            FSJobC job;
            ASSERT_TRUE(job.load(ref)) << j;
            EXPECT_EQ(std::string(job.getName()), name(j));
            EXPECT_EQ(std::string(job.getCreator()), "C" + std::to_string(j));
            EXPECT_EQ(job.getCreationTime().getSeconds(),
                      TimeStampT::fromDate(2001 + j, 1 + j % 12, 1, 8, 0, 0).getSeconds());
            EXPECT_EQ(job.getContentType(), j == 3 ? FS_CONTENT_FIXPOINT : FS_CONTENT_MEASUREMENT);
        }
        EXPECT_LE(storage()->getDatabase().getAttachedCount(), ISDatabaseC::MAX_ATTACHED);
    }
    FSRecordRefT none;
    EXPECT_FALSE(findJobRecord("Nobody", none));
    EXPECT_FALSE(none.isValid());

    FSRecordRefT ref;
    ASSERT_TRUE(findJobRecord("J1", ref));
    FSJobC job;
    ASSERT_TRUE(job.load(ref));
    ASSERT_TRUE(findJobRecord("J1", ref));
    job.setCreator("Changed");
    ASSERT_TRUE(job.updateStored("J1", FS_CONTENT_MEASUREMENT));
    FSJobC again;
    ASSERT_TRUE(again.load(ref));
    EXPECT_EQ(std::string(again.getCreator()), "Changed");
}

TEST_F(IteratorTest, WalkThatLoadsEveryRecordSeesItsRowsAsStoredAndChangesMadeOnTheWay)
{
    // A list of one item type with rows of another type between its rows,
    // and a second job whose rows have the same row ids: a load of a row
    // the list does not hold, or of the other job, is that row's own.
    const auto payloadOf = [](const std::string& job, int i) {
        return std::vector<uint8_t>(static_cast<size_t>(1 + i % 7), static_cast<uint8_t>(i + job[0]));
    };
    const auto store = [&](const std::string& job, int n) {
        std::vector<FSRecordRefT> refs;
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < n; ++i)
        {
            BlobItemC item(i % 2 == 0 ? 10 : 11, job, 1);
            item.textId = "P" + std::to_string(i);
            item.payload = payloadOf(job, i);
            EXPECT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
        }
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
        return refs;
    };

    struct RowT
    {
        bool found = false;
        uint8_t type = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
    };
    const auto load = [this](const FSRecordRefT& ref) {
        RowT row;
        row.found = storage()->loadRow(ref, row.type, row.flags, row.blob);
        return row;
    };
    const auto payloadLoaded = [&](const FSRecordRefT& ref) {
        BlobItemC item(ref.type, "", 1);
        return item.load(ref) ? item.payload : std::vector<uint8_t>{};
    };

    // What happens to a listed row ahead of the walk (index into walkRefs,
    // even) when the walk stands on the row before it, and what its load
    // then answers. The rows are in the second and third page of the list,
    // at a page's start, inside it and at its end; in a longer walk (1,600
    // listed) in the pages grown large (400 to 799, 800 to 1,599), read
    // long before the walk reaches the row.
    enum ChangeT
    {
        NONE,
        UPDATE,
        FLAG,
        DELETE,
        ROLLED_BACK,
        OTHER_ROW_UPDATED
    };
    struct CaseT
    {
        ChangeT change;
        int row;
        int stored = 400; // 200 listed: four pages
    };
    const CaseT cases[] = {{NONE, 0},           {UPDATE, 100},      {UPDATE, 130},       {UPDATE, 198},
                           {UPDATE, 200},       {FLAG, 150},        {DELETE, 120},       {DELETE, 298},
                           {ROLLED_BACK, 160},  {OTHER_ROW_UPDATED, 144},
                           {UPDATE, 1000, 3200}, {DELETE, 1598, 3200}, {UPDATE, 1600, 3200}, {FLAG, 2400, 3200},
                           {OTHER_ROW_UPDATED, 2804, 3200}};
    for (const CaseT& c : cases)
    {
        const int n = c.stored;
        SCOPED_TRACE("change " + std::to_string(c.change) + " of row " + std::to_string(c.row) + " of " +
                     std::to_string(n));
        // Jobs of their own for each case: a deletion stays.
        const std::string walkJob = "Walk" + std::to_string(&c - cases);
        const std::vector<FSRecordRefT> walkRefs = store(walkJob, n);
        const std::vector<FSRecordRefT> twinRefs = store("Twin" + std::to_string(&c - cases), n);
        ASSERT_EQ(walkRefs[5].rowId(), twinRefs[5].rowId());
        ASSERT_NE(walkRefs[5].jobId(), twinRefs[5].jobId());
        FSItemIteratorC it;
        it.setJobName(walkJob.c_str());
        it.setContentType(1);
        it.addItemType(10);
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        it.setWrapAround(false);
        ASSERT_TRUE(it.start(false));
        ASSERT_EQ(it.getCount(), n / 2);
        const std::vector<uint8_t> changed{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        for (int i = 0; i < n; i += 2)
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            ASSERT_EQ(ref.key, walkRefs[static_cast<size_t>(i)].key) << i;
            const bool target = i == c.row;
            const std::vector<uint8_t> expected = target && c.change == UPDATE ? changed : payloadOf(walkJob, i);
            const RowT row = load(ref);
            if (target && c.change == DELETE)
                EXPECT_FALSE(row.found) << i;
            else
            {
                ASSERT_TRUE(row.found) << i;
                EXPECT_EQ(row.type, 10) << i;
                EXPECT_EQ(row.flags, target && c.change == FLAG ? 1 : 0) << i;
                EXPECT_EQ(payloadLoaded(ref), expected) << i;
            }
            // Rows the list does not hold, loaded on the way: their own.
            if (i % 10 == 4)
            {
                const FSRecordRefT between = walkRefs[static_cast<size_t>(i + 1)];
                EXPECT_EQ(payloadLoaded(between),
                          target && c.change == OTHER_ROW_UPDATED ? changed : payloadOf(walkJob, i + 1))
                    << i;
                EXPECT_EQ(payloadLoaded(twinRefs[static_cast<size_t>(i)]), payloadOf("Twin", i)) << i;
                // The listed row again, as the walk's records are read twice.
                if (!(target && c.change == DELETE))
                    EXPECT_EQ(payloadLoaded(ref), expected) << i;
            }
            if (i + 2 >= n)
                break;
            ASSERT_TRUE(it.next()) << i;
            if (c.change == NONE || i + 2 != c.row)
                continue;
            // The walk has loaded the row before the target and stands on
            // the target (its page read): the change comes now.
            const FSRecordRefT at = walkRefs[static_cast<size_t>(c.row)];
            BlobItemC item(10, walkJob, 1);
            ASSERT_TRUE(item.load(at));
            item.textId = "P" + std::to_string(c.row);
            item.payload = changed;
            switch (c.change)
            {
            case UPDATE:
                ASSERT_TRUE(item.update());
                break;
            case FLAG:
                ASSERT_TRUE(storage()->setFlags(at, 1));
                break;
            case DELETE:
                ASSERT_TRUE(storage()->deleteRow(at, 10));
                break;
            case ROLLED_BACK:
                ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
                ASSERT_TRUE(item.update());
                ASSERT_EQ(payloadLoaded(at), changed);
                ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
                break;
            case OTHER_ROW_UPDATED:
            {
                BlobItemC other(11, walkJob, 1);
                ASSERT_TRUE(other.load(walkRefs[static_cast<size_t>(c.row + 1)]));
                other.textId = "Q";
                other.payload = changed;
                ASSERT_TRUE(other.update());
                break;
            }
            default:
                break;
            }
        }
    }
}

// A walk that loads every record it steps on (a job export) reads the rows
// with its pages alone: past its first rows no load runs a statement of its
// own (neither the one-row read nor the read-ahead). The record before each
// page counts as loaded lately though its load came from the page before.
TEST_F(IteratorTest, WalkThatLoadsEveryRecordReadsItsRowsWithItsPagesAlone)
{
    constexpr int N = 1000;
    const auto payloadOf = [](int i) { return std::vector<uint8_t>(static_cast<size_t>(3 + i % 5), static_cast<uint8_t>(i)); };
    std::vector<FSRecordRefT> refs;
    storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
    for (int i = 0; i < N; ++i)
    {
        BlobItemC item(10, "Pages", 1);
        item.payload = payloadOf(i);
        ASSERT_TRUE(item.store());
        refs.push_back(item.getRecordRef());
    }
    storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
    std::string alias;
    ASSERT_TRUE(db().getSchemaOfJob(refs[0].jobId(), alias));
    const std::string oneRow = "SELECT fs_itemtype, fs_object, fs_flag1 FROM " + alias + ".fs_main WHERE fs_recid=?;";
    const std::string readAhead = "SELECT fs_recid, fs_itemtype, fs_object, fs_flag1 FROM " + alias +
                                  ".fs_main WHERE fs_recid>=? ORDER BY fs_recid LIMIT ?;";
    ISConnectionC& connection = storage()->getConnection();

    FSItemIteratorC it;
    it.setJobName("Pages");
    it.setContentType(1);
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    it.setWrapAround(false);
    ASSERT_TRUE(it.start(false));
    ASSERT_EQ(it.getCount(), N);
    for (int i = 0; i < N; ++i)
    {
        // The start's rows and the first page are read before the walk is
        // known; from the page of 100 to 199 on (read at 100), the pages'
        // rows, each page read because the last row of the one before was
        // loaded, serve every load.
        if (i == 100)
        {
            connection.dropKept();
            ASSERT_FALSE(connection.isKept(oneRow));
        }
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        ASSERT_EQ(ref.key, refs[static_cast<size_t>(i)].key) << i;
        BlobItemC item(10, "Pages", 1);
        ASSERT_TRUE(item.load(ref)) << i;
        EXPECT_EQ(item.payload, payloadOf(i)) << i;
        if (i + 1 < N)
            ASSERT_TRUE(it.next()) << i;
    }
    EXPECT_FALSE(connection.isKept(oneRow));
    EXPECT_FALSE(connection.isKept(readAhead));
    // The check itself: a load of a row the pages do not hold runs its own.
    BlobItemC first(10, "Pages", 1);
    ASSERT_TRUE(first.load(refs[0]));
    EXPECT_TRUE(connection.isKept(oneRow));
}

// A record read in place from a walk's page rows may walk another job
// while it reads (loading each of its records): the bytes it has not read
// yet stay its own (that walk's pages collect nothing meanwhile, their
// loads go their own way), and the other job's records are their own.
TEST_F(IteratorTest, RecordReadFromAPageThatWalksAnotherJobMeanwhileReadsItsOwnBytes)
{
    const auto ownPayload = [](int i) {
        std::vector<uint8_t> bytes(40);
        for (size_t k = 0; k < bytes.size(); ++k)
            bytes[k] = static_cast<uint8_t>(i * 3 + static_cast<int>(k));
        return bytes;
    };
    // Larger rows than the walk's own: the other walk's pages would need
    // more room than the page being read holds.
    const auto otherPayload = [](int i) { return std::vector<uint8_t>(390, static_cast<uint8_t>(255 - i)); };
    const auto store = [this](const std::string& job, int n, const std::function<std::vector<uint8_t>(int)>& payload) {
        std::vector<FSRecordRefT> refs;
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < n; ++i)
        {
            BlobItemC item(10, job, 1);
            item.payload = payload(i);
            EXPECT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
        }
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
        return refs;
    };
    const std::vector<FSRecordRefT> own = store("Own", 300, ownPayload);
    const std::vector<FSRecordRefT> other = store("Other", 400, otherPayload);

    class WalkingItemC : public BlobItemC
    {
    public:
        using BlobItemC::BlobItemC;
        bool read(FSIStrStreamC& in) override
        {
            if (!FSItemC::read(in))
                return false;
            uint8_t firstByte = 0;
            in.get(firstByte);
            if (walkOther)
                walk();
            payload.assign(1, firstByte);
            std::vector<uint8_t> rest(in.remaining());
            in.read(rest.data(), rest.size());
            payload.insert(payload.end(), rest.begin(), rest.end());
            return in.isGood();
        }
        void walk()
        {
            FSItemIteratorC it;
            it.setJobName("Other");
            it.setContentType(1);
            it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
            it.setWrapAround(false);
            if (!it.start(false))
                return;
            do
            {
                FSRecordRefT ref;
                it.getCurrentRef(ref);
                BlobItemC item(10, "Other", 1);
                if (item.load(ref))
                    otherPayloads.push_back(item.payload);
            } while (it.next());
        }
        bool walkOther = false;
        std::vector<std::vector<uint8_t>> otherPayloads;
    };

    FSItemIteratorC it;
    it.setJobName("Own");
    it.setContentType(1);
    it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
    it.setWrapAround(false);
    ASSERT_TRUE(it.start(false));
    for (int i = 0; i < 300; ++i)
    {
        SCOPED_TRACE(i);
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        ASSERT_EQ(ref.key, own[static_cast<size_t>(i)].key);
        WalkingItemC item(10, "Own", 1);
        // In the pages of 100 to 199 and 200 to 299: read in place.
        item.walkOther = i == 120 || i == 199 || i == 250;
        ASSERT_TRUE(item.load(ref));
        EXPECT_EQ(item.payload, ownPayload(i));
        if (item.walkOther)
        {
            ASSERT_EQ(item.otherPayloads.size(), other.size());
            for (size_t k = 0; k < other.size(); ++k)
                EXPECT_EQ(item.otherPayloads[k], otherPayload(static_cast<int>(k))) << k;
        }
        if (i + 1 < 300)
            ASSERT_TRUE(it.next());
    }
}

// A walk that loads every record it steps on (a job export) asks each
// record for the nearest row of a type before it (a station): the answer is
// the job's own whatever the list filters (a text id, a flag, the item
// types), across its pages, and after a change made on the way (the answer
// deleted, or rolled back; the row before the walk's made one of the type).
TEST_F(IteratorTest, NearestRowOfATypeBeforeEachRecordOfAWalkIsTheJobsOwn)
{
    constexpr int ROWS = 700; // pages of 50 to 400 after the first rows
    constexpr uint8_t STATION = 11;
    // Stations every fifth row; every other one with text "B" and flagged.
    const auto isStation = [](int i) { return i % 5 == 2; };
    const auto isB = [](int i) { return i % 10 == 7; };
    enum FilterT
    {
        NONE,
        TYPES,
        TEXT_A,
        UNFLAGGED
    };
    enum ChangeT
    {
        UNCHANGED,
        ANSWER_DELETED,
        STATION_MADE,
        ROLLED_BACK
    };
    struct CaseT
    {
        FilterT filter;
        ChangeT change;
        int at; // the walk stands on this row when the change comes
    };
    const CaseT cases[] = {{NONE, UNCHANGED, 0},        {TYPES, UNCHANGED, 0},       {TEXT_A, UNCHANGED, 0},
                           {UNFLAGGED, UNCHANGED, 0},   {NONE, ANSWER_DELETED, 420}, {NONE, ANSWER_DELETED, 159},
                           {NONE, ROLLED_BACK, 420},    {NONE, STATION_MADE, 420}, {TYPES, STATION_MADE, 611}};
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE("filter " + std::to_string(c.filter) + " change " + std::to_string(c.change) + " at " +
                     std::to_string(c.at));
        const std::string job = "Near" + std::to_string(&c - cases);
        std::vector<FSRecordRefT> refs;
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < ROWS; ++i)
        {
            BlobItemC item(isStation(i) ? STATION : 10, job, 1);
            item.textId = (isB(i) ? "B" : "A") + std::to_string(i);
            item.payload.assign(3, static_cast<uint8_t>(i));
            ASSERT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
            if (isB(i))
                ASSERT_TRUE(storage()->setFlags(item.getRecordRef(), 1));
        }
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
        // The stations of the job as they stand (row ids), kept along with
        // the changes.
        std::vector<int64_t> stations;
        for (int i = 0; i < ROWS; ++i)
            if (isStation(i))
                stations.push_back(refs[static_cast<size_t>(i)].rowId());
        const auto expected = [&](int64_t rowId) {
            int64_t best = -1;
            for (int64_t s : stations)
                if (s < rowId && s > best)
                    best = s;
            return best;
        };

        FSItemIteratorC it;
        it.setJobName(job.c_str());
        it.setContentType(1);
        it.setSortOrder(FSItemIteratorC::SORT_RECORD_ID, true);
        it.setWrapAround(false);
        if (c.filter == TYPES)
        {
            it.addItemType(10);
            it.addItemType(STATION);
        }
        if (c.filter == TEXT_A)
            it.setTextIdFilter("A*");
        if (c.filter == UNFLAGGED)
            it.setUnflaggedOnly(1);
        ASSERT_TRUE(it.start(false));
        const int count = it.getCount();
        ASSERT_GT(count, 300);
        for (int n = 0; n < count; ++n)
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            uint8_t type = 0;
            uint16_t flags = 0;
            std::vector<uint8_t> blob;
            ASSERT_TRUE(storage()->loadRow(ref, type, flags, blob)) << n;
            const int i = static_cast<int>(std::find(refs.begin(), refs.end(), ref) - refs.begin());
            if (c.change != UNCHANGED && i == c.at)
            {
                const int64_t answer = expected(ref.rowId());
                ASSERT_GE(answer, 0);
                const auto answerRef = FSRecordRefT::make(ref.jobId(), answer, STATION);
                switch (c.change)
                {
                case ANSWER_DELETED:
                    ASSERT_TRUE(storage()->deleteRow(answerRef, STATION));
                    stations.erase(std::find(stations.begin(), stations.end(), answer));
                    break;
                case ROLLED_BACK:
                    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
                    ASSERT_TRUE(storage()->deleteRow(answerRef, STATION));
                    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
                    break;
                case STATION_MADE:
                {
                    // The row before this one (read with the page) becomes
                    // a station.
                    const FSRecordRefT before = refs[static_cast<size_t>(i - 1)];
                    ASSERT_FALSE(isStation(i - 1));
                    const std::vector<uint8_t> payload(3, 0xEE);
                    ASSERT_TRUE(storage()->updateRow(job, 1, STATION, "A-made", payload.data(),
                                                     static_cast<int>(payload.size()), before));
                    stations.push_back(before.rowId());
                    break;
                }
                default:
                    break;
                }
            }
            FSRecordRefT found;
            const int64_t want = expected(ref.rowId());
            ASSERT_EQ(storage()->findNearestOfType(ref, STATION, true, found), want >= 0) << i;
            if (want >= 0)
                EXPECT_EQ(found, FSRecordRefT::make(ref.jobId(), want, STATION)) << i;
            if (n + 1 < count)
                ASSERT_TRUE(it.next()) << n;
        }
    }
}

TEST_F(IteratorTest, JobIteratorListsEachNameOnce)
{
    put("Zeta", "P", 10, 1);
    put("Zeta", "F", 18, 2);
    put("Alpha", "P", 10, 1);
    put("Codes", "C", 19, 3);
    FSJobIteratorC it;
    EXPECT_EQ(it.count(), 2);
    ASSERT_TRUE(it.start(false));
    EXPECT_STREQ(it.getJobName(), "Alpha");
    EXPECT_TRUE(it.next());
    EXPECT_STREQ(it.getJobName(), "Zeta");
    EXPECT_TRUE(it.next()); // wraps
    EXPECT_EQ(it.getPosition(), 1);
    EXPECT_TRUE(it.previous());
    EXPECT_STREQ(it.getJobName(), "Zeta");
    it.setWrapAround(false);
    EXPECT_FALSE(it.next());
    EXPECT_EQ(it.getJobName(), nullptr);
    EXPECT_TRUE(it.hasJobs());
}

} // namespace
