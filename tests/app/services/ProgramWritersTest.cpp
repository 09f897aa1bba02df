// The program record writers as one table: each writer called with
// distinct arguments, its record read back from the job file it went to,
// every field compared with the argument that must fill it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingFixture.h"
#include "app/services/ProgramRecordWriters.h"
#include "app/storage/FSCssPTC.h"
#include "app/storage/FSPrincipalPTC.h"
#include "app/storage/FSProjectionGivenPointC.h"
#include "app/storage/FSProjectionProPointC.h"
#include "app/storage/FSProjectionResultC.h"
#include "app/storage/FSSoaMeasC.h"
#include "app/storage/FSSoaResultC.h"
#include "app/storage/FSSoaResultForCycleC.h"
#include "app/storage/FSSoaStnInfoC.h"
#include "app/storage/FSSoaTgInfoC.h"
#include "app/storage/FSStakeoutHeightC.h"
#include "app/storage/FSStakeoutHeightResultC.h"
#include "app/storage/FSStoResultC.h"

namespace
{
using namespace recording;

// Turns numbers into one text separated by spaces, so that a whole record can be compared in a
// single check. %g drops trailing zeros, so 3.0, 2.0 and 1.0 become "3 2 1", and it keeps six
// significant digits, which is enough for the small whole numbers used here.
std::string writerFields(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        out += (out.empty() ? "" : " ") + std::string(buffer);
    }
    return out;
}

// Loads into a newly built record, so the fields compared come from the job file and not from the
// object the writer filled. A failed load is reported with the item type, and the record is
// returned all the same, because a function with a return value can't use ASSERT.
template <class RecordT>
RecordT writerLoad(const FSRecordRefT& ref)
{
    RecordT record;
    EXPECT_TRUE(record.load(ref)) << int(ref.type);
    return record;
}

// One writer and what its record must look like. The test calls write, checks the item type,
// content type and job of the reference it gets, then expects read to return texts, a space and
// numbers.
struct WriterRowT
{
    const char* name;
    std::function<FSRecordRefT()> write;
    int itemType;
    int contentType;
    // ROAD for writers that are given a job name, SITE for those that take none.
    const char* job;
    // The record's texts and numbers in declaration order.
    std::function<std::string(const FSRecordRefT&)> read;
    // Joined with a bar, empty ones included: "T2||" stands for T2 followed by two empty texts.
    const char* texts;
    std::string numbers;
};

