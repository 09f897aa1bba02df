#include "StorageFixture.h"

#include <cstring>
#include <functional>
#include <string>

#include "app/storage/FSJobC.h"
#include "app/storage/FSMeasurementC.h"
#include "app/storage/FSReadTransactionC.h"
#include "support/FileSizeLimitC.h"

using namespace storagetest;

namespace
{

TEST(FSStreams, TextsNumbersAndFailedStates)
{
    uint8_t buffer[32];
    FSOStrStreamC out(buffer, sizeof buffer);
    out.put(7).writeText("ABCDEFGHIJKLMNOP").writeText("").writeInt16(-2).writeDouble(1.5);
    ASSERT_TRUE(out.isGood());
    EXPECT_EQ(out.getLength(), 1u + 17 + 1 + 2 + 8);
    // Little-endian, low word of the double first.
    EXPECT_EQ(buffer[19], 0xFE);
    EXPECT_EQ(buffer[20], 0xFF);
    EXPECT_EQ(buffer[28], 0x3F);
    EXPECT_EQ(buffer[27], 0xF8);
    EXPECT_EQ(buffer[21], 0x00);
    out.writeInt32(1).writeInt32(2); // 8 more bytes do not fit
    EXPECT_FALSE(out.isGood());
    EXPECT_EQ(out.getLength(), 29u + 0); // nothing after the failed write
    out.put(1);
    EXPECT_EQ(out.getLength(), 29u);

    FSIStrStreamC in(buffer, 29);
    uint8_t type = 0;
    char text[17];
    char empty[17];
    int16_t small = 0;
    double d = 0;
    in.get(type).readText(text, sizeof text).readText(empty, sizeof empty).readInt16(small).readDouble(d);
    ASSERT_TRUE(in.isGood());
    EXPECT_EQ(type, 7);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(small, -2);
    EXPECT_EQ(d, 1.5);
    in.get(type);
    EXPECT_FALSE(in.isGood());

    const uint8_t unterminated[] = {'A', 'B'};
    FSIStrStreamC cut(unterminated, sizeof unterminated);
    cut.readText(text, sizeof text);
    EXPECT_FALSE(cut.isGood());
    FSIStrStreamC none(unterminated, 0);
    none.readText(text, sizeof text);
    EXPECT_FALSE(none.isGood());
}

// Reads that do not fit fail the stream and take nothing: the value asked
// for stays as it was, a later read fails though bytes are left, and what
// is left is still told. Numbers are little-endian whatever the host.
TEST(FSStreams, FailedReadsTakeNothingAndLaterReadsFail)
{
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F};
    {
        FSIStrStreamC in(bytes, sizeof bytes);
        uint16_t u16 = 0;
        int32_t i32 = 0;
        in.readUInt16(u16).readInt32(i32);
        ASSERT_TRUE(in.isGood());
        EXPECT_EQ(u16, 0x0201);
        EXPECT_EQ(i32, static_cast<int32_t>(0x00008403));
        EXPECT_EQ(in.remaining(), 6u);
        double d = -7.0;
        in.readDouble(d); // 8 bytes, 6 left
        EXPECT_FALSE(in.isGood());
        EXPECT_EQ(d, -7.0);
        EXPECT_EQ(in.remaining(), 6u);
        uint8_t byte = 0x55;
        int16_t i16 = 9;
        uint32_t u32 = 11;
        char text[17] = "kept";
        in.get(byte).readInt16(i16).readUInt32(u32).readText(text, sizeof text);
        EXPECT_FALSE(in.isGood());
        EXPECT_EQ(byte, 0x55);
        EXPECT_EQ(i16, 9);
        EXPECT_EQ(u32, 11u);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(in.remaining(), 6u);
    }
    {
        // From the double on: 1.5 and nothing more.
        FSIStrStreamC in(bytes + 4, 8);
        double d = 0;
        int16_t i16 = 0;
        in.readDouble(d);
        EXPECT_TRUE(in.isGood());
        EXPECT_EQ(d, 1.5);
        EXPECT_EQ(in.remaining(), 0u);
        in.readInt16(i16);
        EXPECT_FALSE(in.isGood());
        EXPECT_EQ(in.remaining(), 0u);
    }
    {
        // A negative 16-bit number and a 32-bit one with every byte set.
        const uint8_t signs[] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        FSIStrStreamC in(signs, sizeof signs);
        int16_t i16 = 0;
        uint32_t u32 = 0;
        in.readInt16(i16).readUInt32(u32);
        EXPECT_TRUE(in.isGood());
        EXPECT_EQ(i16, -2);
        EXPECT_EQ(u32, 0xFFFFFFFFu);
    }

