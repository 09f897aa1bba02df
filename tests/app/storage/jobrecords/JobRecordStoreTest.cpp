// The records with their own job name, the traverse, tolerance and mining
// records stored into real job files: values and defaults, where each class
// lands, what its iterator lists, and the exact blobs of the given layouts.
#include <gtest/gtest.h>

#include "JobRecordCases.h"
#include "app/storage/FSCssPTIteratorC.h"
#include "app/storage/FSItemFactory.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSPrincipalPtIteratorC.h"
#include "app/storage/FSSoaMeasIteratorC.h"
#include "app/storage/FSSoaResultForCycleIteratorC.h"
#include "app/storage/FSSoaResultIteratorC.h"
#include "app/storage/FSSoaStnInfoIteratorC.h"
#include "app/storage/FSSoaTgInfoIteratorC.h"
#include "app/storage/FSStoResultC.h"
#include "app/storage/FSStoResultIteratorC.h"
#include "app/storage/ISRecordIteratorC.h"
#include "app/storage/StorageFixture.h"

using namespace storagetest;
using namespace recordcases;

namespace
{

class JobRecordStoreTest : public StorageTest
{
protected:
    // Rows of every item type in the job (name, content type).
    int rowsIn(const char* job, int contentType)
    {
        FSItemIteratorC it;
        it.setJobName(job);
        it.setContentType(contentType);
        it.start(false);
        return it.count();
    }
    std::vector<uint8_t> blobOf(const FSItemC& item)
    {
        std::vector<uint8_t> blob;
        EXPECT_TRUE(storage()->loadBlob(item.getRecordRef(), blob));
        return blob;
    }
};

TEST_F(JobRecordStoreTest, EveryClassLoadsBackTheDistinctValuesItStored)
{
    int k = 1;
    for (const CaseT& c : jobRecordCases())
    {
        SCOPED_TRACE(c.name);
        SeqT seq{k++};
        auto item = c.make();
        c.fill(*item, seq);
        stampHeader(*item, seq);
        setRecordJob(*item, "RoundTrip");
        const TokensT stored = storedTokens(c, *item);
        ASSERT_TRUE(storeRecord(c, *item));
        EXPECT_TRUE(item->isSaved());
        EXPECT_EQ(item->getRecordRef().type, c.type);

        auto loaded = c.make();
        ASSERT_TRUE(loaded->load(item->getRecordRef()));
        EXPECT_TRUE(loaded->isSaved());
        EXPECT_EQ(join(storedTokens(c, *loaded)), join(stored));
        // Another class's record does not load into this one.
        auto other = jobRecordCases()[c.type == 53 ? 1 : 0].make();
        EXPECT_FALSE(other->load(item->getRecordRef()));
    }
}

TEST_F(JobRecordStoreTest, NewObjectsHoldTheirDefaults)
{
    for (const CaseT& c : jobRecordCases())
    {
        SCOPED_TRACE(c.name);
        auto item = c.make();
        EXPECT_EQ(item->getItemType(), c.type);
        EXPECT_FALSE(item->isSaved());
        EXPECT_EQ(join(c.tokens(*item)), expandDefaults(c.defaults));
    }
    // The resets give the new-object values back.
    FSSoaMeasC meas;
    putText(meas.m_id1, "X");
    meas.m_set = 3;
    meas.m_number3 = 7;
    meas.m_angle2 = 1.0;
    meas.reset();
    FSSoaResultForCycleC cycle;
    cycle.m_cycle = 4;
    cycle.m_value12 = 2.0;
    FSSoaResultForCycleC& asBase = cycle;
    asBase.reset();
    for (const CaseT& c : jobRecordCases())
    {
        if (c.type == FS_ITEM_SOA_MEASUREMENT)
        {
            EXPECT_EQ(join(c.tokens(meas)), expandDefaults(c.defaults));
        }
        if (c.type == FS_ITEM_SOA_CYCLE_RESULT)
        {
            EXPECT_EQ(join(c.tokens(cycle)), expandDefaults(c.defaults));
        }
    }
    FSUgtTargetPointC target;
    FSRecordRefT ref;
    target.getLinkedRef(ref);
    EXPECT_EQ(ref, FSRecordRefT::empty());
}

// Each class with a job name of its own lands in the fixed-point or
// measurement job of that name and nowhere else; reading fills the job names
// as each family keeps them.
TEST_F(JobRecordStoreTest, OwnJobRecordsLandInTheJobOfTheirNameOnly)
{
    int k = 1;
    for (const CaseT& c : jobRecordCases())
    {
        auto item = c.make();
        auto* own = dynamic_cast<FSOwnJobItemC*>(item.get());
        if (own == nullptr)
            continue;
        SCOPED_TRACE(c.name);
        const int other = c.contentType == FS_CONTENT_FIXPOINT ? FS_CONTENT_MEASUREMENT : FS_CONTENT_FIXPOINT;
        EXPECT_EQ(own->getOwnContentType(), c.contentType);
        SeqT seq{k++};
        c.fill(*item, seq);

        // No name, or only the fieldbook one: nothing is stored anywhere.
        own->setJobName("Place");
        EXPECT_FALSE(own->setOwnJobName(nullptr));
        EXPECT_FALSE(own->store());
        FSRecordRefT last;
        FSItemC::getLastStoredRef(last);
        EXPECT_EQ(last, FSRecordRefT::empty());
        EXPECT_FALSE(own->setOwnJobName(""));
        EXPECT_FALSE(own->store());
        EXPECT_EQ(rowsIn("Place", c.contentType), 0);
        EXPECT_EQ(rowsIn("Place", other), 0);

        ASSERT_TRUE(own->setOwnJobName("Place"));
        ASSERT_TRUE(own->store());
        EXPECT_EQ(rowsIn("Place", c.contentType), 1);
        EXPECT_EQ(rowsIn("Place", other), 0);
        EXPECT_EQ(storage()->getContentType(own->getRecordRef()), c.contentType);

        auto loaded = c.make();
        ASSERT_TRUE(loaded->load(own->getRecordRef()));
        auto& read = dynamic_cast<FSOwnJobItemC&>(*loaded);
        if (c.type >= FS_ITEM_IP_ROAD_PRINCIPAL_POINT && c.type <= FS_ITEM_IP_ROAD_CROSS_SECTION_POINT)
        {
            // No header: the own name comes from the registry.
            EXPECT_STREQ(read.getOwnJobName(), "Place");
            EXPECT_STREQ(read.getJobName(), "");
        }
        else
        {
            EXPECT_STREQ(read.getOwnJobName(), "");
            EXPECT_STREQ(read.getJobName(), "Place");
        }
        // Loading into the stored object itself: the names as above.
        ASSERT_TRUE(own->load(own->getRecordRef()));
        EXPECT_STREQ(own->getOwnJobName(), read.getOwnJobName());
        own->deleteStored();
    }
}

// Flagged records stay stored and load by their reference but are no longer
// listed; the iterators walk every job of their content type or one.
TEST_F(JobRecordStoreTest, IteratorsListOnlyUnflaggedRecordsOfTheirType)
{
    struct IteratorCaseT
    {
        uint8_t type;
        std::function<std::unique_ptr<FSItemIteratorC>()> make;
        std::function<bool(FSItemIteratorC&, const char*)> open;
    };
    auto ipOpen = [](FSItemIteratorC& it, const char* job) { return dynamic_cast<FSIpRoadIteratorC&>(it).open(job); };
    auto soaOpen = [](FSItemIteratorC& it, const char* job) {
        return dynamic_cast<FSSoaIteratorC&>(it).open(job, false);
    };
    const IteratorCaseT iterators[] = {
        {102, [] { return std::make_unique<FSPrincipalPtIteratorC>(); }, ipOpen},
        {103, [] { return std::make_unique<FSStoResultIteratorC>(); }, ipOpen},
        {104, [] { return std::make_unique<FSCssPTIteratorC>(); }, ipOpen},
        {105, [] { return std::make_unique<FSSoaStnInfoIteratorC>(); }, soaOpen},
        {106, [] { return std::make_unique<FSSoaTgInfoIteratorC>(); }, soaOpen},
        {107, [] { return std::make_unique<FSSoaMeasIteratorC>(); }, soaOpen},
        {108, [] { return std::make_unique<FSSoaResultIteratorC>(); }, soaOpen},
        {109, [] { return std::make_unique<FSSoaResultForCycleIteratorC>(); }, soaOpen},
    };
    const auto cases = jobRecordCases();
    auto caseOf = [&](uint8_t type) -> const CaseT& {
        for (const CaseT& c : cases)
            if (c.type == type)
                return c;
        ADD_FAILURE() << "no case of type " << static_cast<int>(type);
        return cases.front();
    };
    // A record of every own-job class in the jobs A and B; the listings must
    // tell their own type from the neighbours'.
    std::map<uint8_t, std::vector<FSRecordRefT>> stored;
    int k = 1;
    for (const auto& ic : iterators)
    {
        for (const char* job : {"A", "A", "B"})
        {
            SeqT seq{k++};
            auto item = caseOf(ic.type).make();
            caseOf(ic.type).fill(*item, seq);
            setRecordJob(*item, job);
            ASSERT_TRUE(item->store());
            stored[ic.type].push_back(item->getRecordRef());
        }
    }
    for (const auto& ic : iterators)
    {
        SCOPED_TRACE(static_cast<int>(ic.type));
        const auto& refs = stored[ic.type];
        auto flagged = caseOf(ic.type).make();
        ASSERT_TRUE(flagged->load(refs[0]));
        dynamic_cast<FSFieldbookItemC&>(*flagged).setFlag(true);

        auto listed = [&](bool all, const char* job) {
            std::vector<int32_t> keys;
            auto it = ic.make();
            it->setWrapAround(false);
            for (bool on = all ? it->start(false) : ic.open(*it, job); on; on = it->next())
            {
                FSRecordRefT ref;
                it->getCurrentRef(ref);
                EXPECT_EQ(ref.type, ic.type);
                keys.push_back(ref.key);
            }
            return keys;
        };
        EXPECT_EQ(listed(true, nullptr), (std::vector<int32_t>{refs[1].key, refs[2].key}));
        EXPECT_EQ(listed(false, "A"), (std::vector<int32_t>{refs[1].key}));
        EXPECT_EQ(listed(false, "B"), (std::vector<int32_t>{refs[2].key}));
        EXPECT_TRUE(listed(false, "C").empty());

        auto again = caseOf(ic.type).make();
        ASSERT_TRUE(again->load(refs[0]));
        EXPECT_TRUE(dynamic_cast<FSFieldbookItemC&>(*again).getFlag());
        auto unflagged = caseOf(ic.type).make();
        ASSERT_TRUE(unflagged->load(refs[1]));
        EXPECT_FALSE(dynamic_cast<FSFieldbookItemC&>(*unflagged).getFlag());
    }

    // The road iterators hold a point id for their reader, cut to 16; no
    // record has it.
    FSCssPTIteratorC css;
    EXPECT_FALSE(css.open("A", "ABCDEFGHIJKLMNOPQ"));
    EXPECT_TRUE(css.hasPointId());
    EXPECT_STREQ(css.getPointId(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(css.getPointIdLength(), 16);
    EXPECT_EQ(css.getCount(), 0);
    EXPECT_TRUE(css.start(false));
    EXPECT_FALSE(css.hasPointId());
}

// A point id given to a road iterator reaches the query as its text-id
// filter, which is case-blind; the packed ids tell "a" from "A", so only
// the records of exactly that id are passed on.
TEST_F(JobRecordStoreTest, RoadIteratorsWalkOnlyTheRecordsOfTheIdGiven)
{
    auto stake = [](const char* id, const char* job) {
        FSStoResultC result;
        result.setPointId(id);
        result.setValue1(1.0);
        EXPECT_TRUE(result.setOwnJobName(job));
        EXPECT_TRUE(result.store());
        return result.getRecordRef();
    };
    const FSRecordRefT lower = stake("G8+a", "Road");
    const FSRecordRefT upper = stake("G8+A", "Road");
    stake("G9+", "Road");
    stake("G8+a", "Other");

    struct CaseT
    {
        const char* id;
        FSRecordRefT only;
    };
    for (const CaseT& c : {CaseT{"G8+a", lower}, CaseT{"G8+A", upper}})
    {
        SCOPED_TRACE(c.id);
        FSStoResultIteratorC results;
        results.setWrapAround(false);
        ASSERT_TRUE(results.open("Road", c.id));
        // The query itself held the two spellings only.
        EXPECT_EQ(results.records().getTotal(), 2);
        EXPECT_EQ(results.getCount(), 1);
        EXPECT_EQ(results.getPosition(), 1);
        EXPECT_TRUE(results.isFirst() && results.isLast());
        FSRecordRefT ref;
        results.getCurrentRef(ref);
        EXPECT_EQ(ref.key, c.only.key);
        EXPECT_FALSE(results.next());
        EXPECT_TRUE(results.hasPointId());
        EXPECT_STREQ(results.getPointId(), c.id);
        // With wrap-around the one record follows itself.
        results.setWrapAround(true);
        ASSERT_TRUE(results.open("Road", c.id));
        EXPECT_TRUE(results.next());
        results.getCurrentRef(ref);
        EXPECT_EQ(ref.key, c.only.key);
    }
    FSStoResultIteratorC none;
    EXPECT_FALSE(none.open("Road", "g9+"));
    EXPECT_EQ(none.getCount(), 0);

    // Principal points by a name pattern: "*" all of the job, a name that one.
    for (const char* name : {"0.000", "12.5", "125.000"})
    {
        FSPrincipalPTC point;
        point.setPointId(name);
        ASSERT_TRUE(point.setOwnJobName("Road"));
        ASSERT_TRUE(point.store());
    }
    FSPrincipalPtIteratorC points;
    ASSERT_TRUE(points.open("Road", "*"));
    EXPECT_EQ(points.getCount(), 3);
    ASSERT_TRUE(points.open("Road", "12.5"));
    EXPECT_EQ(points.getCount(), 1);
    FSRecordRefT ref;
    points.getCurrentRef(ref);
    FSPrincipalPTC read;
    ASSERT_TRUE(read.load(ref));
    EXPECT_STREQ(read.getPointId(), "12.5");
}

TEST_F(JobRecordStoreTest, BlobsHoldTheGivenLayouts)
{
    FSCssPTC css;
    css.setPointId("C1");
    css.setValue(2.5);
    css.setSecondText("L");
    ASSERT_TRUE(css.setOwnJobName("Road"));
    ASSERT_TRUE(css.store());
    EXPECT_EQ(blobOf(css),
              (std::vector<uint8_t>{0x68, 0x43, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 0x4C, 0x00}));

    FSSoaStnInfoC station;
    putText(station.m_stationId, "S");
    station.setTimeStamp(TimeStampT::fromDate(2024, 5, 6, 7, 8, 9));
    station.setAppId(90);
    station.setAppSubId(3);
    ASSERT_TRUE(station.setOwnJobName("Sets"));
    ASSERT_TRUE(station.store());
    const std::vector<uint8_t> blob = blobOf(station);
    ASSERT_EQ(blob.size(), 1u + 6u + 2u + 26u + 2u);
    EXPECT_EQ(blob[0], 105);
    const uint32_t seconds = station.getTimeStamp().getSeconds();
    EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 1, blob.begin() + 7),
              (std::vector<uint8_t>{static_cast<uint8_t>(seconds), static_cast<uint8_t>(seconds >> 8),
                                    static_cast<uint8_t>(seconds >> 16), static_cast<uint8_t>(seconds >> 24), 90, 3}));
    EXPECT_EQ(blob[7], 'S');
    EXPECT_EQ(blob[8], 0);
    // value 1, counts 1 and 2, number, value 2: no value each.
    const std::vector<uint8_t> numbers(blob.begin() + 9, blob.begin() + 35);
    const std::vector<uint8_t> none{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF,
                                    0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F};
    EXPECT_EQ(numbers, none);
    EXPECT_EQ(blob[35], 0);
    EXPECT_EQ(blob[36], 0);

    // A new measurement of a set reads back as new: its third number 1, the
    // six values and the other numbers without a value.
    FSSoaMeasC meas;
    ASSERT_TRUE(meas.setOwnJobName("Sets"));
    ASSERT_TRUE(meas.store());
    FSSoaMeasC back;
    putText(back.m_id1, "dirty");
    back.m_number3 = 9;
    ASSERT_TRUE(back.load(meas.getRecordRef()));
    EXPECT_EQ(back.m_number3, 1);
    EXPECT_EQ(back.m_set, FS_NO_VALUE_INT32);
    EXPECT_EQ(back.m_number2, FS_NO_VALUE_INT16);
    EXPECT_EQ(static_cast<uint16_t>(back.m_number2), 0xFFFF);
    for (double v : {back.m_angle1, back.m_angle2, back.m_angle3, back.m_angle4, back.m_value5, back.m_value6})
        EXPECT_EQ(v, INVALID_DOUBLE);
    EXPECT_STREQ(back.m_id1, "");

    // A text filled without its terminator is stored as its 16 characters.
    FSSoaTgInfoC target;
    std::memset(target.m_id1, 'Z', sizeof target.m_id1);
    ASSERT_TRUE(target.setOwnJobName("Sets"));
    ASSERT_TRUE(target.store());
    FSSoaTgInfoC targetBack;
    ASSERT_TRUE(targetBack.load(target.getRecordRef()));
    EXPECT_STREQ(targetBack.m_id1, "ZZZZZZZZZZZZZZZZ");
}

// A blob cut short anywhere (a damaged job file) never loads: the stream
// fails instead of the record reading past the end; the factory gives
// nothing for such a row.
TEST_F(JobRecordStoreTest, BlobsCutShortDoNotRead)
{
    int k = 1;
    for (const CaseT& c : jobRecordCases())
    {
        SCOPED_TRACE(c.name);
        SeqT seq{k++};
        auto item = c.make();
        c.fill(*item, seq);
        uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
        FSOStrStreamC out(buffer, sizeof buffer);
        ASSERT_TRUE(item->write(out));
        for (size_t cut = 0; cut < out.getLength(); ++cut)
        {
            std::vector<uint8_t> part(buffer, buffer + cut);
            FSIStrStreamC in(part.data(), part.size());
            auto reader = c.make();
            EXPECT_FALSE(reader->read(in) && in.isGood()) << "cut at " << cut;
        }
    }
    // Stored as a row: the load fails, and so does the factory.
    FSUgtTargetPointC target;
    target.setPointId("T1");
    uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
    FSOStrStreamC out(buffer, sizeof buffer);
    ASSERT_TRUE(target.write(out));
    BlobItemC damaged(FS_ITEM_UGT_TARGET_POINT, "Damaged", FS_CONTENT_MEASUREMENT);
    damaged.payload.assign(buffer + 1, buffer + out.getLength() - 3);
    ASSERT_TRUE(damaged.store());
    FSUgtTargetPointC back;
    EXPECT_FALSE(back.load(damaged.getRecordRef()));
    EXPECT_EQ(createItemFromRef(damaged.getRecordRef()), nullptr);
}

} // namespace