// The lambdas capture by value, arrays and the texts helper included, so the rows can still be
// called after this function has returned and its locals are gone. Capturing by reference would
// leave them dangling.
std::vector<WriterRowT> writerRows()
{
    const FixStringT t1 = [] { FixStringT s; s.assignNarrow("T1"); return s; }();
    const FixStringT t2 = [] { FixStringT s; s.assignNarrow("T2"); return s; }();
    const FixStringT t3 = [] { FixStringT s; s.assignNarrow("T3"); return s; }();
    const FixStringT road = [] { FixStringT s; s.assignNarrow("ROAD"); return s; }();
    // Rising, distinct values, so that two swapped or shifted fields show up in the compared text.
    const double six[6] = {1, 2, 3, 4, 5, 6};
    const double eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const double twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto texts = [](std::initializer_list<const char*> list) {
        std::string out;
        for (const char* t : list)
            out += (out.empty() ? "" : "|") + std::string(t);
        return out;
    };
    std::vector<WriterRowT> rows = {
        {"storePrincipalPoint", [=] { FSRecordRefT r; return storePrincipalPoint(r, t1, road, 7, 1, 2, 3, 9); }, 102, 2,
         "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSPrincipalPTC>(ref);
             // The values 1, 2, 3 are stored in reverse as 3 2 1. The leading argument 7 becomes
             // the element kind and the trailing 9 the number, hence "3 2 1 9 7".
             return texts({r.getPointId()}) + " " +
                    writerFields({r.getValue1(), r.getValue2(), r.getValue3(), double(r.getNumber()),
                                  double(r.getElementKind())});
         },
         "T1", "3 2 1 9 7"},
        {"storeIpStakeoutResult", [=] { FSRecordRefT r; return storeIpStakeoutResult(r, t1, road, 1, 2, 3, t3); }, 103, 1,
         "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSStoResultC>(ref);
             // The first two values change places: the arguments 1, 2, 3 are read back as 2 1 3.
             return texts({r.getPointId(), r.getRemark()}) + " " +
                    writerFields({r.getValue1(), r.getValue2(), r.getValue3()});
         },
         "T1|T3", "2 1 3"},
        {"storeCrossSectionPoint", [=] { FSRecordRefT r; return storeCrossSectionPoint(r, t1, road, 4, t3); }, 104, 1,
         "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSCssPTC>(ref);
             return texts({r.getPointId(), r.getSecondText()}) + " " + writerFields({r.getValue()});
         },
         "T1|T3", "4"},
        {"storeSetsStationInfo", [=] { FSRecordRefT r; return storeSetsStationInfo(r, road, t2, 1, 2, 3, 4, 5); }, 105, 2,
         "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSSoaStnInfoC>(ref);
             // The writer gets a single text besides the job, so the second and third texts of the
             // record must stay empty.
             return texts({r.m_stationId, r.m_text2, r.m_text3}) + " " +
                    writerFields({r.m_value1, double(r.m_count1), double(r.m_count2), double(r.m_number), r.m_value2});
         },
         "T2||", "1 2 3 4 5"},
        {"storeSetsTargetInfo", [=] { FSRecordRefT r; return storeSetsTargetInfo(r, road, t2, t3, 1, 2); }, 106, 2, "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSSoaTgInfoC>(ref);
             return texts({r.m_id1, r.m_id2, r.m_text3, r.m_text4}) + " " +
                    writerFields({r.m_value, double(r.m_number)});
         },
         "T2|T3||", "1 2"},
        {"storeSetsMeasurement", [=] { FSRecordRefT r; return storeSetsMeasurement(r, road, t2, t3, 7, 8, 9, six); }, 107,
         2, "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSSoaMeasC>(ref);
             // The time is no argument, so the writer has to supply it. Its value can't be known
             // beforehand, and only its validity is checked.
             EXPECT_TRUE(r.getTimeStamp().isValid());
             return texts({r.m_id1, r.m_id2}) + " " +
                    writerFields({double(r.m_set), double(r.m_number2), double(r.m_number3), r.m_angle1, r.m_angle2,
                                  r.m_angle3, r.m_angle4, r.m_value5, r.m_value6});
         },
         "T2|T3", "7 8 9 1 2 3 4 5 6"},
        {"storeSetsResult", [=] { FSRecordRefT r; return storeSetsResult(r, road, t2, t3, eight); }, 108, 2, "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSSoaResultC>(ref);
             // Both ids and the array are rearranged. T2 and T3 land as T3 and T2, the last two
             // array values come first and in reverse as 8 7, and 1 to 6 follow in order.
             return texts({r.m_id1, r.m_id2}) + " " +
                    writerFields({r.m_result1, r.m_result2, r.m_result3, r.m_result4, r.m_result5, r.m_result6,
                                  r.m_result7, r.m_result8});
         },
         "T3|T2", "8 7 1 2 3 4 5 6"},
        {"storeSetsCycleResult", [=] { FSRecordRefT r; return storeSetsCycleResult(r, road, t2, 13, 14, twelve); }, 109,
         2, "ROAD",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSSoaResultForCycleC>(ref);
             // The arguments 13 and 14 continue past the twelve array values, so neither can be
             // mistaken for one of them.
             return texts({r.m_id}) + " " +
                    writerFields({double(r.m_cycle), double(r.m_number2), r.m_value1, r.m_value2, r.m_value3,
                                  r.m_value4, r.m_value5, r.m_value6, r.m_value7, r.m_value8, r.m_value9,
                                  r.m_value10, r.m_value11, r.m_value12});
         },
         "T2", "13 14 1 2 3 4 5 6 7 8 9 10 11 12"},
        {"storeStakeoutHeight", [=] { FSRecordRefT r; return storeStakeoutHeight(r, t1, 1, 2); }, 110, 1, "SITE",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSStakeoutHeightC>(ref);
             // The two values are stored the other way round: 1, 2 is read back as 2 1.
             return texts({r.getPointId()}) + " " + writerFields({r.getFirstValue(), r.getSecondValue()});
         },
         "T1", "2 1"},
        {"storeStakeoutHeightResult", [=] { FSRecordRefT r; return storeStakeoutHeightResult(r, t1, 5); }, 111, 1, "SITE",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSStakeoutHeightResultC>(ref);
             // Neither the application id nor the time is passed in; the writer fills both.
             EXPECT_EQ(r.getAppId(), 126);
             EXPECT_TRUE(r.getTimeStamp().isValid());
             // The record holds the id but does not store it.
             return texts({r.getPointId()}) + " " + writerFields({r.getResultValue()});
         },
         "", "5"},
        {"storeProjectionGivenPoint", [=] { FSRecordRefT r; return storeProjectionGivenPoint(r, t1, 1, 2, 3); }, 112, 1,
         "SITE",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSProjectionGivenPointC>(ref);
             EXPECT_EQ(r.getAppId(), 127);
             // The writer takes the northing before the easting, so the arguments 1, 2, 3 give
             // easting 2, northing 1 and height 3.
             return texts({r.getPointId()}) + " " + writerFields({r.getEasting(), r.getNorthing(), r.getHeight()});
         },
         "T1", "2 1 3"},
        {"storeProjectionPoint", [=] { FSRecordRefT r; return storeProjectionPoint(r, t1, 1, 2, 3); }, 113, 1, "SITE",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSProjectionProPointC>(ref);
             EXPECT_EQ(r.getAppId(), 127);
             // Same argument order as for the given point; the item type, 113 instead of 112,
             // keeps the two records apart.
             return texts({r.getPointId()}) + " " + writerFields({r.getEasting(), r.getNorthing(), r.getHeight()});
         },
         "T1", "2 1 3"},
        {"storeProjectionResult", [=] { FSRecordRefT r; return storeProjectionResult(r, t1, six); }, 114, 1, "SITE",
         [=](const FSRecordRefT& ref) {
             auto r = writerLoad<FSProjectionResultC>(ref);
             EXPECT_EQ(r.getAppId(), 127);
             // Only the first two array values swap, to fill the foot's easting and northing; the
             // other four keep their order.
             return texts({r.getPointId()}) + " " +
                    writerFields({r.getFootEasting(), r.getFootNorthing(), r.getFootHeight(), r.getAlong(),
                                  r.getOffset(), r.getHeightDifference()});
         },
         "T1", "2 1 3 4 5 6"},
    };
    return rows;
}