    // Texts: to the terminator, to the buffer's room (the byte after the
    // room is taken as the terminator, whatever it is), or to the data's end
    // (then the missing terminator fails the stream).
    struct TextCaseT
    {
        std::string data;
        size_t capacity;
        const char* text;
        bool good;
        size_t left;
    };
    const TextCaseT cases[] = {
        {std::string("AB\0CD", 5), 17, "AB", true, 2},
        {std::string("\0X", 2), 17, "", true, 1},
        {"ABCDEFGHIJKLMNOPQR", 17, "ABCDEFGHIJKLMNOP", true, 1},
        {"ABCDEF", 4, "ABC", true, 2},
        {"ABC", 17, "ABC", false, 0},
        {"", 17, "", false, 0},
    };
    for (const TextCaseT& c : cases)
    {
        SCOPED_TRACE(c.data);
        FSIStrStreamC in(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size());
        char text[17];
        in.readText(text, c.capacity);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(in.isGood(), c.good);
        EXPECT_EQ(in.remaining(), c.left);
    }
    // A bounded text longer than its room fails and takes nothing.
    const std::string longer = std::string("ABCDE") + '\0';
    FSIStrStreamC in(reinterpret_cast<const uint8_t*>(longer.data()), longer.size());
    char small[4] = "xy";
    in.readTerminatedText(small, sizeof small);
    EXPECT_FALSE(in.isGood());
    EXPECT_STREQ(small, "");
    EXPECT_EQ(in.remaining(), longer.size());
    FSIStrStreamC fits(reinterpret_cast<const uint8_t*>(longer.data()) + 2, longer.size() - 2);
    fits.readTerminatedText(small, sizeof small);
    EXPECT_TRUE(fits.isGood());
    EXPECT_STREQ(small, "CDE");
    EXPECT_EQ(fits.remaining(), 0u);
}

class FSItemTest : public StorageTest
{
};

TEST_F(FSItemTest, RecordsOfEverySizeUpToTheBlobLimitRoundTrip)
{
    storage()->transaction(FSStorageC::TRANSACTION_BEGIN);
    std::vector<FSRecordRefT> refs;
    for (size_t size = 1; size <= FSOStrStreamC::RECORD_BUFFER; ++size)
    {
        BlobItemC item(10, "Sizes", 1);
        item.payload.resize(size - 1);
        for (size_t i = 0; i < item.payload.size(); ++i)
            item.payload[i] = static_cast<uint8_t>(i * 7 + size);
        ASSERT_TRUE(item.store()) << size;
        refs.push_back(item.getRecordRef());
    }
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_COMMIT));
    BlobItemC tooBig(10, "Sizes", 1);
    tooBig.payload.resize(FSOStrStreamC::RECORD_BUFFER);
    EXPECT_FALSE(tooBig.store());
    FSRecordRefT last;
    FSItemC::getLastStoredRef(last);
    EXPECT_EQ(last, FSRecordRefT::empty());
    EXPECT_EQ(storage()->countItems("Sizes", 1, 0), static_cast<int>(FSOStrStreamC::RECORD_BUFFER));

    for (size_t size = 1; size <= refs.size(); ++size)
    {
        BlobItemC back(10, "Sizes", 1);
        ASSERT_TRUE(back.load(refs[size - 1])) << size;
        ASSERT_EQ(back.payload.size(), size - 1);
        for (size_t i = 0; i < back.payload.size(); ++i)
            ASSERT_EQ(back.payload[i], static_cast<uint8_t>(i * 7 + size)) << size << " " << i;
        EXPECT_TRUE(back.isSaved());
    }
    reopen(); // and from the file again
    BlobItemC back(10, "Sizes", 1);
    ASSERT_TRUE(back.load(refs.back()));
    EXPECT_EQ(back.payload.size(), FSOStrStreamC::RECORD_BUFFER - 1);
}

