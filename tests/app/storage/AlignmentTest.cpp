// Alignment jobs as the road program uses them: written in one transaction,
// found by kind and job name, read back element by element, deleted and
// counted; and the text ids of the surveying programs' records.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RecordCases.h"
#include "StorageFixture.h"
#include "app/storage/FSItemIteratorC.h"
#include "app/storage/FSR3dAlignmentIteratorExtendC.h"
#include "app/storage/FSR3dAlignmentSegmentIteratorC.h"
#include "app/storage/FSR3dJobIteratorC.h"

using namespace storagetest;
using namespace recordcases;

namespace
{

// Checks alignment records through the storage itself: writeAlignment stores a whole job in one
// transaction, and the tests read it back with the iterators and the count and delete functions. A
// job is a head record, its elements and an end record, stored in that order, so a horizontal
// alignment from here counts 5 records and a profile 3. elements() supplies both the horizontal
// elements that are written and the values expected on reading. The alignment iterators stand on
// head records, which lets currentJob name the job at the current position.
class AlignmentTest : public StorageTest
{
protected:
    // The elements of a small horizontal alignment: line, arc, spiral.
    std::vector<std::unique_ptr<FSR3dSegmentC>> elements()
    {
        std::vector<std::unique_ptr<FSR3dSegmentC>> v;
        const FSR3dPointC a("A", 1000.0, 2000.0);
        const FSR3dPointC b("B", 1100.0, 2000.0);
        const FSR3dPointC c("C", 1150.0, 2020.0);
        const FSR3dPointC d("D", 1200.0, 2060.0);
        v.push_back(std::make_unique<FSR3dLineC>(a, b, 100.0));
        v.push_back(std::make_unique<FSR3dCurveC>(b, c, 54.0, 250.0));
        // The spiral starts with the arc's radius of 250 and has INVALID_DOUBLE as its end radius;
        // the read-back test checks that this marker survives storing as it is.
        v.push_back(std::make_unique<FSR3dSpiralC>(c, d, 64.0, 250.0, INVALID_DOUBLE));
        return v;
    }

    // Writes head, elements and end inside one transaction as the road
    // program does; a failing store rolls everything back. fullBefore: the
    // storage is made full before that record (0 the head).
    bool writeAlignment(const char* job, int16_t kind, int fullBefore = -1)
    {
        if (!storage()->transaction(FSStorageC::TRANSACTION_BEGIN))
            return false;
        std::vector<std::unique_ptr<FSR3dItemC>> records;
        auto head = std::make_unique<FSR3dAlignmentC>();
        head->setKind(kind);
        head->setStartChainage(kind == 0 ? 0.0 : 500.0);
        head->setTimeStamp(TimeStampT::fromDate(2024, 6, 1, 12, 0, 0));
        records.push_back(std::move(head));
        if (kind == 0)
        {
            for (auto& e : elements())
                records.push_back(std::move(e));
        }
        else
        {
            // The parabola begins at x 500, the start chainage given to the head above, and ends
            // at x 700, 200 further on.
            records.push_back(std::make_unique<FSParabolaC>(FSR3dPointC("V1", 500.0, 10.0),
                                                            FSR3dPointC("V2", 700.0, 12.0), 200.0, 8000.0));
        }
        records.push_back(std::make_unique<FSR3dEndC>());
        for (size_t i = 0; i < records.size(); ++i)
        {
            // The default of -1 equals no index, so a plain call never fills the storage.
            if (static_cast<int>(i) == fullBefore)
                storage()->setMemoryFull(true);
            // Each record needs the job name before it is stored, since a record with an empty one
            // is not stored at all.
            records[i]->setJobName(job);
            if (!records[i]->store())
            {
                storage()->transaction(FSStorageC::TRANSACTION_ROLLBACK);
                // The full mark is taken off on the failure path too, after the rollback; left on,
                // it would make the following writes of the same test fail as well.
                storage()->setMemoryFull(false);
                return false;
            }
        }
        return storage()->transaction(FSStorageC::TRANSACTION_COMMIT);
    }