// A road's walk loads every principal point it steps on: the start reads
// them whole, ids and blobs in one statement, so no load runs a query of
// its own (neither one row nor the read-ahead). A job beyond that first
// statement still walks every point once, in record order.
TEST_F(JobRecordStoreTest, RoadWalkReadsEachPrincipalPointOnce)
{
    for (const int n : {201, IndexedStorage::ISRecordIteratorC::EVERY_ROW_LIMIT + 130})
    {
        SCOPED_TRACE(n);
        const std::string job = "Walk" + std::to_string(n);
        std::vector<FSRecordRefT> refs;
        storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
        for (int i = 0; i < n; ++i)
        {
            FSPrincipalPTC point;
            point.setPointId((std::to_string(i * 10) + ".000").c_str());
            point.setValue1(i);
            ASSERT_TRUE(point.setOwnJobName(job.c_str()));
            ASSERT_TRUE(point.store());
            refs.push_back(point.getRecordRef());
        }
        storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
        std::string alias;
        ASSERT_TRUE(db().getSchemaOfJob(refs[0].jobId(), alias));
        const std::string oneRow =
            "SELECT fs_itemtype, fs_object, fs_flag1 FROM " + alias + ".fs_main WHERE fs_recid=?;";
        const std::string readAhead = "SELECT fs_recid, fs_itemtype, fs_object, fs_flag1 FROM " + alias +
                                      ".fs_main WHERE fs_recid>=? ORDER BY fs_recid LIMIT ?;";
        ISConnectionC& connection = storage()->getConnection();
        connection.dropKept();

        FSPrincipalPtIteratorC walk;
        walk.setWrapAround(false);
        int i = 0;
        for (bool on = walk.open(job.c_str(), "*"); on; on = walk.next(), ++i)
        {
            FSRecordRefT ref;
            walk.getCurrentRef(ref);
            ASSERT_LT(i, n);
            ASSERT_EQ(ref.key, refs[static_cast<size_t>(i)].key) << i;
            FSPrincipalPTC point;
            ASSERT_TRUE(point.load(ref)) << i;
            EXPECT_EQ(point.getValue1(), i) << i;
        }
        EXPECT_EQ(i, n);
        if (n < IndexedStorage::ISRecordIteratorC::EVERY_ROW_LIMIT)
        {
            EXPECT_FALSE(connection.isKept(oneRow));
            EXPECT_FALSE(connection.isKept(readAhead));
        }
    }
}