// Loads share one row buffer per thread: a record that loads another while
// it reads its own still reads its own bytes, and a row shorter than the
// one loaded before shows nothing of it.
TEST_F(FSItemTest, LoadsInsideAnotherLoadsReadAndShorterRowsAfterLongerOnes)
{
    class NestingItemC : public BlobItemC
    {
    public:
        using BlobItemC::BlobItemC;
        bool read(FSIStrStreamC& in) override
        {
            if (inner.isValid())
            {
                BlobItemC other(10, "Nest", 1);
                innerLoaded = other.load(inner);
                innerPayload = other.payload;
            }
            return BlobItemC::read(in);
        }
        FSRecordRefT inner = FSRecordRefT::empty();
        bool innerLoaded = false;
        std::vector<uint8_t> innerPayload;
    };
    const auto stored = [](std::size_t size, uint8_t seed) {
        BlobItemC item(10, "Nest", 1);
        for (std::size_t i = 0; i < size; ++i)
            item.payload.push_back(static_cast<uint8_t>(seed + i));
        EXPECT_TRUE(item.store());
        return std::make_pair(item.getRecordRef(), item.payload);
    };
    const auto [longRef, longBytes] = stored(300, 1);
    const auto [shortRef, shortBytes] = stored(5, 101);
    const auto [middleRef, middleBytes] = stored(40, 201);

    for (int round = 0; round < 2; ++round)
    {
        // Round 1 reads the rows again from the file.
        if (round == 1)
            reopen();
        NestingItemC outer(10, "Nest", 1);
        outer.inner = longRef;
        ASSERT_TRUE(outer.load(shortRef)) << round;
        EXPECT_TRUE(outer.innerLoaded) << round;
        EXPECT_EQ(outer.innerPayload, longBytes) << round;
        EXPECT_EQ(outer.payload, shortBytes) << round;

        outer.inner = shortRef;
        ASSERT_TRUE(outer.load(middleRef)) << round;
        EXPECT_EQ(outer.innerPayload, shortBytes) << round;
        EXPECT_EQ(outer.payload, middleBytes) << round;

        BlobItemC plain(10, "Nest", 1);
        ASSERT_TRUE(plain.load(longRef)) << round;
        EXPECT_EQ(plain.payload, longBytes) << round;
        ASSERT_TRUE(plain.load(shortRef)) << round;
        EXPECT_EQ(plain.payload, shortBytes) << round;
        // A refused load (another type) leaves the next one whole.
        BlobItemC otherType(11, "Nest", 1);
        EXPECT_FALSE(otherType.load(longRef)) << round;
        ASSERT_TRUE(plain.load(middleRef)) << round;
        EXPECT_EQ(plain.payload, middleBytes) << round;
    }
}

// A loaded record names its job as its file does, the first load of a job
// and every later one alike (those take the name kept since). A file whose
// name is longer than a record's text is not taken at all.
TEST_F(FSItemTest, LoadedRecordsNameTheirJobAsItsFileDoes)
{
    FSJobC job;
    job.setName("Named");
    ASSERT_TRUE(job.store());
    std::vector<FSRecordRefT> refs;
    for (int i = 0; i < 2; ++i)
    {
        FSMeasurementC m;
        m.setJobName("Named");
        m.setPointId(("P" + std::to_string(i)).c_str());
        ASSERT_TRUE(m.store());
        refs.push_back(m.getRecordRef());
    }
    // The refused one last: the job is gone from the registry after it.
    const std::string names[] = {"ABCDEFGHIJKLMNOP", "X", "Named", "ABCDEFGHIJKLMNOPQ"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // The name as the job's file holds it (the registry is made from the
        // files at each opening).
        std::string alias;
        ASSERT_TRUE(db().getSchemaOfJob(refs[0].jobId(), alias));
        ISConnectionC::ValuesT values{ISBindValueT::ofText(name)};
        ASSERT_EQ(storage()->getConnection().executeWith(
                      "UPDATE " + alias + ".fs_info SET fs_value=? WHERE fs_key='fsjobname';", values),
                  ISConnectionC::RC_OK);
        ASSERT_EQ(storage()->getConnection().changes(), 1);
        reopen();
        const bool taken = name.size() <= 16;
        for (const FSRecordRefT& ref : refs)
        {
            FSMeasurementC m;
            ASSERT_EQ(m.load(ref), taken);
            if (taken)
                EXPECT_EQ(std::string(m.getJobName()), name);
        }
    }
}