    std::string currentJob(FSItemIteratorC& it)
    {
        // Loads the record under the iterator as an alignment head. When that load fails the
        // answer is "(none)", which matches no job name used here, so a wrong position shows up as
        // a failed comparison.
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        FSR3dAlignmentC head;
        return head.load(ref) ? head.getJobName() : "(none)";
    }
};

TEST_F(AlignmentTest, ReadsAnAlignmentBackElementByElementAsTheRoadProgramDoes)
{
    ASSERT_TRUE(writeAlignment("ALN_MAIN", 0));
    ASSERT_TRUE(writeAlignment("PRF_MAIN", 1)); // another job, not read
    // Head, line, arc, spiral and end make 5; head, parabola and end make 3. The count takes in
    // the head and end records, not just the elements.
    EXPECT_EQ(countAlignmentRecords("ALN_MAIN"), 5);
    EXPECT_EQ(countAlignmentRecords("PRF_MAIN"), 3);

    FSR3dAlignmentSegmentIteratorC it;
    ASSERT_TRUE(it.open("ALN_MAIN"));
    EXPECT_EQ(it.getCount(), 5);
    // Straight after open the iterator stands on the head record, so the head is loaded before the
    // first next().
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    FSR3dAlignmentC head;
    ASSERT_TRUE(head.load(ref));
    EXPECT_STREQ(head.getJobName(), "ALN_MAIN");
    EXPECT_EQ(head.getKind(), 0);
    EXPECT_EQ(head.getStartChainage(), 0.0);

    // A second call builds the same values again, so the comparison does not depend on the objects
    // that were handed to the storage. Coordinates and lengths are compared exactly, without a
    // tolerance.
    const auto written = elements();
    size_t read = 0;
    bool ended = false;
    while (!ended && it.next())
    {
        it.getCurrentRef(ref);
        std::unique_ptr<FSR3dSegmentC> element;
        // The stored item type decides which class is created, because the object has to exist
        // before load can fill it from the record.
        switch (getItemType(ref))
        {
        case FS_ITEM_ALIGNMENT_LINE:
            element = std::make_unique<FSR3dLineC>();
            break;
        case FS_ITEM_ALIGNMENT_CURVE:
            element = std::make_unique<FSR3dCurveC>();
            break;
        case FS_ITEM_ALIGNMENT_SPIRAL:
            element = std::make_unique<FSR3dSpiralC>();
            break;
        case FS_ITEM_ALIGNMENT_PARABOLA:
            element = std::make_unique<FSParabolaC>();
            break;
        case FS_ITEM_ALIGNMENT_END:
            element = std::make_unique<FSR3dEndC>();
            // The end record is still loaded below, to prove that it can be read, but it has no
            // counterpart in written, so the loop is left before the comparison.
            ended = true;
            break;
        default:
            FAIL() << "unexpected item type " << int(getItemType(ref));
        }
        ASSERT_TRUE(element->load(ref));
        if (ended)
            break;
        // Stops the test before the index could run past written, should the storage hand back
        // more elements than were stored.
        ASSERT_LT(read, written.size());
        const FSR3dSegmentC& w = *written[read++];
        SCOPED_TRACE(read);
        EXPECT_EQ(element->getItemType(), w.getItemType());
        EXPECT_STREQ(element->getStartPoint().getPointId(), w.getStartPoint().getPointId());
        EXPECT_EQ(element->getStartPoint().getX(), w.getStartPoint().getX());
        EXPECT_EQ(element->getEndPoint().getY(), w.getEndPoint().getY());
        EXPECT_EQ(element->getLength(), w.getLength());
        if (auto* spiral = dynamic_cast<FSR3dSpiralC*>(element.get()))
        {
            EXPECT_EQ(spiral->getStartRadius(), 250.0);
            EXPECT_EQ(spiral->getEndRadius(), INVALID_DOUBLE);
        }
        if (auto* curve = dynamic_cast<FSR3dCurveC*>(element.get()))
        {
            EXPECT_EQ(curve->getRadius(), 250.0);
        }
    }
    // The loop can also stop because next() answers false, so ended proves that the end record was
    // reached. It must come after all 3 elements and be the last of the 5 records.
    EXPECT_TRUE(ended);
    EXPECT_EQ(read, written.size());
    EXPECT_TRUE(it.isLast());
}

// The storage made full before the end record: the transaction is rolled
// back and no element of the alignment stays, though its job was created
// (and attached) inside the caller's transaction. Written again once there
// is room, it is complete.
TEST_F(AlignmentTest, AnAlignmentWhoseWriteFailsPartWayLeavesNoElement)
{
    ASSERT_TRUE(writeAlignment("ALN_OLD", 0));
    // Index 4 is the end record, so the head and all three elements have been stored when the
    // failure comes, and the rollback has real rows to take back.
    EXPECT_FALSE(writeAlignment("ALN_NEW", 0, 4));
    EXPECT_LE(countAlignmentRecords("ALN_NEW"), 0);
    // -1 is the answer for a storage that cannot be used. Ruling it out makes sure that the check
    // above passes because no records are left, not because the count itself failed.
    EXPECT_NE(countAlignmentRecords("ALN_NEW"), -1);
    FSR3dAlignmentSegmentIteratorC it;
    EXPECT_FALSE(it.open("ALN_NEW"));
    EXPECT_EQ(it.getCount(), 0);
    EXPECT_EQ(countAlignmentRecords("ALN_OLD"), 5);

    // The same in a job already attached, failing before the head record.
    EXPECT_FALSE(writeAlignment("ALN_OLD", 1, 0));
    // Here the first store of a profile fails in a job that already holds a horizontal alignment.
    // The 5 older records must stay, with nothing added to them.
    EXPECT_EQ(countAlignmentRecords("ALN_OLD"), 5);

    ASSERT_TRUE(writeAlignment("ALN_NEW", 0));
    EXPECT_EQ(countAlignmentRecords("ALN_NEW"), 5);
    reopen();
    EXPECT_EQ(countAlignmentRecords("ALN_NEW"), 5);
}

TEST_F(AlignmentTest, KindFilterSelectsHorizontalAlignmentsProfilesOrBoth)
{
    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    ASSERT_TRUE(writeAlignment("PRF_B", 1));
    ASSERT_TRUE(writeAlignment("ALN_C", 0));
    FSR3dAlignmentIteratorC it;
    // A new iterator selects both kinds: filter 0 takes horizontal alignments, 1 profiles and 2
    // both.
    EXPECT_EQ(it.getKindFilter(), 2);
    struct
    {
        int kind;
        std::vector<std::string> jobs;
    } const filters[] = {{1, {"PRF_B"}}, {0, {"ALN_A", "ALN_C"}}, {2, {"ALN_A", "PRF_B", "ALN_C"}}};
    for (const auto& f : filters)
    {
        SCOPED_TRACE(f.kind);
        it.setKindFilter(f.kind);
        ASSERT_TRUE(it.start(false));
        EXPECT_EQ(it.getCount(), static_cast<int>(f.jobs.size()));
        std::vector<std::string> seen;
        // The loop is bounded by the count and not by the answer of next(), because an iterator
        // that wraps goes from the last record back to the first and would never end it.
        for (int i = 0; i < it.getCount(); ++i, it.next())
            seen.push_back(currentJob(it));
        // Both lists are sorted, so the test fixes which jobs are selected but not the order in
        // which the iterator gives them.
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> want = f.jobs;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want);
    }
    // One job by name, the kind filter still in force.
    it.setKindFilter(1);
    EXPECT_FALSE(it.open("ALN_A"));
    it.setKindFilter(2);
    ASSERT_TRUE(it.open("ALN_A"));
    EXPECT_EQ(it.getCount(), 1);
    EXPECT_EQ(currentJob(it), "ALN_A");
    // An empty job name lifts the restriction to one job, and all three heads are selected again.
    ASSERT_TRUE(it.open(""));
    EXPECT_EQ(it.getCount(), 3);
    // start drops the job restriction.
    it.setJobName("PRF_B");
    ASSERT_TRUE(it.start(true));
    EXPECT_EQ(it.getCount(), 3);
}

