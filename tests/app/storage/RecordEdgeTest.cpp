// The edge cases of the record classes as tables: coordinate check, wide
// ids, job names, patterns over several jobs, code look-ups, attribute
// indexes, stored bytes read back.
#include <algorithm>

#include "RecordCases.h"
#include "StorageFixture.h"
#include "app/storage/FSCodelistIteratorC.h"
#include "app/storage/FSFieldbookItemIteratorC.h"
#include "app/storage/FSFixedPointIteratorC.h"
#include "app/storage/FSMeasurementIteratorC.h"

using namespace storagetest;

namespace
{

// Marks a coordinate as not given. The tests compare it with EXPECT_EQ after a set and get, so it
// has to equal itself, which a NaN would not.
const double I = INVALID_DOUBLE;

TEST(RecordEdges, CoordinateCheck)
{
    struct RowT
    {
        const char* job;
        const char* id;
        double e, n, h;
        bool ok;
    };
    // Easting and northing count as a pair: both or neither may be given. A height alone is enough
    // (I, I, 3), and so is a pair without height (1, 2, I). Half a pair fails with or without a
    // height, as does a point with no values, and an empty job or id fails even with full
    // coordinates.
    const RowT rows[] = {
        {"J", "P", 1, 2, 3, true},  {"J", "P", I, I, 3, true},  {"J", "P", 1, 2, I, true},
        {"J", "P", 1, I, 3, false}, {"J", "P", I, 2, I, false}, {"J", "P", I, I, I, false},
        {"", "P", 1, 2, 3, false},  {"J", "", 1, 2, 3, false},
    };
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.job << "/" << row.id << " " << row.e << " " << row.n << " " << row.h);
        FSFixedPointC p;
        p.setJobName(row.job);
        p.setPointId(row.id);
        p.setEasting(row.e);
        p.setNorthing(row.n);
        p.setHeight(row.h);
        EXPECT_EQ(p.checkCoordinates(), row.ok);
        // The check judges the values without altering them, so a missing one still reads back as
        // I, also where the check has failed.
        EXPECT_EQ(p.getEasting(), row.e);
        EXPECT_EQ(p.getHeight(), row.h);
    }
}

TEST(RecordEdges, WideIdsAndCodes)
{
    FSFixedPointC p;
    p.setPointId("OLD");
    p.setPointIdWide(u"ABCDEFGHIJKLMNOPQ"); // 17: ignored
    EXPECT_STREQ(p.getPointId(), "OLD");
    p.setPointIdWide(u"ABCDEFGHIJKLMNO\u00e9"); // 16, a 1252 letter
    // The limit of 16 counts stored characters: U+00E9 becomes the single byte 0xE9, so the id
    // still fits. In UTF-8 it would take two bytes and make 17.
    EXPECT_STREQ(p.getPointId(), "ABCDEFGHIJKLMNO\xe9");
    p.setCodeWide(u"ABCDEFGHIJKLMNOPQ"); // codes are cut
    // Unlike an id, a code that is too long replaces the old value with its first 16 characters,
    // so Q is dropped.
    EXPECT_STREQ(p.getCode(), "ABCDEFGHIJKLMNOP");
}

TEST(RecordEdges, JobNames)
{
    struct RowT
    {
        const char* name;
        bool ok;
        const char* kept;
    };
    // Sixteen characters are the most a job name may have. A name that is too long, empty or null
    // returns false and also clears the name kept so far, whereas a refused wide id leaves the old
    // one standing.
    const RowT rows[] = {{"Job", true, "Job"},
                         {"ABCDEFGHIJKLMNOP", true, "ABCDEFGHIJKLMNOP"},
                         {"ABCDEFGHIJKLMNOPQ", false, ""},
                         {"", false, ""},
                         {nullptr, false, ""}};
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(row.name != nullptr ? row.name : "(null)");
        FSFixedPointC point;
        // A name is set beforehand so that a refused call shows whether it clears the field or
        // leaves it; on a fresh object both could look the same.
        point.setJobName("Before");
        EXPECT_EQ(point.setJobName(row.name), row.ok);
        EXPECT_STREQ(point.getJobName(), row.kept);
        FSMeasurementC m;
        m.setJobName("Before");
        EXPECT_EQ(m.setJobName(row.name), row.ok);
        EXPECT_STREQ(m.getJobName(), row.kept);
    }
}