TEST_F(FSItemTest, InsertUpdateLoadDeleteAndFlags)
{
    BlobItemC item(10, "Ops", 1);
    item.textId = "a1b";
    ASSERT_TRUE(item.store());
    const FSRecordRefT ref = item.getRecordRef();
    EXPECT_EQ(ref.jobId(), 1);
    EXPECT_EQ(ref.rowId(), 1);
    EXPECT_EQ(ref.type, 10);
    FSRecordRefT last;
    FSItemC::getLastStoredRef(last);
    EXPECT_EQ(last, ref);
    std::string textId;
    ASSERT_TRUE(storage()->getTextId(ref, textId));
    EXPECT_EQ(textId, "A1B");
    std::string jobName;
    ASSERT_TRUE(storage()->getJobName(ref, jobName));
    EXPECT_EQ(jobName, "Ops");
    EXPECT_EQ(storage()->getContentType(ref), 1);

    item.payload = {1, 2, 3};
    item.textId = "b2";
    ASSERT_TRUE(item.update());
    BlobItemC back(10, "Ops", 1);
    ASSERT_TRUE(back.load(ref));
    EXPECT_EQ(back.payload, (std::vector<uint8_t>{1, 2, 3}));
    BlobItemC other(11, "Ops", 1);
    EXPECT_FALSE(other.load(ref));

    // The record flag: set once, a second identical write runs no update.
    item.setFlagBits(1);
    EXPECT_TRUE(item.addFlags());
    EXPECT_EQ(item.getStoredFlags(), 1);
    EXPECT_FALSE(storage()->setFlags(ref, 1));
    EXPECT_TRUE(storage()->setFlags(ref, 0));
    EXPECT_EQ(item.getStoredFlags(), 0);

    // Storage full: inserts, updates and flags are refused, reads and deletes work.
    storage()->setMemoryFull(true);
    BlobItemC refused(10, "Ops", 1);
    EXPECT_FALSE(refused.store());
    EXPECT_FALSE(item.update());
    EXPECT_FALSE(storage()->setFlags(ref, 1));
    EXPECT_TRUE(back.load(ref));
    EXPECT_EQ(storage()->countItems("Ops", 1, 0), 1);
    item.deleteStored();
    EXPECT_EQ(item.getRecordRef(), FSRecordRefT::empty());
    EXPECT_EQ(storage()->countItems("Ops", 1, 0), 0);
    EXPECT_FALSE(back.load(ref));
    storage()->setMemoryFull(false);
    item.deleteStored(); // not stored: nothing happens
}

// Loads that walk forwards through a job take the rows after them in one
// read: a change made to a later row meanwhile (through the storage) is
// still seen by that row's own load, and so is a change rolled back or the
// job deleted.
TEST_F(FSItemTest, LoadsWalkingForwardsSeeChangesMadeMeanwhile)
{
    struct CaseT
    {
        const char* name;
        std::function<void(const std::string& job, const FSRecordRefT& later)> change;
        bool found;
        uint8_t byte;  // of the later row's payload
        uint16_t flag; // of the later row
    };
    const CaseT cases[] = {
        {"updated",
         [](const std::string& job, const FSRecordRefT& later) {
             BlobItemC item(10, job, 1);
             ASSERT_TRUE(item.load(later));
             item.payload.assign(20, 0xAA);
             ASSERT_TRUE(item.update());
         },
         true, 0xAA, 0},
        {"deleted",
         [](const std::string& job, const FSRecordRefT& later) {
             BlobItemC item(10, job, 1);
             ASSERT_TRUE(item.load(later));
             item.deleteStored();
         },
         false, 0, 0},
        {"flagged", [this](const std::string&, const FSRecordRefT& later) { ASSERT_TRUE(storage()->setFlags(later, 1)); },
         true, 20, 1},
        {"rolled back",
         [this](const std::string& job, const FSRecordRefT& later) {
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
             BlobItemC item(10, job, 1);
             ASSERT_TRUE(item.load(later));
             item.payload.assign(20, 0xBB);
             ASSERT_TRUE(item.update());
             // Read ahead inside the transaction, with the change.
             uint8_t type = 0;
             uint16_t flags = 0;
             std::vector<uint8_t> blob;
             for (int i = 0; i < 3; ++i)
                 ASSERT_TRUE(storage()->loadRow(FSRecordRefT::make(later.jobId(), later.rowId() - 2 + i, 10), type,
                                                flags, blob));
             ASSERT_EQ(blob.at(1), 0xBB);
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
         },
         true, 20, 0},
        {"job deleted",
         [this](const std::string& job, const FSRecordRefT&) {
             ASSERT_TRUE(storage()->deleteJobs(&job, 1));
         },
         false, 0, 0},
    };
    for (const CaseT& c : cases)
    {
        const std::string job = std::string("Walk ") + c.name;
        std::vector<FSRecordRefT> refs;
        for (int i = 0; i < 40; ++i)
        {
            BlobItemC item(10, job, 1);
            item.payload.assign(20, static_cast<uint8_t>(i));
            ASSERT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
        }
        uint8_t type = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
        for (int i = 0; i < 10; ++i)
        {
            ASSERT_TRUE(storage()->loadRow(refs[static_cast<size_t>(i)], type, flags, blob)) << c.name << i;
            ASSERT_EQ(blob.at(1), i) << c.name;
        }
        c.change(job, refs[20]);
        blob.clear();
        EXPECT_EQ(storage()->loadRow(refs[20], type, flags, blob), c.found) << c.name;
        if (c.found)
        {
            EXPECT_EQ(blob.at(1), c.byte) << c.name;
            EXPECT_EQ(flags, c.flag) << c.name;
        }
        std::string name;
        EXPECT_EQ(storage()->getJobName(refs[20], name), c.found || std::string(c.name) == "deleted") << c.name;
        EXPECT_EQ(storage()->loadRow(refs[21], type, flags, blob), std::string(c.name) != "job deleted") << c.name;
    }
}