TEST_F(AlignmentTest, JobNameIteratorOverThreeAlignmentJobs)
{
    FSR3dJobIteratorC jobs;
    EXPECT_FALSE(jobs.start(false));
    // Position 0 and a null current name mean that the iterator stands on no job; real positions
    // run from 1 to the count.
    EXPECT_EQ(jobs.getPosition(), 0);
    EXPECT_EQ(jobs.getCurrent(), nullptr);

    FSMeasurementC other; // a measurement job is not an alignment job
    other.setJobName("ALN_Z");
    ASSERT_TRUE(other.store());
    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    ASSERT_TRUE(writeAlignment("PRF_B", 1));
    ASSERT_TRUE(writeAlignment("ALN_C", 0));
    // Four jobs have been stored by now, but ALN_Z holds only a measurement, so three are counted.
    EXPECT_EQ(jobs.count(), 3);

    ASSERT_TRUE(jobs.start(true));
    EXPECT_EQ(jobs.getPosition(), 3);
    // The names are copied into strings so that the comparisons below look at the text; two char
    // pointers would be compared by address.
    const std::string last = jobs.getCurrent();
    ASSERT_TRUE(jobs.start(false));
    const std::string first = jobs.getCurrent();
    EXPECT_NE(first, last);

    ASSERT_TRUE(jobs.start(true));
    EXPECT_TRUE(jobs.next());
    EXPECT_EQ(jobs.getPosition(), 1);
    EXPECT_EQ(std::string(jobs.getCurrent()), first);
    EXPECT_TRUE(jobs.previous()); // and back over the seam
    EXPECT_EQ(jobs.getPosition(), 3);
    EXPECT_EQ(std::string(jobs.getCurrent()), last);

    jobs.setWrapAround(false);
    // Without wrapping, a step past the last job answers false and leaves the iterator on no job,
    // as before the first start. A further step does not bring it back.
    ASSERT_TRUE(jobs.start(true));
    EXPECT_FALSE(jobs.next());
    EXPECT_EQ(jobs.getPosition(), 0);
    EXPECT_EQ(jobs.getCurrent(), nullptr);
    EXPECT_FALSE(jobs.next());
}