TEST(RecordEdges, AttributeIndexesOutsideZeroToSeven)
{
    FSCodelistC code;
    FSCodingSchemeC scheme;
    FSFreeCodingValueC value;
    // Valid indexes run from 0 to 7, so -1 and 8 are the nearest on either side. Text getters
    // answer null outside the range and number getters 0, which a caller can't tell from a stored
    // 0.
    for (int index : {-1, 8, 9})
    {
        EXPECT_EQ(code.getAttributeName(index), nullptr);
        EXPECT_EQ(code.getAttributeValue(index), nullptr);
        code.setAttributeType(index, 3);
        code.setAttributeFlag(index, 2);
        EXPECT_EQ(code.getAttributeType(index), 0);
        EXPECT_EQ(code.getAttributeFlag(index), 0);
        scheme.setAttributeName(index, "X");
        EXPECT_EQ(scheme.getAttributeName(index), nullptr);
        value.setAttributeType(index, 3);
        EXPECT_EQ(value.getAttributeType(index), 0);
        EXPECT_EQ(value.getAttributeValue(index), nullptr);
    }
    // The types 0 to 7 are still 0, so the writes of 3 to -1, 8 and 9 did not land in another
    // slot.
    for (int a = 0; a < 8; ++a)
        EXPECT_EQ(code.getAttributeType(a), 0);
}