// The nearest earlier row of a type (the corrections in force of every
// measurement of a walk) answered along a walk forwards, across the rows read
// ahead, stepping back, and after changes made meanwhile.
TEST_F(FSItemTest, NearestEarlierRowOfATypeFollowsTheWalkAndChangesMadeMeanwhile)
{
    constexpr int ROWS = 150; // more than one read-ahead
    auto typeOf = [](int i) { return static_cast<uint8_t>(i % 7 == 3 ? 11 : 10); };
    struct CaseT
    {
        const char* name;
        // Done at row 50, whose answer is row 45; answers for rows 51 and 52.
        std::function<void(const std::string& job, const std::vector<FSRecordRefT>& refs)> change;
        int at51;
        int at52;
    };
    auto deleteRow = [](const std::string& job, const FSRecordRefT& ref) {
        BlobItemC item(11, job, 1);
        ASSERT_TRUE(item.load(ref));
        item.deleteStored();
    };
    const CaseT cases[] = {
        {"unchanged", [](const std::string&, const std::vector<FSRecordRefT>&) {}, 45, 45},
        {"answer deleted", [&](const std::string& job, const std::vector<FSRecordRefT>& refs) { deleteRow(job, refs[45]); },
         38, 38},
        {"rolled back",
         [&, this](const std::string& job, const std::vector<FSRecordRefT>& refs) {
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
             deleteRow(job, refs[45]);
             FSRecordRefT found;
             ASSERT_TRUE(storage()->findNearestOfType(refs[51], 11, true, found));
             EXPECT_EQ(found.rowId(), refs[38].rowId());
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
         },
         45, 45},
        {"job deleted",
         [this](const std::string& job, const std::vector<FSRecordRefT>&) {
             ASSERT_TRUE(storage()->deleteJobs(&job, 1));
         },
         -1, -1},
    };
    for (const CaseT& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string job = "Near " + std::to_string(&c - cases);
        std::vector<FSRecordRefT> refs;
        for (int i = 0; i < ROWS; ++i)
        {
            BlobItemC item(typeOf(i), job, 1);
            item.payload.assign(4, static_cast<uint8_t>(i));
            ASSERT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
        }
        // Row i's answer as the list has it (-1: none).
        auto expected = [&](int i) {
            for (int j = i - 1; j >= 0; --j)
                if (typeOf(j) == 11)
                    return j;
            return -1;
        };
        auto ask = [&](int i, int want) {
            FSRecordRefT found;
            const bool any = storage()->findNearestOfType(refs[static_cast<size_t>(i)], 11, true, found);
            ASSERT_EQ(any, want >= 0) << "row " << i;
            if (want >= 0)
                EXPECT_EQ(found, FSRecordRefT::make(refs[0].jobId(), refs[static_cast<size_t>(want)].rowId(), 11))
                    << "row " << i;
        };
        uint8_t type = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
        for (int i = 0; i <= 50; ++i)
        {
            ASSERT_TRUE(storage()->loadRow(refs[static_cast<size_t>(i)], type, flags, blob));
            ask(i, expected(i));
            ask(i, expected(i));
        }
        // A step back, then on again.
        ask(30, expected(30));
        ask(50, expected(50));
        c.change(job, refs);
        ask(51, c.at51);
        ask(52, c.at52);
        if (std::string(c.name) == "unchanged")
            for (int i = 53; i < ROWS; ++i)
            {
                ASSERT_TRUE(storage()->loadRow(refs[static_cast<size_t>(i)], type, flags, blob));
                ask(i, expected(i));
            }
    }
}