TEST_F(AlignmentTest, ExtendedIteratorStopsAtTheSeamInBothDirections)
{
    FSR3dAlignmentIteratorExtendC it;
    // The seam flag is already set on a new iterator. Only a start that finds records clears it.
    EXPECT_TRUE(it.getSeamFlag());
    EXPECT_FALSE(it.start(false)); // no records: the seam flag stays set
    EXPECT_TRUE(it.getSeamFlag());

    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    ASSERT_TRUE(writeAlignment("PRF_B", 1));
    ASSERT_TRUE(writeAlignment("ALN_C", 0));

    // Without stop-at-seam the iterator wraps like the base.
    ASSERT_TRUE(it.start(true));
    EXPECT_FALSE(it.getSeamFlag());
    EXPECT_TRUE(it.next());
    EXPECT_EQ(it.getPosition(), 1);
    EXPECT_FALSE(it.getSeamFlag());

    it.setStopAtSeam(1);
    // One step and the state expected after it. Each row builds on the one before, so rows cannot
    // be reordered or left out on their own.
    struct StepT
    {
        bool forward;
        int position;
        bool seam;
    };
    // Forwards from the first: the wrap sets the seam, the next step only
    // clears it.
    ASSERT_TRUE(it.start(false));
    // With three records, the step from 3 lands on 1 and sets the seam; the next one stays on 1
    // and clears it, and only then does 2 follow. The last row turns round and goes from 2 back to
    // 1.
    const StepT forwards[] = {{true, 2, false}, {true, 3, false}, {true, 1, true},
                              {true, 1, false}, {true, 2, false}, {false, 1, false}};
    // Backwards from the last, mirrored; a step forwards at the seam on the
    // last record clears it and steps over.
    const StepT backwards[] = {{false, 2, false}, {false, 1, false}, {false, 3, true},
                               {false, 3, false}, {false, 2, false}, {false, 1, false},
                               {false, 3, true},  {true, 1, false},  {true, 2, false}};
    for (const StepT& s : forwards)
    {
        // The step that only clears the seam answers true as well, so the return value does not
        // tell a caller whether the position moved.
        EXPECT_TRUE(s.forward ? it.next() : it.previous());
        EXPECT_EQ(it.getPosition(), s.position);
        EXPECT_EQ(it.getSeamFlag(), s.seam);
    }
    ASSERT_TRUE(it.start(true));
    int step = 0;
    for (const StepT& s : backwards)
    {
        SCOPED_TRACE(step++);
        EXPECT_TRUE(s.forward ? it.next() : it.previous());
        EXPECT_EQ(it.getPosition(), s.position);
        EXPECT_EQ(it.getSeamFlag(), s.seam);
    }
}