class ProgramWritersTest : public RecordingFixture
{
};
} // namespace

TEST_F(ProgramWritersTest, EachArgumentFillsItsFieldInItsJob)
{
    // The writers that are given a job name store into ROAD, so it must exist before the first row
    // runs.
    makeJob("ROAD");
    const std::vector<WriterRowT> rows = writerRows();
    // Has to be raised with each row added to the table; it keeps a lost row from going unnoticed.
    ASSERT_EQ(rows.size(), 13u);
    for (const WriterRowT& row : rows)
    {
        SCOPED_TRACE(row.name);
        FSRecordRefT ref;
        // A store that works must show no box at all.
        EXPECT_TRUE(boxesOf([&] { ref = row.write(); }).empty());
        // Fatal, because the checks below look the record up by this reference. It ends the whole
        // test, so later rows don't run.
        ASSERT_TRUE(ref.isValid());
        EXPECT_EQ(ref.type, row.itemType);
        EXPECT_EQ(FSStorageC::getInstance()->getContentType(ref), row.contentType);
        std::string job;
        ASSERT_TRUE(FSStorageC::getInstance()->getJobName(ref, job));
        EXPECT_EQ(job, row.job);
        // For storeIpStakeoutResult, for example, both sides read "T1|T3 2 1 3".
        EXPECT_EQ(row.read(ref), std::string(row.texts) + " " + row.numbers);
    }
}

TEST_F(ProgramWritersTest, AFailedStoreShowsTheMemoryBoxOnceAndGivesNoReference)
{
    makeJob("ROAD");
    // Switched on only after ROAD has been made, so that the full memory is the one reason for the
    // stores to fail.
    FSStorageC::getInstance()->setMemoryFull(true);
    for (const WriterRowT& row : writerRows())
    {
        FSRecordRefT ref;
        // The whole list of boxes is compared, so a second box fails the check just as a missing
        // one does.
        EXPECT_EQ(boxesOf([&] { ref = row.write(); }), (std::vector<int>{6700})) << row.name;
        EXPECT_FALSE(ref.isValid()) << row.name;
    }
    // The storage is a shared instance, and the stores below need it to accept records again. The
    // loop uses only EXPECT, so a failing row can't skip this line.
    FSStorageC::getInstance()->setMemoryFull(false);

    // A key text beyond 16 characters is cut; a job name beyond 16 stores
    // nothing.
    FixStringT longId;
    // 19 letters, A to S, of which the first 16, A to P, are kept.
    longId.assignNarrow("ABCDEFGHIJKLMNOPQRS");
    FixStringT longJob;
    // 17 letters, just one over the limit.
    longJob.assignNarrow("ABCDEFGHIJKLMNOPQ");
    FSRecordRefT ref;
    storeProjectionGivenPoint(ref, longId, 1, 2, 3);
    EXPECT_STREQ(writerLoad<FSProjectionGivenPointC>(ref).getPointId(), "ABCDEFGHIJKLMNOP");
    // The returned reference is ignored here and the argument checked instead. It still names the
    // record stored just before, so finding it invalid shows that a failing writer clears it. The
    // box is the same 6700 as for full memory.
    EXPECT_EQ(boxesOf([&] { storeSetsTargetInfo(ref, longJob, longId, longId, 1, 2); }), (std::vector<int>{6700}));
    EXPECT_FALSE(ref.isValid());
}