// A record loaded again for every row of a walk (the corrections, station
// and orientation a measurement links to) is kept after its first load,
// across the walk's read transactions: a change made to it meanwhile, or
// rolled back, or its job deleted, is still seen by its next load and by its
// item type.
TEST_F(FSItemTest, RecordsLoadedAgainAndAgainSeeChangesMadeMeanwhile)
{
    struct CaseT
    {
        const char* name;
        std::function<void(const std::string& job, const FSRecordRefT& linked)> change;
        bool found;
        uint8_t byte; // of the linked row's payload
        uint8_t type; // its item type as read again
    };
    const CaseT cases[] = {
        {"unchanged", [](const std::string&, const FSRecordRefT&) {}, true, 7, 9},
        {"updated",
         [this](const std::string& job, const FSRecordRefT& linked) {
             const uint8_t row[] = {2, 0xAA, 0xAA};
             ASSERT_TRUE(storage()->updateRow(job, 1, 2, "", row, 3, linked));
         },
         true, 0xAA, 2},
        {"deleted",
         [](const std::string& job, const FSRecordRefT& linked) {
             BlobItemC item(9, job, 1);
             ASSERT_TRUE(item.load(linked));
             item.deleteStored();
         },
         false, 0, 0},
        {"rolled back",
         [this](const std::string& job, const FSRecordRefT& linked) {
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
             const uint8_t row[] = {2, 0xBB, 0xBB};
             ASSERT_TRUE(storage()->updateRow(job, 1, 2, "", row, 3, linked));
             uint8_t type = 0;
             uint16_t flags = 0;
             std::vector<uint8_t> blob;
             ASSERT_TRUE(storage()->loadRow(linked, type, flags, blob));
             ASSERT_EQ(blob.at(1), 0xBB);
             EXPECT_EQ(getItemType(FSRecordRefT{linked.key, 0}), 2);
             ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
         },
         true, 7, 9},
        {"job deleted",
         [this](const std::string& job, const FSRecordRefT&) { ASSERT_TRUE(storage()->deleteJobs(&job, 1)); }, false,
         0, 0},
    };
    for (const CaseT& c : cases)
    {
        const std::string job = std::string("L ") + c.name;
        BlobItemC linkedItem(9, job, 1);
        linkedItem.payload.assign(20, 7);
        ASSERT_TRUE(linkedItem.store());
        const FSRecordRefT linked = linkedItem.getRecordRef();
        std::vector<FSRecordRefT> refs;
        for (int i = 0; i < 40; ++i)
        {
            BlobItemC item(10, job, 1);
            item.payload.assign(20, static_cast<uint8_t>(i));
            ASSERT_TRUE(item.store());
            refs.push_back(item.getRecordRef());
        }
        // The walk, each row in a read transaction of its own with the
        // linked record loaded beside it.
        uint8_t type = 0;
        uint16_t flags = 0;
        std::vector<uint8_t> blob;
        for (int i = 0; i < 30; ++i)
        {
            ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
            ASSERT_TRUE(storage()->loadRow(refs[static_cast<size_t>(i)], type, flags, blob)) << c.name << i;
            ASSERT_EQ(blob.at(1), i) << c.name;
            ASSERT_TRUE(storage()->loadRow(linked, type, flags, blob)) << c.name << i;
            ASSERT_EQ(getItemType(FSRecordRefT{linked.key, 0}), 9);
            ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_COMMIT));
        }
        c.change(job, linked);
        blob.clear();
        EXPECT_EQ(storage()->loadRow(linked, type, flags, blob), c.found) << c.name;
        if (c.found)
            EXPECT_EQ(blob.at(1), c.byte) << c.name;
        EXPECT_EQ(getItemType(FSRecordRefT{linked.key, 0}), c.type) << c.name;
    }
}

TEST_F(FSItemTest, ItemTypeOfAReference)
{
    const struct
    {
        uint8_t stored;
        uint8_t expected;
    } cases[] = {{1, 1}, {58, 58}, {59, 0}, {67, 0}, {68, 68}, {115, 115}, {116, 0}, {0, 0}};
    for (const auto& k : cases)
    {
        const uint8_t blob[] = {k.stored};
        FSRecordRefT ref;
        ASSERT_TRUE(storage()->insertRow("Types", 1, k.stored, "", blob, 1, ref));
        EXPECT_EQ(getItemType(FSRecordRefT{ref.key, 0}), k.expected) << int(k.stored);
    }
    EXPECT_EQ(getItemType(FSRecordRefT{FSRecordRefT::keyOfJob(1) | 999, 0}), 0);
    EXPECT_EQ(getItemType(FSRecordRefT{-1, 0}), 0);
}

TEST_F(FSItemTest, StorageServiceRules)
{
    float ratio = 0;
    EXPECT_FALSE(storage()->checkMemoryFull(&ratio));
    EXPECT_LT(ratio, 0.5f);
    EXPECT_FALSE(storage()->transaction(3));
    EXPECT_FALSE(storage()->transaction(-1));

    put("Fix", "F1", 18, 2);
    put("Fix", "F2", 56, 2);
    put("Fix", "X", 2, 2);
    put("Meas", "S1", 2, 1);
    put("Meas", "M1", 10, 1);
    EXPECT_EQ(storage()->countItems("Fix", 2, 0), 2);
    EXPECT_EQ(storage()->countItems("Fix", 2, 2), 2);
    EXPECT_EQ(storage()->countItems("Meas", 1, 0), 2);
    EXPECT_EQ(storage()->countItems("Meas", 1, 2), 1);
    EXPECT_EQ(storage()->countItems("Nothing", 1, 0), 0);
    EXPECT_TRUE(storage()->hasJobs(false));

    const std::string none = "Nothing";
    EXPECT_FALSE(storage()->deleteJobs(&none, 1));
    const std::string fix = "Fix";
    EXPECT_TRUE(storage()->deleteJobs(&fix, 2));
    EXPECT_EQ(storage()->countItems("Fix", 2, 0), 0);

    storage()->setOpenFailed(true);
    EXPECT_EQ(storage()->countItems("Meas", 1, 0), -1);
    EXPECT_FALSE(storage()->transaction(0));
    FSRecordRefT ref;
    const uint8_t blob[] = {10};
    EXPECT_FALSE(storage()->insertRow("Meas", 1, 10, "", blob, 1, ref));
    storage()->setOpenFailed(false);
}