TEST_F(AlignmentTest, FindJobWalksBackwardsFromTheLastAlignment)
{
    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    ASSERT_TRUE(writeAlignment("PRF_B", 1));
    ASSERT_TRUE(writeAlignment("ALN_C", 0));
    FSR3dAlignmentIteratorExtendC it;
    for (const char* job : {"ALN_A", "PRF_B", "ALN_C"})
    {
        SCOPED_TRACE(job);
        EXPECT_TRUE(it.findJob(job, true));
        EXPECT_EQ(currentJob(it), job);
        EXPECT_TRUE(it.findJob(job, false));
        EXPECT_EQ(currentJob(it), job);
    }
    EXPECT_FALSE(it.findJob("ALN_X", true));
    EXPECT_FALSE(it.getSeamFlag());
    EXPECT_EQ(it.getPosition(), 1); // it stops on the first
    EXPECT_FALSE(it.findJob(nullptr, true));

    // The same miss also ends on position 1, but now with the seam flag set, so a caller can see
    // that the search ran through. A later hit clears the flag again.
    it.setStopAtSeam(1);
    EXPECT_FALSE(it.findJob("ALN_X", true));
    EXPECT_TRUE(it.getSeamFlag());
    EXPECT_EQ(it.getPosition(), 1);
    EXPECT_TRUE(it.findJob("PRF_B", true));
    EXPECT_FALSE(it.getSeamFlag());
    // The kind filter applies: a profile is not found among alignments.
    it.setKindFilter(0);
    EXPECT_FALSE(it.findJob("PRF_B", true));
}

TEST_F(AlignmentTest, DeleteAlignmentJobRepairsTheNameAndDeletesOnlyAlignmentJobs)
{
    ASSERT_TRUE(writeAlignment("ABC_123", 0));
    ASSERT_TRUE(writeAlignment("ALN_X", 1));
    FSMeasurementC sameName;
    sameName.setJobName("ABC_123");
    ASSERT_TRUE(sameName.store());

    // The name is a writable array because deleteAlignmentJob repairs it in place: an underscore
    // goes in after the third character when it is not there, so ABC123 becomes ABC_123 while
    // ALN_X stays as it is.
    char name[FS_TEXT_CAPACITY] = "ABC123";
    EXPECT_TRUE(deleteAlignmentJob(name));
    EXPECT_STREQ(name, "ABC_123");
    EXPECT_EQ(countAlignmentRecords("ABC_123"), 0);
    // The measurement under the same job name survives, since only the alignment content of that
    // job is deleted.
    EXPECT_EQ(storage()->countItems("ABC_123", FS_CONTENT_MEASUREMENT, 0), 1);

    char aln[FS_TEXT_CAPACITY] = "ALN_X";
    EXPECT_EQ(countAlignmentRecords(aln), 3);
    EXPECT_TRUE(deleteAlignmentJob(aln));
    EXPECT_STREQ(aln, "ALN_X");
    EXPECT_EQ(countAlignmentRecords(aln), 0);
    FSR3dJobIteratorC jobs;
    EXPECT_EQ(jobs.count(), 0);

    EXPECT_FALSE(deleteAlignmentJob(nullptr));
    char missing[FS_TEXT_CAPACITY] = "NOPE";
    EXPECT_FALSE(deleteAlignmentJob(missing));
    // The repair happens before the job is looked for, so the caller's name is changed even though
    // nothing was found to delete.
    EXPECT_STREQ(missing, "NOP_E");
    // A repair that would not fit the caller's buffer changes nothing.
    char small[7] = "ABC123";
    EXPECT_FALSE(deleteAlignmentJob(small, sizeof small));
    EXPECT_STREQ(small, "ABC123");
    char sixteen[FS_TEXT_CAPACITY] = "ABCDEFGHIJKLMNOP";
    EXPECT_FALSE(deleteAlignmentJob(sixteen));
    EXPECT_STREQ(sixteen, "ABCDEFGHIJKLMNOP");
}

TEST_F(AlignmentTest, CountAlignmentRecordsIsMinusOneWhenTheStorageCannotBeUsed)
{
    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 5);
    EXPECT_EQ(countAlignmentRecords("ALN_NONE"), 0);
    storage()->setOpenFailed(true);
    // A job without records answers 0 and a storage that cannot be opened answers -1, so callers
    // must not take every value other than a positive one to mean an empty job.
    EXPECT_EQ(countAlignmentRecords("ALN_A"), -1);
    char name[FS_TEXT_CAPACITY] = "ALN_A";
    EXPECT_FALSE(deleteAlignmentJob(name));
    storage()->setOpenFailed(false);
    // The full count after the storage is usable again shows that the failed delete took nothing
    // away.
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 5);
}