// Its helpers each store one record and hand back the reference, so a test can set up its data in
// single lines. The order of the calls is the order of storing, which matters where several
// records match a look-up.
class RecordEdgeStoreTest : public StorageTest
{
protected:
    // Only FS_ITEM_UGT_FIXED_POINT gives the mining class; any other type value gives a plain
    // fixed point.
    FSRecordRefT point(const char* job, const char* id, uint8_t type = FS_ITEM_FIXED_POINT)
    {
        std::unique_ptr<FSFixedPointC> p;
        if (type == FS_ITEM_UGT_FIXED_POINT)
            p = std::make_unique<FSUgtFixedPointC>();
        else
            p = std::make_unique<FSFixedPointC>();
        p->setJobName(job);
        p->setPointId(id);
        p->setEasting(1.0);
        p->setNorthing(2.0);
        // ASSERT_TRUE returns without a value and so can't be used in a helper that returns one. A
        // failed store is reported, but the test runs on.
        EXPECT_TRUE(p->store());
        return p->getRecordRef();
    }
    FSRecordRefT measurement(const char* job, const char* id)
    {
        FSMeasurementC m;
        m.setJobName(job);
        m.setPointId(id);
        EXPECT_TRUE(m.store());
        return m.getRecordRef();
    }
    FSRecordRefT code(const char* text, int16_t number)
    {
        FSCodelistC c;
        c.setCode(text);
        c.setCodeNo(number);
        EXPECT_TRUE(c.store());
        return c.getRecordRef();
    }
    // The text ids an iterator visits from its current record to the last.
    static std::vector<std::string> ids(FSItemIteratorC& it)
    {
        std::vector<std::string> out;
        // Position 0 means there is no current record. The loop below reads before it steps, so an
        // empty iterator has to leave here.
        if (it.getPosition() == 0)
            return out;
        // With wrap-around on, next() would go from the last record back to the first and the loop
        // would not end. The setting stays off for the caller afterwards.
        it.setWrapAround(false);
        do
        {
            FSRecordRefT ref;
            it.getCurrentRef(ref);
            std::string id;
            FSStorageC::getInstance()->getTextId(ref, id);
            out.push_back(id);
        } while (it.next());
        // Sorting makes the result independent of the walking order, so expected lists must be
        // written in byte order: digits, then '?', then 'X', then '['.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(RecordEdgeStoreTest, PointPatternsOverSeveralJobsKeepOnlyTheStarAsWildcard)
{
    point("North", "A1");
    point("North", "B1");
    point("North", "A?1");
    // Stored in lower case but expected as A2 in the lists below, since text ids come back in
    // upper case.
    point("South", "a2", FS_ITEM_UGT_FIXED_POINT);
    point("South", "A[1");
    point("South", "O'B");
    point("South", "AX1");
    // These ids also begin with A, so a point iterator that let measurements through would show A8
    // or A9.
    measurement("North", "A9");
    measurement("Meas", "A8");

    using V = std::vector<std::string>;
    struct RowT
    {
        const char* job;
        const char* pattern;
        V expected;
    };
    // A null job means all jobs. Only '*' stands for other text: "A?1" finds itself but not AX1,
    // and '[' and the quote match as plain characters. A star may also match nothing, and "*"
    // alone lists the points of both jobs.
    const RowT rows[] = {
        {nullptr, "A*", V{"A1", "A2", "A?1", "AX1", "A[1"}},
        {"North", "A*", V{"A1", "A?1"}},
        {nullptr, "A?1", V{"A?1"}},
        {nullptr, "A?*", V{"A?1"}},
        {nullptr, "A[*", V{"A[1"}},
        {nullptr, "O'*", V{"O'B"}},
        {nullptr, "O'B", V{"O'B"}},
        {nullptr, "*", V{"A1", "A2", "A?1", "AX1", "A[1", "B1", "O'B"}},
        {nullptr, "Z*", V{}},
    };
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(testing::Message() << (row.job ? row.job : "all jobs") << " " << row.pattern);
        FSFixedPointIteratorC it;
        const bool started = row.job != nullptr ? it.openWithPattern(row.job, row.pattern)
                                                : it.startWithPattern(row.pattern);
        // Opening reports whether there is a first record, so a pattern without a match returns
        // false and leaves ids() with position 0.
        EXPECT_EQ(started, !row.expected.empty());
        EXPECT_EQ(ids(it), row.expected);
    }

    FSFixedPointIteratorC mining;
    // The type narrows the match further: of the five points that fit "A*", only A2 is a mining
    // point.
    EXPECT_TRUE(mining.startWithPatternAndType("A*", FS_ITEM_UGT_FIXED_POINT));
    EXPECT_EQ(ids(mining), V{"A2"});
    FSMeasurementIteratorC measurements;
    EXPECT_TRUE(measurements.startWithPattern("A*"));
    EXPECT_EQ(ids(measurements), (V{"A8", "A9"}));
    FSFieldbookItemIteratorC fieldbook;
    EXPECT_TRUE(fieldbook.open("North", false));
    // North holds three fixed points and one measurement; only the measurement is counted.
    EXPECT_EQ(fieldbook.getCount(), 1);

    // Look-ups: the newest match, its class kept for mining points.
    FSRecordRefT ref;
    EXPECT_TRUE(findFixedPoint("A2", ref));
    EXPECT_EQ(ref.type, FS_ITEM_UGT_FIXED_POINT);
    auto loaded = loadFixedPoint("a2", nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(dynamic_cast<FSUgtFixedPointC*>(loaded.get()), nullptr);
    EXPECT_STREQ(loaded->getJobName(), "South");
    // The find functions take the job before the id, the load functions the id before the job.
    // Both are plain strings, so a swap compiles without complaint.
    EXPECT_FALSE(findFixedPoint("North", "A2", ref));
    // ref still held A2 from the look-up above; a failed one resets it to empty, so an old
    // reference can't be taken for a hit.
    EXPECT_EQ(ref, FSRecordRefT::empty());
    EXPECT_FALSE(findFixedPoint("", ref));
    // A1 exists, but as a plain fixed point, and the mining look-up does not accept that class.
    EXPECT_FALSE(findUgtFixedPoint("A1", ref));
    EXPECT_NE(loadUgtFixedPoint("A2", "South"), nullptr);
    EXPECT_TRUE(findMeasurement(nullptr, "A8", ref));
    auto m = loadMeasurement("A9", "North");
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->getPointId(), "A9");
    EXPECT_EQ(loadMeasurement("A9", "Meas"), nullptr);
}

TEST_F(RecordEdgeStoreTest, PointClassTwoSurvives)
{
    FSFixedPointC p;
    p.setJobName("Class");
    p.setPointId("C2");
    p.setPointClass(2);
    ASSERT_TRUE(p.store());
    auto loaded = loadFixedPoint("C2", "Class");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPointClass(), 2);
    loaded->setHeight(7.0);
    // The record is changed through the loaded object, which carries the reference it was read
    // from, so no new point has to be built.
    ASSERT_TRUE(loaded->update());
    EXPECT_EQ(loadFixedPoint("C2", "Class")->getHeight(), 7.0);
}