// The mended faults of the engine and the service.
TEST_F(FSItemTest, UpdateIntoADeletedJobFailsAndMakesNoFile)
{
    BlobItemC item(10, "Vanish", 1);
    ASSERT_TRUE(item.store());
    ASSERT_TRUE(deleteMeasJob("Vanish"));
    EXPECT_FALSE(item.update());
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-vanish-01.db"));
    EXPECT_EQ(storage()->countItems("Vanish", 1, 0), 0);
}

TEST_F(FSItemTest, LookupFailsWhenTheFileCannotBeAttached)
{
    const FSRecordRefT ref = put("Broken", "P1");
    for (int i = 0; i < 10; ++i)
        put("Other" + std::to_string(i), "P");
    // Broken was detached by the limit; now its file goes bad.
    ASSERT_EQ(sqliteCli(dbHost("job-broken-01.db"), "UPDATE fs_info SET fs_value='99' WHERE fs_key='fsversion';"), "");
    std::string alias;
    int id = 0;
    EXPECT_FALSE(db().findJob("Broken", 1, alias, id));
    EXPECT_TRUE(db().wasJobFileRejected());
    EXPECT_EQ(storage()->countItems("Broken", 1, 0), -1);
    BlobItemC item(10, "Broken", 1);
    EXPECT_FALSE(item.store());
    BlobItemC back(10, "Broken", 1);
    EXPECT_FALSE(back.load(ref));
    EXPECT_LE(db().getAttachedCount(), 10);
}

TEST_F(FSItemTest, JobIdsStayWithinAReferenceHoweverManyJobsComeAndGo)
{
    const FSRecordRefT keep = put("Keeper", "K1");
    for (int i = 0; i < 300; ++i)
    {
        const std::string name = "T" + std::to_string(i);
        const FSRecordRefT ref = put(name, "P");
        ASSERT_TRUE(ref.isValid()) << i;
        ASSERT_GE(ref.jobId(), 1);
        ASSERT_LE(ref.jobId(), FSRecordRefT::MAX_JOB_ID);
        ASSERT_TRUE(deleteMeasJob(name.c_str())) << i;
    }
    std::string textId;
    ASSERT_TRUE(storage()->getTextId(keep, textId)); // the living job kept its id
    EXPECT_EQ(textId, "K1");
    // All ids in use: a further creation fails cleanly.
    for (int i = 0; i < FSRecordRefT::MAX_JOB_ID - 1; ++i)
        ASSERT_TRUE(db().createJobDatabase("F" + std::to_string(i), 1)) << i;
    EXPECT_FALSE(db().createJobDatabase("OneTooMany", 1));
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-onetoomany-01.db"));
}

TEST_F(FSItemTest, AttachingKeepsTheCallersTransaction)
{
    put("A", "A1");
    // Without changes yet, the job is created inside the transaction and the
    // transaction goes on: the rollback undoes the insert.
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    put("B", "B1");
    EXPECT_TRUE(storage()->getConnection().isInTransaction());
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_EQ(storage()->countItems("B", 1, 0), 0);

    // With changes, a job that needs attaching is refused and the caller's
    // work stays uncommitted.
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    put("A", "A2");
    BlobItemC refused(10, "C", 1);
    EXPECT_FALSE(refused.store());
    EXPECT_TRUE(storage()->getConnection().isInTransaction());
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_EQ(storage()->countItems("A", 1, 0), 1);
    EXPECT_FALSE(plat::fileExists(u"\\Internal Memory\\DB\\job-c-01.db"));
    BlobItemC later(10, "C", 1);
    EXPECT_TRUE(later.store());
}