// An element point id has 16 bytes: 15 characters are kept, a longer id is
// cut when set, and a stored id without its terminator within 16 bytes is
// refused instead of being read into the coordinates.
TEST_F(AlignmentTest, ElementPointIdsHoldFifteenCharacters)
{
    FSR3dPointC point;
    EXPECT_STREQ(point.getPointId(), "");
    EXPECT_EQ(point.getX(), INVALID_DOUBLE);
    EXPECT_EQ(point.getY(), INVALID_DOUBLE);
    point.setPointId("ABCDEFGHIJKLMNOPQ");
    EXPECT_STREQ(point.getPointId(), "ABCDEFGHIJKLMNO");
    point.setPointId(nullptr);
    EXPECT_STREQ(point.getPointId(), "");

    // The first id has exactly 15 characters and is kept whole; the second has 16 and loses its
    // last one in the constructor, before anything is stored.
    FSR3dLineC line(FSR3dPointC("ABCDEFGHIJKLMNO", 1.0, 2.0), FSR3dPointC("ABCDEFGHIJKLMNOP", 3.0, 4.0), 5.0);
    line.setJobName("ALN_IDS");
    ASSERT_TRUE(line.store());
    FSR3dLineC loaded;
    ASSERT_TRUE(loaded.load(line.getRecordRef()));
    EXPECT_STREQ(loaded.getStartPoint().getPointId(), "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(loaded.getEndPoint().getPointId(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(loaded.getEndPoint().getX(), 3.0);

    // A damaged record: 16 characters where the id has room for 15.
    BlobItemC damaged(FS_ITEM_ALIGNMENT_LINE, "ALN_IDS", FS_CONTENT_ALIGNMENT);
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    damaged.payload.assign(sixteen.begin(), sixteen.end());
    damaged.payload.push_back(0);
    // The 16 characters and their terminator take 17 bytes, and 43 zero bytes bring the payload to
    // 60. The record is therefore long enough, and what is wrong with it is that the first zero
    // comes at index 16, outside the 16 bytes of the id.
    damaged.payload.resize(damaged.payload.size() + 16 + 3 + 16 + 8, 0);
    ASSERT_TRUE(damaged.store());
    FSR3dLineC refused;
    EXPECT_FALSE(refused.load(damaged.getRecordRef()));
    // The same with 15 characters loads.
    damaged.payload.erase(damaged.payload.begin());
    // Taking out the first character moves the terminator from index 16 to 15, inside the id's
    // bytes, and the zero added at the end keeps the payload at 60 bytes.
    damaged.payload.push_back(0);
    ASSERT_TRUE(damaged.update());
    EXPECT_TRUE(refused.load(damaged.getRecordRef()));
    EXPECT_STREQ(refused.getStartPoint().getPointId(), "BCDEFGHIJKLMNOP");
}

// Length, radius, parameter and the head's setters leave the saved flag
// alone: a loaded element changed only by them is not stored again.
TEST_F(AlignmentTest, SomeSettersLeaveTheSavedFlagAlone)
{
    ASSERT_TRUE(writeAlignment("ALN_A", 0));
    FSR3dAlignmentSegmentIteratorC it;
    ASSERT_TRUE(it.open("ALN_A"));
    FSRecordRefT ref;
    it.getCurrentRef(ref);
    FSR3dAlignmentC head;
    ASSERT_TRUE(head.load(ref));
    head.setKind(1);
    head.setStartChainage(3.0);
    head.setTimeStamp(TimeStampT());
    EXPECT_TRUE(head.isSaved());
    ASSERT_TRUE(it.next());
    // Two steps from the head: the first reaches the line, the second the arc.
    ASSERT_TRUE(it.next());
    it.getCurrentRef(ref);
    FSR3dCurveC curve;
    ASSERT_TRUE(curve.load(ref));
    curve.setRadius(1.0);
    curve.setLength(2.0);
    EXPECT_TRUE(curve.isSaved());
    // save answers true for an element that still counts as saved, but stores nothing: the changed
    // radius and length are not written, and the count stays at 5.
    EXPECT_TRUE(curve.save());
    EXPECT_TRUE(head.save());
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 5);
    curve.setEndPoint(FSR3dPointC("Z", 1.0, 1.0));
    EXPECT_FALSE(curve.isSaved());
    EXPECT_TRUE(curve.save());
    // Saving a changed element that was loaded from the storage adds a record instead of replacing
    // the old one, so the job now holds 6.
    EXPECT_EQ(countAlignmentRecords("ALN_A"), 6);
    curve.setJobName("");
    curve.setStartPoint(FSR3dPointC());
    EXPECT_FALSE(curve.save()); // no job name: nothing stored
}

