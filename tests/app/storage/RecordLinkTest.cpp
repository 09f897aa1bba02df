// Records in force: the measurement's stored links, the searches backwards
// through a job, the thematic coding of a point, the record flag.
#include "RecordCases.h"
#include "StorageFixture.h"
#include "app/storage/FSUserIteratorC.h"

using namespace storagetest;

namespace
{

class RecordLinkTest : public StorageTest
{
protected:
    template <class T>
    FSRecordRefT put(T& record, const char* job = "Links")
    {
        record.setJobName(job);
        EXPECT_TRUE(record.store());
        return record.getRecordRef();
    }
    template <class T>
    FSRecordRefT putNew(const char* job = "Links")
    {
        T record;
        return put(record, job);
    }
};

TEST_F(RecordLinkTest, LinksAreStoredAsRowIdsAndReadBackIntoTheMeasurementsOwnJob)
{
    FSMeasurementC m;
    m.setPointId("P1");
    m.setKindBits(5);
    EXPECT_EQ(m.getKindBits(), 1);
    // A reference naming another job id: only its row id is stored.
    EXPECT_TRUE(m.setCorrectionsRef(FSRecordRefT::make(200, FSRecordRefT::MAX_ROW_ID, FS_ITEM_CORRECTIONS)));
    EXPECT_FALSE(m.setLinkedRef(FSRecordRefT::empty()));
    const FSRecordRefT ref = put(m);

    FSMeasurementC loaded;
    ASSERT_TRUE(loaded.load(ref));
    FSRecordRefT link;
    loaded.getCorrectionsRef(link);
    EXPECT_EQ(link, FSRecordRefT::make(ref.jobId(), 0x7FFFFF, FS_ITEM_CORRECTIONS));
    loaded.getLinkedRef(link);
    EXPECT_EQ(link, FSRecordRefT::empty());
    EXPECT_EQ(loaded.getKindBits(), 1);

    std::vector<uint8_t> blob;
    ASSERT_TRUE(storage()->loadBlob(ref, blob));
    // The corrections link sits after the fixed-width fields before it.
    const size_t at = 1 + 4 + 1 + 1 + 3 + 4 * 8 + 7 + 8 + 2 + 2;
    ASSERT_GE(blob.size(), at + 16);
    EXPECT_EQ(std::vector<uint8_t>(blob.begin() + at, blob.begin() + at + 4),
              (std::vector<uint8_t>{0xFF, 0xFF, 0x7F, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(blob.begin() + at + 12, blob.begin() + at + 16),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(RecordLinkTest, StoringLinksTheNewestCorrectionsStationAndOrientationOfTheJob)
{
    FSMeasurementC first;
    const FSRecordRefT firstRef = put(first);
    FSRecordRefT link;
    first.getCorrectionsRef(link);
    EXPECT_EQ(link, FSRecordRefT::empty()) << "nothing before the first measurement";

    putNew<FSCorrectionsC>();
    const FSRecordRefT later = putNew<FSCorrectionsC>();
    const FSRecordRefT station = putNew<FSStationC>();
    const FSRecordRefT orientation = putNew<FSOrientationResultC>();
    putNew<FSStationC>("Other"); // another job's records never count

    FSMeasurementC m;
    put(m);
    m.getCorrectionsRef(link);
    EXPECT_EQ(link, later);
    m.getStationRef(link);
    EXPECT_EQ(link, station);
    m.getOrientationRef(link, true);
    EXPECT_EQ(link, orientation);

    // Loaded again, the first measurement still finds nothing before it.
    FSMeasurementC again;
    ASSERT_TRUE(again.load(firstRef));
    again.getCorrectionsRef(link);
    EXPECT_EQ(link, FSRecordRefT::empty());
    FSRecordRefT after;
    EXPECT_TRUE(again.findPrecedingRecord(FS_ITEM_CORRECTIONS, after, false));
    EXPECT_EQ(after.type, FS_ITEM_CORRECTIONS);
}

TEST_F(RecordLinkTest, ResultsAndResidualsFindTheNearestStationBeforeThem)
{
    putNew<FSStationC>();
    const FSRecordRefT second = putNew<FSStationC>();
    FSStationResidualC residual;
    const FSRecordRefT ref = put(residual);
    FSStationResidualC loaded;
    ASSERT_TRUE(loaded.load(ref));
    EXPECT_EQ(loaded.getResidualFlag(), 255);
    FSRecordRefT link;
    loaded.getStationRef(link);
    EXPECT_EQ(link, second);

    // A target finds the orientation result recorded after it.
    FSOrientationTargetPointC target;
    put(target);
    const FSRecordRefT orientation = putNew<FSOrientationResultC>();
    target.getOrientationRef(link, false);
    EXPECT_EQ(link, orientation);

    FSStationResultC unstored;
    unstored.getStationRef(link);
    EXPECT_EQ(link, FSRecordRefT::empty());
    FSRecordRefT out;
    EXPECT_FALSE(residual.findPrecedingRecord(0, out, true));
    EXPECT_FALSE(residual.findPrecedingRecord(116, out, true));
    EXPECT_EQ(out, FSRecordRefT::empty());
}

TEST_F(RecordLinkTest, CodingValuesFindTheirSchemeAndNothingWithoutOne)
{
    FSFreeCodingValueC lonely;
    put(lonely, "Codes");
    FSRecordRefT link;
    lonely.getCodingSchemeRef(link);
    EXPECT_EQ(link, FSRecordRefT::empty());

    const FSRecordRefT scheme = putNew<FSCodingSchemeC>("Codes");
    FSThematicCodingValueC value;
    put(value, "Codes");
    value.getCodingSchemeRef(link);
    EXPECT_EQ(link, scheme);
}

TEST_F(RecordLinkTest, AThematicCodingIsFoundOnlyThroughTheMeasurementsCodingLink)
{
    FSThematicCodingValueC coding;
    coding.setPointId("P1");
    coding.setCode("TREE");
    const FSRecordRefT codingRef = put(coding);

    struct RowT
    {
        const char* pointId;
        bool linked;
        bool found;
    };
    const RowT rows[] = {{"P1", true, true}, {"P2", true, false}, {"P1", false, false}};
    for (const RowT& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.pointId << (row.linked ? " linked" : " not linked"));
        FSMeasurementC m;
        m.setPointId(row.pointId);
        if (row.linked)
            m.setLinkedRef(codingRef);
        put(m);
        FSRecordRefT ref;
        EXPECT_EQ(m.findPrecedingRecord(FS_ITEM_THEMATIC_CODING, ref, true), row.found);
        EXPECT_EQ(ref, row.found ? codingRef : FSRecordRefT::empty());
    }
}

TEST_F(RecordLinkTest, TheStoredRecordFlagIsSetAtOnceAndNeverCleared)
{
    FSMeasurementC m;
    m.setPointId("F1");
    const FSRecordRefT ref = put(m);
    EXPECT_EQ(m.getStoredFlags(), 0);
    m.setFlag(true);
    EXPECT_EQ(m.getStoredFlags(), 1);
    m.setFlag(false);
    EXPECT_EQ(m.getStoredFlags(), 1);
    // A rewrite of the row keeps the flag too.
    m.setHz(2.0);
    ASSERT_TRUE(m.update());
    EXPECT_EQ(m.getStoredFlags(), 1);

    FSMeasurementC loaded;
    ASSERT_TRUE(loaded.load(ref));
    EXPECT_TRUE(loaded.getFlag());
    EXPECT_EQ(loaded.getHz(), 2.0);

    // A record flagged before its store is stored flagged.
    FSStationC station;
    station.setFlag(true);
    put(station);
    EXPECT_EQ(station.getStoredFlags(), 1);
    FSUserIteratorC unflagged;
    unflagged.setJobName("Links");
    unflagged.setUnflaggedOnly(1);
    EXPECT_FALSE(unflagged.start(false));
}

} // namespace