// An import's inserts in one transaction: the counts the trigger keeps, the
// job's cache raised for them and back to its own by the next transaction;
// a medium that fails under an insert leaves the caller's transaction open,
// so its ROLLBACK still leaves the job as it was.
TEST_F(FSItemTest, BulkInsertsKeepCountsCacheAndTheCallersRollback)
{
    put("A", "A0");
    std::string alias;
    int jobId = 0;
    ASSERT_EQ(db().lookupJob("A", 1, alias, jobId), ISDatabaseC::LOOKUP_OK);
    const auto cachePages = [&]() {
        ISResultT result;
        EXPECT_EQ(storage()->getConnection().query("PRAGMA " + alias + ".cache_size", nullptr, result),
                  ISConnectionC::RC_ROW);
        return result.getInt(0);
    };

    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    for (int i = 1; i <= 300; ++i)
        put("A", "A" + std::to_string(i), i % 2 == 0 ? 10 : 11);
    EXPECT_EQ(cachePages(), FSStorageC::BULK_CACHE_PAGES);
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_COMMIT));
    EXPECT_EQ(storage()->countItems("A", 1, 0), 301);
    {
        ISResultT counts;
        const std::string count = "(SELECT fs_cnt FROM " + alias + ".fs_count WHERE fs_itemtype=";
        ASSERT_EQ(storage()->getConnection().query("SELECT " + count + "10), " + count + "11)", nullptr, counts),
                  ISConnectionC::RC_ROW);
        EXPECT_EQ(counts.getInt(0), 151);
        EXPECT_EQ(counts.getInt(1), 150);
    }
    {
        FSReadTransactionC read;
        EXPECT_EQ(cachePages(), ISDatabaseC::JOB_CACHE_PAGES);
    }

    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_BEGIN));
    {
        // Room for the journal's header, not for the first page it saves.
        FileSizeLimitC disk(1000);
        BlobItemC refused(10, "A", 1);
        refused.textId = "FULL";
        EXPECT_FALSE(refused.store());
    }
    EXPECT_TRUE(storage()->getConnection().isInTransaction());
    put("A", "LATE");
    ASSERT_TRUE(storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK));
    EXPECT_EQ(storage()->countItems("A", 1, 0), 301);
    std::vector<FSRecordRefT> refs;
    EXPECT_TRUE(storage()->findRowsByTextId(nullptr, 1, 10, "LATE", refs));
    EXPECT_TRUE(refs.empty());
    ISResultT check;
    ASSERT_EQ(storage()->getConnection().query("PRAGMA " + alias + ".integrity_check", nullptr, check),
              ISConnectionC::RC_ROW);
    EXPECT_STREQ(check.getText(0), "ok");
}

TEST_F(FSItemTest, JobRecordRoundTripAndJobOperations)
{
    FSJobC job;
    job.setName("Site 7");
    job.setCreator("Survey");
    job.setNote(0, "first note");
    job.setNote(1, "0123456789ABCDEFGH"); // cut to 16
    job.setNote(2, "ignored");
    EXPECT_EQ(job.getNote(2), nullptr);
    EXPECT_FALSE(job.setContentType(3));
    EXPECT_EQ(job.getContentType(), 1);
    ASSERT_TRUE(job.store());

    auto back = loadJob("Site 7");
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->getName(), "Site 7");
    EXPECT_STREQ(back->getCreator(), "Survey");
    EXPECT_STREQ(back->getNote(0), "first note");
    EXPECT_STREQ(back->getNote(1), "0123456789ABCDEF");
    EXPECT_EQ(back->getCreationTime().getSeconds(), TimeStampT().getSeconds());
    EXPECT_EQ(back->getContentType(), 1);

    FSJobC fixed;
    fixed.setName("Fixed only");
    ASSERT_TRUE(fixed.setContentType(2));
    fixed.setCreationTime(TimeStampT::fromDate(2024, 5, 6, 7, 8, 9));
    ASSERT_TRUE(fixed.store());
    auto f = loadJob("Fixed only");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getContentType(), 2);
    EXPECT_EQ(f->getCreationTime().getSeconds(), TimeStampT::fromDate(2024, 5, 6, 7, 8, 9).getSeconds());
    EXPECT_EQ(loadJob("Nobody"), nullptr);
    EXPECT_EQ(back->countMeasItems(), 1);

    put("Codes", "C", 19, 3);
    put("Road", "R", 75, 4);
    EXPECT_FALSE(deleteJob("Site 7")); // no fixed-point job of that name
    EXPECT_EQ(loadJob("Site 7"), nullptr);
    EXPECT_TRUE(deleteAllJobs());
    EXPECT_EQ(countJobItems("Fixed only", 2, 0), 0);
    EXPECT_EQ(countJobItems("Codes", 3, 0), 1); // the code list stays
    EXPECT_FALSE(storage()->hasJobs(true));
}

} // namespace