// Classes whose point id is their text id are found by a point search (the
// text id is stored upper-cased); the others never are.
TEST_F(AlignmentTest, TextIdsOfTheProgramRecords)
{
    // The item types whose point id is expected as their text id. A type missing here is expected
    // to have an empty text id, so a new record class searched by point belongs in this list.
    const std::vector<int> byPointId = {23, 26, 33, 25, 29, 30, 31, 32, 36, 71, 112, 113, 114, 84, 89, 81};
    int k = 1;
    for (const CaseT& c : cases())
    {
        if (c.contentType != FS_CONTENT_MEASUREMENT)
            continue;
        const bool isProgram = (c.type >= 23 && c.type <= 51) || c.type == 71 || (c.type >= 72 && c.type <= 90) ||
                               c.type == 98 || c.type >= 112;
        if (!isProgram)
            continue;
        SCOPED_TRACE(c.name);
        SeqT seq{k++};
        auto item = c.make();
        c.fill(*item, seq);
        setJob(*item, "Search");
        ASSERT_TRUE(item->store());
        std::string textId;
        ASSERT_TRUE(storage()->getTextId(item->getRecordRef(), textId));
        const TokensT tokens = c.tokens(*item);
        if (std::find(byPointId.begin(), byPointId.end(), c.type) != byPointId.end())
        {
            // The point id is the first token of a record, except for type 36, where it is the
            // second. The "t:" in front marks a text token and is cut off before the comparison.
            const std::string& id = tokens[c.type == 36 ? 1 : 0];
            ASSERT_EQ(id.substr(0, 2), "t:");
            EXPECT_EQ(textId, FSStorageC::upperTextId(id.substr(2)));
        }
        else
        {
            EXPECT_EQ(textId, "");
        }
    }

    // A search for P7 over records that carry the id p7 or P7.
    FSRefLineGivenPointC given;
    given.setPointId("p7");
    FSRefLineTargetPointC target;
    target.setLabel("00001,0000010.000");
    target.setPointId("p7");
    FSProjectionGivenPointC base;
    base.setPointId("P7");
    FSR2dCenterPointC centre;
    centre.setPointId("p7");
    FSR3dCenterPointC roadCentre;
    roadCentre.setPointId("P7");
    FSRefLineShiftC shift;
    FSProjectionStoResultC staked;
    staked.setPointId("P7");
    FSR2dCenterPointResultC centreResult;
    FSR2dStakeResultC roadStaked;
    roadStaked.setPointId("P7");
    FSXYResultC cogo;
    cogo.setPointId("P7");
    std::vector<FSFieldbookItemC*> found = {&given, &target, &base, &centre, &roadCentre};
    // Three of these carry the id P7 and must still stay out of the result, since their point id
    // is not their text id; shift and centreResult are given no id.
    std::vector<FSFieldbookItemC*> notFound = {&shift, &staked, &centreResult, &roadStaked, &cogo};
    for (auto* list : {&found, &notFound})
    {
        for (FSFieldbookItemC* r : *list)
        {
            r->setJobName("P7Search");
            ASSERT_TRUE(r->store());
        }
    }
    FSItemIteratorC it;
    it.setJobName("P7Search");
    it.setContentType(FS_CONTENT_MEASUREMENT);
    it.setTextIdFilter("P7");
    ASSERT_TRUE(it.start(false));
    std::vector<int32_t> keys;
    for (int i = 0; i < it.getCount(); ++i, it.next())
    {
        FSRecordRefT ref;
        it.getCurrentRef(ref);
        keys.push_back(ref.key);
    }
    // The expected keys are read only now, because a record gets its reference when it is stored.
    // Both lists are sorted, as the order of the hits is not part of the check.
    std::vector<int32_t> want;
    for (FSFieldbookItemC* r : found)
        want.push_back(r->getRecordRef().key);
    std::sort(keys.begin(), keys.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);
}

} // namespace