TEST_F(RecordEdgeStoreTest, CodeLookUpsByNumberAndText)
{
    FSCodelistNameC name;
    name.setName("Korvex");
    ASSERT_TRUE(name.store());
    // The numbers 7 and -1 are each given to two codes, so the look-ups below show which one wins.
    code("ROAD", -1);
    const FSRecordRefT tree = code("TREE", 7);
    code("TRAFFIC", 7);
    code("tram", -1);

    FSRecordRefT ref;
    EXPECT_TRUE(findCodeByNumber(7, ref));
    // TREE was stored before TRAFFIC, so for codes the first stored record with a number wins,
    // while points give the newest. ROAD is found before tram for -1 in the same way.
    EXPECT_EQ(ref, tree);
    ASSERT_TRUE(findCodeByNumber(-1, ref));
    auto firstWithout = loadCodeByNumber(-1);
    ASSERT_NE(firstWithout, nullptr);
    EXPECT_STREQ(firstWithout->getCode(), "ROAD");
    EXPECT_FALSE(findCodeByNumber(8, ref));
    EXPECT_EQ(loadCodeByNumber(8), nullptr);

    using V = std::vector<std::string>;
    struct RowT
    {
        uint8_t wildcard;
        const char* pattern;
        V expected;
    };
    // Mode 0 compares the whole text, ignoring case, and an empty pattern lists everything. Mode 1
    // lets '*' stand for other text, but without a star the whole text must still match: "TRE"
    // does not find TREE.
    const RowT rows[] = {
        {0, "TREE", V{"TREE"}},
        {0, "tree", V{"TREE"}},
        {1, "TR*", V{"TRAFFIC", "TRAM", "TREE"}},
        {1, "TRE", V{}},
        {0, "", V{"ROAD", "TRAFFIC", "TRAM", "TREE"}},
    };
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "wildcard " << int(row.wildcard) << " " << row.pattern);
        FSCodelistIteratorC it;
        it.setWildcardMode(row.wildcard);
        EXPECT_EQ(it.openWithPattern(row.pattern), !row.expected.empty());
        EXPECT_EQ(ids(it), row.expected);
    }
    EXPECT_TRUE(findCodeByText("tree", ref, false));
    EXPECT_EQ(ref, tree);
    // The last argument turns the star on. TRAFFIC and TRAM both fit, so only the success is
    // checked, not which one is returned.
    EXPECT_TRUE(findCodeByText("TRA*", ref, true));
    EXPECT_FALSE(findCodeByText("TRA", ref, false));

}

TEST_F(RecordEdgeStoreTest, SeekPatternFindsTheNextMatchOrStartsOver)
{
    code("ROAD", 1);
    code("TREE", 2);
    code("TRAFFIC", 3);
    FSCodelistIteratorC it;
    ASSERT_TRUE(it.start(false));
    // The pattern is set on the walking iterator without filtering it.
    it.setWildcardMode(1);
    it.setPattern("TRA*");
    // The walk has to keep all three codes. Filtered by "TRA*" it would hold TRAFFIC alone, at
    // position 1, and the search would have nothing to skip.
    it.clearTextIdFilter();
    // The qualified name calls the base class start directly, so the walk begins again at ROAD
    // without going through a start of the code list iterator.
    ASSERT_TRUE(it.FSItemIteratorC::start(false));
    EXPECT_TRUE(it.getWrapAround());
    ASSERT_TRUE(it.seekPattern());
    // Positions count from 1: the search passes ROAD and TREE and stops at TRAFFIC. Wrap-around
    // and wildcard mode are the same after it as before.
    EXPECT_EQ(it.getPosition(), 3);
    EXPECT_TRUE(it.getWrapAround());
    EXPECT_EQ(it.getWildcardMode(), 1);

    it.setPattern("XY*");
    it.clearTextIdFilter();
    ASSERT_TRUE(it.FSItemIteratorC::start(false));
    // Moving to position 2 first makes the result below telling: after a failed search the
    // iterator is back at 1, not where it was.
    ASSERT_TRUE(it.next());
    EXPECT_FALSE(it.seekPattern());
    EXPECT_EQ(it.getPosition(), 1);
    EXPECT_TRUE(it.getWrapAround());

    FSCodelistIteratorC idle;
    // An iterator that was never started has no record to search from, so the answer is false.
    EXPECT_FALSE(idle.seekPattern());

    ASSERT_TRUE(deleteCodeList());
    FSRecordRefT ref;
    EXPECT_FALSE(findCodeByNumber(1, ref));
    EXPECT_FALSE(findCodeByText("TREE", ref, false));
}

TEST_F(RecordEdgeStoreTest, StoredBytesAreReadAsTheLayoutsSay)
{
    // An orientation result whose face byte is 2, and one with 1.
    for (uint8_t face : {2, 1, 0})
    {
        uint8_t buffer[FSOStrStreamC::RECORD_BUFFER];
        FSOStrStreamC out(buffer, sizeof buffer);
        // The writes follow the stored field order, so a changed width or order shifts every field
        // after it. The face byte comes right after the azimuth of 0.25.
        out.writeUInt32(0xFFFFFFFFu).put(0).put(0).writeText("BS").writeDouble(0.25).put(face).writeInt16(1);
        out.writeDouble(0).writeDouble(0).put(2).writeDouble(0).writeDouble(0);
        BlobItemC raw(FS_ITEM_ORIENTATION_RESULT, "Bytes", 1);
        raw.payload.assign(buffer, buffer + out.getLength());
        ASSERT_TRUE(raw.store());
        FSOrientationResultC o;
        ASSERT_TRUE(o.load(raw.getRecordRef()));
        // Only the value 1 sets the flag; 2 reads as false just like 0, so the byte is not treated
        // as "anything but zero".
        EXPECT_EQ(o.getOrientationFlag(), face == 1) << int(face);
        EXPECT_EQ(o.getAzimuth(), 0.25);
    }
    // Measurement state bytes read back as 1 for any byte other than 0.
    FSMeasurementC m;
    m.setJobName("Bytes");
    ASSERT_TRUE(m.store());
    std::vector<uint8_t> blob;
    ASSERT_TRUE(storage()->loadBlob(m.getRecordRef(), blob));
    // The leading 1 in the sum skips the first byte of the loaded blob, which is not part of the
    // payload. This byte is at index 41, and the kind byte just before it at 40.
    blob[1 + 4 + 2 + 1 + 32 + 1] = 7; // distance measured
    blob[1 + 4 + 2 + 1 + 32] = 0xFE;  // kind: only two bits count
    BlobItemC raw(FS_ITEM_MEASUREMENT, "Bytes", 1);
    // The first byte is left out because the payload starts after it; copying it too would move
    // each field by one.
    raw.payload.assign(blob.begin() + 1, blob.end());
    ASSERT_TRUE(raw.store());
    FSMeasurementC loaded;
    ASSERT_TRUE(loaded.load(raw.getRecordRef()));
    EXPECT_TRUE(loaded.hasDistance());
    // 0xFE is 11111110 in binary; its two lowest bits are 10, which gives 2.
    EXPECT_EQ(loaded.getKindBits(), 2);
    // A damaged, short blob does not load.
    raw.payload.resize(raw.payload.size() - 1);
    ASSERT_TRUE(raw.update());
    EXPECT_FALSE(loaded.load(raw.getRecordRef()));
}

TEST_F(RecordEdgeStoreTest, ProgramResultsStoreWhatTheyAreGiven)
{
    FSAreaResultC area;
    area.setJobName("Results");
    area.setVolumeHeight(-2.5);
    // The setter drops the sign, so the height is already 2.5 before the record is stored.
    EXPECT_EQ(area.getVolumeHeight(), 2.5);
    ASSERT_TRUE(area.store());
    FSAreaResultC loadedArea;
    ASSERT_TRUE(loadedArea.load(area.getRecordRef()));
    EXPECT_EQ(loadedArea.getVolumeHeight(), 2.5);

    FSStakeoutHeightResultC result;
    result.setJobName("Results");
    result.setPointId("H1");
    result.setResultValue(1.25);
    ASSERT_TRUE(result.store());
    FSStakeoutHeightResultC loadedResult;
    // The id is not read back: H1 was set before storing, yet the loaded object has an empty one.
    // KEEP shows that load clears the field and does not just leave it alone.
    loadedResult.setPointId("KEEP");
    ASSERT_TRUE(loadedResult.load(result.getRecordRef()));
    EXPECT_STREQ(loadedResult.getPointId(), "");
    EXPECT_EQ(loadedResult.getResultValue(), 1.25);

}

} // namespace
